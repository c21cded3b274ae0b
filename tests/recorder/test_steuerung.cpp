// The recorder's state without a window: the transitions of a manual and a programmed session on
// the real command interpreter over a fake sound device with a fake clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/audio/MciGeraet.h"
#include "platform/audio/Wav.h"
#include "recorder/Steuerung.h"
#include "support/TestEnv.h"

using namespace recorder;

using audio::FakeAudioBackend;
using audio::MciGeraet;

namespace {
// The members are built in order: the clock value, the fake backend, the device on it, then the
// Steuerung on that device. Its clock lambda returns uhr, so time moves only when a test changes
// uhr.
struct Automat : ::testing::Test {
    QDateTime uhr{QDate(2003, 4, 17), QTime(16, 5, 0)};
    std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
    MciGeraet g{fake};
    Steuerung s{g, [this] { return uhr; }};
    QStringList meldungen, gefragt;
    int manuell = 0; // the settings window was switched to manual mode
    QTemporaryDir dir;
    // Taken when the fixture is built, before SetUp changes directory, so TearDown can go back
    // there before dir removes the temporary folder.
    QString altesVerzeichnis = QDir::currentPath();

    void SetUp() override
    {
        testenv::clearSettings();
        // Programmed recordings are saved under a bare file name. With the temporary folder as the
        // working directory they land in dir, where the programmed test reads them back.
        QDir::setCurrent(dir.path());
        s.wave().meldung = [this](const QString &t) { meldungen << t; };
        // Counts every call. Only a call that finds the session programmed sets ManuelleAufnahme
        // and enables Record; later calls only raise the count.
        s.manuellWaehlen = [this](bool) {
            ++manuell;
            if (!s.wave().ManuelleAufnahme) { // as the settings window's manual option does
                s.wave().ManuelleAufnahme = true;
                s.recordFreigeben(true);
            }
        };
        // Loads after both hooks are in place, so a message given while loading already reaches
        // meldungen.
        s.laden();
    }
    void TearDown() override { QDir::setCurrent(altesVerzeichnis); }
    // Each question the state asks appends one "?" to gefragt and is then answered with ja, so
    // gefragt.size() counts the questions asked.
    Steuerung::Frage antwort(bool ja)
    {
        return [this, ja] {
            gefragt << "?";
            return ja;
        };
    }
    // Runs in steps of 200 ms, rounded up: laufen(1000) gives five polls and laufen(300) gives
    // two. Each step moves the clock, calls the fake's liefern and abspielen with 200, then polls
    // once.
    void laufen(int ms)
    {
        for (int t = 0; t < ms; t += 200) {
            uhr = uhr.addMSecs(200);
            fake->liefern(200);
            fake->abspielen(200);
            s.poll();
        }
    }
    // Record Pause Stop Play Save New Vor Zurueck Slider as a word of 0/1.
    QString knoepfe() const
    {
        QString w;
        const Knoepfe &k = s.knoepfe;
        // The i-th character of the word is the i-th flag of this list, so "100000001" means only
        // Record and the slider are enabled.
        for (bool b : {k.record, k.pause, k.stop, k.play, k.save, k.neu, k.vor, k.zurueck, k.slider})
            w += b ? '1' : '0';
        return w;
    }
};

using Z = Steuerung::Zustand;
} // namespace

