/*
 * Checks the speech engine three ways: its synthesised samples, where length falls with speed,
 * loudness with volume, median pitch rises for the female voice and every listed language yields
 * samples; sound captured from PulseAudio while a character speaks; and timing when no sound
 * device is allowed. The PulseAudio tests skip unless TP_PULSE is set, record 16-bit mono at 22050
 * Hz, and judge 50 ms blocks of 1102 samples by their RMS. Two of them route the engine to a null
 * sink of their own and record its monitor. rms and medianPitch are the shared measures.
 */
#include "agent/AgentTestSupport.h"
#include "support/Pausen.h"
#include "support/TestTon.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using agent::SpeechEngine;
using agent::VoiceChoice;

namespace {

// Root mean square in sample units; an empty vector gives 0 instead of dividing by zero.
double rms(const QVector<qint16> &s)
{
    double sum = 0;
    for (qint16 v : s)
        sum += double(v) * v;
    return s.isEmpty() ? 0 : std::sqrt(sum / s.size());
}

// Median pitch of the voiced frames by autocorrelation, in Hz.
double medianPitch(const QVector<qint16> &s, int rate)
{
    // Frames of 1/25 s; at 22050 Hz that is 882 samples, with lags from 55 (about 400 Hz) to 367
    // (about 60 Hz).
    const int frame = rate / 25;
    const int minLag = rate / 400, maxLag = rate / 60;
    std::vector<double> pitches;
    // A frame counts as voiced only if its own RMS reaches 80% of the whole signal's; pauses and
    // quieter frames are skipped.
    const double loud = rms(s) * 0.8;
    // The loop stops while a frame plus the largest lag still fits, so s[start + i + lag] stays
    // inside the vector.
    for (int start = 0; start + frame + maxLag < s.size(); start += frame) {
        double e = 0;
        for (int i = 0; i < frame; ++i)
            e += double(s[start + i]) * s[start + i];
        if (std::sqrt(e / frame) < loud)
            continue;
        int best = 0;
        double bestC = 0;
        // Keeps the lag with the largest raw correlation; only a strictly greater value replaces
        // it, so ties keep the smaller lag.
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double c = 0;
            for (int i = 0; i < frame; ++i)
                c += double(s[start + i]) * s[start + i + lag];
            if (c > bestC) {
                bestC = c;
                best = lag;
            }
        }
        // The best correlation must reach 30% of the frame's energy (its lag-0 correlation); pitch
        // is rate / lag, e.g. lag 110 at 22050 Hz gives about 200 Hz.
        if (best > 0 && bestC > 0.3 * e)
            pitches.push_back(double(rate) / best);
    }
    if (pitches.empty())
        return 0;
    std::sort(pitches.begin(), pitches.end());
    // For an even count this takes the upper of the two middle values.
    return pitches[pitches.size() / 2];
}

const QString kSatz = QStringLiteral("Guten Tag, heute lese ich Ihnen einen kurzen Text über das Wetter vor.");

} // namespace

TEST(AgentSpeech, SpeedVolumeAndVoiceChangeTheSynthesisedSound)
{
    SpeechEngine &e = SpeechEngine::instance();
    const VoiceChoice male = VoiceChoice::forLanguage(1031, QString(), false);
    VoiceChoice female = VoiceChoice::forLanguage(1031, QString(), true);
    const QVector<qint16> normal = e.synthesize("\\spd=130\\" + kSatz, male);
    const QVector<qint16> fast = e.synthesize("\\spd=260\\" + kSatz, male);
    // sampleRate() samples make one second.
    ASSERT_GT(normal.size(), e.sampleRate()); // more than a second of speech
    // Doubling the speed tag must bring the length under 70% of the 130 version.
    EXPECT_LT(double(fast.size()), 0.7 * normal.size());

    // 16384 is about a quarter of the 65535 an untagged text gets (see the tag tests); the RMS
    // must fall below half.
    const QVector<qint16> quiet = e.synthesize("\\vol=16384\\" + kSatz, male);
    EXPECT_LT(rms(quiet), 0.5 * rms(normal));
    // Above zero shows the quiet version is still sound, not silence.
    EXPECT_GT(rms(quiet), 0.0);

    const QVector<qint16> him = e.synthesize(defaultPrefix() + kSatz, male);
    // Pitch 160 instead of the prefix's 85, ending in the quote that closes a prefix so that the
    // quote is not spoken.
    const QVector<qint16> her = e.synthesize("\\pit=160\\\\spd=130\\\\vol=65535\\\"" + kSatz, female);
    const double fm = medianPitch(him, e.sampleRate()), ff = medianPitch(her, e.sampleRate());
    // medianPitch returns 0 when no frame counts as voiced, so this also shows voiced frames were
    // found.
    EXPECT_GT(fm, 50.0);
    // At least 30% higher: a 110 Hz male voice needs a female voice above 143 Hz.
    EXPECT_GT(ff, fm * 1.3) << "male " << fm << " Hz, female " << ff << " Hz";

    const QVector<qint16> whisper = e.synthesize("\\Chr=\"Whisper\"\\" + kSatz, male);
    EXPECT_GT(whisper.size(), 0);
    // nine languages have a voice
    for (int lcid : {1031, 1033, 2057, 1036, 1043, 1040, 3082, 1046, 1049})
        EXPECT_GT(e.synthesize("eins zwei drei", VoiceChoice::forLanguage(lcid, QString(), true)).size(), 1000) << lcid;
}

