#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/settings/SettingsStore.h"

void testenv::clearSettings()
{
    QDir(configFolder()).removeRecursively();
    QDir().mkpath(configFolder());
    SettingsStore::reset();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(testenv::programFolder());
    QDir().mkpath(testenv::configFolder());
    QDir().mkpath(testenv::tempFolder());
    if (qEnvironmentVariableIsEmpty("TORMANDPRO_HOME"))
        qputenv("TORMANDPRO_HOME", QFile::encodeName(testenv::programFolder()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(testenv::configFolder()));
    qputenv("TP_TEST", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
