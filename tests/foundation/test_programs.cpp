#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "support/TestEnv.h"

// Both programs start under the offscreen platform, stay up, and end with 0 when told to close.
TEST(Programs, StartStayUpAndCloseCleanly)
{
    for (const char *name : {"TormandPRO", "TormandPRO-Recorder"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TORMANDPRO_HOME", QString(TP_BIN_DIR) + "/");
        p.setProcessEnvironment(env);
        p.start(QString(TP_BIN_DIR) + "/" + name, {});
        ASSERT_TRUE(p.waitForStarted(5000)) << name;
        EXPECT_FALSE(p.waitForFinished(1500)) << name << " ended by itself";
        p.terminate(); // SIGTERM: the programs close their windows and quit
        ASSERT_TRUE(p.waitForFinished(10000)) << name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(p.exitCode(), 0) << name;
    }
}
