/*
 * Drives the speech routines through the fixture. Each test checks the requests the fake control
 * receives per character, the calls to the reading modes, the window's labels and the stored
 * options. The pure functions come first: the voice tags that prefix every spoken text, and the
 * cutting of long texts into pieces. The speaking, stopping, speaker-switching, language and
 * visibility routines are then each called with a registered window, and once without one to show
 * they do nothing.
 */
#include "speech/SpeechFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>

using sprache::ALLES_STOP;
using sprache::Agenten_stoppen;
using sprache::Alles_stoppen;
using sprache::Ansage_sprechen;
using sprache::Auswahltext;
using sprache::Figur_einstellen;
using sprache::Frau;
using sprache::Frau2;
using sprache::Frau3;
using sprache::Gedanke1;
using sprache::Gedanke2;
using sprache::Leertext_Warnung;
using sprache::Lesetext;
using sprache::Mann;
using sprache::Mann3;
using sprache::Mann_gewaehlt;
using sprache::Pause_Befehl;
using sprache::STOP_SPRACHAUSGABE;
using sprache::SprachFenster;
using sprache::Sprachanbindung;
using sprache::Sprachanmeldung;
using sprache::Sprachen_installierte;
using sprache::Sprachlabel;
using sprache::Sprachlabel_setzen;
using sprache::Sprachtags;
using sprache::Sprachtags_Peedy;
using sprache::Sprachtags_Zozu;
using sprache::Sprecher_wechseln;
using sprache::Stimmwerte;
using sprache::Stop_Alle;
using sprache::Textsprechen;
using sprache::Textstuecke;
using sprache::Vorlesen;
using sprache::Worttext;

using lesen::Lesezustand;

using einstellungsspeicher::SettingsStore;

namespace {
// Tags for the default voice. Each setting stands between backslashes; a doubled backslash ends
// one tag and opens the next, and the string closes with a backslash and a quote.
const QString P0 = QStringLiteral("\\pit=85\\\\spd=130\\\\Chr=\"Normal\"\\\\Ctx=\"Unknown\"\\\\vol=65535\\\"");

// Application name under which the settings store keeps the options read and written below.
QString app() { return QStringLiteral("TormandPRO"); }
} // namespace

TEST(Sprachtags, DefaultsAndChangedVoices)
{
    EXPECT_EQ(Sprachtags(Stimmwerte{}), P0);
    EXPECT_EQ(P0.size(), 58);
    EXPECT_EQ(Sprachtags_Peedy(), P0);
    EXPECT_TRUE(Sprachtags_Zozu().startsWith("\\pit=160\\\\spd=130\\"));

    struct Fall { Stimmwerte s; QString erwartet; };
    // Volume is the stored value plus 32768: -32767 gives 1, 0 gives 32768 and 32767 gives 65535.
    const Fall faelle[] = {
        {{200, 250, 2, 1, -32767}, "\\pit=200\\\\spd=250\\\\Chr=\"Monotone\"\\\\Ctx=\"Address\"\\\\vol=1\\\""},
        {{45, 50, 3, 2, 0}, "\\pit=45\\\\spd=50\\\\Chr=\"Whisper\"\\\\Ctx=\"Email\"\\\\vol=32768\\\""},
        {{85, 130, 0, 4, 32767}, "\\pit=85\\\\spd=130\\\\vol=65535\\\""},   // out-of-range style/context: no tag
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Sprachtags(f.s), f.erwartet);
}