TEST(AgentSpeech, SpokenSentenceReachesTheSoundDevice)
{
    if (qEnvironmentVariableIsEmpty("TP_PULSE"))
        GTEST_SKIP() << "no private PulseAudio (TP_PULSE not set; run with scripts/test-env.sh)";
    SpeechEngine::setTimeScale(1);
    QProcess rec;
    // Raw little-endian 16-bit mono at 22050 Hz from the tp_mic source; the short latency delivers
    // the data in small pieces.
    rec.start("parec", {"-d", "tp_mic", "--format=s16le", "--rate=22050", "--channels=1", "--latency-msec=50"});
    ASSERT_TRUE(rec.waitForStarted(5000));
    // 4410 bytes are 2205 samples, 0.1 s, so the recording is running before the speech starts.
    ASSERT_TRUE(waitFor([&] { return rec.bytesAvailable() > 4410; }, 10000)); // the recording runs
    {
        // The agents live in this block, so they are gone before the recording is stopped.
        DesktopAgents a;
        a.peedy->Show();
        a.peedy->Speak(defaultPrefix() + kSatz);
        // Right after Speak the status is already non-zero; the fall to 0 below is taken as the
        // end of the speech.
        EXPECT_NE(a.control->AudioOutput_Status(), 0);
        ASSERT_TRUE(waitFor([&] { return a.control->AudioOutput_Status() == 0; }, 20000));
    }
    // Leaves time for the last sound to reach the recorder before it is stopped.
    QTest::qWait(400);
    rec.terminate();
    rec.waitForFinished(3000);
    const QByteArray raw = rec.readAllStandardOutput();
    // Two bytes per sample; an odd trailing byte is dropped.
    QVector<qint16> samples(raw.size() / 2);
    memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    ASSERT_GT(samples.size(), 22050); // more than a second recorded
    // split into 50 ms blocks: a good part of them must carry sound
    int loudBlocks = 0;
    // Blocks of 1102 samples, about 50 ms at 22050 Hz; a trailing partial block is not counted,
    // and RMS above 300 counts as sound. 15 loud blocks are 0.75 s.
    for (int i = 0; i + 1102 < samples.size(); i += 1102)
        if (rms(samples.mid(i, 1102)) > 300)
            ++loudBlocks;
    EXPECT_GT(loudBlocks, 15) << "recorded " << samples.size() << " samples, rms " << rms(samples);
}

TEST(AgentSpeech, WithoutASoundDeviceTheSpeechTakesItsRealTime)
{
    SpeechEngine::setTimeScale(1);
    // No device is allowed, yet the status must stay busy for as long as the speech would play.
    SpeechEngine::setDeviceAllowed(false);
    SpeechEngine &e = SpeechEngine::instance();
    const QString text = QStringLiteral("Eins, zwei, drei, vier, fünf.");
    // Expected length from synthesising the same text and voice: samples / rate, e.g. 66150
    // samples at 22050 Hz give 3 s.
    const double seconds = double(e.synthesize(defaultPrefix() + text, VoiceChoice::forLanguage(1031, QString(), false)).size())
                           / e.sampleRate();
    DesktopAgents a;
    QElapsedTimer clock;
    clock.start();
    a.peedy->Speak(defaultPrefix() + text);
    ASSERT_TRUE(waitFor([&] { return a.control->AudioOutput_Status() == 0; }, 20000));
    const double took = clock.elapsed() / 1000.0;
    EXPECT_FALSE(e.deviceOutput());
    // With 3 s expected the speech must take between 2.7 s and 4.5 s.
    EXPECT_GT(took, seconds * 0.9);
    EXPECT_LT(took, seconds + 1.5);
}

