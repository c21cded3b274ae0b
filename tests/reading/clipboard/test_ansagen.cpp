/*
 * Tests for the spoken time and date announcements and for the scripted introduction, built on the
 * clipboard fixture. The Ansagen fixture makes German the default locale for each test and
 * restores the C locale afterwards. uhr pins the announced moment to a fixed day at a chosen time.
 * ohnePrefix reads a character's Speak texts with the language tag prefix removed. The cases cover
 * the greeting boundaries, another language with the female speaker, the option that silences
 * announcements, a character whose animations throw, and the complete request script of the
 * introduction. A test without the fixture checks German names under an English system locale.
 */
#include "Fixture.h"

#include "platform/settings/SettingsStore.h"
#include "speech/Ansagen.h"
#include "speech/einfuehrung/Einfuehrung.h"

#include <QLocale>

using agent::AgentError;
using agent::FakeAgentCharacter;

using sprache::Datum_ansage_text;
using sprache::Datum_ansagen;
using sprache::Einfuehrung_Schlusssatz;
using sprache::Einfuehrung_starten;
using sprache::Sprachtags_Peedy;
using sprache::Sprachtags_Zozu;
using sprache::Zeit_ansage_texte;
using sprache::Zeit_ansagen;

using einstellungsspeicher::SettingsStore;

using systemnah::setBildschirmgroesse;

namespace {
// A character whose every animation fails.
class BrechendeFigur : public FakeAgentCharacter
{
public:
    using FakeAgentCharacter::FakeAgentCharacter;
    // Both Play and Speak throw, so any announcement step that animates or speaks ends in an
    // AgentError.
    void Play(const QString &) override { throw AgentError(AgentError::Unbekannt, QStringLiteral("kaputt")); }
    void Speak(const QString &) override { throw AgentError(AgentError::Unbekannt, QStringLiteral("kaputt")); }
};
} // namespace

class Ansagen : public ClipFixture
{
protected:
    void SetUp() override
    {
        ClipFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        // The C locale is restored before the base TearDown so that no later test inherits the
        // German default.
        QLocale::setDefault(QLocale::c());
        ClipFixture::TearDown();
    }
    // 5 March 2024 is a Tuesday, which is why the expected texts name "Dienstag".
    void uhr(int h, int m, int s = 0) { jetzt = QDateTime(QDate(2024, 3, 5), QTime(h, m, s)); }
    QDateTime jetzt = QDateTime::currentDateTime();   // the moment the announcements tell
    QStringList ohnePrefix(const QString &id) const
    {
        const QString p = id == "peedy" ? Sprachtags_Peedy() : Sprachtags_Zozu();
        QStringList r;
        for (const QString &l : agent.requests(id, "Speak:"))
            r << l.mid(6).remove(0, l.mid(6).startsWith(p) ? p.size() : 0);
        return r;
    }
};

TEST_F(Ansagen, GermanTimeWithGreetingAtTheThresholds)
{
    struct Fall { int h, m; const char *gruss; };
    // The greeting changes exactly at 12:00 and 17:00. 11:59 is still Morgen, 16:59 is still Tag,
    // and both midnight and 23:59 fall on either side of the wrap.
    const Fall faelle[] = {{0, 0, "Morgen"}, {11, 59, "Morgen"}, {12, 0, "Tag"}, {16, 59, "Tag"}, {17, 0, "Abend"}, {23, 59, "Abend"}};
    for (const Fall &f : faelle) {
        agent.clearRequests();
        // The seconds are set to 7, but the expected German time is formatted hh:mm, so the spoken
        // German time must leave the seconds out.
        uhr(f.h, f.m, 7);
        Zeit_ansagen(jetzt);
        const QString hm = QTime(f.h, f.m).toString(QStringLiteral("hh:mm"));
        EXPECT_EQ(ohnePrefix("peedy"),
                  (QStringList{QStringLiteral("Einen wunderschönen guten\\emp\\") + f.gruss + ".",
                               QStringLiteral("Wir haben heute  Dienstag. "),
                               QStringLiteral("Es ist jetzt ") + hm + "!"}))
            << f.h << ":" << f.m;
        const QStringList p = agent.requests("peedy");
        ASSERT_GE(p.size(), 3);
        // A time announcement opens with Show, the announce animation and a balloon style change,
        // in that order.
        EXPECT_EQ(p.mid(0, 3), (QStringList{"Show", "Play:announce", "Balloon.Style=0x0218000D"}));
    }

    agent.clearRequests();
    Datum_ansagen(jetzt);
    EXPECT_EQ(ohnePrefix("peedy"), QStringList{QStringLiteral("Mein Kalenderblatt schreibt 5. März , 2024!")});
    // The date announcement begins directly with the balloon change, with no Show and no announce
    // animation.
    EXPECT_EQ(agent.requests("peedy").first(), QStringLiteral("Balloon.Style=0x0218000D"));
}

