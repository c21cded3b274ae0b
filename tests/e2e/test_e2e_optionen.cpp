// The options dialog end to end, as a new user would use it: fresh settings, the real reading
// window on the test display, the real characters and the test sound server (a null sink of the
// test's own). While Peedy greets, the speaker becomes Girl and the language French; Girl then speaks French in her
// own, higher voice; closed and started again on the same settings folder, the reading window
// comes up with Girl, French and the changed voice set, and the program itself (build/bin)
// greets with Girl's voice.
#include "e2e/E2E.h"
#include "e2e/ProtokollAgent.h"

#include "platform/agent/SpeechEngine.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "settings/OptionenKeys.h"
#include "settings/Stimmen.h"
#include "settings/frmOptionen.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using agent::DesktopCharacter;
using agent::SpeechEngine;
using agent::setAgentControl;

using optionen::Frequenz_Zozu;
using optionen::SprachIndex;
using optionen::Woerter_Zozu;
using optionen::frmOptionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using namespace e2e;

using einstellungsspeicher::SettingsStore;

namespace {
const QString kFranzoesisch = QStringLiteral("Französisch");
const QString kGirlFranzoesisch = QStringLiteral("{0879A4E0-A92C-11D1-B17B-0020AFED142E}");
const QString kPeedyFranzoesisch = QStringLiteral("{0879A4E1-A92C-11D1-B17B-0020AFED142E}");
constexpr int kFrequenz = 200;   // Girl's pitch in the French voice set (default 160)
constexpr int kWoerter = 150;    // and her speed (default 130)

QString option(const char *key) { return SettingsStore::Read(QStringLiteral("TormandPRO"), QStringLiteral("Options"), QLatin1String(key)); }
QString stimme(const char *key) { return SettingsStore::Read(QStringLiteral("TormandPRO"), QStringLiteral("Franzoesisch"), QLatin1String(key)); }

// Both characters speak French; Girl's engine mode is her French one.
void franzoesischAufFiguren(const frmLesen &w)
{
    ASSERT_NE(w.peedy, nullptr);
    ASSERT_NE(w.zozu, nullptr);
    EXPECT_EQ(w.zozu->LanguageID(), 1036);
    EXPECT_EQ(w.peedy->LanguageID(), 1036);
    EXPECT_EQ(w.zozu->TTSModeID(), kGirlFranzoesisch);
    EXPECT_EQ(w.peedy->TTSModeID(), kPeedyFranzoesisch);
}

// Sound from `abMs` of the recording on.
QByteArray ab(const QByteArray &roh, qint64 abMs) { return roh.mid(int(abMs * Rate / 1000) * 2); }

void schliessen(frmLesen *w)
{
    if (frmOptionen::geladen())
        frmOptionen::instanz().hide();
    w->cmdEnde_Click();
    EXPECT_TRUE(wartenBis([] { return frmLesen::offen() == nullptr; }, 5000)) << "the program closes";
    stillWerden(300, 3000);
}
} // namespace

