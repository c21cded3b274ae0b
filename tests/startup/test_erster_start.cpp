#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

namespace {
// Loudness (RMS) of one second of 16-bit mono at 16 kHz, per second of the recording.
QList<int> lautstaerken(const QByteArray &roh)
{
    QList<int> l;
    const auto *s = reinterpret_cast<const qint16 *>(roh.constData());
    const qsizetype n = roh.size() / 2;
    for (qsizetype i = 0; i < n; i += 16000) {
        double summe = 0;
        const qsizetype ende = qMin(n, i + 16000);
        for (qsizetype k = i; k < ende; ++k)
            summe += double(s[k]) * s[k];
        l << int(std::sqrt(summe / double(qMax<qsizetype>(1, ende - i))));
    }
    return l;
}
} // namespace

// Started as a new user would: fresh settings, the real sound server. The start window counts the
// start, the reading window opens after six seconds and the characters greet with time and date
// (heard on a null sink of its own); a second start ends at once and leaves the first one running.
TEST(ErsterStart, GreetsAloudAfterSixSecondsAndRefusesASecondInstance)
{
    if (qEnvironmentVariable("TP_PULSE") != QLatin1String("1"))
        GTEST_SKIP() << "no test sound server (scripts/test-env.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testton::NeuerNutzer nutzer(dir.path(), "offscreen");
    ASSERT_TRUE(nutzer.ok);
    QProcessEnvironment env = nutzer.umgebung;
    env.insert("TP_TEST", "1");

    // A sink of this test's own, so that other tests playing at the same time are not heard.
    const testton::EigeneSenke senke(QStringLiteral("tp_erster_start"));
    ASSERT_TRUE(senke.ok());
    env.insert("TP_AUDIO_SINK", senke.name);

    testton::Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke.monitor(), 50));

    QProcess erstes;
    erstes.setProcessEnvironment(env);
    erstes.start(QString(TP_BIN_DIR) + "/TormandPRO", {});
    ASSERT_TRUE(erstes.waitForStarted(5000));
    // The recorder is read all the time: a full pipe (2 s of sound) would stall it.
    mikro.aufnehmen(2500);
    // The start window has counted the start.
    const QString ini = nutzer.cfg + "/TormandPRO/TormandPRO.ini";
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("Options/21").toString(), "1");

    QProcess zweites;
    zweites.setProcessEnvironment(env);
    zweites.start(QString(TP_BIN_DIR) + "/TormandPRO", {});
    ASSERT_TRUE(testton::wartenBis([&] { mikro.pumpen(); return zweites.state() == QProcess::NotRunning; }, 5000))
        << "the second start ends at once";
    EXPECT_EQ(zweites.exitCode(), 0);

    mikro.aufnehmen(8500);
    EXPECT_EQ(erstes.state(), QProcess::Running) << "the first one keeps running";
    erstes.terminate();
    EXPECT_TRUE(testton::wartenBis([&] { mikro.pumpen(); return erstes.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(erstes.exitCode(), 0);
    const QList<int> l = lautstaerken(mikro.stoppen());
    ASSERT_GE(l.size(), 10) << "recorded seconds";
    int stillBis5 = 0, lautAb6 = 0;
    for (int i = 0; i < l.size(); ++i) {
        if (i < 5)
            stillBis5 = qMax(stillBis5, l[i]);
        else if (i >= 6)
            lautAb6 = qMax(lautAb6, l[i]);
    }
    EXPECT_LT(stillBis5, 100) << "nothing is spoken before the reading window opens";
    EXPECT_GT(lautAb6, 500) << "time and date are spoken aloud";
}
