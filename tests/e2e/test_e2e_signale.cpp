// The programs started as users start them end within a few seconds of SIGTERM in every state,
// the message boxes of the start and the dialogs of the reading window among them, and keep the
// saved text (DuvoDUV.bin); a changed document of the word processor is kept as a copy.

#include "E2E.h"

#include "platform/doccontrol/Document.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

using namespace e2e;

namespace {

const QByteArray kProbe = "Signalprobe vom letzten Mal";

QString display() { return qEnvironmentVariable("TP_XVFB_WM_DISPLAY"); }

QString xdotool(const QStringList &args)
{
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display());
    x.setProcessEnvironment(env);
    x.start(QStringLiteral("xdotool"), args);
    x.waitForFinished(10000);
    return QString::fromUtf8(x.readAllStandardOutput());
}

// The titles of the visible windows of process `pid` on the test display.
QStringList fenster(qint64 pid)
{
    QStringList titel;
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(pid)});
    for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        titel << xdotool({QStringLiteral("getwindowname"), id}).trimmed();
    return titel;
}

bool fensterDa(qint64 pid, const QString &muster)
{
    const QRegularExpression re(muster);
    for (const QString &t : fenster(pid))
        if (re.match(t).hasMatch())
            return true;
    return false;
}

void taste(const char *taste)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QLatin1String(taste)});
}

struct Fall
{
    const char *name;
    const char *programm;
    // settings folder that cannot be made, no sound server, no tips
    bool einstellungenGesperrt = false, ohneTon = false, ohneTipps = true;
    // the state to reach: windows of the process whose titles match, a key pressed meanwhile
    const char *fenstertitel = nullptr;
    const char *taste = nullptr;
    bool lesefensterSpeichert = false;   // the reading window was open: it wrote the text anew
};

void PrintTo(const Fall &f, std::ostream *aus) { *aus << f.name; }

class Signale : public ::testing::TestWithParam<Fall>
{};

} // namespace

