/*
 * Exercises the string command interface of MciGeraet against a FakeAudioBackend that each test
 * drives directly. The tests send command lines through senden, move time on with liefern
 * (recorded input) and abspielen (playback), and then check status replies, numeric result codes
 * and the WAV files that save writes. Every test gets a fresh fixture, and most begin with neu so
 * that an element under the alias capture exists; until then, any command naming capture is
 * refused as an unknown device. Expected byte counts all follow from the format: 11025 Hz, 16 bit
 * mono gives 22050 bytes per second.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

#include "platform/audio/MciGeraet.h"
#include "platform/audio/Wav.h"
#include "support/TestEnv.h"

using audio::FakeAudioBackend;
using audio::MciGeraet;

namespace {
// fake is declared before g, so it is already built when g is constructed from it. The test keeps
// its own pointer to the same backend so that it can feed input, play back and break the input
// while g works on it.
struct Mci : ::testing::Test {
    std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
    MciGeraet g{fake};
    QTemporaryDir dir;

    // Returns the reply to "status capture <was>". The streamed name shows which query it was when
    // the result code is not 0.
    QString st(const QString &was)
    {
        QString a;
        EXPECT_EQ(g.senden("status capture " + was, &a), 0) << was.toStdString();
        return a;
    }
    // Starts over with a fresh capture element, in the order the recorder uses: close everything,
    // open a new element, seek to its start, then set the format. The default format is 11025 Hz,
    // 16 bit mono, alignment 2, 22050 bytes per second. A failing ASSERT here only returns from
    // the helper, so the calling test keeps running.
    void neu(const QString &format = "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050")
    {
        ASSERT_EQ(g.senden("close all"), 0);
        ASSERT_EQ(g.senden("open new type waveaudio alias capture"), 0);
        ASSERT_EQ(g.senden("seek capture to start"), 0);
        ASSERT_EQ(g.senden(format), 0);
    }
};
} // namespace

// Every command the recorder sends, in the order of a whole session, with its replies.
TEST_F(Mci, SessionOfEveryCommandAndItsReplies)
{
    EXPECT_EQ(g.senden("close all"), 0); // nothing open yet
    neu();
    EXPECT_EQ(st("mode"), "stopped");
    EXPECT_EQ(g.senden("record capture"), 0);
    EXPECT_EQ(st("mode"), "recording");
    fake->liefern(1000);
    EXPECT_EQ(g.senden("pause capture"), 0);
    EXPECT_EQ(st("mode"), "paused");
    fake->liefern(500); // nothing arrives while paused
    EXPECT_EQ(g.senden("record capture"), 0); // a paused recording goes on
    fake->liefern(1000);
    // Positions are read in ms from here on. 1000 ms before the pause plus 1000 ms after it give
    // 2000; the 500 ms fed during the pause add nothing.
    EXPECT_EQ(g.senden("set capture time format ms"), 0);
    EXPECT_EQ(st("position"), "2000"); // while recording: the length so far
    EXPECT_EQ(g.senden("stop capture"), 0);
    EXPECT_EQ(st("mode"), "stopped");
    EXPECT_EQ(st("length"), "2000");
    EXPECT_EQ(st("position"), "2000");
    EXPECT_EQ(g.senden("set capture time format bytes"), 0);
    // In bytes, the 2000 ms are 2 s × 22050 bytes per second = 44100.
    EXPECT_EQ(st("length"), "44100");
    EXPECT_EQ(st("channels"), "1");
    EXPECT_EQ(st("bitspersample"), "16");
    EXPECT_EQ(st("samplespersec"), "11025");
    // the time format stays as last set
    EXPECT_EQ(st("position"), "44100");

    EXPECT_EQ(g.senden("set capture time format ms"), 0);
    // Playback starts at 500 ms, so after 700 ms of playback the position is 500 + 700 = 1200.
    EXPECT_EQ(g.senden("play capture from 500"), 0);
    EXPECT_EQ(st("mode"), "playing");
    fake->abspielen(700);
    EXPECT_EQ(st("position"), "1200");
    EXPECT_EQ(g.senden("pause capture"), 0);
    EXPECT_EQ(st("mode"), "paused");
    // Playing from 1800 leaves 200 ms before the end at 2000. The 5000 ms of playback run past
    // that, so the device stops by itself and the position rests at the length rather than at
    // 6800.
    EXPECT_EQ(g.senden("play capture from 1800"), 0);
    fake->abspielen(5000); // plays to the end
    EXPECT_EQ(st("mode"), "stopped");
    EXPECT_EQ(st("position"), "2000");

    // The path contains blanks and still reaches the file whole: wav::lesen finds it there with
    // all 44100 data bytes.
    const QString pfad = dir.filePath("mit Leerzeichen im Namen.wav");
    EXPECT_EQ(g.senden("save capture " + pfad), 0);
    const wav::Info i = wav::lesen(pfad);
    EXPECT_TRUE(i.ok);
    EXPECT_EQ(i.datenBytes, 44100);
    EXPECT_EQ(g.senden("close capture"), 0);
    // Once the element is closed, the alias is unknown again, just as before anything was opened.
    EXPECT_EQ(g.senden("status capture mode"), MciGeraet::UnbekanntesGeraet);
}

TEST_F(Mci, ErrorsOfUnknownAndMisplacedCommands)
{
    // Before neu nothing answers to capture, so record and close both give UnbekanntesGeraet.
    EXPECT_EQ(g.senden("record capture"), MciGeraet::UnbekanntesGeraet); // nothing open
    EXPECT_EQ(g.senden("close capture"), MciGeraet::UnbekanntesGeraet);
    neu();
    // A second open under the same alias is refused while the first one is still open.
    EXPECT_EQ(g.senden("open new type waveaudio alias capture"), MciGeraet::AliasBelegt);
    EXPECT_EQ(g.senden("format c: capture"), MciGeraet::UnbekannterBefehl);
    EXPECT_EQ(g.senden(""), MciGeraet::UnbekannterBefehl);
    EXPECT_EQ(g.senden("record other"), MciGeraet::UnbekanntesGeraet);
    EXPECT_EQ(g.senden("status capture colour"), MciGeraet::FalscherParameter);
    EXPECT_EQ(g.senden("set capture time format hours"), MciGeraet::FalscherParameter);
    // neu left the new element without data, so even a start at 1 lies beyond its length of 0.
    EXPECT_EQ(g.senden("play capture from 1"), MciGeraet::Bereich); // nothing recorded
    // A path into folders that do not exist cannot be written, so the save gives Dateifehler.
    EXPECT_EQ(g.senden("save capture " + dir.filePath("kein/ordner/x.wav")), MciGeraet::Dateifehler);
    EXPECT_FALSE(MciGeraet::fehlerText(MciGeraet::UnbekannterBefehl).isEmpty());

    // formats the settings cannot offer, or numbers that do not fit each other
    for (const char *f : {"set capture alignment 3 bitspersample 24 samplespersec 11025 channels 1 bytespersec 33075",
                          "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22051",
                          "set capture alignment 1 bitspersample 16 samplespersec 11025 channels 1 bytespersec 11025",
                          "set capture alignment 6 bitspersample 16 samplespersec 11025 channels 3 bytespersec 66150",
                          "set capture alignment 2 bitspersample 16 samplespersec 0 channels 1 bytespersec 0",
                          "set capture alignment x"})
        EXPECT_EQ(g.senden(f), MciGeraet::FalscherParameter) << f;

    // no input device: record fails, the mode stays
    fake->eingangVorhanden = false;
    // This runs right after neu, so the mode that has to stay is stopped rather than recording.
    EXPECT_EQ(g.senden("record capture"), MciGeraet::KeinEingang);
    QString a;
    g.senden("status capture mode", &a);
    EXPECT_EQ(a, "stopped");
}

TEST_F(Mci, InputBreakingOffStopsTheRecordingAndKeepsItsData)
{
    neu();
    g.senden("record capture");
    fake->liefern(1000);
    // Setting abgebrochen after 1000 ms of input makes the next status query find the recording
    // stopped. The 1000 ms delivered before the break are kept as its length.
    fake->abgebrochen = true;
    EXPECT_EQ(st("mode"), "stopped");
    EXPECT_EQ(st("length"), "1000");
}

TEST_F(Mci, FormatCannotChangeUnderRecordedData)
{
    neu();
    g.senden("record capture");
    fake->liefern(100);
    g.senden("stop capture");
    // With 100 ms already recorded, a different format is refused with NichtMoeglich. Repeating
    // the current format, just below, still succeeds.
    EXPECT_EQ(g.senden("set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400"),
              MciGeraet::NichtMoeglich);
    // the same format again is fine
    EXPECT_EQ(g.senden("set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050"), 0);
    // a new element takes any format
    neu("set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400");
    // neu closes the old element, so the new one starts at length 0 in the new format.
    EXPECT_EQ(st("length"), "0");
}

// The header of every format the settings offer.
TEST_F(Mci, WavHeaderOfEachOfferedFormat)
{
    for (int rate : {6000, 8000, 11025, 22050, 44100})
        for (int ch : {1, 2})
            for (int bits : {8, 16}) {
                // Alignment is bytes per frame: 2 channels of 16 bits give 4, and 1 channel of 8
                // bits gives 1. Bytes per second are alignment × rate.
                const int a = ch * bits / 8;
                neu(QString("set capture alignment %1 bitspersample %2 samplespersec %3 channels %4 bytespersec %5")
                        .arg(a).arg(bits).arg(rate).arg(ch).arg(a * rate));
                g.senden("record capture");
                fake->liefern(250);
                g.senden("stop capture");
                const QString pfad = dir.filePath(QString("f%1_%2_%3.wav").arg(rate).arg(ch).arg(bits));
                ASSERT_EQ(g.senden("save capture " + pfad), 0);
                QFile f(pfad);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray k = f.read(44);
                // 250 ms are rate/4 whole frames, cut down by integer division. At 11025 Hz that
                // is 2756 frames; × 2 bytes for 16 bit mono gives 5512 data bytes and a file of
                // 5556 bytes.
                const int64_t daten = int64_t(rate) / 4 * a;
                EXPECT_EQ(f.size(), 44 + daten);
                EXPECT_EQ(k.left(4), "RIFF");
                // The RIFF size counts everything after its own 8 bytes: the remaining 36 header
                // bytes plus the data.
                EXPECT_EQ(qFromLittleEndian<uint32_t>(k.constData() + 4), uint32_t(36 + daten));
                EXPECT_EQ(k.mid(8, 8), "WAVEfmt ");
                // A fmt chunk of 16 bytes holds just the plain PCM fields, with no extension.
                EXPECT_EQ(qFromLittleEndian<uint32_t>(k.constData() + 16), 16u);
                EXPECT_EQ(qFromLittleEndian<uint16_t>(k.constData() + 20), 1); // PCM
                EXPECT_EQ(qFromLittleEndian<uint16_t>(k.constData() + 22), ch);
                EXPECT_EQ(qFromLittleEndian<uint32_t>(k.constData() + 24), uint32_t(rate));
                EXPECT_EQ(qFromLittleEndian<uint32_t>(k.constData() + 28), uint32_t(a * rate));
                EXPECT_EQ(qFromLittleEndian<uint16_t>(k.constData() + 32), a);
                EXPECT_EQ(qFromLittleEndian<uint16_t>(k.constData() + 34), bits);
                EXPECT_EQ(k.mid(36, 4), "data");
                EXPECT_EQ(qFromLittleEndian<uint32_t>(k.constData() + 40), uint32_t(daten));
            }
}

// A save replaces an existing file only when the new one is complete; a failing save leaves it.
TEST_F(Mci, SaveReplacesCompleteFileAndNeverLosesTheOld)
{
    neu();
    g.senden("record capture");
    fake->liefern(100);
    g.senden("stop capture");
    const QString pfad = dir.filePath("buch.wav");
    {
        QFile alt(pfad);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    ASSERT_EQ(g.senden("save capture " + pfad), 0);
    // 100 ms at 11025 Hz are 1102.5 frames. The 1102 whole frames × 2 bytes give 2204, so the
    // ten-byte text file was replaced by a full WAV.
    EXPECT_EQ(wav::lesen(pfad).datenBytes, 2204);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left

    // a target that cannot be written (a folder of that name) fails and leaves everything as it was
    QDir(dir.path()).mkdir("ordner.wav");
    // A directory named ordner.wav cannot be opened as the target file, so the save gives
    // Dateifehler and the earlier buch.wav still reads 2204 data bytes.
    EXPECT_EQ(g.senden("save capture " + dir.filePath("ordner.wav")), MciGeraet::Dateifehler);
    EXPECT_EQ(wav::lesen(pfad).datenBytes, 2204);
}

// Numbers beyond what a command can hold get the error reply, never a wrapped-around position.
TEST_F(Mci, NumbersOutOfRangeAreRefused)
{
    neu();
    g.senden("record capture");
    fake->liefern(1000);
    g.senden("stop capture");
    // Seeking to 500 sets a known position. Each refused command below must leave both that
    // position and the stopped mode untouched.
    ASSERT_EQ(g.senden("seek capture to 500"), 0);
    // Each case pairs a command with its expected code. Values past the 1000 ms recorded give
    // Bereich, up to ones too large for 32 or 64 bits; 4294967295 still fits 32 bits yet lies past
    // the end, and 1001 is the first value past it. Text that is not a plain unsigned number gives
    // FalscherParameter, as do oversized format fields.
    const struct {
        const char *befehl;
        int fehler;
    } faelle[] = {
        {"seek capture to 999999999999999999", MciGeraet::Bereich},
        {"seek capture to 99999999999999999999999", MciGeraet::Bereich},
        {"seek capture to 4294967296", MciGeraet::Bereich},
        {"seek capture to 4294967295", MciGeraet::Bereich},
        {"seek capture to 1001", MciGeraet::Bereich},
        {"seek capture to -1", MciGeraet::FalscherParameter},
        {"seek capture to 1e3", MciGeraet::FalscherParameter},
        {"play capture from 999999999999999999", MciGeraet::Bereich},
        {"play capture from 18446744073709551616", MciGeraet::Bereich},
        {"set capture bytespersec 99999999999999999999", MciGeraet::FalscherParameter},
        {"set capture samplespersec 4294967296", MciGeraet::FalscherParameter},
    };
    for (const auto &f : faelle) {
        EXPECT_EQ(g.senden(f.befehl), f.fehler) << f.befehl;
        EXPECT_EQ(st("mode"), "stopped") << f.befehl;
    }
    g.senden("set capture time format ms");
    EXPECT_EQ(st("position"), "500"); // where the last good seek put it
    // Seeking to exactly the length of 1000 is accepted, so the end itself is a valid position
    // while 1001 is not.
    EXPECT_EQ(g.senden("seek capture to 1000"), 0);
    EXPECT_EQ(st("position"), "1000");
}