TEST(Textstuecke, CuttingBoundaries)
{
    struct Fall { qsizetype laenge; int stuecke; qsizetype letztes; };
    // Pieces hold 25000 characters and there are at most 30. 60000 gives 25000, 25000 and 10000,
    // while 800000 gives 29 full pieces and a last one with the remaining 75000. An empty text
    // still yields one empty piece.
    const Fall faelle[] = {
        {0, 1, 0}, {24999, 1, 24999}, {25000, 1, 25000}, {25001, 2, 1}, {60000, 3, 10000},
        {500000, 20, 25000}, {749999, 30, 24999}, {750000, 30, 25000}, {800000, 30, 75000},
    };
    for (const Fall &f : faelle) {
        QString t(f.laenge, QChar('a'));
        // Varying every seventh character makes the join check fail if pieces come back reordered
        // or overlapping.
        for (qsizetype i = 0; i < t.size(); i += 7)
            t[i] = QChar('a' + int(i % 26));
        const QStringList s = Textstuecke(t);
        ASSERT_EQ(s.size(), f.stuecke) << f.laenge;
        EXPECT_EQ(s.last().size(), f.letztes) << f.laenge;
        EXPECT_EQ(s.join(QString()), t) << "every character exactly once, in order: " << f.laenge;
    }
}

TEST(Textstuecke, NeverSplitsASurrogatePair)
{
    QString t(24999, QChar('x'));
    t += QString::fromUcs4(U"\U0001F600");   // the pair sits at 24999/25000
    t += QString(100, QChar('y'));
    const QStringList s = Textstuecke(t);
    // A cut at 25000 would fall between the two halves of the pair. So the first piece ends one
    // character early and the pair opens the second.
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].size(), 24999);
    EXPECT_TRUE(s[1].at(0).isHighSurrogate());
    EXPECT_EQ(s.join(QString()), t);
}

using Sprechen = SpeechFixture;

TEST_F(Sprechen, RequestCountsThoughtsAndSlot)
{
    struct Fall { qsizetype laenge; int speaks; bool gedanken; };
    // Thoughts are expected only for the two texts that fill all 30 pieces.
    const Fall faelle[] = {{0, 1, false}, {24999, 1, false}, {25000, 1, false},
                           {750000, 30, true}, {800000, 30, true}};
    for (bool mann : {true, false}) {
        for (const Fall &f : faelle) {
            agent.clearRequests();
            const QString t(f.laenge, QChar('w'));
            Lesetext = t;
            mann ? Mann() : Frau();
            const QString id = mann ? "peedy" : "Girl";
            const QStringList log = agent.requests(id);
            const QStringList speaks = agent.requests(id, "Speak:");
            ASSERT_EQ(speaks.size(), f.speaks) << f.laenge;
            EXPECT_EQ(log.first(), "Show");
            for (const QString &s : speaks)
                EXPECT_TRUE(s.startsWith("Speak:" + (mann ? P0 : Sprachtags_Zozu()))) << f.laenge;
            if (f.gedanken) {
                QStringList erwartet{"Show", "Think:" + Gedanke1};
                // Only Peedy plays the Pleased animation between the two thoughts.
                if (mann)
                    erwartet << "Play:Pleased";
                erwartet << "Think:" + Gedanke2;
                EXPECT_EQ(log.mid(0, erwartet.size()), erwartet) << f.laenge;
                if (f.laenge == 800000) {
                    // The last Speak, minus its prefix and tags, must hold 75000 characters; for
                    // Girl the length of the Zozu tags replaces that of P0.
                    EXPECT_EQ(speaks.last().size() - QString("Speak:").size() - P0.size()
                                  + (mann ? 0 : P0.size() - Sprachtags_Zozu().size()),
                              75000);
                }
            } else {
                EXPECT_TRUE(agent.requests(id, "Think:").isEmpty()) << f.laenge;
            }
            EXPECT_EQ(Lesetext, text) << "the slot holds the window text afterwards";
            // The character that was not chosen receives no request at all.
            EXPECT_TRUE(agent.requests(mann ? "Girl" : "peedy").isEmpty());
            EXPECT_EQ(fenster.lblSprecher(), mann ? "Peedy" : "Girl");
        }
    }
}