TEST_P(Signale, SigtermEndsTheProgramWithinFiveSecondsAndKeepsTheText)
{
    const Fall f = GetParam();
    if (const QString fehlt = fehlendeUmgebung(false); !fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
    if (display().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no display with a window manager (TP_XVFB_WM_DISPLAY) or no xdotool";
    EigeneSenke senke(QStringLiteral("signal"));
    ASSERT_TRUE(senke.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.path() + "/prog/";
    ASSERT_TRUE(programmOrdner(prog));
    QString cfg = dir.path() + "/cfg";
    QDir().mkpath(cfg);
    {
        // the text of the last run and the options of a user who keeps it
        const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(cfg));
        einstellungsspeicher::SettingsStore::reset();
        einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "16", "1");
        einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup",
                                                   f.ohneTipps ? "0" : "1");
        qputenv("XDG_CONFIG_HOME", vorher);
        einstellungsspeicher::SettingsStore::reset();
    }
    QFile text(prog + "DuvoDUV.bin");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{\\rtf1\\ansi " + kProbe + ".\\par}");
    text.close();
    const QDateTime geschrieben = QFileInfo(text).lastModified();
    if (f.einstellungenGesperrt) {
        // a file where the settings folder should be: every settings write fails, as on a full disk
        QFile block(dir.path() + "/block");
        ASSERT_TRUE(block.open(QIODevice::WriteOnly));
        cfg = dir.path() + "/block/cfg";
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TP_TEST"));   // the real dialogs, as a user meets them
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("TORMANDPRO_HOME"), prog);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg);
    env.insert(QStringLiteral("TP_AUDIO_SINK"), senke.name);
    if (f.ohneTon) {
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.path() + QStringLiteral("/kein-server"));
        env.remove(QStringLiteral("TP_AUDIO_SINK"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TP_BIN_DIR "/") + QLatin1String(f.programm), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const qint64 pid = p.processId();
    QElapsedTimer tastenUhr;
    const bool erreicht = wartenBis(
        [&] {
            if (f.taste && (!tastenUhr.isValid() || tastenUhr.elapsed() > 1500)) {
                taste(f.taste);   // the reading window may not be up yet: again until the dialog shows
                tastenUhr.restart();
            }
            return fensterDa(pid, QLatin1String(f.fenstertitel));
        },
        40000);
    if (!erreicht) {
        p.kill();
        p.waitForFinished(5000);
        FAIL() << "never shown: " << f.fenstertitel << " (shown: " << fenster(pid).join(QLatin1Char('|')).toStdString()
               << ")\n" << p.readAll().toStdString();
    }

    p.terminate();
    QElapsedTimer uhr;
    uhr.start();
    const bool beendet = p.waitForFinished(5000);
    const qint64 dauer = uhr.elapsed();
    if (!beendet) {
        p.kill();
        p.waitForFinished(5000);
    }
    const std::string aus = p.readAll().toStdString();
    ASSERT_TRUE(beendet) << f.name << ": still running 5 s after SIGTERM\n" << aus;
    std::printf("%s: ended %lld ms after SIGTERM\n", f.name, dauer);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << aus;
    EXPECT_EQ(p.exitCode(), 0) << aus;

    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains(kProbe)) << f.name << ": DuvoDUV.bin lost the text";
    text.close();
    if (f.lesefensterSpeichert) {
        EXPECT_NE(QFileInfo(text).lastModified(), geschrieben) << "the reading window saved its text on the signal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zustaende, Signale,
    ::testing::Values(
        // the start window with its size choice: any window of the program is up
        Fall{"Groessenwahl", "TormandPRO", false, false, true, "^$|.", nullptr, false},
        // the notice without a sound server, before the main loop
        Fall{"Tonhinweis", "TormandPRO", false, true, true, "^TormandPRO$", nullptr, false},
        // a settings file that cannot be written: "Die Einstellungen können nicht gespeichert werden."
        Fall{"Einstellungsfehler", "TormandPRO", true, false, true, "^TormandPRO$", nullptr, false},
        Fall{"TippDesTages", "TormandPRO", false, false, false, "^Tipps und Tricks$", nullptr, true},
        Fall{"Optionen", "TormandPRO", false, false, true, "Optionen$", "ctrl+o", true},
        Fall{"Speicherdialog", "TormandPRO", false, false, true, "[Ss]peichern", "F4", true},
        Fall{"Recorder", "TormandPRO-Recorder", false, false, true, "Recorder", nullptr, false},
        Fall{"RecorderOhneTon", "TormandPRO-Recorder", false, true, true, ".", nullptr, false}),
    [](const ::testing::TestParamInfo<Fall> &i) { return std::string(i.param.name); });

