// Without a sound server the program says once at start that the characters cannot be heard, and
// goes on; with sound, or with sound switched off on purpose, it says nothing.
#include <gtest/gtest.h>

#include "platform/ui/ScriptedDialoge.h"
#include "startup/Tonhinweis.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using ui::ScriptedDialoge;
using ui::vbExclamation;

TEST(Tonhinweis, ShownOnceWhenThereIsNoSound)
{
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    const QByteArray vorher = qgetenv("TP_AGENT_AUDIO");
    qputenv("TP_AGENT_AUDIO", "none");
    EXPECT_FALSE(startup::Tonhinweis(nullptr, [] { return false; })) << "sound switched off on purpose";
    qunsetenv("TP_AGENT_AUDIO");
    EXPECT_FALSE(startup::Tonhinweis(nullptr, [] { return true; })) << "sound is there";
    EXPECT_TRUE(dlg.boxen.isEmpty());

    EXPECT_TRUE(startup::Tonhinweis(nullptr, [] { return false; }));
    EXPECT_FALSE(startup::Tonhinweis(nullptr, [] { return false; })) << "once per run";
    ASSERT_EQ(dlg.boxen.size(), 1);
    EXPECT_EQ(dlg.boxen[0].text, startup::Tonhinweis_Text());
    EXPECT_EQ(dlg.boxen[0].symbol, vbExclamation);
    EXPECT_TRUE(dlg.boxen[0].text.contains("nicht zu hören"));
    EXPECT_TRUE(dlg.boxen[0].text.contains("PulseAudio"));
    if (vorher.isNull())
        qunsetenv("TP_AGENT_AUDIO");
    else
        qputenv("TP_AGENT_AUDIO", vorher);
}

// The real program against a sound server that is not there, and against the test sound server.
// The message goes through the scripted dialog service (TP_TEST=1), which writes it to stderr.
TEST(Tonhinweis, ProgramWithoutSoundServerSaysSoOnceAndRuns)
{
    const bool testServer = qEnvironmentVariable("TP_PULSE") == QLatin1String("1");
    const struct {
        const char *fall;
        bool ohneServer;
        int meldungen;
    } faelle[] = {{"no sound server", true, 1}, {"test sound server", false, 0}};
    for (const auto &f : faelle) {
        if (!f.ohneServer && !testServer)
            continue; // no test sound server here (scripts/test-env.sh)
        QTemporaryDir cfg;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TP_TEST", "1");
        env.insert("TORMANDPRO_HOME", QString(TP_BIN_DIR) + "/");
        env.insert("XDG_CONFIG_HOME", cfg.path());
        env.remove("TP_AGENT_AUDIO");
        if (f.ohneServer)
            env.insert("PULSE_SERVER", "unix:" + cfg.path() + "/kein-server");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString(TP_BIN_DIR) + "/TormandPRO", {});
        ASSERT_TRUE(p.waitForStarted(5000)) << f.fall;
        // past the six seconds after which the reading window opens and the characters speak
        EXPECT_FALSE(p.waitForFinished(8000)) << f.fall << ": the program keeps running";
        p.terminate();
        EXPECT_TRUE(p.waitForFinished(15000)) << f.fall;
        EXPECT_EQ(p.exitCode(), 0) << f.fall;
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(fehler.count(QStringLiteral("keine Tonausgabe gefunden")), f.meldungen) << f.fall << "\n"
                                                                                      << fehler.toStdString();
    }
}
