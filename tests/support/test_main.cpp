/*
 * Sets up the process environment for one test program and then runs its gtest cases. The folders
 * are created and the environment variables set before the QApplication exists. clearSettings
 * gives a test an empty configuration folder and a reset settings store.
 */
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "platform/settings/SettingsStore.h"

using einstellungsspeicher::SettingsStore;

void testenv::clearSettings()
{
    QDir(configFolder()).removeRecursively();
    QDir().mkpath(configFolder());
    SettingsStore::reset();
}

// Set per test program by the build: true for the programs that play or record sound.
extern const bool tpTestMitTon;

int main(int argc, char **argv)
{
    // Programs without sound get no audio, unless the variable was already set.
    if (!tpTestMitTon && qEnvironmentVariableIsEmpty("TP_AGENT_AUDIO"))
        qputenv("TP_AGENT_AUDIO", "none");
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
