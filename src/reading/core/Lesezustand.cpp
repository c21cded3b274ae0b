/*
 * Keeps the option flags in an array indexed by the Option enum, beside a parallel table of
 * storage keys; the defaults come from the key table, where a trimmed "1" means on. Most setters
 * compare with the held value and emit their signal only on a real change. The status-row counts
 * are the exception: they announce every set. lesezustand() hands out the one shared instance.
 */
#include "reading/core/Lesezustand.h"

#include "settings/OptionenKeys.h"
#include "settings/Stimmen.h"

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;
namespace Stimmen = optionen::Stimmen;
using optionen::Stimmsatz;

namespace lesen {

namespace {
// The order must match the Option enum, because the enum indexes both this table and m_optionen;
// OptionAnzahl sets the size of both.
const char *const g_schluessel[Lesezustand::OptionAnzahl] = {
    OptKey::Begruessung, OptKey::TextSpeichern, OptKey::Figur,
    OptKey::WortPerClick, OptKey::Onlinehinweis, OptKey::Router};

bool standardWert(Lesezustand::Option o)
{
    // Any default other than a trimmed "1", e.g. "0" or "", counts as off.
    return Optionen::Standard(QLatin1String(g_schluessel[o])).trimmed() == QLatin1String("1");
}
} // namespace

Lesezustand::Lesezustand(QObject *parent) : QObject(parent)
{
    for (int i = 0; i < OptionAnzahl; ++i)
        m_optionen[i] = standardWert(Option(i));
}

const char *Lesezustand::schluessel(Option o) { return g_schluessel[o]; }

void Lesezustand::setOption(Option o, bool an)
{
    // The key is written before the comparison, so it is stored even when the flag already had
    // that value; only the signal waits for a real change.
    Optionen::Schreiben(QLatin1String(g_schluessel[o]), an ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_optionen[o] == an)
        return;
    m_optionen[o] = an;
    emit optionGeaendert(o, an);
}

void Lesezustand::setSprecher(bool mann, bool frau)
{
    if (m_mann == mann && m_frau == frau)
        return;
    m_mann = mann;
    m_frau = frau;
    emit sprecherGeaendert();
}

void Lesezustand::sprecherSpeichern() const
{
    Optionen::Schreiben(QLatin1String(OptKey::Mann), Optionen::BoolText(m_mann));
    Optionen::Schreiben(QLatin1String(OptKey::Frau), Optionen::BoolText(m_frau));
}

int Lesezustand::woerterProMinute() const
{
    const Stimmsatz s = Stimmen::Globale();
    // Both speaker flags false also gives the Zozu rate.
    return m_mann ? s.Woerter_Peedy : s.Woerter_Zozu;
}

void Lesezustand::laden()
{
    for (int i = 0; i < OptionAnzahl; ++i) {
        const Option o = Option(i);
        bool an = standardWert(o);
        // AlsZahl yields nothing for unreadable stored text, which keeps the default; any nonzero
        // number counts as on, e.g. "2".
        if (auto v = Optionen::AlsZahl(Optionen::Lesen(QLatin1String(g_schluessel[i]))))
            an = *v != 0;
        if (m_optionen[i] != an) {
            m_optionen[i] = an;
            emit optionGeaendert(o, an);
        }
    }
}

void Lesezustand::setPausiert(bool p)
{
    if (m_pausiert == p)
        return;
    m_pausiert = p;
    emit pauseGeaendert();
}

void Lesezustand::setPauseAnzeige(const QString &text, bool aktiv, bool gedrueckt)
{
    if (text == m_pauseText && aktiv == m_pauseAktiv && gedrueckt == m_pauseGedrueckt)
        return;
    m_pauseText = text;
    m_pauseAktiv = aktiv;
    m_pauseGedrueckt = gedrueckt;
    emit pauseGeaendert();
}

void Lesezustand::pauseAnzeigen()
{
    // The enabled flag stays as it is; while paused the caption is "&Weiter" and the key is
    // pressed.
    setPauseAnzeige(m_pausiert ? QStringLiteral("&Weiter") : QStringLiteral("&Pause"), m_pauseAktiv, m_pausiert);
}

void Lesezustand::setSprache(const QString &schluessel)
{
    if (schluessel == m_sprache)
        return;
    m_sprache = schluessel;
    emit spracheGeaendert(schluessel);
}

void Lesezustand::setSpracheSchrift(int punkte)
{
    if (punkte == m_spracheSchrift)
        return;
    m_spracheSchrift = punkte;
    emit sprachanzeigeGeaendert();
}

void Lesezustand::setSprachliste(const QStringList &schluessel)
{
    QStringList sortiert = schluessel;
    // Sorted without regard to case; a shown entry that is not in the new list is cleared.
    sortiert.sort(Qt::CaseInsensitive);
    m_sprachliste = sortiert;
    if (!m_sprachliste.contains(m_sprachlisteText))
        m_sprachlisteText.clear();
    emit sprachanzeigeGeaendert();
}

void Lesezustand::setSprachlisteText(const QString &s)
{
    // A text that is not in the list is ignored and the previous entry is kept; "" always clears
    // it.
    const QString neu = (s.isEmpty() || m_sprachliste.contains(s)) ? s : m_sprachlisteText;
    if (neu == m_sprachlisteText)
        return;
    m_sprachlisteText = neu;
    emit sprachanzeigeGeaendert();
}

void Lesezustand::fensterAnfang()
{
    // Fields are set directly, with no signal; the window reads them itself afterwards.
    m_pauseText = QStringLiteral("&Pause");
    m_pauseAktiv = false;
    m_pauseGedrueckt = false;
    m_sprache = QStringLiteral("DEUTSCH");
    m_spracheSchrift = 10;
    m_sprachliste.clear();
    m_sprachlisteText.clear();
}

void Lesezustand::setZeichen(const QString &t)
{
    m_zeichen = t;
    emit zeichenGeaendert(t);
}

void Lesezustand::setWorte(const QString &t)
{
    m_worte = t;
    emit worteGeaendert(t);
}

void Lesezustand::setLesezeit(const QString &t)
{
    m_lesezeit = t;
    emit lesezeitGeaendert(t);
}

Lesezustand &lesezustand()
{
    // Function-local static, built on first call.
    static Lesezustand z;
    return z;
}

} // namespace lesen
