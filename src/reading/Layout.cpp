#include "reading/Layout.h"

#include "common/ProgrammInfo.h"

#include <algorithm>

namespace {
QRect s(int x, int y, int w) { return QRect(x, y, w, Statushoehe); }

const Lesefenster_Layout g_maxi{
    "frmLesen", 15270, 10860, true,
    QRect(53, 740, 3000, 3015), QRect(60, 3785, 3000, 6810), QRect(3120, 740, 12135, 9855), QRect(360, 200, 11500, 9295), true,
    s(3115, 390, 1020), s(4180, 390, 1095), s(5320, 390, 1125), s(6490, 390, 1455), s(7995, 390, 3050),
    s(11080, 390, 1095), s(12210, 390, 945), s(53, 390, 3000), true,
    QRect(13200, 390, 1020, Statushoehe), QStringLiteral("S&top"),
    true, s(14240, 390, 1000), QStringLiteral("b&eenden"),
    8, 168, true, 20};

const Lesefenster_Layout g_midi{
    "frmLesen2", 11910, 8340, false,
    QRect(53, 740, 3000, 3015), QRect(53, 3785, 3000, 4410), QRect(3115, 740, 8780, 7460), QRect(345, 120, 8345, 6950), false,
    s(3115, 390, 1020), s(4170, 390, 1095), s(5300, 390, 1125), s(6450, 390, 1450), s(7930, 390, 1860),
    s(9820, 390, 1095), s(10950, 390, 945), s(53, 390, 3000), true,
    QRect(10560, 840, 1215, 495), QStringLiteral("Stop"),
    false, QRect(0, 0, 1000, Statushoehe), QStringLiteral("b&eenden"),
    8, 170, false, 14};

const Lesefenster_Layout g_mini{
    "frmLesen3", 9510, 6540, false,
    QRect(0, 390, 3000, 2565), QRect(0, 2960, 3000, 3450), QRect(3015, 1100, 6480, 5310), QRect(240, 0, 6075, 5070), false,
    s(3025, 390, 1020), s(4102, 390, 1020), s(3025, 740, 1125), s(8040, 740, 1455), s(5180, 390, 2055),
    s(7290, 390, 1215), s(8570, 390, 945), s(4540, 780, 3120), false,
    QRect(8040, 1200, 1215, 495), QStringLiteral("Stop"),
    false, QRect(0, 0, 740, Statushoehe), QStringLiteral("&Ende"),
    8, 178, false, 14};
} // namespace

const Lesefenster_Layout &Layout_fuer(Fenstergroesse g)
{
    switch (g) {
    case Fenstergroesse::Mini: return g_mini;
    case Fenstergroesse::Midi: return g_midi;
    default: return g_maxi;
    }
}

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

QString Copyright_naechster(const QString &aktuell)
{
    const QStringList t = Copyright_Texte();
    const int i = int(t.indexOf(aktuell));
    if (i < 0)
        return aktuell;
    return t.at((i + 1) % t.size());
}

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
