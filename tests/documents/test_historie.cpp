/*
 * Tests DokumentHistorie, the recent-documents list kept in the settings store. It holds at most
 * 12 entries, stored lower-cased, and drops the oldest when a thirteenth arrives. It ignores
 * case-only duplicates, reloads from stored keys up to the first gap, and clears those keys on
 * Leeren. Each test clears the settings first.
 */
#include "documents/DokumentHistorie.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace dokumente;

using einstellungsspeicher::SettingsStore;

namespace {
// Reads slot n directly from the store. An absent key gives "leer", so an unused slot and a
// cleared one read the same.
QString key(int n) { return SettingsStore::Read("TormandPRO", "lastDOC", QString::number(n), "leer"); }
}

TEST(DokumentHistorie, ThirteenOpensDropTheOldestAndClearing)
{
    testenv::clearSettings();
    DokumentHistorie h;
    h.Dokument_Verlauf();
    EXPECT_EQ(h.AnzahlDokumente(), 0);
    EXPECT_EQ(h.leerenBeschriftung(), "&Dokumentenspeicher ist leer!");
    for (int i = 1; i <= 13; ++i)
        h.Eintrag_hinzufuegen(QString("/Daten/Brief%1.TXT").arg(i));
    // Thirteen adds into twelve slots drop brief1. Entry 1 becomes brief2 and stored key n holds
    // brief n+1, all lower-cased.
    ASSERT_EQ(h.AnzahlDokumente(), 12);
    EXPECT_EQ(h.eintrag(1), "/daten/brief2.txt");
    EXPECT_EQ(h.eintrag(12), "/daten/brief13.txt");
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(key(n), QString("/daten/brief%1.txt").arg(n + 1));
    EXPECT_EQ(h.leerenBeschriftung(), "&Dokumentenspeicher leeren!");

    // The same document again, in other case: no change, no move to the end.
    EXPECT_FALSE(h.Eintrag_hinzufuegen("/DATEN/brief5.txt"));
    EXPECT_EQ(h.eintrag(4), "/daten/brief5.txt");

    // A second window load sees a full list.
    DokumentHistorie h2;
    h2.Dokument_Verlauf();
    EXPECT_EQ(h2.eintraege(), h.eintraege());

    h.Leeren();
    EXPECT_EQ(h.AnzahlDokumente(), 0);
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "lastDOC", "1"));
    h.Eintrag_hinzufuegen("/x/neu.rtf");
    EXPECT_EQ(key(1), "/x/neu.rtf");
    EXPECT_EQ(key(2), "leer");
}

TEST(DokumentHistorie, StoredKeysWithAGap)
{
    testenv::clearSettings();
    for (int n : {1, 2, 3, 4, 5, 7})
        SettingsStore::Write("TormandPRO", "lastDOC", QString::number(n), QString("/d/%1.txt").arg(n));
    DokumentHistorie h;
    h.Dokument_Verlauf();
    // Loading stops at the missing slot 6, so the stored slot 7 is not counted.
    EXPECT_EQ(h.AnzahlDokumente(), 5);
    h.Eintrag_hinzufuegen("/d/neu.txt");
    EXPECT_EQ(h.eintrag(6), "/d/neu.txt");
    EXPECT_EQ(key(6), "/d/neu.txt");
    // After the add, slot 7 reads "leer", so the keys were written anew from 1 to 6 and the old
    // slot 7 did not survive.
    EXPECT_EQ(key(7), "leer");
}

TEST(DokumentHistorie, RealPathOfALowerCaseEntry)
{
    const QString basis = testenv::tempFolder() + "/Hist Anna";
    QDir().mkpath(basis + "/Briefe");
    QFile f(basis + "/Briefe/Mein Brief.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(DokumentHistorie::echterPfad((basis + "/Briefe/Mein Brief.TXT").toLower()),
              QDir::cleanPath(basis + "/Briefe/Mein Brief.TXT"));
    EXPECT_EQ(DokumentHistorie::echterPfad(basis.toLower() + "/fehlt.txt"), QString());
}
