/*
 * Tests the per-language voice sets and the nine-language table. A voice set is saved field by
 * field into the section named after its language and read back with range clamping. A field whose
 * stored text is not a number keeps the value from the previous set passed in. The table ties
 * together each language's radio button, caption, stored key, section name, language identifier,
 * the two characters' mode strings and espeak-ng language. Three lookups find a row by key, by
 * identifier or by button name.
 */
#include <gtest/gtest.h>

#include "platform/settings/SettingsStore.h"
#include "settings/Sprachen.h"
#include "settings/Stimmen.h"
#include "support/TestEnv.h"

using optionen::EspeakStimmeFuerModus;
using optionen::SprachAnzahl;
using optionen::SprachIndex;
using optionen::Sprache;
using optionen::SpracheAus;
using optionen::SpracheNachButton;
using optionen::SpracheNachLanguageId;
using optionen::SpracheNachSchluessel;
using optionen::Sprachen;
namespace Stimmen = optionen::Stimmen;
using optionen::Stimmsatz;

using einstellungsspeicher::SettingsStore;

class StimmenTest : public ::testing::Test
{
protected:
    void SetUp() override { testenv::clearSettings(); }
};

TEST_F(StimmenTest, ALanguageNeverSavedHasTheDefaults)
{
    const Stimmsatz s = Stimmen::Laden("Italienisch");
    // The defaults in key order, compared field by field through Feld and named by Schluessel when
    // one fails.
    const int erwartet[] = {130, 130, 85, 160, 3, 3, 1, 1, 32767, 32767};
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        EXPECT_EQ(Stimmen::Feld(s, i), erwartet[i]) << Stimmen::Schluessel(i);
    EXPECT_EQ(s, Stimmsatz());
}

TEST_F(StimmenTest, RoundTripPerSectionInKeyOrder)
{
    Stimmsatz s;
    s.Woerter_Peedy = 200;
    s.Frequenz_Zozu = 300;
    s.Ausgabe_Peedy = 3;
    s.Volume_Zozu = -100;
    Stimmen::Speichern("Russisch", s);
    // Keys join the field and the character with a hyphen, e.g. Woerter-Peedy. Values are plain
    // decimal text, negatives included.
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Russisch", "Woerter-Peedy"), "200");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Russisch", "Volume-Zozu"), "-100");
    EXPECT_EQ(Stimmen::Laden("Russisch"), s);
    EXPECT_EQ(Stimmen::Laden("Deutsch"), Stimmsatz()); // other sections untouched
}

TEST_F(StimmenTest, OutOfRangeIsClampedAndBadValuesKeepThePrevious)
{
    // 300 is above the frequency range and is clamped to 200. 0 is below the output range and
    // becomes 1.
    SettingsStore::Write("TormandPRO", "Deutsch", "Frequenz-Peedy", "300");
    SettingsStore::Write("TormandPRO", "Deutsch", "Ausgabe-Zozu", "0");
    SettingsStore::Write("TormandPRO", "Deutsch", "Woerter-Zozu", "schnell");
    Stimmsatz bisher;
    bisher.Woerter_Zozu = 77;
    // The second argument supplies the value kept when a stored field is not a number, here 77.
    const Stimmsatz s = Stimmen::Laden("Deutsch", bisher);
    EXPECT_EQ(s.Frequenz_Peedy, 200);
    EXPECT_EQ(s.Ausgabe_Zozu, 1);
    EXPECT_EQ(s.Woerter_Zozu, 77);
}