TEST_F(Ansagen, OtherLanguageFemaleSpeakerAndOptionOff)
{
    zustand.setSprache(QStringLiteral("ENGLISCH"));
    zustand.setSprecher(false, true);
    uhr(9, 5, 3);
    Zeit_ansagen(jetzt);
    Datum_ansagen(jetzt);
    // the date in the voice's language (American English), not in the system's (German here)
    EXPECT_EQ(ohnePrefix("Girl"), (QStringList{QStringLiteral("09:05:03"), QStringLiteral("3/5/24!")}));
    EXPECT_TRUE(agent.requests("peedy").isEmpty()) << "no announce animation, no balloon change";
    EXPECT_FALSE(agent.requests("Girl").join(' ').contains("Balloon"));

    agent.clearRequests();
    // After this settings write, neither announcement makes any request at all.
    SettingsStore::Write(QStringLiteral("TormandPRO"), QStringLiteral("Options"), QStringLiteral("20"), QStringLiteral("0"));
    Zeit_ansagen(jetzt);
    Datum_ansagen(jetzt);
    EXPECT_TRUE(agent.requests().isEmpty());
}

TEST_F(Ansagen, AFailingGreetingEndsNothing)
{
    BrechendeFigur kaputt(agent, QStringLiteral("peedy"));
    sf.peedy = &kaputt;
    uhr(10, 0);
    // Each announcement and the introduction must catch the character's errors themselves, because
    // the test only passes if nothing escapes.
    EXPECT_NO_THROW(Zeit_ansagen(jetzt));
    EXPECT_NO_THROW(Datum_ansagen(jetzt));
    EXPECT_NO_THROW(Einfuehrung_starten());
}

TEST_F(Ansagen, IntroductionRequestsOnPeedyEvenWithGirlChosen)
{
    // The 1024x768 screen and the 100x80 character fix the centre used by the moves: 1024/2 -
    // 100/2 = 462 and 768/2 - 80/2 = 344.
    setBildschirmgroesse(QSize(1024, 768));
    zustand.setSprecher(false, true);
    sf.peedy->setWidth(100);
    sf.peedy->setHeight(80);
    agent.clearRequests();
    modi.aufrufe.clear();
    Einfuehrung_starten();

    const QStringList g = agent.requests("Girl");
    const int stop = g.lastIndexOf("StopAll");
    // Even with Girl chosen, Girl's last requests are Activate, StopAll and a fast Hide. The
    // introduction then runs on peedy.
    EXPECT_EQ(g.mid(g.lastIndexOf("Activate")), (QStringList{"Activate", "StopAll", "Hide:fast"})) << g.join('|').toStdString();
    EXPECT_GE(stop, 0);
    EXPECT_EQ(modi.aufrufe.first(), QStringLiteral("cmdRedim")) << "ALLES_STOP first";
    // Both the initial full stop and the later steps turn continuous reading off, so it is turned
    // off at least twice.
    EXPECT_GE(modi.aufrufe.count("Dauerlesen_aus"), 2);

    QStringList p = agent.requests("peedy");
    // Slicing from the last Activate drops the requests made before the introduction started
    // speaking.
    const int start = p.lastIndexOf("Activate");
    ASSERT_GE(start, 0);
    p = p.mid(start);
    EXPECT_EQ(p.mid(0, 5), (QStringList{"Activate", "StopAll", "Show",
                                        "Speak:\\spd=130\\Willkommen zu TormandPRO",
                                        "Speak:\\spd=130\\dem ultimativen Vorleseprogramm für den PC..."}));
    // The script ends with the Greet animation, the closing sentence at speed 125, and Hide.
    EXPECT_EQ(p.mid(p.size() - 3), (QStringList{"Play:Greet", "Speak:\\spd=125\\Also dann: Viel Spaß und Tschüß!", "Hide"}));

    auto anzahl = [&](const QString &vorn) {
        return int(std::count_if(p.begin(), p.end(), [&](const QString &l) { return l.startsWith(vorn); }));
    };
    // These exact counts pin the length of the script, so adding or dropping any spoken line,
    // animation or move fails here.
    EXPECT_EQ(anzahl("Speak:"), 59);
    EXPECT_EQ(anzahl("Play:"), 32);
    EXPECT_EQ(anzahl("MoveTo:"), 4);
    EXPECT_EQ(anzahl("GestureAt:"), 3);
    // Centred: 1024/2 - 100/2, 768/2 - 80/2.
    const QStringList wege = agent.requests("peedy", "MoveTo:") + agent.requests("peedy", "GestureAt:");
    // The moves reach x 0 and the centre x 462, at the centre height 344 or at the top edge 0.
    EXPECT_EQ(agent.requests("peedy", "MoveTo:"), (QStringList{"MoveTo:0,344", "MoveTo:462,344", "MoveTo:462,0", "MoveTo:462,344"}));
    EXPECT_EQ(agent.requests("peedy", "GestureAt:"), (QStringList{"GestureAt:0,344", "GestureAt:0,0", "GestureAt:0,0"}));
    EXPECT_TRUE(p.contains(QStringLiteral("Speak:\\spd=115\\Und keine \\emp\\ Angst!     ")));
    // The string comparison is exact, so the capital "Spd" tags in this line must match as
    // written.
    EXPECT_TRUE(p.contains(QStringLiteral("Speak:\\Spd=129\\Alle genannten\\emp\\ Neuerungen finden Sie jetzt  im Menü  \\Spd=80\\ Extras !")));
    EXPECT_TRUE(p.contains(QStringLiteral("Speak:\\spd=129\\\\emp\\ TormandPRO hat nun ein \\emp\\ eignes E-Mail Programm zum \\emp\\ Empfangen und zum\\emp\\ Versenden.")));
    EXPECT_TRUE(p.contains(QStringLiteral("Speak:") + Einfuehrung_Schlusssatz()));
    EXPECT_TRUE(agent.requests("Girl", "Speak:").isEmpty());
}

