// The process layer: exit codes, time limit, refused re-entry, arguments never seen by a shell.
#include "platform/system/Lautstaerke.h"
#include "platform/system/Prozess.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

TEST(Prozess, ExitCodeUndAusgabe)
{
    auto e = Prozess::ausfuehren("sh", {"-c", "echo aus; echo fehler >&2; exit 3"}, 10000, true);
    EXPECT_EQ(e.status, ProzessErgebnis::Beendet);
    EXPECT_EQ(e.exitCode, 3);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.ausgabe, "aus\n");
    EXPECT_EQ(e.fehlerausgabe, "fehler\n");

    ProzessOptionen o;
    o.ausgabeErfassen = true;
    o.eingabe = "zeile eins\n";
    o.arbeitsordner = testenv::tempFolder();
    e = Prozess::ausfuehren("cat", {}, o);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.ausgabe, "zeile eins\n");

    e = Prozess::ausfuehren("true", {}, 10000); // output not asked for: nothing kept
    EXPECT_TRUE(e.ok());
    EXPECT_TRUE(e.ausgabe.isEmpty());
}

TEST(Prozess, StartFehler)
{
    const auto e = Prozess::ausfuehren("/gibt/es/nicht/pdftotext", {"a.pdf"}, 5000);
    EXPECT_EQ(e.status, ProzessErgebnis::StartFehler);
    EXPECT_FALSE(e.fehlerText.isEmpty());
    EXPECT_FALSE(Prozess::laeuft());
    EXPECT_EQ(Prozess::ausfuehren("", {}, 100).status, ProzessErgebnis::StartFehler);
}

TEST(Prozess, ZeitlimitBeendetDasProgramm)
{
    QElapsedTimer uhr;
    uhr.start();
    const auto e = Prozess::ausfuehren("sleep", {"30"}, 300);
    EXPECT_EQ(e.status, ProzessErgebnis::Zeitueberschreitung);
    EXPECT_LT(uhr.elapsed(), 10000);
    ASSERT_GT(e.pid, 0);
    EXPECT_NE(::kill(pid_t(e.pid), 0), 0); // the child is gone
}

TEST(Prozess, ZeitlimitBeendetAuchWasDasProgrammGestartetHat)
{
    // The shell starts a sleeper and reports its id; both must be gone after the time limit.
    const QString idDatei = testenv::tempFolder() + "/enkel.pid";
    QFile::remove(idDatei);
    const auto e = Prozess::ausfuehren("sh", {"-c", "sleep 30 & echo $! > \"$0\"; wait", idDatei}, 500);
    EXPECT_EQ(e.status, ProzessErgebnis::Zeitueberschreitung);
    QFile f(idDatei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t enkel = pid_t(f.readAll().trimmed().toLongLong());
    ASSERT_GT(enkel, 0);
    // Gone, or a zombie waiting for its reaper (a container may have none).
    auto beendet = [](pid_t pid) {
        if (::kill(pid, 0) != 0)
            return true;
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray s = stat.readAll();
        const qsizetype klammer = s.lastIndexOf(')');
        return klammer > 0 && s.mid(klammer + 2, 1) == "Z";
    };
    bool weg = false;
    for (int i = 0; i < 100 && !weg; ++i) {
        weg = beendet(enkel);
        if (!weg)
            QThread::msleep(20);
    }
    EXPECT_TRUE(weg);
}

TEST(Prozess, ZweiterAufrufWaehrendEinerLaeuftWirdAbgewiesen)
{
    ProzessErgebnis innen;
    bool lief = false;
    QTimer::singleShot(50, [&] {
        lief = Prozess::laeuft();
        innen = Prozess::ausfuehren("true", {}, 1000);
    });
    const auto aussen = Prozess::ausfuehren("sleep", {"0.5"}, 10000);
    EXPECT_TRUE(lief);
    EXPECT_EQ(innen.status, ProzessErgebnis::Abgewiesen);
    EXPECT_TRUE(aussen.ok());
    EXPECT_FALSE(Prozess::laeuft());
    EXPECT_TRUE(Prozess::ausfuehren("true", {}, 5000).ok());
}

TEST(Prozess, KeineShellArgumenteBleibenWieSieSind)
{
    const QString marke = testenv::tempFolder() + "/eingeschleust";
    QFile::remove(marke);
    const QStringList args = {
        "$(touch " + marke + ")",
        "`touch " + marke + "`",
        "datei \"mit\" 'anfuehrungs' zeichen; touch " + marke + " && echo x | cat",
        "*",
    };
    auto e = Prozess::ausfuehren("printf", QStringList{"%s\\n"} + args, 5000, true);
    ASSERT_TRUE(e.ok()) << e.fehlerText.toStdString();
    EXPECT_EQ(QString::fromUtf8(e.ausgabe), args.join('\n') + '\n');
    EXPECT_FALSE(QFile::exists(marke));

    // A program name with shell syntax is a (missing) file name, not a command.
    e = Prozess::ausfuehren("true; touch " + marke, {}, 5000);
    EXPECT_EQ(e.status, ProzessErgebnis::StartFehler);
    EXPECT_FALSE(QFile::exists(marke));
}

TEST(Lautstaerke, PactlAusgabeLesen)
{
    EXPECT_EQ(lautstaerkeAusPactl("Volume: front-left: 39322 /  60% / -13.31 dB,   front-right: 39322 /  60% / -13.31 dB\n"
                                  "        balance 0.00\n"),
              60);
    EXPECT_EQ(lautstaerkeAusPactl("Volume: mono: 65536 / 100% / 0.00 dB"), 100);
    EXPECT_FALSE(lautstaerkeAusPactl("Connection failure").has_value());
}

TEST(Lautstaerke, StandardausgabeSetzenUndLesen)
{
    if (qEnvironmentVariable("TP_PULSE") != "1")
        GTEST_SKIP() << "no private PulseAudio (scripts/test-env.sh)";
    const auto vorher = WaveOutLautstaerke();
    ASSERT_TRUE(vorher.has_value());
    ASSERT_TRUE(setWaveOutLautstaerke(37));
    EXPECT_EQ(WaveOutLautstaerke(), 37);
    ASSERT_TRUE(setWaveOutLautstaerke(250)); // clamped
    EXPECT_EQ(WaveOutLautstaerke(), 100);
    setWaveOutLautstaerke(*vorher);
}
