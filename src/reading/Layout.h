#pragma once
// The three sizes of the reading window as tables (twips), and the rules of its frame that need
// no widget: the Maxi window's refit, the marquee caption and the rotating notice.

#include "startup/Aufloesung.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace lesen {

struct Lesefenster_Layout {
    const char *name;          // "frmLesen" (Maxi), "frmLesen2" (Midi), "frmLesen3" (Mini)
    int breite, hoehe;         // the window
    bool maximiert;            // opens maximised and refits (Maxi only)
    QRect verzeichnis;         // dirVerzeichnis
    QRect dateien;             // filDatei
    QRect rahmen;              // picAnzeige
    QRect text;                // txtAnzeige inside picAnzeige
    bool rahmenMitRand;
    // Status row: x, y, width (all 315 high).
    QRect lblDatum, lblUhrzeit, lblSprecher, lblSprache, lblZeichen, lblWorte, lblLesezeit, lblCopyright;
    bool copyrightMitRand;
    QRect cmdStop;             // height given
    QString cmdStopText;
    // The end button: in the status row (Maxi) or at the right end of the toolbar.
    bool endeInStatuszeile;
    QRect cmdEnde;             // Maxi: in the status row; else only the width counts
    QString cmdEndeText;
    int peedyX, peedyY;        // Peedy's first position (pixels)
    bool webadresseSichtbar;   // fraWebsite on the toolbar
    int schriftgroesse;        // default text size
};

inline constexpr int Toolbarhoehe = 360;
inline constexpr int Statushoehe = 315;

const Lesefenster_Layout &Layout_fuer(Fenstergroesse g);

// The Maxi window's refit (twips). Sizes never go below 0.
struct Maxi_Masse {
    int dateiHoehe, rahmenBreite, rahmenHoehe, textBreite, textHoehe;
};
Maxi_Masse Maxi_anpassen(int fensterBreite, int fensterHoehe, int toolbarHoehe, int verzeichnisHoehe);

// The marquee: the caption grows by one character per tick until it holds the whole text, then
// stands. Program-wide state shared by the three windows.
extern QString Laufschrift;
extern int LaufschriftLaenge;
extern int LaufschriftPos;
QString Laufschrift_Text(int major, int minor, int revision);
void Laufschrift_starten(const QString &text);
// One tick: appends the next character to the caption; false when the marquee has finished
// (then the position is back at 1 and the timer stops).
bool Laufschrift_Schritt(QString &caption);

// The rotating notice: the three texts in turn; any other text stays.
QStringList Copyright_Texte();
QString Copyright_naechster(const QString &aktuell);

// The greeting put into an empty window.
inline const QString Begruessungstext = QStringLiteral(
    "Herzlich Willkommen zu TormandPRO - dem ultimativen Vorleseprogramm! Schön das es Sie gibt und "
    "Sie heute wieder mit dem Programm arbeiten.");

// The boxes of a failed load.
enum class Ladefehler { Peedy = 1, Girl = 2, Sprache = 3 };
QString Ladefehler_Text(Ladefehler pfad);
QString Ladefehler_Beschreibung(const QString &beschreibung, int nummer);

} // namespace lesen