TEST_F(Automat, ManualSessionStepByStep)
{
    // Each row is one action and the buttons, state, pause label and follower flag it must leave
    // right after it.
    struct Schritt {
        const char *was;
        std::function<void()> tun;
        const char *knoepfe; // R P S P S N V Z slider
        Z zustand;
        const char *pauseTag;
        bool folger;
    };
    // Stop alone leaves the state at Aufnahme, with the jump buttons off ("000111001"). Only the
    // next poll turns it to Stop and enables Vor and Zurueck ("000111111"). While paused, pauseTag
    // shows the state Pause would return to.
    const Schritt schritte[] = {
        {"loaded, first poll", [&] { laufen(200); }, "100000001", Z::Stop, "Pause", false},
        {"record", [&] { s.aufnehmen(antwort(true)); laufen(1000); }, "011000000", Z::Aufnahme, "Pause", false},
        {"pause", [&] { s.pause(); laufen(600); }, "011000000", Z::AufnahmePause, "Aufnahme", false},
        {"record on", [&] { s.pause(); laufen(1000); }, "011000000", Z::Aufnahme, "Pause", false},
        {"stop", [&] { s.stoppen(); }, "000111001", Z::Aufnahme, "Pause", false},
        {"poll after stop", [&] { laufen(200); }, "000111111", Z::Stop, "Pause", false},
        {"play", [&] { s.zumStart(); s.abspielen(); laufen(400); }, "011011001", Z::Wiedergabe, "Pause", true},
        {"pause playback", [&] { s.pause(); laufen(200); }, "011011001", Z::WiedergabePause, "Wiedergabe", false},
        {"play on", [&] { s.pause(); laufen(200); }, "011011001", Z::Wiedergabe, "Pause", true},
        {"new, confirmed", [&] { s.neu(antwort(true)); laufen(200); }, "100000000", Z::Stop, "Pause", false},
    };
    // Each expectation streams x.was, so a failure names its step.
    for (const Schritt &x : schritte) {
        x.tun();
        EXPECT_EQ(knoepfe(), x.knoepfe) << x.was;
        EXPECT_EQ(s.zustand(), x.zustand) << x.was;
        EXPECT_EQ(s.pauseTag, x.pauseTag) << x.was;
        EXPECT_EQ(s.folgerLaeuft, x.folger) << x.was;
    }
    // The Record step asked nothing because no recording existed yet, so the confirmed New is the
    // one question.
    EXPECT_EQ(gefragt.size(), 1) << "only New asked: there was a recording";
    EXPECT_TRUE(meldungen.isEmpty());
    EXPECT_EQ(s.titel, "TormandPRO-Recorder:  STOP");
    // After the confirmed New the statistics show an empty recording again.
    EXPECT_TRUE(s.statistik.contains("( 0 Byte)"));
}

// The slider keeps its value inside its range, and Stop sets the value before the maximum.
TEST_F(Automat, SliderAndFollower)
{
    s.aufnehmen(antwort(true));
    laufen(2000);
    s.stoppen();
    // Two seconds of recording, polled every 200 ms, give a maximum of 2000.
    EXPECT_EQ(s.sliderMax(), 2000);
    EXPECT_EQ(s.sliderWert(), 10) << "the old maximum held the value";
    s.zumEnde();
    EXPECT_EQ(s.sliderWert(), 2000);
    // A drag beyond the range is clamped, so 5000 gives 2000.
    s.sliderGezogen(5000);
    EXPECT_EQ(s.sliderWert(), 2000);
    s.zumStart();
    s.abspielen();
    // Lets the fake play the whole 2000 ms, so playback reaches its end.
    fake->abspielen(2000);
    // At most three follower steps, so a follower that never stops ends the loop and fails the
    // checks instead of hanging the test.
    for (int i = 0; i < 3 && s.folgerLaeuft; ++i)
        s.folgen();
    EXPECT_EQ(s.sliderWert(), 0) << "back to the start at the end";
    EXPECT_FALSE(s.knoepfe.pause);
    EXPECT_FALSE(s.folgerLaeuft);
    // a jump while the follower runs keeps it running
    s.abspielen();
    s.zumEnde();
    EXPECT_TRUE(s.folgerLaeuft);
    EXPECT_TRUE(s.folgerTag.isEmpty());
}