TEST_F(Sprechen, CountLabelAndSlotsPerProcedure)
{
    // Mann counts always (by the window text), the others only from 25000 characters on.
    text = QString(40, QChar('t'));
    Lesetext = "kurz";
    Mann();
    EXPECT_EQ(fenster.lblZeichen(), "40 Zeichen");
    // The spoken text is the slot's, not the window text that the label counted.
    EXPECT_EQ(agent.requests("peedy", "Speak:"), QStringList{"Speak:" + P0 + "kurz"});

    // Reset the label so that a routine which does not count leaves this value visible.
    fenster.setLblZeichen("Zeichen");
    Auswahltext = "Auswahl";
    Frau2();
    EXPECT_EQ(fenster.lblZeichen(), "Zeichen");
    // The slot is refilled with the window text even when the label is left alone.
    EXPECT_EQ(Auswahltext, text);
    Worttext = QString(25000, QChar('x'));
    Mann3();
    EXPECT_EQ(fenster.lblZeichen(), "40 Zeichen");
    EXPECT_EQ(Worttext, text);
}

TEST_F(Sprechen, TextsprechenShowsOnlyTheChosenSpeakerAndWarnsOnEmptyText)
{
    // Only spaces and line breaks count as empty, so the program beeps and Peedy speaks the
    // warning instead.
    Lesetext = " \r\n \n\r\n  ";
    Textsprechen();
    EXPECT_EQ(pieps, 1);
    EXPECT_EQ(girl(), (QStringList{"StopAll", "Hide:fast"}));
    // Both characters are stopped first; the chosen one is shown twice and the other hidden.
    EXPECT_EQ(peedy(), (QStringList{"StopAll", "Show", "Show", "Speak:" + P0 + Leertext_Warnung, "Hide"}));
    EXPECT_TRUE(modi.aufrufe.contains("cmdRedim"));

    agent.clearRequests();
    // Girl becomes the chosen speaker.
    zustand.setSprecher(false, true);
    Lesetext = "Hallo\r\nWelt";
    Textsprechen();
    // Still 1: a text with words is spoken unchanged, line breaks included, without a beep.
    EXPECT_EQ(pieps, 1);
    EXPECT_EQ(peedy(), (QStringList{"StopAll", "Hide"}));
    EXPECT_EQ(girl(), (QStringList{"StopAll", "Show", "Show", "Speak:" + Sprachtags_Zozu() + "Hallo\r\nWelt", "Hide:fast"}));
}

TEST_F(Sprechen, NothingWithoutAReadingWindow)
{
    // Unregisters the window: every routine below must send nothing, call no mode and leave the
    // slot as it was.
    anmeldung.reset();
    Lesetext = "x";
    Mann();
    Frau3();
    Textsprechen();
    Ansage_sprechen("Hallo");
    Alles_stoppen();
    Agenten_stoppen();
    STOP_SPRACHAUSGABE();
    Sprecher_wechseln();
    Sprachlabel_setzen("ENGLISCH");
    EXPECT_TRUE(agent.requests().isEmpty());
    EXPECT_TRUE(modi.aufrufe.isEmpty());
    EXPECT_EQ(Lesetext, "x");
}

TEST_F(Sprechen, AnsageSprechenNeitherCutsNorStopsNorHides)
{
    zustand.setSprecher(false, true);
    const QString lang(30000, QChar('a'));
    Ansage_sprechen(lang);
    // A single Speak carries all 30000 characters, preceded only by Show.
    EXPECT_EQ(girl(), (QStringList{"Show", "Speak:" + Sprachtags_Zozu() + lang}));
    EXPECT_TRUE(peedy().isEmpty());
    EXPECT_EQ(fenster.lblSprecher(), "Girl");
}

