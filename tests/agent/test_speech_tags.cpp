/*
 * Pins down how text with backslash tags becomes runs of text with speech parameters, and how
 * those parameters map onto espeak settings and voices. parse splits text at recognised tags for
 * speed, pitch, volume, character style and emphasis, clamps their values and keeps any other
 * backslash sequence as text. plainText and toSsml turn the runs back into text or markup.
 * sentences splits text without losing a character. SpeechTagParser fed piece by piece at
 * safeCut's cuts must give the same runs as parse on the whole text.
 */
#include "platform/agent/SpeechTags.h"
#include "agent/AgentTestSupport.h"

#include <gtest/gtest.h>

using agent::EspeakSettings;
using agent::SpeechParams;
using agent::SpeechRun;
using agent::VoiceChoice;
using agent::espeakSettings;

using namespace agent::speechtags;

TEST(SpeechTags, DefaultPrefixSetsEveryValueAndSpeaksOnlyTheText)
{
    // The prefix sets every value and ends in a quote; only the text after it becomes a run.
    const auto runs = parse(defaultPrefix() + QStringLiteral("Hallo Welt"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].text, QStringLiteral("Hallo Welt"));
    EXPECT_EQ(runs[0].params.pitch, 85);
    EXPECT_EQ(runs[0].params.speed, 130);
    EXPECT_EQ(runs[0].params.volume, 65535);
    EXPECT_EQ(runs[0].params.style, SpeechParams::Normal);
    EXPECT_EQ(runs[0].params.context, SpeechParams::Unknown);
    // a prefix without text speaks nothing
    EXPECT_TRUE(parse(defaultPrefix()).isEmpty());
}

TEST(SpeechTags, TagsAreCaseInsensitiveAndClamped)
{
    // A pitch of -1 is what the table expects when no pitch tag is given with default
    // SpeechParams; speed and volume likewise default to 130 and 65535.
    struct Case { QString text; int pitch, speed, volume; SpeechParams::Style style; QString spoken; };
    // Values outside the range are clamped: speed to MinSpeed or MaxSpeed, pitch to MinPitch or
    // MaxPitch, volume to at most 65535. 99999999999 is too big for an int and must still clamp to
    // MaxSpeed.
    const Case cases[] = {
        {"\\SPD=200\\x", -1, 200, 65535, SpeechParams::Normal, "x"},
        {"\\Spd=129\\x", -1, 129, 65535, SpeechParams::Normal, "x"},
        {"\\spd=99999999999\\x", -1, SpeechParams::MaxSpeed, 65535, SpeechParams::Normal, "x"},
        {"\\spd=1\\x", -1, SpeechParams::MinSpeed, 65535, SpeechParams::Normal, "x"},
        {"\\PIT=0\\x", SpeechParams::MinPitch, 130, 65535, SpeechParams::Normal, "x"},
        {"\\pit=5000\\x", SpeechParams::MaxPitch, 130, 65535, SpeechParams::Normal, "x"},
        {"\\Vol=70000\\x", -1, 130, 65535, SpeechParams::Normal, "x"},
        {"\\vol=0\\x", -1, 130, 0, SpeechParams::Normal, "x"},
        {"\\chr=\"whisper\"\\x", -1, 130, 65535, SpeechParams::Whisper, "x"},
        {"\\CHR=\"MONOTONE\"\\x", -1, 130, 65535, SpeechParams::Monotone, "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto runs = parse(c.text, SpeechParams{});
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].params.pitch, c.pitch);
        EXPECT_EQ(runs[0].params.speed, c.speed);
        EXPECT_EQ(runs[0].params.volume, c.volume);
        EXPECT_EQ(runs[0].params.style, c.style);
        EXPECT_EQ(runs[0].text, c.spoken);
    }
}

TEST(SpeechTags, AnyOtherBackslashSequenceIsText)
{
    // Each backslash sequence here is no complete tag: an unknown name, a value that is not a
    // number or is empty, an unknown style, a trailing backslash, or \emp without its closing
    // backslash. plainText must give each text back unchanged.
    const QString literal[] = {
        "Siehe C:\\Texte\\a.txt bitte",
        "ein \\foo\\ Tag",
        "\\spd=abc\\ schnell",
        "\\Chr=\"Laut\"\\ laut",
        "\\vol=\\ leer",
        "Ende mit \\",
        "\\emp kein Tag",
    };
    for (const QString &t : literal) {
        SCOPED_TRACE(t.toStdString());
        const auto runs = parse(t);
        EXPECT_EQ(plainText(runs), t);
    }
    // a tag next to a path: only the tag goes
    EXPECT_EQ(plainText(parse("\\spd=100\\C:\\Texte\\a.txt")), QStringLiteral("C:\\Texte\\a.txt"));
}

