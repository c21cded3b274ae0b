#pragma once
// The word processor's rules that need no window: menu captions by the state of the document,
// the zoom that a window width gives, the close question, the arrangement of the document
// windows and the test for files that are no text.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace wp {

// "Rückgängig Eingabe\tStrg+Z" ... by the kind of the next undo (1 typing, 2 deleting,
// 3 formatting, other: none named).
QString undoBeschriftung(int art);
// "Wiederholen Eingabe\tStrg+Y" ... by the kind of the next redo (10, 11, 12).
QString redoBeschriftung(int art);

// The "read aloud" item of the edit menu: its caption and whether it can be chosen.
struct Vorlesepunkt {
    QString text;
    bool aktiv = false;
};
Vorlesepunkt vorlesepunkt(bool markierung, bool textLeer);

// Zoom in percent that a document window of this inner width in pixels gets (12 % of it).
int zoomFuerBreite(int pixel);
constexpr int ZoomMin = 10;
constexpr int ZoomMax = 400;
inline bool zoomErlaubt(int prozent) { return prozent >= ZoomMin && prozent <= ZoomMax; }
// The number of a zoom item's caption ("150%" gives 150); 0 when it has none.
int zoomAusBeschriftung(const QString &text);

// The text of the question before a changed document window closes.
QString schliessFrage(const QString &fensterTitel);

// A path given with double quotes at both ends loses them; any other path stays as it is.
QString ohneAnfuehrungszeichen(const QString &pfad);
// The message of a file that could not be opened: the error's description and, unless it names
// the file already, the file's name on a line of its own.
QString oeffnenFehler(const QString &beschreibung, const QString &pfad);

// Bytes that are no text (NUL or other control bytes beyond tab, line ends and form feed).
bool istBinaer(const QByteArray &anfang);

// Window rectangles for n windows in the area: one above the other, side by side.
QList<QRect> uebereinander(int anzahl, const QRect &flaeche);
QList<QRect> nebeneinander(int anzahl, const QRect &flaeche);
// Places of n minimised windows of the given size: in rows from the bottom left.
QList<QRect> symboleAnordnen(int anzahl, const QRect &flaeche, const QSize &symbol);

} // namespace wp