// First run: the user changes speaker, language and Girl's voice in the options dialog.
TEST(E2EOptionen, DISABLED_ErsterLauf)
{
    if (!imKind())
        GTEST_SKIP();
    const QString senke = qEnvironmentVariable("TP_E2E_SINK");
    SpeechEngine::setOutputDevice(senke.toUtf8());
    ProtokollAgent agent;
    setAgentControl(&agent);
    Menues_einrichten();
    Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke + QStringLiteral(".monitor")));
    const qint64 startMs = mikro.ms();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    // a new user hears Peedy greet in German; after two seconds of it the user opens the options
    ASSERT_TRUE(wartenBis([&] { return lautMs(ab(mikro.roh(), startMs)) >= 2000; }, 30000))
        << "the greeting is heard";
    melden("ms_gruss", double(mikro.ms() - startMs));
    EXPECT_EQ(w->lblSprecher->text(), "Peedy");
    EXPECT_EQ(w->lblSprache->text(), "DEUTSCH");
    ASSERT_FALSE(agent.auftraege.isEmpty()) << "the greeting";
    for (const SprechAuftrag &a : agent.auftraege)
        EXPECT_EQ(a.figur.toLower(), "peedy");
    const QByteArray gruss = ab(mikro.stoppen(), startMs);
    melden("f0_mann", grundfrequenz(gruss));

    // the options dialog: speaker Girl, language French
    frmOptionen &o = frmOptionen::instanz();
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    o.activateWindow();
    QTest::qWait(100);
    o.optFrau->click();
    EXPECT_TRUE(stillWerden(300, 1500)) << "the switch silences Peedy";
    EXPECT_TRUE(o.optFrau->isChecked());
    EXPECT_FALSE(o.optMann->isChecked());
    EXPECT_EQ(w->lblSprecher->text(), "Girl");
    ASSERT_TRUE(o.optFranzoesisch->isEnabled()) << "French is installed (espeak-ng fr)";
    o.optFranzoesisch->click();
    EXPECT_EQ(o.lblSprache->text(), kFranzoesisch);
    EXPECT_EQ(w->lblSprache->text(), kFranzoesisch);
    franzoesischAufFiguren(*w);
    EXPECT_EQ(option("17"), "False");
    EXPECT_EQ(option("18"), "True");

    // Girl's French voice: higher and a little faster, saved
    o.SlidermikuFrequenz->setValue(kFrequenz);
    o.SlidermikuWoerter->setValue(kWoerter);
    o.cmdSAVEZozu->click();
    EXPECT_EQ(stimme("Frequenz-Zozu"), QString::number(kFrequenz));
    EXPECT_EQ(stimme("Woerter-Zozu"), QString::number(kWoerter));
    EXPECT_EQ(Frequenz_Zozu, kFrequenz);

    // "Testen": Girl speaks in French, heard on the sink
    Mikro mikro2;
    ASSERT_TRUE(mikro2.starten(senke + QStringLiteral(".monitor")));
    const qint64 testMs = mikro2.ms();
    agent.auftraege.clear();
    o.cmdZozuTest->click();
    ASSERT_TRUE(wartenBis([&] { return !agent.auftraege.isEmpty(); }, 3000)) << "the test speaks";
    ASSERT_TRUE(stillWerden(800, 30000));
    melden("ms_test", double(mikro2.ms() - testMs));
    ASSERT_EQ(agent.auftraege.size(), 1);
    EXPECT_EQ(agent.auftraege[0].figur.toLower(), "girl");
    EXPECT_TRUE(agent.auftraege[0].text.contains("1 2 3 4 5 6 7 8 9")) << agent.auftraege[0].text.toStdString();
    DesktopCharacter *girl = agent.figur(QStringLiteral("Girl"));
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->voice().language, "fr") << "spoken with the French engine";
    EXPECT_TRUE(girl->voice().female);
    const QByteArray test = ab(mikro2.stoppen(), testMs);
    EXPECT_GT(lautMs(test), 1500) << "Girl is heard";
    melden("f0_frau", grundfrequenz(test));

    schliessen(w);
    setAgentControl(nullptr);
    // the end stored the window's keys: still Girl and French
    SettingsStore::reset();
    EXPECT_EQ(option("15"), kFranzoesisch);
    EXPECT_EQ(option("17"), "False");
    EXPECT_EQ(option("18"), "True");
}

// Second run on the same settings folder.
TEST(E2EOptionen, DISABLED_ZweiterLauf)
{
    if (!imKind())
        GTEST_SKIP();
    EXPECT_EQ(option("15"), kFranzoesisch);
    EXPECT_EQ(option("17"), "False");
    EXPECT_EQ(option("18"), "True");
    const QString senke = qEnvironmentVariable("TP_E2E_SINK");
    SpeechEngine::setOutputDevice(senke.toUtf8());
    ProtokollAgent agent;
    setAgentControl(&agent);
    Menues_einrichten();
    Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke + QStringLiteral(".monitor")));
    const qint64 startMs = mikro.ms();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(wartenBis([&] { return lautMs(ab(mikro.roh(), startMs)) >= 2000; }, 30000))
        << "the greeting is heard";

    EXPECT_EQ(w->lblSprecher->text(), "Girl");
    EXPECT_EQ(w->lblSprache->text(), kFranzoesisch);
    franzoesischAufFiguren(*w);
    frmOptionen &o = frmOptionen::instanz();
    EXPECT_TRUE(o.optFrau->isChecked());
    EXPECT_FALSE(o.optMann->isChecked());
    ASSERT_NE(o.gewaehlteSprache(), nullptr);
    EXPECT_EQ(o.gewaehlteSprache()->index, SprachIndex::Franzoesisch);
    EXPECT_EQ(o.lblSprache->text(), kFranzoesisch);
    // the voice set kept: sliders and the values in force
    EXPECT_EQ(o.SlidermikuFrequenz->value(), kFrequenz);
    EXPECT_EQ(o.SlidermikuWoerter->value(), kWoerter);
    EXPECT_EQ(Frequenz_Zozu, kFrequenz);
    EXPECT_EQ(Woerter_Zozu, kWoerter);

    // Girl greets, heard on the sink
    ASSERT_FALSE(agent.auftraege.isEmpty()) << "the greeting";
    for (const SprechAuftrag &a : agent.auftraege)
        EXPECT_EQ(a.figur.toLower(), "girl") << a.text.toStdString();
    melden("f0_gruss", grundfrequenz(ab(mikro.stoppen(), startMs)));

    schliessen(w);
    setAgentControl(nullptr);
    SettingsStore::reset();
    EXPECT_EQ(option("15"), kFranzoesisch);
    EXPECT_EQ(option("18"), "True");
}