// SIGTERM while the word processor holds a changed, untitled document: nobody answers its close
// question, so none comes up; the program ends normally, the reading window's text is written
// anew, the document is kept as a copy in the data folder, and neither lock nor socket of the
// single instance stays. The next start tells where the copy is.
TEST(SignaleTextverarbeitung, SigtermKeepsAChangedDocumentAsACopyAndTheTextAndAsksNothing)
{
    if (const QString fehlt = fehlendeUmgebung(false); !fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
    if (display().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no display with a window manager (TP_XVFB_WM_DISPLAY) or no xdotool";
    EigeneSenke senke(QStringLiteral("signal_wp"));
    ASSERT_TRUE(senke.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.path() + "/prog/";
    ASSERT_TRUE(programmOrdner(prog));
    const QString cfg = dir.path() + "/cfg";
    QDir().mkpath(cfg);
    const QString laufzeit = dir.path() + "/laufzeit";
    QDir().mkpath(laufzeit);
    QFile(laufzeit).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(cfg));
        einstellungsspeicher::SettingsStore::reset();
        einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "16", "1");
        einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "0");
        qputenv("XDG_CONFIG_HOME", vorher);
        einstellungsspeicher::SettingsStore::reset();
    }
    QFile text(prog + "DuvoDUV.bin");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{\\rtf1\\ansi " + kProbe + ".\\par}");
    text.close();
    const QDateTime geschrieben = QFileInfo(text).lastModified();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TP_TEST"));   // the real dialogs, as a user meets them
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("TORMANDPRO_HOME"), prog);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
    env.insert(QStringLiteral("TP_AUDIO_SINK"), senke.name);
    auto starten = [&](QProcess &p) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(TP_BIN_DIR "/TormandPRO"), {});
        return p.waitForStarted(10000);
    };
    QProcess p;
    ASSERT_TRUE(starten(p));
    const qint64 pid = p.processId();
    // the word processor from the reading window (Ctrl+T), again until its frame shows
    QElapsedTimer tastenUhr;
    const bool offen = wartenBis(
        [&] {
            if (!tastenUhr.isValid() || tastenUhr.elapsed() > 1500) {
                taste("ctrl+t");
                tastenUhr.restart();
            }
            return fensterDa(pid, QStringLiteral("Textverarbeitung"));
        },
        40000);
    if (!offen) {
        p.kill();
        p.waitForFinished(5000);
        FAIL() << "the word processor never showed (shown: " << fenster(pid).join('|').toStdString() << ")\n"
               << p.readAll().toStdString();
    }
    warten(1500);
    const QByteArray brief = "Lieber Herr Meier ungesichert";
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromLatin1(brief)});
    warten(1000);
    ASSERT_FALSE(QDir(laufzeit).entryList(QDir::Files | QDir::System | QDir::Hidden).isEmpty())
        << "the single instance holds its lock in the runtime folder";

    p.terminate();
    const bool beendet = p.waitForFinished(5000);
    if (!beendet) {
        p.kill();
        p.waitForFinished(5000);
    }
    const std::string aus = p.readAll().toStdString();
    ASSERT_TRUE(beendet) << "still running 5 s after SIGTERM\n" << aus;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << aus;
    EXPECT_EQ(p.exitCode(), 0) << aus;

    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains(kProbe)) << "DuvoDUV.bin lost the text";
    text.close();
    EXPECT_NE(QFileInfo(text).lastModified(), geschrieben) << "the reading window saved its text on the signal";
    const QString kopien = prog + "Wiederherstellung/";
    const QStringList gesichert = QDir(kopien).entryList({QStringLiteral("*.txm")}, QDir::Files);
    ASSERT_EQ(gesichert.size(), 1) << aus;
    EXPECT_TRUE(gesichert[0].startsWith(QStringLiteral("Namenlos (gesichert "))) << gesichert[0].toStdString();
    wp::Document kopie;
    ASSERT_TRUE(kopie.LoadFile(kopien + gesichert[0]).ok());
    EXPECT_TRUE(kopie.Text().contains(QString::fromLatin1(brief))) << kopie.Text().toStdString();
    EXPECT_EQ(QDir(laufzeit).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList())
        << "lock or socket left in the runtime folder";

    // The next start says where the copy is, in a box before the start window.
    QProcess zweiter;
    ASSERT_TRUE(starten(zweiter));
    const bool hinweis = wartenBis([&] { return fensterDa(zweiter.processId(), QStringLiteral("^TormandPRO$")); }, 40000);
    if (hinweis) {
        QProcess bild;
        QProcessEnvironment be = QProcessEnvironment::systemEnvironment();
        be.insert(QStringLiteral("DISPLAY"), display());
        bild.setProcessEnvironment(be);
        bild.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                              QStringLiteral(TP_BUILD_DIR "/tests/e2e_signal_wiederherstellung.png")});
        bild.waitForFinished(10000);
    }
    zweiter.terminate();
    const bool zweiterBeendet = zweiter.waitForFinished(5000);
    if (!zweiterBeendet) {
        zweiter.kill();
        zweiter.waitForFinished(5000);
    }
    EXPECT_TRUE(hinweis) << "no notice at the next start";
    EXPECT_TRUE(zweiterBeendet);
    EXPECT_EQ(zweiter.exitCode(), 0);
}