// On a system in another language the German greeting still names weekday and month in German.
TEST(AnsagenTexte, DeutscheNamenAuchAufEnglischemSystem)
{
    // The English default is set only for the two text builders and is restored before any ASSERT.
    // An early return therefore cannot leave the English locale in place.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList zeit = Zeit_ansage_texte(QDateTime(QDate(2024, 3, 5), QTime(9, 30)), true);
    const QString datum = Datum_ansage_text(QDate(2024, 3, 5), QStringLiteral("DEUTSCH"));
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(zeit.size(), 3);
    EXPECT_EQ(zeit.at(1), QStringLiteral("Wir haben heute  Dienstag. "));
    EXPECT_EQ(datum, QStringLiteral("Mein Kalenderblatt schreibt 5. März , 2024!"));
}

// On a system without a German (or any) locale every date is spoken in the language of the voice.
TEST_F(Ansagen, DateInTheLanguageOfTheVoiceOnACLocale)
{
    // With the C locale, the date format follows only the voice language. US English gives M/d/yy,
    // while British English and French give dd/MM/yyyy.
    QLocale::setDefault(QLocale::c());
    uhr(9, 5, 3);
    const std::pair<const char *, const char *> faelle[] = {
        {"DEUTSCH", "Mein Kalenderblatt schreibt 5. März , 2024!"},
        {"ENGLISCH", "3/5/24!"},
        {"Englisch_GB", "05/03/2024!"},
        {"Französisch", "05/03/2024!"},
        {"Russisch", "05.03.2024!"},
    };
    for (auto [sprache, text] : faelle) {
        // Labels any failure inside the loop with the language being tested.
        SCOPED_TRACE(sprache);
        zustand.setSprache(QString::fromUtf8(sprache));
        agent.clearRequests();
        Datum_ansagen(jetzt);
        EXPECT_EQ(ohnePrefix("peedy"), QStringList{QString::fromUtf8(text)});
    }
    // the German time announcement names the weekday in German there too
    zustand.setSprache(QStringLiteral("DEUTSCH"));
    agent.clearRequests();
    Zeit_ansagen(jetzt);
    EXPECT_TRUE(ohnePrefix("peedy").contains(QStringLiteral("Wir haben heute  Dienstag. ")));
}
