/*
 * Tests the scrambling of stored mail secrets, the random keys of each installation, and the
 * account list kept in the mail settings. Verschluesseln adds each text code to the key code at
 * the same position, with the key repeating. A sum above 255 has 255 taken off, so results stay in
 * 1..255, and Entschluesseln reverses this. The account list is a string of records split by
 * Satztrenner and fields split by "|". It goes through CheckMail_schreiben and CheckMail_lesen,
 * and Konten_lesen turns it into Konto values.
 */
#include "mail/MailKonten.h"
#include "mail/Verschluesselung.h"
#include "platform/files/Textkodierung.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mail;

using einstellungsspeicher::SettingsStore;

namespace {
// Builds a string from raw code units, so an expected result can be written as sums such as 65 +
// 66.
QString codes(std::initializer_list<int> l)
{
    QString s;
    for (int c : l)
        s += QChar(c);
    return s;
}
} // namespace

TEST(Verschluesseln, FaelleAusDerTabelle)
{
    struct Fall {
        const char *was;
        QString text, schluessel, verschluesselt;
    };
    const Fall faelle[] = {
        {"leerer Schlüssel", QStringLiteral("abc"), QString(), QString()},
        {"leerer Text", QString(), QStringLiteral("key"), QString()},
        {"einfache Summe", QStringLiteral("A"), QStringLiteral("B"), codes({65 + 66})},
        // 178 ("²") + 122 ("z") = 300 -> 45
        {"Summe über 255", QStringLiteral("²"), QStringLiteral("z"), codes({45})},
        // 133 ("…" in 1252) + 122 = 255 stays 255, never 0
        {"Summe genau 255", QStringLiteral("…"), QStringLiteral("z"), codes({255})},
        // position 3 uses the key's first character again
        {"Schlüssel wiederholt", QStringLiteral("aaa"), QStringLiteral("AB"), codes({97 + 65, 97 + 66, 97 + 65})},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(Verschluesseln(f.text, f.schluessel), f.verschluesselt);
        // An empty key yields an empty result, which cannot decode back to "abc", so the round
        // trip is checked only with a key.
        if (!f.schluessel.isEmpty()) {
            EXPECT_EQ(Entschluesseln(f.verschluesselt, f.schluessel), f.text);
        }
    }
    EXPECT_EQ(Entschluesseln(QStringLiteral("abc"), QString()), QString());
    // code 255 scrambles like code 0 and comes back as 0
    EXPECT_EQ(Entschluesseln(Verschluesseln(QStringLiteral("ÿ"), QStringLiteral("z")), QStringLiteral("z")), QString(QChar(0)));
}

TEST(Verschluesseln, ElfteStelleNimmtDenErstenSchluesselbuchstaben)
{
    const QString key = QStringLiteral("ABCDEFGHIJ");
    const QString v = Verschluesseln(QStringLiteral("xxxxxxxxxxx"), key);
    EXPECT_EQ(v[10], v[0]);
    // With a ten-letter key, index 10 wraps to key index 0: 'x' + 'A' = 120 + 65 = 185.
    EXPECT_EQ(v[10].unicode(), 'x' + 'A');
}

TEST(Verschluesseln, AlleCodesHinUndZurueckUndDurchDieEinstellungen)
{
    testenv::clearSettings();
    QString text;
    // Codes 0..254 only: 255 cannot round-trip, because it collides with 0 as shown above.
    for (int c = 0; c <= 254; ++c)
        text += textkodierung::zeichen1252(uchar(c));
    const QString key = Schluessel1();
    const QString v = Verschluesseln(text, key);
    // No scrambled character may be 0 or above 255, for any input code.
    for (QChar c : v)
        ASSERT_TRUE(c.unicode() >= 1 && c.unicode() <= 255);
    ASSERT_TRUE(SettingsStore::Write(MailApp, QStringLiteral("Test"), QStringLiteral("v"), v));
    // reset drops the cached settings, so Read must take the value from the file just written.
    SettingsStore::reset();
    const QString gelesen = SettingsStore::Read(MailApp, QStringLiteral("Test"), QStringLiteral("v"));
    EXPECT_EQ(gelesen, v);
    EXPECT_EQ(Entschluesseln(gelesen, key), text);
}