TEST_F(Sprechen, StopRoutines)
{
    fenster.groesse = SprachFenster::Groesse::Mini;   // paragraph reading is reset in every size
    // The pause display is set to paused so the two stop routines can be told apart by whether
    // they reset it.
    zustand.setPauseAnzeige("&Weiter", true, true);

    STOP_SPRACHAUSGABE();
    EXPECT_EQ(peedy(), QStringList{"StopAll"});
    EXPECT_EQ(girl(), QStringList{"StopAll"});
    EXPECT_EQ(modi.aufrufe, (QStringList{"cmdRedim", "Dauerlesen_aus"}));
    EXPECT_EQ(zustand.pauseText(), "&Weiter") << "pause controls unchanged";
    EXPECT_TRUE(zustand.pauseAktiv());

    agent.clearRequests();
    modi.aufrufe.clear();
    // Unlike STOP_SPRACHAUSGABE, this one also puts the pause controls back to their unpaused
    // state.
    Alles_stoppen();
    EXPECT_EQ(peedy(), QStringList{"StopAll"});
    EXPECT_EQ(girl(), QStringList{"StopAll"});
    EXPECT_EQ(modi.aufrufe, (QStringList{"cmdRedim", "Dauerlesen_aus"}));
    EXPECT_EQ(zustand.pauseText(), "&Pause");
    EXPECT_FALSE(zustand.pauseAktiv());
    EXPECT_FALSE(zustand.pauseGedrueckt());

    // STOP_Agenten: only active characters are stopped and hidden (Girl without animation).
    agent.clearRequests();
    modi.aufrufe.clear();
    // Peedy reports itself inactive, so it gets only the Activate query and is neither stopped nor
    // hidden.
    agent.fake("peedy")->activateResult = false;
    Agenten_stoppen();
    EXPECT_EQ(peedy(), QStringList{"Activate"});
    EXPECT_EQ(girl(), (QStringList{"Activate", "StopAll", "Hide:fast"}));
    // Paragraph reading is not reset here; only continuous reading is switched off.
    EXPECT_EQ(modi.aufrufe, QStringList{"Dauerlesen_aus"});

    // Stop_Alle: the chosen speaker only; shown when not active.
    agent.clearRequests();
    modi.aufrufe.clear();
    Stop_Alle();
    // Peedy is still inactive, so it is shown rather than stopped.
    EXPECT_EQ(peedy(), (QStringList{"Activate", "Show"}));
    agent.fake("peedy")->activateResult = true;
    Stop_Alle();
    EXPECT_EQ(peedy(), (QStringList{"Activate", "Show", "Activate", "StopAll"}));
    EXPECT_TRUE(girl().isEmpty());
    EXPECT_TRUE(modi.aufrufe.isEmpty());
}

TEST_F(Sprechen, StopRoutinesDoNotRecurseThroughTheModes)
{
    // The modes' reset stops speech output itself (countdown end); that must not loop.
    struct Rueckruf : ModiProtokoll {
        // Re-enters the stop routine from inside the reset it triggered.
        void Absatzlesen_zuruecksetzen() override { aufrufe << "cmdRedim"; STOP_SPRACHAUSGABE(); }
    } r;
    // The modes are this callback object, and the last member, the speaker-choice callback, is
    // left empty.
    anmeldung = std::make_unique<Sprachanmeldung>(Sprachanbindung{&fenster, &r, &zustand, {}});
    ALLES_STOP();
    // A single cmdRedim shows that the inner call returned without running the stop sequence
    // again.
    EXPECT_EQ(r.aufrufe, (QStringList{"cmdRedim", "Dauerlesen_aus"}));
}

