/*
 * Converts between the texts of the word processor's dialogs and the twips, points and millimetres
 * of the document, and checks what the page and table dialogs accept. zahl reads the whole trimmed
 * text in the locale, while fuehrend reads only the number at its start; results are rounded
 * through gerade. The paper list is a function-local static built on first use, and its last,
 * sizeless entry is the fallback of papierEintrag.
 */
#include "wordproc/Masse.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace wp {
namespace {
// Halves to the even neighbour, as the dialogs always rounded.
double gerade(double v) { return std::nearbyint(v); }

bool zahl(const QString &text, const QLocale &locale, double &wert)
{
    bool ok = false;
    wert = locale.toDouble(text.trimmed(), &ok);
    // An infinite or NaN result counts as no number.
    return ok && std::isfinite(wert);
}

// The number at the start of a text: digits with at most one decimal separator of the locale.
bool fuehrend(const QString &text, const QLocale &locale, double &wert)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool trenner = false;
    // Only the first character of the locale's decimal point is compared, and a second separator
    // ends the number.
    while (i < t.size() && (t[i].isDigit() || (!trenner && t[i] == locale.decimalPoint().at(0)))) {
        if (!t[i].isDigit())
            trenner = true;
        ++i;
    }
    return zahl(t.left(i), locale, wert);
}
} // namespace

long DlgString2Twips(const QString &text, bool *ok, const QLocale &locale)
{
    if (ok)
        *ok = true;
    if (text.trimmed().isEmpty())
        return 0;
    double v = 0;
    // Rejected before rounding so that the twips value fits an int.
    if (!zahl(text, locale, v) || std::fabs(v * TwipsJeZentimeter) > std::numeric_limits<int>::max()) {
        if (ok)
            *ok = false;
        return 0;
    }
    // With a comma locale, "2,5" gives 1417.5 twips, which rounds to the even 1418.
    return static_cast<long>(gerade(v * TwipsJeZentimeter));
}

QString Twips2DlgString(long twips, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString((twips + 0.0005) / TwipsJeZentimeter, 'f', 2);
}

const QList<Papierformat> &papierformate()
{
    static const QList<Papierformat> l = {{"A4", 11906, 16837},     {"A5", 8418, 11906},
                                          {"B5", 9978, 14174},      {"Letter", 12240, 15840},
                                          {"Legal", 12240, 20160},  {"Benutzer definiert", 0, 0}};
    return l;
}

QStringList papierNamen()
{
    QStringList n;
    for (const auto &p : papierformate())
        n << QString::fromUtf8(p.name);
    return n;
}

int papierEintrag(long breite, long hoehe)
{
    const auto &l = papierformate();
    // The last entry is never compared; it serves only as the fallback.
    for (int i = 0; i + 1 < l.size(); ++i)
        if (std::labs(l[i].breite - breite) <= 9 && std::labs(l[i].hoehe - hoehe) <= 9)
            return i;
    return l.size() - 1;
}

bool IsPageInputValid(const Seitenwerte &w)
{
    if (w.breite <= 0 || 2 * w.breite >= 32767 || w.hoehe <= 0 || w.hoehe > 32767)
        return false;
    // An empty text converts to 0, so any empty margin fails here.
    if (w.links <= 0 || w.rechts <= 0 || w.oben <= 0 || w.unten <= 0)
        return false;
    // the margins must leave room for the text
    return w.links + w.rechts < w.breite && w.oben + w.unten < w.hoehe;
}

bool IsPageInputValid(const QStringList &texte, const QLocale &locale, Seitenwerte *werte)
{
    if (texte.size() != 6)
        return false;
    long v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = DlgString2Twips(texte[i], &ok, locale);
        if (!ok)
            return false;
    }
    // Written before the check, so the caller also gets values that turn out invalid.
    const Seitenwerte w{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (werte)
        *werte = w;
    return IsPageInputValid(w);
}

long fuehrendeZahl(const QString &text, const QLocale &locale)
{
    double v = 0;
    if (!fuehrend(text, locale, v) || std::fabs(v) > 1e9)
        return 0;
    return static_cast<long>(gerade(v));
}

Rahmenwahl rahmenwahl(int stil)
{
    Rahmenwahl w;
    w.links = stil & rbLinks;
    w.rechts = stil & rbRechts;
    w.oben = stil & rbOben;
    w.unten = stil & rbUnten;
    w.tab = stil & rbTab;
    w.verbunden = stil & rbVerbunden;
    w.doppelt = stil & rbDoppelt;
    return w;
}

int rahmenstil(const Rahmenwahl &w)
{
    // Each side that is off sets its own off bit, and a single line sets rbEinfach; verbunden has
    // no off bit, and rahmenwahl reads only the on bits back.
    return (w.links ? rbLinks : rbLinksAus) | (w.rechts ? rbRechts : rbRechtsAus) | (w.oben ? rbOben : rbObenAus)
           | (w.unten ? rbUnten : rbUntenAus) | (w.tab ? rbTab : rbTabAus) | (w.verbunden ? rbVerbunden : 0)
           | (w.doppelt ? rbDoppelt : rbEinfach);
}

QStringList punktEintraege(int von, int bis)
{
    QStringList l;
    for (int i = von; i <= bis; ++i)
        l << QStringLiteral(" %1 pt").arg(i);
    return l;
}

QString punktText(int twips, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(twips / 20.0, 'g', 6) + QStringLiteral(" pt");
}

int punkteAusText(const QString &text, int von, int bis, const QLocale &locale)
{
    if (text.trimmed().isEmpty())
        return -1;
    double v = 0;
    if (!fuehrend(text, locale, v))
        return -1;
    // Clamped to ±1e6 before rounding so the int cast stays in range; "0,5" with von 1 rounds to
    // 0, is raised to 1 and gives 20 twips.
    const double p = std::clamp(gerade(std::clamp(v, -1e6, 1e6)), double(von), double(bis));
    return static_cast<int>(p) * 20;
}

QStringList filterEintraege(const QString &filter)
{
    QStringList l;
    QString rest = filter;
    while (!rest.isEmpty()) {
        const int erster = rest.indexOf(QLatin1Char('|'));
        // Each entry runs up to the second bar: "Text|*.txt|Alle|*.*" gives "Text|*.txt" and
        // "Alle|*.*".
        const int zweiter = erster < 0 ? -1 : rest.indexOf(QLatin1Char('|'), erster + 1);
        if (zweiter < 0) {
            l << rest;
            break;
        }
        l << rest.left(zweiter);
        rest = rest.mid(zweiter + 1);
    }
    return l;
}

int twipsZuMillimeter(int twips) { return static_cast<int>(gerade(twips / 56.7)); }

int millimeterZuTwips(const QString &text, const QLocale &locale)
{
    double v = 0;
    // The 32767-twip bound limits input to about 577.9 mm; 10 mm gives 567 twips.
    if (!zahl(text, locale, v) || v < 0 || v * 56.7 > 32767)
        return -1;
    return static_cast<int>(gerade(v * 56.7));
}

} // namespace wp