// When the state asks before it discards, and what No does.
TEST_F(Automat, QuestionsBeforeDiscarding)
{
    // One poll first, so the state has settled into Stop before New.
    laufen(200);
    s.neu(antwort(false));
    EXPECT_TRUE(gefragt.isEmpty()) << "nothing recorded: New asks nothing";
    // Nothing has been recorded, so Record starts without asking, even though this answer would be
    // No.
    s.aufnehmen(antwort(false));
    EXPECT_TRUE(gefragt.isEmpty()) << "Record asks only when a recording may be lost";
    laufen(400);
    s.stoppen();
    laufen(200);

    // Record is off after Stop. Enabling it again makes the next Record meet a recording it could
    // lose.
    s.recordFreigeben(true);
    s.aufnehmen(antwort(false));
    EXPECT_EQ(gefragt.size(), 1);
    EXPECT_FALSE(s.knoepfe.record) << "No turns Record off";
    EXPECT_TRUE(s.knoepfe.play) << "and nothing else";

    s.neu(antwort(false));
    EXPECT_EQ(gefragt.size(), 2);
    EXPECT_TRUE(s.knoepfe.neu) << "No gives New back";
    EXPECT_TRUE(s.ungespeichert());

    // This No is the third question and makes the preparation return false. The Yes at the next
    // call is the fourth and returns true.
    EXPECT_FALSE(s.einstellungenVorbereiten(antwort(false)));
    EXPECT_TRUE(s.knoepfe.play) << "Cancel changes nothing";
    ASSERT_TRUE(s.einstellungenVorbereiten(antwort(true)));
    EXPECT_EQ(knoepfe(), "100001111") << "the jump buttons stay as they were";
    // The count stays at 4: the answer given here is never asked for.
    s.einstellungenNachher(antwort(false));
    EXPECT_EQ(gefragt.size(), 4) << "the device is empty again: the New after it asks nothing";
    EXPECT_FALSE(s.ungespeichert());
}

TEST_F(Automat, ProgrammedRecordingWaitsStartsOnceStopsAndSaves)
{
    laufen(200);
    s.wave().ManuelleAufnahme = false; // as the settings window's programmed option does
    s.recordFreigeben(false);
    // After the first laufen the clock reads 16:05:00.200, so start and stop fall at 16:05:01.200
    // and 16:05:03.200, shown to the second.
    s.wave().StartZeit = uhr.addSecs(1);
    s.wave().StopZeit = uhr.addSecs(3);
    QStringList zeiten;
    s.zeitenZeigen = [&](const QString &t) { zeiten << t; };

    laufen(200);
    EXPECT_EQ(s.zustand(), Z::Wartet);
    EXPECT_EQ(knoepfe(), "000000001");
    EXPECT_EQ(zeiten.last(), "Beginn:  17.04.2003 16:05:01\r\nEnde:     17.04.2003 16:05:03");
    EXPECT_TRUE(s.statistik.endsWith("Automatische Aufnahme (Speicherung automatisch)\r\n" + zeiten.last()));

    // Clears the fake's log, so the count below covers only calls from here on.
    fake->protokoll.clear();
    // The clock reaches 16:05:01.600, past the start time.
    laufen(1200);
    EXPECT_EQ(s.zustand(), Z::Aufnahme);
    EXPECT_TRUE(s.knoepfe.stop);
    // The clock reaches 16:05:03.600, past the stop time. The ten polls between must start the
    // recording only once.
    laufen(2000);
    EXPECT_EQ(fake->protokoll.count("aufnahmeStarten"), 1);
    EXPECT_TRUE(s.wave().ZeitAufnahmeBeendet);
    // The name carries the start and stop times to the second, taken from StartZeit and StopZeit.
    const QString name = "Tormand_von_17.04.2003_16.05.01_bis_17.04.2003_16.05.03.wav";
    EXPECT_EQ(meldungen, QStringList({"Die Aufnahme wurde gespeichert unter\r\nDateiname: " + name}));
    EXPECT_TRUE(wav::lesen(dir.filePath(name)).ok);
    // manuellWaehlen ran once: after the automatic save the session went back to manual.
    EXPECT_EQ(manuell, 1);
    EXPECT_TRUE(s.wave().ManuelleAufnahme);
    EXPECT_TRUE(s.knoepfe.record && s.knoepfe.play && s.knoepfe.save);
    EXPECT_FALSE(s.ungespeichert());
}