TEST(E2EOptionen, GirlAndFrenchChosenInTheOptionsAreHeardAndKeptAfterARestart)
{
    if (const QString fehlt = fehlendeUmgebung(); !fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
    EigeneSenke senke(QStringLiteral("optionen"));
    ASSERT_TRUE(senke.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.path() + "/prog/", cfg = dir.path() + "/cfg";
    ASSERT_TRUE(programmOrdner(prog));
    QDir().mkpath(cfg);

    bool ok = false;
    const QString eins = kind("E2EOptionen.DISABLED_ErsterLauf", prog, cfg, senke.name, &ok);
    std::printf("%s\n", qPrintable(eins));
    ASSERT_TRUE(ok) << "first run";
    const QString zwei = kind("E2EOptionen.DISABLED_ZweiterLauf", prog, cfg, senke.name, &ok);
    std::printf("%s\n", qPrintable(zwei));
    EXPECT_TRUE(ok) << "second run";

    // The program itself (build/bin) on the same settings: after its start window it greets
    // with Girl's voice; ended, it leaves Girl and French stored.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", qEnvironmentVariable("TP_XVFB_DISPLAY"));
    env.insert("TORMANDPRO_HOME", prog);
    env.insert("XDG_CONFIG_HOME", cfg);
    env.insert("TP_TEST", "1");
    env.insert("TP_AUDIO_SINK", senke.name);
    Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke.monitor()));
    QProcess programm;
    programm.setProcessEnvironment(env);
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral(TP_BIN_DIR "/TormandPRO"), {});
    ASSERT_TRUE(programm.waitForStarted(5000));
    const bool gehoert = wartenBis([&] { return lautMs(mikro.roh()) >= 2000; }, 30000);
    programm.terminate();
    if (!programm.waitForFinished(10000)) {
        programm.kill();
        programm.waitForFinished(3000);
        ADD_FAILURE() << "TormandPRO did not end on SIGTERM";
    }
    const QByteArray programmGruss = mikro.stoppen();
    EXPECT_TRUE(gehoert) << "TormandPRO greets aloud\n" << programm.readAll().toStdString();
    {
        const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(cfg));
        SettingsStore::reset();
        EXPECT_EQ(option("15"), kFranzoesisch);
        EXPECT_EQ(option("17"), "False");
        EXPECT_EQ(option("18"), "True");
        EXPECT_EQ(stimme("Frequenz-Zozu"), QString::number(kFrequenz));
        qputenv("XDG_CONFIG_HOME", vorher);
        SettingsStore::reset();
    }

    // Girl's voice is clearly higher than Peedy's
    const double mann = gemeldet(eins, "f0_mann"), frau = gemeldet(eins, "f0_frau"), gruss = gemeldet(zwei, "f0_gruss");
    const double programmF0 = grundfrequenz(programmGruss);
    std::printf("pitch: Peedy %.0f Hz, Girl (test) %.0f Hz, Girl (greeting after restart) %.0f Hz, "
                "Girl (greeting of the program) %.0f Hz\n", mann, frau, gruss, programmF0);
    ASSERT_GT(mann, 0);
    EXPECT_GT(frau, mann * 1.3);
    EXPECT_GT(gruss, mann * 1.3);
    EXPECT_GT(programmF0, mann * 1.3);
}