TEST(AgentSpeech, StopAllSilencesTheSoundDeviceAtOnce)
{
    if (qEnvironmentVariableIsEmpty("TP_PULSE"))
        GTEST_SKIP() << "no private PulseAudio (TP_PULSE not set; run with scripts/test-env.sh)";
    SpeechEngine::setTimeScale(1);
    // A sink of this test's own, so that other tests playing at the same time are not heard.
    const QString sink = QStringLiteral("tp_agent_%1").arg(QCoreApplication::applicationPid());
    QProcess pactl;
    pactl.start("pactl", {"load-module", "module-null-sink", "sink_name=" + sink});
    ASSERT_TRUE(pactl.waitForFinished(5000));
    // pactl prints the loaded module's index, which is needed to unload it.
    const QString module = QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(module.isEmpty());
    // Its destructor unloads the sink on every return from the test, including the early return of
    // a failed ASSERT.
    struct Unload
    {
        QString module;
        ~Unload() { QProcess::execute("pactl", {"unload-module", module}); }
    } unload{module};
    // The new sink must be listed as an output before the engine is pointed at it.
    ASSERT_TRUE(waitFor([&] {
        for (const QAudioDevice &d : QMediaDevices::audioOutputs())
            if (d.id() == sink.toUtf8())
                return true;
        return false;
    }, 5000));
    SpeechEngine::setOutputDevice(sink.toUtf8());
    QProcess rec;
    // The sink's .monitor source carries what is played into it.
    rec.start("parec", {"-d", sink + ".monitor", "--format=s16le", "--rate=22050", "--channels=1", "--latency-msec=50"});
    ASSERT_TRUE(rec.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return rec.bytesAvailable() > 4410; }, 10000)); // the recording runs
    // Drops what was recorded before the speech, so only this speech's sound is counted.
    rec.readAllStandardOutput();
    qint64 stoppedAfter = 0;
    {
        DesktopAgents a;
        QString text;
        // Twenty copies make the speech far longer than the 1.5 s before the stop.
        for (int i = 0; i < 20; ++i)
            text += kSatz + " ";
        QElapsedTimer clock;
        clock.start();
        a.peedy->Speak(defaultPrefix() + text);
        QTest::qWait(1500);
        a.peedy->StopAll();
        stoppedAfter = clock.elapsed();
        // The status must be 0 right after StopAll.
        EXPECT_EQ(a.control->AudioOutput_Status(), 0);
        // Still inside the block: speech that went on would be recorded during these 2.5 s.
        QTest::qWait(2500);
    }
    rec.terminate();
    rec.waitForFinished(3000);
    const QByteArray raw = rec.readAllStandardOutput();
    QVector<qint16> samples(raw.size() / 2);
    memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    // Sound is heard until the stop and not after it: had the speech gone on, the 2.5 s after
    // the stop would add as much sound again.
    int loudBlocks = 0;
    for (int i = 0; i + 1102 < samples.size(); i += 1102)
        if (rms(samples.mid(i, 1102)) > 300)
            ++loudBlocks;
    // Each loud block stands for 0.05 s.
    const double loudSeconds = loudBlocks * 0.05;
    EXPECT_GT(loudSeconds, 0.4);
    RecordProperty("loud_seconds", QString::number(loudSeconds).toStdString());
    // The loud time may exceed the time to the stop by at most 0.5 s; a stop after 1.55 s allows
    // up to 2.05 s.
    EXPECT_LT(loudSeconds, stoppedAfter / 1000.0 + 0.5) << "recorded " << samples.size() / 22050.0 << " s";
}

// Queued speech as the reading modes drive it: a poll every 50 ms, and the next paragraph is spoken
// when the status has fallen to 0. Between two paragraphs no more silence is heard than the
// engine's own pause after a sentence (and before the next). The recorder asks for a long latency:
// then nothing else keeps the sink at a short one, as on a desktop, where a new sound stream can
// take two seconds to be heard.
TEST(AgentSpeech, NextParagraphFollowsAsSoonAsTheOutputFallsIdle)
{
    if (qEnvironmentVariableIsEmpty("TP_PULSE"))
        GTEST_SKIP() << "no private PulseAudio (TP_PULSE not set; run with scripts/test-env.sh)";
    SpeechEngine::setTimeScale(1);
    testton::EigeneSenke senke(QStringLiteral("tp_agent_luecke"));
    ASSERT_TRUE(senke.ok());
    // The engine's output goes to this test's own sink.
    SpeechEngine::setOutputDevice(senke.name.toUtf8());
    testton::Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke.monitor(), 2000));
    const QStringList absaetze = {QStringLiteral("Der erste Absatz ist kurz."),
                                  QStringLiteral("Dann folgt der zweite Absatz mit ein paar Wörtern mehr."),
                                  QStringLiteral("Zum Schluss kommt der dritte.")};
    {
        DesktopAgents a;
        a.peedy->Show();
        int naechster = 0;
        // Each call speaks the next paragraph and advances naechster.
        auto sprechen = [&] { a.peedy->Speak(defaultPrefix() + absaetze[naechster++]); };
        int zuletzt = 0, gesprochen = 0;
        QTimer poll;
        poll.setInterval(50);
        // Acts only when the status changes. A rise just updates zuletzt. A fall to 0 counts one
        // paragraph as spoken and starts the next while any are left.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const int s = a.control->AudioOutput_Status();
            if (s == zuletzt)
                return;
            zuletzt = s;
            if (s != 0)
                return;
            if (++gesprochen < absaetze.size())
                sprechen();
        });
        // zuletzt starts at 0, so only a rise followed by a fall counts as one spoken paragraph.
        sprechen();
        poll.start();
        ASSERT_TRUE(waitFor([&] { return gesprochen == absaetze.size(); }, 30000));
    }
    mikro.aufnehmen(2500); // the recorder's latency
    const QByteArray roh = mikro.stoppen();
    // Back to the default output, so later tests do not play into this sink.
    SpeechEngine::setOutputDevice({});

    QStringList texte;
    // The same prefixed texts and voice that were spoken, with the recording and its rate.
    for (const QString &t : absaetze)
        texte << defaultPrefix() + t;
    pausen::pruefeLuecken(roh, testton::Rate, texte, VoiceChoice::forLanguage(1031, QString(), false));
}
