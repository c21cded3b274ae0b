#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "support/TestEnv.h"

// A second start of the recorder hands over to the running one and ends at once with 0.
TEST(Instanz, SecondStartEndsAndFirstStaysUp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString programm = QString(TP_BIN_DIR) + "/TormandPRO-Recorder";
    QProcess erster;
    erster.setProcessEnvironment(env);
    erster.start(programm, {});
    ASSERT_TRUE(erster.waitForStarted(5000));
    QTest::qWait(1500); // listening

    QProcess zweiter;
    zweiter.setProcessEnvironment(env);
    zweiter.start(programm, {});
    ASSERT_TRUE(zweiter.waitForStarted(5000));
    ASSERT_TRUE(zweiter.waitForFinished(5000));
    EXPECT_EQ(zweiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter.exitCode(), 0);

    EXPECT_EQ(erster.state(), QProcess::Running);
    erster.terminate();
    ASSERT_TRUE(erster.waitForFinished(10000));
    EXPECT_EQ(erster.exitCode(), 0);

    // after it ended, a new start is a first instance again
    QProcess dritter;
    dritter.setProcessEnvironment(env);
    dritter.start(programm, {});
    ASSERT_TRUE(dritter.waitForStarted(5000));
    EXPECT_FALSE(dritter.waitForFinished(1500));
    dritter.terminate();
    ASSERT_TRUE(dritter.waitForFinished(10000));
    EXPECT_EQ(dritter.exitCode(), 0);
}
