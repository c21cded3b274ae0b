#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

#include "platform/audio/MciGeraet.h"
#include "platform/audio/Wav.h"
#include "support/TestEnv.h"

using audio::MciGeraet;

// A tone played into the null sink is recorded from the default source (the sink's monitor)
// through the real sound server, and comes back with its length and level.
TEST(Pulse, ToneIntoNullSinkIsRecordedWithItsLengthAndLevel)
{
    if (qEnvironmentVariableIsEmpty("TP_PULSE"))
        GTEST_SKIP() << "no private sound server (TP_PULSE unset; scripts/test-env.sh starts one)";
    QTemporaryDir dir;
    const QString ton = dir.filePath("ton.wav");
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", ton, "synth", "1.5", "sine", "440",
                                        "vol", "0.5"}),
              0);

    MciGeraet g; // Qt Multimedia on the default devices
    ASSERT_EQ(g.senden("close all"), 0);
    ASSERT_EQ(g.senden("open new type waveaudio alias capture"), 0);
    ASSERT_EQ(g.senden("seek capture to start"), 0);
    ASSERT_EQ(g.senden("set capture alignment 2 bitspersample 16 samplespersec 22050 channels 1 bytespersec 44100"), 0);
    ASSERT_EQ(g.senden("record capture"), 0);
    QElapsedTimer uhr;
    uhr.start();
    QTest::qWait(300);

    QProcess paplay;
    paplay.start("paplay", {ton});
    ASSERT_TRUE(paplay.waitForStarted(5000));
    while (paplay.state() != QProcess::NotRunning && uhr.elapsed() < 8000)
        QTest::qWait(50);
    QTest::qWait(400);
    QString mode;
    g.senden("status capture mode", &mode);
    EXPECT_EQ(mode, "recording");
    ASSERT_EQ(g.senden("stop capture"), 0);
    const qint64 dauer = uhr.elapsed();

    QString ms;
    g.senden("set capture time format ms");
    g.senden("status capture length", &ms);
    // the idle null sink's monitor may deliver nothing between sounds, so the recording holds at
    // least the tone and at most the time it ran
    EXPECT_GE(ms.toLongLong(), 1400) << "recorded " << ms.toStdString() << " ms in " << dauer << " ms";
    EXPECT_LE(ms.toLongLong(), dauer + 300) << "recorded " << ms.toStdString() << " ms in " << dauer << " ms";

    const QString pfad = dir.filePath("aufnahme.wav");
    ASSERT_EQ(g.senden("save capture " + pfad), 0);
    const wav::Info i = wav::lesen(pfad);
    ASSERT_TRUE(i.ok);
    EXPECT_EQ(i.format, (wav::Format{22050, 1, 16}));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(i.datenOffset);
    const QByteArray daten = f.readAll();
    const int n = int(daten.size() / 2);
    ASSERT_GT(n, 22050);
    // the loud part: about 1.5 s of a sine with amplitude 0.5 (RMS 0.354)
    int laut = 0;
    double summe = 0;
    int16_t spitze = 0;
    for (int k = 0; k < n; ++k) {
        const int16_t v = qFromLittleEndian<int16_t>(daten.constData() + 2 * k);
        spitze = std::max<int16_t>(spitze, int16_t(std::abs(v)));
        if (std::abs(v) > 3000)
            ++laut;
        summe += double(v) * v;
    }
    // a sine of amplitude 0.5 is above 3000 in 1 - 2/pi*asin(3000/16384) = 88.3 % of its samples
    const double tonSekunden = laut / 22050.0 / 0.883;
    EXPECT_NEAR(tonSekunden, 1.5, 0.3);
    EXPECT_NEAR(spitze / 32768.0, 0.5, 0.08);
    const double rmsTon = std::sqrt(summe / (1.5 * 22050)) / 32768.0;
    EXPECT_NEAR(rmsTon, 0.354, 0.06);

    // playback through the default output runs to the end
    ASSERT_EQ(g.senden("play capture from 0"), 0);
    g.senden("status capture mode", &mode);
    EXPECT_EQ(mode, "playing");
    QElapsedTimer spiel;
    spiel.start();
    while (mode == "playing" && spiel.elapsed() < 10000) {
        QTest::qWait(100);
        g.senden("status capture mode", &mode);
    }
    EXPECT_EQ(mode, "stopped");
    EXPECT_GT(spiel.elapsed(), ms.toLongLong() - 600);
    QString pos;
    g.senden("status capture position", &pos);
    EXPECT_EQ(pos, ms);
    EXPECT_EQ(g.senden("close capture"), 0);
}