TEST(SpeechTags, OnlyTheQuoteClosingThePrefixIsDropped)
{
    // Only the quote ending the prefix goes; quotes inside the text stay.
    EXPECT_EQ(plainText(parse(defaultPrefix() + "Er sagte \"ja\"")), QStringLiteral("Er sagte \"ja\""));
    EXPECT_EQ(plainText(parse(defaultPrefix() + "\"Zitat\"")), QStringLiteral("\"Zitat\""));
    // After a single tag the quote is kept as text.
    EXPECT_EQ(plainText(parse("\\spd=100\\\"ja\"")), QStringLiteral("\"ja\""));
}

TEST(SpeechTags, EmphasisStressesTheNextWord)
{
    // Joins toSsml of each run's text; the emphasis is seen only here, as plainText leaves it out.
    auto ssml = [](const QString &t) {
        QString s;
        for (const SpeechRun &r : parse(t))
            s += toSsml(r.text);
        return s;
    };
    // The tag itself goes and the blanks on both sides stay, giving two; the emphasis covers the
    // next word up to the next blank.
    EXPECT_EQ(ssml("Und keine \\emp\\ Angst!"), QStringLiteral("Und keine  <emphasis>Angst!</emphasis>"));
    EXPECT_EQ(ssml("\\EMP\\Ihnen noch"), QStringLiteral("<emphasis>Ihnen</emphasis> noch"));
    EXPECT_EQ(ssml("kein\\emp\\ sinnvoller \\emp\\ Text"),
              QStringLiteral("kein <emphasis>sinnvoller</emphasis>  <emphasis>Text</emphasis>"));
    // Emphasis with no word after it leaves nothing.
    EXPECT_EQ(ssml("guten\\emp\\"), QStringLiteral("guten"));
    // Between two words the tag keeps them apart, in speech and in the balloon.
    EXPECT_EQ(ssml("guten\\emp\\Morgen."), QStringLiteral("guten <emphasis>Morgen.</emphasis>"));
    EXPECT_EQ(plainText(parse("Einen wunderschönen guten\\emp\\Tag.")),
              QStringLiteral("Einen wunderschönen guten Tag."));
    // outside text cannot inject markup
    EXPECT_EQ(ssml("a <b> & \\emp\\<c>"), QStringLiteral("a &lt;b&gt; &amp; <emphasis>&lt;c&gt;</emphasis>"));
    // A speed tag directly before \emp keeps its value, everything stays in one run, and the blank
    // after \emp is kept.
    const auto runs = parse("\\spd=129\\\\emp\\ TormandPRO hat");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].params.speed, 129);
    EXPECT_EQ(plainText(runs), QStringLiteral(" TormandPRO hat"));
}

TEST(SpeechTags, TagsInsideTheTextStartNewRuns)
{
    // The second tag starts a second run; the blanks before and after it stay with their runs.
    const auto runs = parse("\\Spd=129\\Alle Neuerungen im Menü  \\Spd=80\\ Extras !");
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].params.speed, 129);
    EXPECT_EQ(runs[0].text, QStringLiteral("Alle Neuerungen im Menü  "));
    EXPECT_EQ(runs[1].params.speed, 80);
    EXPECT_EQ(runs[1].text, QStringLiteral(" Extras !"));
}

TEST(SpeechTags, SentencesKeepEveryCharacter)
{
    const QString t = "Hallo Welt. Wie geht's? Gut!\nNeue Zeile: ja;nein 3.5 Euro";
    const QStringList s = sentences(t);
    // Joined, the parts give back the text; each sentence keeps its end mark and the blank after
    // it.
    EXPECT_EQ(s.join(QString()), t);
    EXPECT_EQ(s.value(0), QStringLiteral("Hallo Welt. "));
    EXPECT_EQ(s.value(1), QStringLiteral("Wie geht's? "));
    // a text without any sentence end is cut at blanks
    QString longText;
    for (int i = 0; i < 2000; ++i)
        longText += QStringLiteral("wort ");
    // No sentence ends here, so the parts are cut at blanks with 400 as the limit; each may be one
    // character longer, 401.
    const QStringList parts = sentences(longText, 400);
    EXPECT_EQ(parts.join(QString()), longText);
    for (const QString &p : parts)
        EXPECT_LE(p.size(), 401);
}