TEST(Schluessel, ZufaelligJeInstallationInEigenerDateiNurFuerDenBenutzer)
{
    testenv::clearSettings();
    const QString k1 = Schluessel1(), k2 = Schluessel2();
    EXPECT_EQ(k1.size(), 10);
    EXPECT_EQ(k2.size(), 7);
    for (QChar c : k1 + k2)
        EXPECT_TRUE(c.isLetter() && c.unicode() < 128);
    // The key is created once, then read back from its file on later calls.
    EXPECT_EQ(Schluessel1(), k1);                  // the same key on every use
    const QFileInfo datei(Schluesseldatei());
    ASSERT_TRUE(datei.exists());
    // The key file must carry no group or other permission bits.
    EXPECT_EQ(datei.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    // a settings file an older version left readable for others is narrowed when written
    ASSERT_TRUE(testenv::writeFile(SettingsStore::fileFor(MailApp), "[Alt]\nx=1\n"));
    // The settings file is made readable for others before the write, so the narrowing below can
    // be observed.
    QFile::setPermissions(SettingsStore::fileFor(MailApp), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    SettingsStore::reset();
    ASSERT_TRUE(CheckMail_schreiben(QStringLiteral("pop.example.org|anna|x|110")));
    const QByteArray ini = testenv::readFile(SettingsStore::fileFor(MailApp));
    // Neither the key nor the plain user name may appear in the file, which shows the record is
    // stored scrambled.
    EXPECT_FALSE(ini.contains(k1.toLatin1()));
    EXPECT_FALSE(ini.contains("anna"));
    const QFileInfo einstellungen(SettingsStore::fileFor(MailApp));
    EXPECT_EQ(einstellungen.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // a new installation has other keys
    testenv::clearSettings();
    // Clearing the settings also removes the key file, so a newly generated random key is expected
    // to differ.
    EXPECT_NE(Schluessel1(), k1);
}

TEST(Konten, LesenUndSchreibenDerListe)
{
    testenv::clearSettings();
    EXPECT_TRUE(Konten_lesen().isEmpty());
    // Two records joined by "~||*", with "|" between the four fields; the blank inside "p 1" must
    // survive.
    ASSERT_TRUE(CheckMail_schreiben(QStringLiteral("s1|u1|p 1|110~||*s2|u2|p2|995")));
    SettingsStore::reset();
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p 1|110~||*s2|u2|p2|995"));
    const QList<Konto> k = Konten_lesen();
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0].kennwort, QStringLiteral("p 1"));
    EXPECT_EQ(k[1].server, QStringLiteral("s2"));
    EXPECT_EQ(k[1].port, QStringLiteral("995"));
    // seven records: no accounts
    QStringList sieben;
    for (int i = 0; i < 7; ++i)
        sieben << QStringLiteral("s|u|p|110");
    CheckMail_schreiben(sieben.join(Satztrenner));
    // Seven records give an empty account list, not seven accounts.
    EXPECT_TRUE(Konten_lesen().isEmpty());
    // short records: the missing fields are empty, extra fields are ignored
    EXPECT_EQ(Konto::ausFeldern({QStringLiteral("s")}).benutzer, QString());
    EXPECT_EQ(Konto::ausFeldern(Felder(QStringLiteral("a|b|c|d|e"))).port, QStringLiteral("d"));
}

TEST(Konten, NichtSpeicherbareZeichenWerdenAbgewiesen)
{
    for (const QString &gut : {QStringLiteral("Kennwort mit Blanks"), QStringLiteral("äöüß€"), QString()})
        EXPECT_TRUE(Eingabe_Fehler(gut).isEmpty()) << gut.toStdString();
    // Rejected input: the field and record separators, code 255 (which cannot round-trip), and
    // characters outside the Windows-1252 set.
    for (const QString &schlecht : {QStringLiteral("a|b"), QStringLiteral("x~||*y"), QStringLiteral("ÿ"),
                                    QStringLiteral("Ω"), QStringLiteral("😀")}) {
        const QString f = Eingabe_Fehler(schlecht);
        EXPECT_TRUE(f.contains(QStringLiteral("kann hier nicht gespeichert werden"))) << schlecht.toStdString();
    }
}