TEST(SprachenTabelle, NineLanguagesWithKeySectionIdentifierAndModes)
{
    struct Zeile
    {
        const char *button, *caption, *key, *abschnitt;
        int id;
        const char *peedy, *zozu, *espeak;
    };
    // Rows are in index order. English (USA) has empty mode strings.
    const Zeile erwartet[] = {
        {"optDeutsch", "Deutsch", "DEUTSCH", "Deutsch", 1031, "{3A1FB761-A92B-11D1-B17B-0020AFED142E}",
         "{3A1FB760-A92B-11D1-B17B-0020AFED142E}", "de"},
        {"optEnglisch", "Englisch (USA)", "ENGLISCH", "Englisch", 1033, "", "", "en-us"},
        {"optEnglischGB", "Englisch (GB)", "Englisch_GB", "EnglischGB", 2057,
         "{227A0E41-A92A-11D1-B17B-0020AFED142E}", "{227A0E41-A92A-11D1-B17B-0020AFED142E}", "en-gb"},
        {"optFranzoesisch", "Französisch", "Französisch", "Franzoesisch", 1036,
         "{0879A4E1-A92C-11D1-B17B-0020AFED142E}", "{0879A4E0-A92C-11D1-B17B-0020AFED142E}", "fr-fr"},
        {"optHollaendisch", "Holländisch", "Holländisch", "Hollaendisch", 1043,
         "{A0DDCA41-A92C-11D1-B17B-0020AFED142E}", "{A0DDCA40-A92C-11D1-B17B-0020AFED142E}", "nl"},
        {"optItalienisch", "Italienisch", "Italienisch", "Italienisch", 1040,
         "{7EF71701-A92D-11D1-B17B-0020AFED142E}", "{7EF71700-A92D-11D1-B17B-0020AFED142E}", "it"},
        {"optRussisch", "Russisch", "Russisch", "Russisch", 1049,
         "{06377F81-D48E-11D1-B17B-0020AFED142E}", "{06377F80-D48E-11D1-B17B-0020AFED142E}", "ru"},
        {"optSpanisch", "Spanisch", "Spanisch", "Spanisch", 3082,
         "{2CE326E1-A935-11D1-B17B-0020AFED142E}", "{2CE326E0-A935-11D1-B17B-0020AFED142E}", "es"},
        {"optPortugiesisch", "Portugiesisch", "Portugiesisch", "Portugiesisch", 1046,
         "{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}", "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", "pt-br"},
    };
    for (int i = 0; i < SprachAnzahl; ++i) {
        const Sprache &s = Sprachen()[i];
        const Zeile &z = erwartet[i];
        EXPECT_EQ(int(s.index), i);
        EXPECT_STREQ(s.button, z.button);
        EXPECT_EQ(QString::fromUtf8(s.caption), QString::fromUtf8(z.caption));
        EXPECT_EQ(QString::fromUtf8(s.schluessel), QString::fromUtf8(z.key));
        EXPECT_STREQ(s.abschnitt, z.abschnitt);
        EXPECT_EQ(s.languageId, z.id);
        EXPECT_STREQ(s.modusPeedy, z.peedy);
        EXPECT_STREQ(s.modusZozu, z.zozu);
        EXPECT_STREQ(s.espeakSprache, z.espeak);
        // Each lookup returns the table row itself, compared by address.
        EXPECT_EQ(SpracheNachSchluessel(QString::fromUtf8(z.key)), &s);
        EXPECT_EQ(SpracheNachLanguageId(z.id), &s);
        EXPECT_EQ(SpracheNachButton(QLatin1String(z.button)), &s);
    }
    EXPECT_EQ(SpracheNachSchluessel("Deutsch"), nullptr); // keys compare exactly
    // A mode string maps to an espeak-ng voice with a variant suffix: this Peedy mode gives a male
    // variant and this Zozu mode a female one. An empty mode maps to an empty voice.
    EXPECT_EQ(EspeakStimmeFuerModus("{3A1FB761-A92B-11D1-B17B-0020AFED142E}"), "de+m3");
    EXPECT_EQ(EspeakStimmeFuerModus("{0879A4E0-A92C-11D1-B17B-0020AFED142E}"), "fr-fr+f2");
    EXPECT_EQ(EspeakStimmeFuerModus(""), "");
    // The Russian row carries the flag that leaves its packages out on Windows 95.
    EXPECT_TRUE(SpracheAus(SprachIndex::Russisch).nichtAufWindows95);
    // French has two packages, in the order the start-up check runs them.
    EXPECT_EQ(SpracheAus(SprachIndex::Franzoesisch).pakete,
              QStringList({"AgtX040C", "lhttsfrf"}));
}
