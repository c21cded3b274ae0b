#include "reading/Layout.h"

#include "common/ProgrammInfo.h"

#include <algorithm>

using gemeinsam::Hersteller_Hinweis;
using gemeinsam::Hersteller_Mail;
using gemeinsam::Hersteller_Web;
using gemeinsam::Programmtitel;

namespace lesen {

namespace {
// A status row field: only x, y and width vary, and the height is always Statushoehe.
QRect s(int x, int y, int w) { return QRect(x, y, w, Statushoehe); }

const Lesefenster_Layout g_maxi{
    .name = "frmLesen", .breite = 15270, .hoehe = 10860, .maximiert = true,
    .verzeichnis = QRect(53, 740, 3000, 3015), .dateien = QRect(60, 3785, 3000, 6810),
    .rahmen = QRect(3120, 740, 12135, 9855), .text = QRect(360, 200, 11500, 9295), .rahmenMitRand = true,
    .lblDatum = s(3115, 390, 1020), .lblUhrzeit = s(4180, 390, 1095), .lblSprecher = s(5320, 390, 1125),
    .lblSprache = s(6490, 390, 1455), .lblZeichen = s(7995, 390, 3050), .lblWorte = s(11080, 390, 1095),
    .lblLesezeit = s(12210, 390, 945), .lblCopyright = s(53, 390, 3000), .copyrightMitRand = true,
    .cmdStop = QRect(13200, 390, 1020, Statushoehe), .cmdStopText = QStringLiteral("S&top"),
    .endeInStatuszeile = true, .cmdEnde = s(14240, 390, 1000), .cmdEndeText = QStringLiteral("b&eenden"),
    .peedyX = 8, .peedyY = 168, .webadresseSichtbar = true, .schriftgroesse = 20};

const Lesefenster_Layout g_midi{
    .name = "frmLesen2", .breite = 11910, .hoehe = 8340, .maximiert = false,
    .verzeichnis = QRect(53, 740, 3000, 3015), .dateien = QRect(53, 3785, 3000, 4410),
    .rahmen = QRect(3115, 740, 8780, 7460), .text = QRect(345, 120, 8345, 6950), .rahmenMitRand = false,
    .lblDatum = s(3115, 390, 1020), .lblUhrzeit = s(4170, 390, 1095), .lblSprecher = s(5300, 390, 1125),
    .lblSprache = s(6450, 390, 1450), .lblZeichen = s(7930, 390, 1860), .lblWorte = s(9820, 390, 1095),
    .lblLesezeit = s(10950, 390, 945), .lblCopyright = s(53, 390, 3000), .copyrightMitRand = true,
    .cmdStop = QRect(10560, 840, 1215, 495), .cmdStopText = QStringLiteral("Stop"),
    .endeInStatuszeile = false, .cmdEnde = QRect(0, 0, 1000, Statushoehe), .cmdEndeText = QStringLiteral("b&eenden"),
    .peedyX = 8, .peedyY = 170, .webadresseSichtbar = false, .schriftgroesse = 14};

const Lesefenster_Layout g_mini{
    .name = "frmLesen3", .breite = 9510, .hoehe = 6540, .maximiert = false,
    .verzeichnis = QRect(0, 390, 3000, 2565), .dateien = QRect(0, 2960, 3000, 3450),
    .rahmen = QRect(3015, 1100, 6480, 5310), .text = QRect(240, 0, 6075, 5070), .rahmenMitRand = false,
    .lblDatum = s(3025, 390, 1020), .lblUhrzeit = s(4102, 390, 1020), .lblSprecher = s(3025, 740, 1125),
    .lblSprache = s(8040, 740, 1455), .lblZeichen = s(5180, 390, 2055), .lblWorte = s(7290, 390, 1215),
    .lblLesezeit = s(8570, 390, 945), .lblCopyright = s(4540, 780, 3120), .copyrightMitRand = false,
    .cmdStop = QRect(8040, 1200, 1215, 495), .cmdStopText = QStringLiteral("Stop"),
    .endeInStatuszeile = false, .cmdEnde = QRect(0, 0, 740, Statushoehe), .cmdEndeText = QStringLiteral("&Ende"),
    .peedyX = 8, .peedyY = 178, .webadresseSichtbar = false, .schriftgroesse = 14};
} // namespace

const Lesefenster_Layout &Layout_fuer(Fenstergroesse g)
{
    // Mini and Midi get their own tables; Maxi and any other value fall to the Maxi table.
    switch (g) {
    case Fenstergroesse::Mini: return g_mini;
    case Fenstergroesse::Midi: return g_midi;
    default: return g_maxi;
    }
}

// The frame takes the window width less 3255. The file list takes the height left after the
// toolbar, the directory list and 1500. The frame spans the directory list plus the file list plus
// 30, and the text sits 560 inside the frame each way. Example with W 15270, H 10860, toolbar 360
// and directory 3015: frame width 12015, file height 5985, frame height 9030, text 11455 x 8470.
Maxi_Masse Maxi_anpassen(int W, int H, int toolbar, int verzeichnis)
{
    Maxi_Masse m{};
    m.rahmenBreite = std::max(0, W - 3255);
    m.dateiHoehe = std::max(0, H - toolbar - verzeichnis - 1500);
    m.rahmenHoehe = std::max(0, verzeichnis + m.dateiHoehe + 30);
    m.textHoehe = std::max(0, m.rahmenHoehe - 560);
    m.textBreite = std::max(0, m.rahmenBreite - 560);
    return m;
}

QString Laufschrift;
int LaufschriftLaenge = 0;
// This is 1-based like the caption position it walks; 1 means the next tick appends the first
// character.
int LaufschriftPos = 1;

QString Laufschrift_Text(int major, int minor, int revision)
{
    return QStringLiteral("  ") + Programmtitel() + QStringLiteral(" v") + QString::number(major) + QLatin1Char('.')
           + QString::number(minor) + QString::number(revision) + QStringLiteral(" SP1a")
           + QStringLiteral("    -  Das ultimative Vorleseprogramm!  -  ");
}

void Laufschrift_starten(const QString &text)
{
    Laufschrift = text;
    LaufschriftLaenge = int(text.size());
    LaufschriftPos = 1;
}

// Example with "abc": the ticks append a, b and c. The first two return true; the third moves the
// position to 4, resets it to 1 and returns false. An empty text appends nothing and returns false
// at once.
bool Laufschrift_Schritt(QString &caption)
{
    if (LaufschriftPos >= 1 && LaufschriftPos <= LaufschriftLaenge)
        caption += Laufschrift.at(LaufschriftPos - 1);
    ++LaufschriftPos;
    if (LaufschriftPos > LaufschriftLaenge) {
        LaufschriftPos = 1;
        return false;
    }
    return true;
}

QStringList Copyright_Texte()
{
    return {Hersteller_Hinweis(), Hersteller_Web(), Hersteller_Mail()};
}

// A text from the list moves to the next one, and the third wraps to the first. If two texts in
// the list are equal, the first match wins. Any other text is returned unchanged.
QString Copyright_naechster(const QString &aktuell)
{
    const QStringList t = Copyright_Texte();
    const int i = int(t.indexOf(aktuell));
    if (i < 0)
        return aktuell;
    return t.at((i + 1) % t.size());
}

// Peedy and Girl add a line naming the file to reinstall; Sprache gets only the general lines.
QString Ladefehler_Text(Ladefehler pfad)
{
    QString t = QStringLiteral("Das Programm vermisst eine wichtige Komponente... ");
    if (pfad == Ladefehler::Peedy)
        t += QStringLiteral("\nWir müssen die Datei - Peedy.exe - nochmals installieren!");
    else if (pfad == Ladefehler::Girl)
        t += QStringLiteral("\nWir müssen die Datei - Vrgirl.exe - nochmals installieren!");
    t += QStringLiteral("\nDas Programm wird nun dieses Modul - nochmals installieren!");
    t += QStringLiteral("\nSollte der Fehler weiterhin auftreten, führen Sie die gesamte ");
    t += QStringLiteral("\nInstallation - bitte nochmals aus!");
    return t;
}

QString Ladefehler_Beschreibung(const QString &beschreibung, int nummer)
{
    return QStringLiteral("Hier die Kurzbeschreibung des Fehlers:\n") + beschreibung + QStringLiteral("\nFehler-Nr.: ")
           + QString::number(nummer);
}

} // namespace lesen
