/*
 * Builds menu captions, messages and window arrangements from plain values, with no window
 * involved. The three arrangement functions share teile, which cuts a length into equal slices.
 */
#include "wordproc/Regeln.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace wp {

QString undoBeschriftung(int art)
{
    QString t;
    switch (art) {
    case 1: t = QStringLiteral("Rückgängig Eingabe"); break;
    case 2: t = QStringLiteral("Rückgängig Löschen"); break;
    case 3: t = QStringLiteral("Rückgängig Formatierung"); break;
    default: t = QStringLiteral("Rückgängig"); break;
    }
    // The text after the tab is shown as the menu item's shortcut.
    return t + QStringLiteral("\tStrg+Z");
}

QString redoBeschriftung(int art)
{
    QString t;
    switch (art) {
    case 10: t = QStringLiteral("Wiederholen Eingabe"); break;
    case 11: t = QStringLiteral("Wiederholen Löschen"); break;
    case 12: t = QStringLiteral("Wiederholen Formatierung"); break;
    default: t = QStringLiteral("Wiederholen"); break;
    }
    return t + QStringLiteral("\tStrg+Y");
}

Vorlesepunkt vorlesepunkt(bool markierung, bool textLeer)
{
    if (markierung)
        return {QStringLiteral("Markierung &Vorlesen\tStrg+L"), true};
    // Reading the whole document needs text in it; a selection can always be read.
    return {QStringLiteral("Dokument &Vorlesen\tStrg+L"), !textLeer};
}

int zoomFuerBreite(int pixel)
{
    // lround rounds halves away from zero; 800 pixels give 96 percent.
    return int(std::lround(pixel * 0.12));
}

int zoomAusBeschriftung(const QString &text)
{
    QString ziffern;
    // Only the first run of digits is collected: "Zoom &150 %" gives 150, and a text without
    // digits gives 0 from the empty string.
    for (QChar c : text) {
        if (c.isDigit())
            ziffern += c;
        else if (!ziffern.isEmpty())
            break;
    }
    return ziffern.toInt();
}

QString schliessFrage(const QString &fensterTitel)
{
    return QStringLiteral("Der Inhalt von [") + fensterTitel + QStringLiteral("] wurde verändert.\n")
           + QStringLiteral("Wollen Sie die Änderungen speichern?");
}

QString ohneAnfuehrungszeichen(const QString &pfad)
{
    // A lone quote mark stays, since both ends must be quotes and the path at least two characters
    // long.
    if (pfad.size() >= 2 && pfad.startsWith(QLatin1Char('"')) && pfad.endsWith(QLatin1Char('"')))
        return pfad.mid(1, pfad.size() - 2);
    return pfad;
}

QString oeffnenFehler(const QString &beschreibung, const QString &pfad)
{
    const QString name = QFileInfo(pfad).fileName();
    // A path without a file name yields the description alone.
    if (name.isEmpty() || beschreibung.contains(name))
        return beschreibung;
    return beschreibung + QStringLiteral("\n\nDatei: ") + QDir::toNativeSeparators(pfad);
}

bool istBinaer(const QByteArray &anfang)
{
    for (char c : anfang) {
        const auto b = uchar(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1a)
            return true;
    }
    return false;
}

namespace {
// n slices of a length; the last one takes what the division leaves.
QList<QPair<int, int>> teile(int anzahl, int start, int laenge)
{
    QList<QPair<int, int>> t;
    // Three windows in a height of 100 get 33, 33 and 34; the callers' count check keeps this from
    // dividing by zero.
    const int stueck = laenge / anzahl;
    for (int i = 0; i < anzahl; ++i)
        t.append({start + i * stueck, i == anzahl - 1 ? laenge - i * stueck : stueck});
    return t;
}
} // namespace

QList<QRect> uebereinander(int anzahl, const QRect &flaeche)
{
    QList<QRect> r;
    if (anzahl > 0)
        for (const auto &[y, h] : teile(anzahl, flaeche.top(), flaeche.height()))
            r.append(QRect(flaeche.left(), y, flaeche.width(), h));
    return r;
}

QList<QRect> nebeneinander(int anzahl, const QRect &flaeche)
{
    QList<QRect> r;
    if (anzahl > 0)
        for (const auto &[x, w] : teile(anzahl, flaeche.left(), flaeche.width()))
            r.append(QRect(x, flaeche.top(), w, flaeche.height()));
    return r;
}

QList<QRect> symboleAnordnen(int anzahl, const QRect &flaeche, const QSize &symbol)
{
    QList<QRect> r;
    // At least one symbol per row, even when the area is narrower than a symbol or the symbol has
    // no width.
    const int proZeile = qMax(1, flaeche.width() / qMax(1, symbol.width()));
    for (int i = 0; i < anzahl; ++i) {
        const int x = flaeche.left() + (i % proZeile) * symbol.width();
        // Rows grow upwards: with 3 per row and a height of 30, window 3 starts 60 pixels above
        // the area's lower edge.
        const int y = flaeche.bottom() + 1 - (i / proZeile + 1) * symbol.height();
        r.append(QRect(QPoint(x, y), symbol));
    }
    return r;
}

} // namespace wp