TEST_F(Sprechen, SpeakerSwitchBothWays)
{
    Sprecher_wechseln();
    EXPECT_FALSE(Mann_gewaehlt());
    EXPECT_EQ(peedy().mid(0, 2), (QStringList{"StopAll", "Hide"}));
    EXPECT_TRUE(girl().contains("Show"));
    EXPECT_EQ(fenster.lblSprecher(), "Girl");
    // Options 17 and 18 hold the strings True and False; 17 follows Mann_gewaehlt and 18 the
    // opposite.
    EXPECT_EQ(SettingsStore::Read(app(), "Options", "17"), "False");
    EXPECT_EQ(SettingsStore::Read(app(), "Options", "18"), "True");
    // The caret picture follows the new speaker through the window's caretBild callback.
    EXPECT_EQ(caret, QStringList{"Girl"});
    EXPECT_EQ(modi.aufrufe.first(), "Countdown_Stop");
    EXPECT_TRUE(modi.aufrufe.contains("Dauerlesen_aus"));
    // Words are counted last, after the countdown and continuous reading have been stopped.
    EXPECT_EQ(modi.aufrufe.last(), "Worte");

    agent.clearRequests();
    Sprecher_wechseln();
    EXPECT_TRUE(Mann_gewaehlt());
    EXPECT_EQ(girl().mid(0, 2), (QStringList{"StopAll", "Hide:fast"}));
    EXPECT_TRUE(peedy().contains("Show"));
    EXPECT_EQ(fenster.lblSprecher(), "Peedy");
    EXPECT_EQ(SettingsStore::Read(app(), "Options", "17"), "True");
    EXPECT_EQ(SettingsStore::Read(app(), "Options", "18"), "False");
}

TEST_F(Sprechen, SpeakerSwitchGoesThroughTheWindowsChoice)
{
    QList<bool> gewaehlt;
    anmeldung = std::make_unique<Sprachanmeldung>(Sprachanbindung{
        &fenster, &modi, &zustand, [&](bool m) { gewaehlt << m; zustand.setSprecher(m, !m); }});
    Sprecher_wechseln();
    EXPECT_EQ(gewaehlt, QList<bool>{false});
    EXPECT_FALSE(Mann_gewaehlt());
}

TEST_F(Sprechen, LanguageChangeSetsIdentifierAndEngineMode)
{
    QStringList gesetzt;
    QObject::connect(&zustand, &Lesezustand::spracheGeaendert, [&](const QString &k) { gesetzt << k; });
    Sprachen_installierte();
    EXPECT_EQ(zustand.sprachliste().size(), 9);

    struct Fall { const char *key; int lcid; const char *peedyModus; const char *girlModus; int schrift; };
    // Each key differs from the one before, so every case is a change and emits spracheGeaendert
    // once, six times in all. ENGLISCH sends no TTSModeID request; the other keys send one per
    // character.
    const Fall faelle[] = {
        {"Portugiesisch", 1046, "{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}", "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", 8},
        {"ENGLISCH", 1033, nullptr, nullptr, 10},
        {"Englisch_GB", 2057, "{227A0E41-A92A-11D1-B17B-0020AFED142E}", "{227A0E41-A92A-11D1-B17B-0020AFED142E}", 10},
        {"Französisch", 1036, "{0879A4E1-A92C-11D1-B17B-0020AFED142E}", "{0879A4E0-A92C-11D1-B17B-0020AFED142E}", 10},
        {"Russisch", 1049, "{06377F81-D48E-11D1-B17B-0020AFED142E}", "{06377F80-D48E-11D1-B17B-0020AFED142E}", 10},
        {"DEUTSCH", 1031, "{3A1FB761-A92B-11D1-B17B-0020AFED142E}", "{3A1FB760-A92B-11D1-B17B-0020AFED142E}", 10},
    };
    for (const Fall &f : faelle) {
        agent.clearRequests();
        modi.aufrufe.clear();
        Sprachlabel_setzen(f.key);
        EXPECT_EQ(Sprachlabel(), f.key);
        EXPECT_EQ(zustand.sprachlisteText(), f.key);
        EXPECT_EQ(zustand.spracheSchrift(), f.schrift) << f.key;
        EXPECT_EQ(gesetzt.last(), f.key);
        EXPECT_TRUE(peedy().contains(QString("LanguageID=%1").arg(f.lcid))) << f.key;
        EXPECT_TRUE(girl().contains(QString("LanguageID=%1").arg(f.lcid))) << f.key;
        EXPECT_EQ(agent.requests("peedy", "TTSModeID=").value(0), f.peedyModus ? QString("TTSModeID=") + f.peedyModus : QString()) << f.key;
        EXPECT_EQ(agent.requests("Girl", "TTSModeID=").value(0), f.girlModus ? QString("TTSModeID=") + f.girlModus : QString()) << f.key;
        EXPECT_TRUE(peedy().contains("StopAll")) << "speech output stopped";
        // A language change stops the countdown before anything else.
        EXPECT_EQ(modi.aufrufe.value(0), "Countdown_Stop");
    }
    EXPECT_EQ(gesetzt.size(), 6);

    // The same key again is no change; an unknown key becomes "DEUTSCH".
    agent.clearRequests();
    Sprachlabel_setzen("DEUTSCH");
    // Repeating the current key sends no request at all.
    EXPECT_TRUE(agent.requests().isEmpty());
    Sprachlabel_setzen("ENGLISCH");
    // An unknown key falls back to DEUTSCH, whose LanguageID 1031 is then sent.
    Sprachlabel_setzen("Klingonisch");
    EXPECT_EQ(Sprachlabel(), "DEUTSCH");
    EXPECT_EQ(agent.requests("peedy", "LanguageID=").last(), "LanguageID=1031");
}

