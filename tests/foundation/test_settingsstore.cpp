#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings/SettingsStore.h"
#include "support/TestEnv.h"

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { testenv::clearSettings(); }
};

TEST_F(SettingsStoreTest, DefaultsWhenAbsent)
{
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "7", "Arial"), "Arial");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "1", 0LL), "0");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "2", 0xFFFFLL), "65535");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "3"), QString());
    EXPECT_FALSE(QFile::exists(SettingsStore::fileFor("TormandPRO"))); // reads never create files
}

TEST_F(SettingsStoreTest, CaseInsensitiveSectionsAndKeysKeepFirstSpelling)
{
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "1");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "OPTIONS", "show tips at startup"), "1");
    SettingsStore::Write("TormandPRO", "options", "SHOW TIPS AT STARTUP", "0");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "Show Tips at Startup"), "0");
    QFile f(SettingsStore::fileFor("TormandPRO"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.contains("[Options]"));
    EXPECT_TRUE(data.contains("Show Tips at Startup=0"));
    EXPECT_EQ(data.count("Show Tips"), 1);
}

TEST_F(SettingsStoreTest, ApplicationsAreApart)
{
    SettingsStore::Write("TormandPRO", "StartUp", "Rate", "1");
    SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Rate", "2");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "StartUp", "Rate"), "1");
    EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "Rate"), "2");
}

TEST_F(SettingsStoreTest, DeleteKeyAndSection)
{
    SettingsStore::Write("TormandPRO", "lastDOC", "1", "/a.txt");
    SettingsStore::Write("TormandPRO", "lastDOC", "2", "/b.txt");
    SettingsStore::Write("TormandPRO", "Options", "1", "5");
    SettingsStore::Delete("TormandPRO", "LASTDOC", "1");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "1", "leer"), "leer");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "2"), "/b.txt");
    SettingsStore::Delete("TormandPRO", "lastdoc");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "2", "leer"), "leer");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "1"), "5");
    SettingsStore::Delete("TormandPRO", "nirgends", "x"); // absent: nothing happens
}

TEST_F(SettingsStoreTest, ValuesKeepEveryCharacter)
{
    const QString wert = QString::fromUtf8("Zeile1\r\nZeile2 = [x] \\ ; Größe");
    SettingsStore::Write("TormandPRO", "Sender", "Signatur", wert);
    SettingsStore::Write("TormandPRO", "Sender", "a=b", "1");
    SettingsStore::reset(); // read back from the file, not the cache
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Sender", "Signatur"), wert);
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Sender", "A=B"), "1");
}

TEST_F(SettingsStoreTest, CrashBetweenWriteAndRenameKeepsTheOldFile)
{
    SettingsStore::Write("TormandPRO", "Options", "15", "DEUTSCH");
    // What a crash leaves behind: a half-written temporary file beside the store.
    const QString file = SettingsStore::fileFor("TormandPRO");
    QFile halb(file + ".Ab1234");
    ASSERT_TRUE(halb.open(QIODevice::WriteOnly));
    halb.write("[Options]\n15=ENG");
    halb.close();
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "DEUTSCH");
    SettingsStore::Write("TormandPRO", "Options", "16", "0");
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "DEUTSCH");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "16"), "0");
}

TEST_F(SettingsStoreTest, SeesWritesOfAnotherProcess)
{
    SettingsStore::Write("TormandPRO", "Options", "15", "DEUTSCH");
    // Another process replaces the file.
    QFile f(SettingsStore::fileFor("TormandPRO"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[options]\n15=Russisch\n");
    f.close();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "Russisch");
}
