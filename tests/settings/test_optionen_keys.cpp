/*
 * Checks the options key table, the conversions between QColor and stored integers, and the
 * parsing of stored texts as booleans, numbers and font sizes. Reading never writes: an empty
 * store gives each key's default without creating the settings file, while a write lands in the
 * Options section. Colours are stored as integers with red in the low byte and blue in the high
 * byte, which is also how the colour defaults in the table are written. TearDown resets the
 * default locale because one test changes it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include "common/AppPfad.h"
#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"
#include "support/TestEnv.h"

using optionen::FarbText;
using optionen::FarbeAusText;
using optionen::FarbeLesen;
using optionen::FarbeSchreiben;
namespace Optionen = optionen::Optionen;

using einstellungsspeicher::SettingsStore;

using gemeinsam::AppPfad;
using gemeinsam::ProgrammName;

using ui::FarbeAusWert;
using ui::WertAusFarbe;

class OptionenKeysTest : public ::testing::Test
{
protected:
    void SetUp() override { testenv::clearSettings(); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(OptionenKeysTest, EveryKeyHasItsDefaultInAnEmptyStore)
{
    // Every key in the table with its default. "10" and "11" default to the program path.
    const std::pair<const char *, QString> erwartet[] = {
        {"1", "0"},        {"2", "65535"},     {"3", "4194304"}, {"4", "16777215"},
        {"5", "12648447"}, {"6", "False"},     {"7", "Arial"},   {"8", "20"},
        {"9", "False"},    {"10", AppPfad()},  {"11", AppPfad()}, {"12", "0"},
        {"13", "16777215"}, {"14", "0"},       {"15", "DEUTSCH"}, {"16", "1"},
        {"17", "True"},    {"18", "False"},    {"19", "1"},      {"20", "1"},
        {"21", "0"},       {"22", "1"},        {"23", "0"},      {"24", "1"},
        {"25", "1"},       {"26", "0"},        {"27", "0"},      {"Show Tips at Startup", "1"},
    };
    int n = 0;
    // Tabelle reports the number of keys, 28, through its argument.
    Optionen::Tabelle(&n);
    EXPECT_EQ(n, int(std::size(erwartet)));
    for (const auto &[key, wert] : erwartet)
        EXPECT_EQ(Optionen::Lesen(QLatin1String(key)), wert) << key;
    // The false flag selects a different default for "8": "14" instead of "20".
    EXPECT_EQ(Optionen::Standard("8", false), "14");
    // Reading defaults alone leaves no settings file behind.
    EXPECT_FALSE(QFile::exists(SettingsStore::fileFor(ProgrammName())));

    Optionen::Schreiben("7", "Verdana");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "7"), "Verdana");
}

TEST_F(OptionenKeysTest, ColoursAreStoredWithBlueInTheHighByte)
{
    // 4194304 is 0x400000: blue is 0x40 = 64 in the high byte, and red and green are 0.
    EXPECT_EQ(FarbeAusWert(4194304), QColor(0, 0, 64));
    EXPECT_EQ(FarbeAusWert(0xFFFF), QColor(255, 255, 0));
    // 0x80FFFF gives red 255, green 255 and blue 0x80 = 128.
    EXPECT_EQ(FarbeAusWert(0x80FFFF), QColor(255, 255, 128));
    EXPECT_EQ(WertAusFarbe(Qt::white), 16777215);
    // 1 + 2*256 + 3*65536 = 197121.
    EXPECT_EQ(FarbText(QColor(1, 2, 3)), "197121");
    // The &H hex prefix is accepted, and 0xFF in the low byte is red.
    EXPECT_EQ(FarbeAusText("&HFF"), QColor(255, 0, 0));
    // Rejected: empty, non-numeric, negative, above 16777215, and trailing text after a number.
    for (const char *falsch : {"", "rot", "-1", "16777216", "1e3x"})
        EXPECT_FALSE(FarbeAusText(QLatin1String(falsch))) << falsch;

    FarbeSchreiben("3", QColor(0, 0, 64));
    EXPECT_EQ(Optionen::Lesen("3"), "4194304");
    EXPECT_EQ(FarbeLesen("3", 0), QColor(0, 0, 64));
    Optionen::Schreiben("3", "blau");
    // An unreadable stored text gives an empty result.
    EXPECT_FALSE(FarbeLesen("3", 0));
}

TEST_F(OptionenKeysTest, ConversionsOfStoredTexts)
{
    EXPECT_EQ(Optionen::AlsBool("True"), true);
    EXPECT_EQ(Optionen::AlsBool("false"), false);
    // "-1" reads as true and "0" as false, while other words such as "ja" give an empty result.
    EXPECT_EQ(Optionen::AlsBool("-1"), true);
    EXPECT_EQ(Optionen::AlsBool("0"), false);
    EXPECT_FALSE(Optionen::AlsBool("ja"));
    // Whitespace is trimmed and &H hex is accepted: &H400000 = 4194304.
    EXPECT_EQ(Optionen::AlsZahl(" 42 "), 42);
    EXPECT_EQ(Optionen::AlsZahl("&H400000"), 4194304);
    EXPECT_FALSE(Optionen::AlsZahl("zwölf"));
    EXPECT_EQ(Optionen::BoolText(true), "True");
}

TEST_F(OptionenKeysTest, FontSizeWrittenInOneLocaleReadsBackInAnother)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Writes use the default locale's decimal separator, and whole sizes get none.
    EXPECT_EQ(Optionen::GroesseText(10.5), "10,5");
    EXPECT_EQ(Optionen::GroesseText(20), "20");
    EXPECT_EQ(Optionen::AlsGroesse("10,5"), 10.5);
    QLocale::setDefault(QLocale::c());
    // Reads accept either a comma or a point whatever the locale, but reject a group separator.
    EXPECT_EQ(Optionen::AlsGroesse("10,5"), 10.5);
    EXPECT_EQ(Optionen::AlsGroesse("10.5"), 10.5);
    EXPECT_FALSE(Optionen::AlsGroesse("1.000,5"));
    EXPECT_FALSE(Optionen::AlsGroesse("gross"));
}