TEST_F(Sprechen, LanguageListShowsOnlyInstalledLanguages)
{
    zustand.setInstallierteSprachen(QStringList{"Spanisch", "ENGLISCH"});
    Sprachen_installierte();
    // DEUTSCH heads the list in both cases, followed by the installed languages in this order
    // rather than the order given.
    EXPECT_EQ(zustand.sprachliste(), (QStringList{"DEUTSCH", "ENGLISCH", "Spanisch"}));
    zustand.setInstallierteSprachen(QStringList{});
    Sprachen_installierte();
    EXPECT_EQ(zustand.sprachliste(), QStringList{"DEUTSCH"}) << "none installed: German stays";
}

TEST_F(Sprechen, Visibility)
{
    // Upper-casing both sides lets the hex balloon styles compare regardless of letter case.
    auto gross = [](const QStringList &l) {
        QStringList g;
        for (const QString &s : l)
            g << s.toUpper();
        return g;
    };
    // Option 19 set to 0 shrinks both characters to one pixel and turns sound effects off.
    SettingsStore::Write(app(), "Options", "19", "0");
    Figur_einstellen();
    EXPECT_EQ(gross(peedy()), gross({"Width=1", "Height=1", "Balloon.Style=0x021C000E", "SoundEffectsOn=0"}));
    EXPECT_EQ(girl(), peedy());
    agent.clearRequests();
    SettingsStore::Write(app(), "Options", "19", "1");
    Figur_einstellen();
    // With option 19 set to 1 the characters get their own sizes: Peedy is 160 wide and Girl 128.
    EXPECT_EQ(gross(peedy()), gross({"Width=160", "Height=128", "Balloon.Style=0x0218000D", "SoundEffectsOn=1"}));
    EXPECT_EQ(gross(girl()), gross({"Width=128", "Height=128", "Balloon.Style=0x0218000D", "SoundEffectsOn=1"}));
}

TEST_F(Sprechen, VorlesenAndPause)
{
    Vorlesen();
    EXPECT_TRUE(zustand.pauseAktiv());
    EXPECT_EQ(modi.aufrufe, QStringList{"cmdSplit"});
    Pause_Befehl();
    EXPECT_EQ(zustand.pauseText(), "&Weiter");
    EXPECT_TRUE(zustand.pauseGedrueckt());
    // While paused, Vorlesen sends cmdPause to resume instead of starting paragraph reading again.
    Vorlesen();   // paused: resumes
    EXPECT_EQ(modi.aufrufe, (QStringList{"cmdSplit", "cmdPause", "cmdPause"}));
    EXPECT_EQ(zustand.pauseText(), "&Pause");
    EXPECT_FALSE(zustand.pauseGedrueckt());
}