TEST(SpeechTags, ParametersMapOntoTheEngine)
{
    const VoiceChoice male = VoiceChoice::forLanguage(1031, QString(), false);
    const VoiceChoice female = VoiceChoice::forLanguage(1031, QString(), true);
    SpeechParams p;
    p.pitch = 85;
    // The prefix's pitch 85 on the male voice gives espeak pitch 50, range 50, volume 100 and rate
    // 130.
    EspeakSettings e = espeakSettings(p, male);
    EXPECT_EQ(e.voice, QStringLiteral("de+m3"));
    EXPECT_EQ(e.pitch, 50);
    EXPECT_EQ(e.range, 50);
    EXPECT_EQ(e.volume, 100);
    EXPECT_EQ(e.rate, 130);
    p.pitch = 160;
    EXPECT_EQ(espeakSettings(p, female).voice, QStringLiteral("de+f3"));
    // Pitch 160 on the female voice also gives espeak pitch 50.
    EXPECT_EQ(espeakSettings(p, female).pitch, 50);
    p.style = SpeechParams::Whisper;
    EXPECT_EQ(espeakSettings(p, male).voice, QStringLiteral("de+whisper"));
    EXPECT_EQ(espeakSettings(p, female).voice, QStringLiteral("de+whisperf"));
    p.style = SpeechParams::Monotone;
    p.volume = 32768;
    p.speed = 50;
    e = espeakSettings(p, male);
    // Monotone sets the range to 0; volume 32768 gives 50, and speed 50 gives rate 80.
    EXPECT_EQ(e.range, 0);
    EXPECT_EQ(e.volume, 50);
    EXPECT_EQ(e.rate, 80);

    struct L { int lcid; QString mode; QString lang; };
    // Language by LCID, or by the mode id when the LCID is 0; the unknown LCID 4711 falls back to
    // de, and with 1033 the given mode id still yields en-us.
    const L langs[] = {
        {1031, "", "de"}, {1033, "{3A1FB761-A92B-11D1-B17B-0020AFED142E}", "en-us"}, {2057, "", "en-gb"},
        {1036, "", "fr"}, {1043, "", "nl"}, {1040, "", "it"}, {3082, "", "es"}, {1046, "", "pt-br"},
        {1049, "", "ru"}, {0, "{0879a4e0-a92c-11d1-b17b-0020afed142e}", "fr"}, {4711, "", "de"},
    };
    for (const L &l : langs)
        EXPECT_EQ(VoiceChoice::forLanguage(l.lcid, l.mode, true).language, l.lang) << l.lcid;
    // US English keeps the speaker's own variant
    EXPECT_TRUE(VoiceChoice::forLanguage(1033, QString(), true).female);
    EXPECT_FALSE(VoiceChoice::forLanguage(1033, QString(), false).female);
}

TEST(SpeechTags, ReadingPieceByPieceGivesTheSameAsAtOnce)
{
    // 300 sentences, each with emphasis and a path full of backslashes; every fiftieth also
    // changes speed and style, so 500-character pieces cut across tags and runs.
    QString text = defaultPrefix();
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Satz %1 mit \\emp\\ Betonung und C:\\Pfad\\%1.txt. ").arg(i)
                + (i % 50 == 0 ? QStringLiteral("\\Spd=%1\\\\Chr=\"Whisper\"\\").arg(100 + i) : QString());
    const QList<SpeechRun> whole = parse(text);
    SpeechTagParser parser;
    QList<SpeechRun> pieces;
    for (qsizetype pos = 0; pos < text.size();) {
        // Where this piece ends; it must lie past pos, or the loop would not move on.
        const qsizetype cut = SpeechTagParser::safeCut(text, pos, pos + 500);
        ASSERT_GT(cut, pos);
        parser.feed(text.mid(pos, cut - pos));
        pos = cut;
        // take returns the runs finished so far; a run that spans two pieces comes back as two
        // runs with equal params, so those are joined before the comparison.
        for (const SpeechRun &r : parser.take()) {
            if (!pieces.isEmpty() && pieces.last().params == r.params)
                pieces.last().text += r.text;
            else
                pieces << r;
        }
    }
    ASSERT_EQ(pieces.size(), whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(pieces[i].text, whole[i].text) << i;
        EXPECT_TRUE(pieces[i].params == whole[i].params) << i;
    }
}
