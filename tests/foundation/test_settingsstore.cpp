/*
 * Checks SettingsStore, which keeps values per application in an INI file and finds sections and
 * keys without regard to case. Each test starts from cleared settings. TearDown undoes the
 * write-failure handler and any folder chosen with settingsUnder, then resets the store, so no
 * later test inherits them. SettingsStore::reset drops what is held in memory, which lets a test
 * show that a value came back from the file itself. Several tests write the store file by hand to
 * set up what another process, a crash or a long history leaves behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/Einstellungsfehler.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

using einstellungsspeicher::SettingsStore;

using gemeinsam::Einstellungsfehler_Text;
using gemeinsam::Einstellungsfehler_melden;

using ui::ScriptedDialoge;
using ui::vbExclamation;

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { testenv::clearSettings(); }
    // reset comes after the variable is restored, in the same order settingsUnder uses, so the
    // stores used from here on belong to the restored folder.
    void TearDown() override
    {
        SettingsStore::setWriteFailedHandler({});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(testenv::configFolder()));
        SettingsStore::reset();
    }
    // The stores live under another folder for the rest of the test.
    static void settingsUnder(const QString &folder)
    {
        // reset follows the variable so that the stores held so far, under the old folder, are
        // dropped.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        SettingsStore::reset();
    }
};

TEST_F(SettingsStoreTest, DefaultsWhenAbsent)
{
    // A string default comes back unchanged and a number default comes back as decimal text, so
    // 0xFFFF gives "65535"; with no default the result is a null QString.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "7", "Arial"), "Arial");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "1", 0LL), "0");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "2", 0xFFFFLL), "65535");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "3"), QString());
    // Reading absent values must not create the store file.
    EXPECT_FALSE(QFile::exists(SettingsStore::fileFor("TormandPRO"))); // reads never create files
}

TEST_F(SettingsStoreTest, CaseInsensitiveSectionsAndKeysKeepFirstSpelling)
{
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "1");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "OPTIONS", "show tips at startup"), "1");
    // The second write spells section and key differently, yet it replaces the same entry rather
    // than adding one.
    SettingsStore::Write("TormandPRO", "options", "SHOW TIPS AT STARTUP", "0");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "Show Tips at Startup"), "0");
    QFile f(SettingsStore::fileFor("TormandPRO"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.contains("[Options]"));
    EXPECT_TRUE(data.contains("Show Tips at Startup=0"));
    // The key occurs once, in its first spelling, with the second value.
    EXPECT_EQ(data.count("Show Tips"), 1);
}

TEST_F(SettingsStoreTest, ApplicationsAreApart)
{
    // The same section and key under two application names stay separate values.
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
    // Deleting also matches the section without regard to case, and the other key of that section
    // survives.
    SettingsStore::Delete("TormandPRO", "LASTDOC", "1");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "1", "leer"), "leer");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "2"), "/b.txt");
    // Without a key the whole section goes; other sections are untouched.
    SettingsStore::Delete("TormandPRO", "lastdoc");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "2", "leer"), "leer");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "1"), "5");
    SettingsStore::Delete("TormandPRO", "nirgends", "x"); // absent: nothing happens
}

TEST_F(SettingsStoreTest, ValuesKeepEveryCharacter)
{
    // The value holds CR LF, '=', brackets, a backslash, a semicolon and non-ASCII letters, and
    // all of them must survive the trip through the file.
    const QString wert = QString::fromUtf8("Zeile1\r\nZeile2 = [x] \\ ; Größe");
    SettingsStore::Write("TormandPRO", "Sender", "Signatur", wert);
    // A key containing '=' must not be split at it when read back.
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
    // The leftover sits beside the store, named as the store file plus a suffix, and holds a
    // different value for key 15.
    QFile halb(file + ".Ab1234");
    ASSERT_TRUE(halb.open(QIODevice::WriteOnly));
    halb.write("[Options]\n15=ENG");
    halb.close();
    SettingsStore::reset();
    // After reset, the value still comes from the store file and not from the leftover.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "DEUTSCH");
    // A later write replaces the store from the data held for it, so key 15 stays DEUTSCH and key
    // 16 is added.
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
    // The file is rewritten in place, with the section in lower case and a new value.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[options]\n15=Russisch\n");
    f.close();
    // There is no reset before this read: the store notices the changed file itself.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "Russisch");
}

// Keys and sections that look like INI syntax come back as they were written.
TEST_F(SettingsStoreTest, KeysThatLookLikeIniSyntaxRoundTrip)
{
    // The keys start with comment signs, look like headers or assignments, hold a line break or a
    // backslash, or are empty.
    const QStringList keys = {";Kommentar", ";", "[Abschnitt]", "a=b", "=", "Zeile\r\nEnde", "\\;x",
                              " ;eingerueckt", "#Raute", ""};
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(SettingsStore::Write("TormandPRO", "Tasten", keys[i], QString::number(i)));
    // A section name that starts with ';' and ends with ']' must round trip as well.
    ASSERT_TRUE(SettingsStore::Write("TormandPRO", ";Abschnitt]", "k", "v"));
    SettingsStore::reset();
    // Each key is read back from the file with a default that would show it missing.
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(SettingsStore::Read("TormandPRO", "Tasten", keys[i], "fehlt"), QString::number(i))
            << keys[i].toStdString();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", ";abschnitt]", "K"), "v");
}

// A store of 40,000 keys (as a long history or a big mail list makes) loads whole, with the
// keys found without regard to case; a key written twice keeps its place and the last value.
TEST_F(SettingsStoreTest, FortyThousandKeysLoad)
{
    QByteArray ini;
    // Four sections of 10000 keys each make 40000 keys in all; key k of section s holds s*10000+k,
    // so key 9999 of section 3 holds 39999.
    for (int s = 0; s < 4; ++s) {
        ini += "[Abschnitt" + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 10000; ++k)
            ini += "Schluessel" + QByteArray::number(k) + "=" + QByteArray::number(s * 10000 + k) + "\n";
    }
    // A second header for section 0, in other case, sets key 5 again; the last value must win
    // while the key keeps its first place.
    ini += "[ABSCHNITT0]\nschluessel5=zuletzt\n";
    QDir().mkpath(SettingsStore::folder());
    QFile f(SettingsStore::fileFor("TormandPRO"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "abschnitt3", "SCHLUESSEL9999"), "39999");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Abschnitt0", "Schluessel5"), "zuletzt");
    // Keys run from 0 to 9999, so key 10000 is absent and the default comes back.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Abschnitt2", "Schluessel10000", "fehlt"), "fehlt");
    // Deleting from the loaded store and writing to it rewrite the file, which the reads after
    // reset check.
    ASSERT_TRUE(SettingsStore::Delete("TormandPRO", "Abschnitt1", "schluessel0"));
    ASSERT_TRUE(SettingsStore::Write("TormandPRO", "Abschnitt1", "Neu", "1"));
    SettingsStore::reset();
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "Abschnitt1", "Schluessel0"));
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Abschnitt1", "Schluessel1"), "10001");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Abschnitt1", "neu"), "1");
    QFile g(SettingsStore::fileFor("TormandPRO"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The '=' keeps Schluessel50 and the like out of the count. A count of 4 means one line per
    // section in the first spelling, so the lower-case block of section 0 was not written as a
    // section of its own.
    EXPECT_EQ(g.readAll().count("Schluessel5="), 4); // written once per section, in place
}

// On a full disk the store file stays as it was and every failed write is told; the values
// hold for the run and reach the file with the next write that has room.
TEST_F(SettingsStoreTest, FullDiskKeepsTheFileAndTellsEachFailure)
{
    TP_VOLLER_DATENTRAEGER(disk);
    settingsUnder(disk.ordner());
    // This first write succeeds while there is room, and its file contents become the reference.
    ASSERT_TRUE(SettingsStore::Write("TormandPRO", "Options", "21", "1"));
    const QString datei = SettingsStore::fileFor("TormandPRO");
    const QByteArray vorher = disk.lesen("TormandPRO/TormandPRO.ini");
    disk.fuellen();

    QStringList gemeldet;
    // Each failure is collected as "file: reason" for comparison after the writes.
    SettingsStore::setWriteFailedHandler([&](const QString &d, const QString &grund) { gemeldet << d + ": " + grund; });
    EXPECT_FALSE(SettingsStore::Write("TormandPRO", "Options", "21", "2"));
    EXPECT_FALSE(SettingsStore::Write("TormandPRO", "Options", "16", "0"));
    // Repeating a value already held in memory still fails and is reported, because the file does
    // not have it yet.
    EXPECT_FALSE(SettingsStore::Write("TormandPRO", "Options", "16", "0")); // still not in the file
    EXPECT_EQ(gemeldet, QStringList(3, datei + ": Der Datenträger ist voll."));
    // The failed writes leave the old bytes in place and no temporary file beside the store.
    EXPECT_EQ(disk.lesen("TormandPRO/TormandPRO.ini"), vorher);
    EXPECT_EQ(disk.dateien("TormandPRO"), QStringList({"TormandPRO.ini"}));
    // Reads still see the last value written, from memory.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "21"), "2");

    disk.leeren();
    // The first write with room again stores every value held, including 21=2 from the failed
    // writes, and reports nothing.
    EXPECT_TRUE(SettingsStore::Write("TormandPRO", "Options", "16", "0"));
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "21"), "2");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "16"), "0");
    EXPECT_EQ(gemeldet.size(), 3);
}

// A settings folder that cannot be made (here a file stands in its way, which holds for root
// too): the program tells it once per run, in German, and the values hold meanwhile.
TEST_F(SettingsStoreTest, UnwritableFolderIsToldOncePerRun)
{
    // A plain file at this path keeps the folder below it from being made.
    const QString block = testenv::tempFolder() + "/keinOrdner";
    QFile f(block);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    settingsUnder(block + "/config");
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    // This is called before the failures; the box count below shows how many of them reach the
    // user.
    Einstellungsfehler_melden();

    EXPECT_FALSE(SettingsStore::Write("TormandPRO", "Options", "21", "1"));
    EXPECT_FALSE(SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Rate", "22050"));
    EXPECT_FALSE(SettingsStore::Delete("TormandPRO", "Options", "21"));
    EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "Rate"), "22050");
    // Three failing calls over two application names give a single box.
    ASSERT_EQ(dlg.boxen.size(), 1);
    EXPECT_EQ(dlg.boxen[0].symbol, vbExclamation);
    // The box names the store of the first failing write and the folder that could not be made.
    EXPECT_EQ(dlg.boxen[0].text,
              Einstellungsfehler_Text(SettingsStore::fileFor("TormandPRO"),
                                      "Der Ordner " + block + "/config/TormandPRO kann nicht angelegt werden. "
                                      "Ein Teil des Pfades ist kein Ordner."));
    EXPECT_TRUE(dlg.boxen[0].text.startsWith("Die Einstellungen können nicht gespeichert werden."));
}
