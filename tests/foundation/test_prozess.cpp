// The process layer: exit codes, time limit, refused re-entry, arguments never seen by a shell.
#include "platform/system/Lautstaerke.h"
#include "platform/system/Prozess.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <signal.h>

using systemnah::Prozess;
using systemnah::ProzessErgebnis;
using systemnah::ProzessLauf;
using systemnah::ProzessOptionen;
using systemnah::WaveOutLautstaerke;
using systemnah::lautstaerkeAusPactl;
using systemnah::setWaveOutLautstaerke;

TEST(Prozess, ExitCodeUndAusgabe)
{
    // The fourth argument true captures both streams separately: the shell writes "aus" to stdout
    // and "fehler" to stderr. Its exit 3 gives status Beendet but ok() false, so ok() needs more
    // than a normal end.
    auto e = Prozess::ausfuehren("sh", {"-c", "echo aus; echo fehler >&2; exit 3"}, 10000, true);
    EXPECT_EQ(e.status, ProzessErgebnis::Beendet);
    EXPECT_EQ(e.exitCode, 3);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.ausgabe, "aus\n");
    EXPECT_EQ(e.fehlerausgabe, "fehler\n");

    ProzessOptionen o;
    o.ausgabeErfassen = true;
    // The given input goes to the child's stdin, and cat writes it back unchanged, so the captured
    // output must equal this line.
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
    // A missing executable gives StartFehler with a non-empty error text. Afterwards laeuft() is
    // false, so a failed start leaves nothing marked as running.
    const auto e = Prozess::ausfuehren("/gibt/es/nicht/pdftotext", {"a.pdf"}, 5000);
    EXPECT_EQ(e.status, ProzessErgebnis::StartFehler);
    EXPECT_FALSE(e.fehlerText.isEmpty());
    EXPECT_FALSE(Prozess::laeuft());
    // An empty program name is also reported as StartFehler.
    EXPECT_EQ(Prozess::ausfuehren("", {}, 100).status, ProzessErgebnis::StartFehler);
}

TEST(Prozess, ZeitlimitBeendetDasProgramm)
{
    QElapsedTimer uhr;
    uhr.start();
    // sleep 30 against a 300 ms limit. The call must come back as Zeitueberschreitung long before
    // 30 s; the 10 s bound leaves room for ending the child on a slow machine.
    const auto e = Prozess::ausfuehren("sleep", {"30"}, 300);
    EXPECT_EQ(e.status, ProzessErgebnis::Zeitueberschreitung);
    EXPECT_LT(uhr.elapsed(), 10000);
    ASSERT_GT(e.pid, 0);
    // kill with signal 0 sends nothing and only checks the pid, so a nonzero return means the
    // child can no longer be reached.
    EXPECT_NE(::kill(pid_t(e.pid), 0), 0); // the child is gone
}

TEST(Prozess, ZeitlimitBeendetAuchWasDasProgrammGestartetHat)
{
    // The shell starts a sleeper and reports its id; both must be gone after the time limit.
    const QString idDatei = testenv::tempFolder() + "/enkel.pid";
    QFile::remove(idDatei);
    // In sh -c, $0 is the first argument after the script, here the id file. $! is the
    // backgrounded sleep's pid. wait keeps the shell alive, so the limit ends it while the
    // grandchild still sleeps.
    const auto e = Prozess::ausfuehren("sh", {"-c", "sleep 30 & echo $! > \"$0\"; wait", idDatei}, 500);
    EXPECT_EQ(e.status, ProzessErgebnis::Zeitueberschreitung);
    QFile f(idDatei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t enkel = pid_t(f.readAll().trimmed().toLongLong());
    ASSERT_GT(enkel, 0);
    // The grandchild gets up to 2000 ms to end after the shell's time limit has struck.
    EXPECT_TRUE(testenv::waitEnded(enkel, 2000));
}

TEST(Prozess, ZweiterAufrufWaehrendEinerLaeuftWirdAbgewiesen)
{
    ProzessErgebnis innen;
    bool lief = false;
    // This fires 50 ms into the outer call's sleep 0.5, so it runs only if ausfuehren keeps the
    // event loop going while it waits. The nested call must be refused rather than start a second
    // program.
    QTimer::singleShot(50, [&] {
        lief = Prozess::laeuft();
        innen = Prozess::ausfuehren("true", {}, 1000);
    });
    const auto aussen = Prozess::ausfuehren("sleep", {"0.5"}, 10000);
    EXPECT_TRUE(lief);
    EXPECT_EQ(innen.status, ProzessErgebnis::Abgewiesen);
    EXPECT_TRUE(aussen.ok());
    // The refused inner call leaves the outer one intact. After it returns nothing is running, and
    // the next call is accepted.
    EXPECT_FALSE(Prozess::laeuft());
    EXPECT_TRUE(Prozess::ausfuehren("true", {}, 5000).ok());
}

TEST(Prozess, KeineShellArgumenteBleibenWieSieSind)
{
    const QString marke = testenv::tempFolder() + "/eingeschleust";
    QFile::remove(marke);
    // Each entry would create the marker if a shell read it: two forms of command substitution,
    // quotes, ';', '&&' and a pipe, and a glob.
    const QStringList args = {
        "$(touch " + marke + ")",
        "`touch " + marke + "`",
        "datei \"mit\" 'anfuehrungs' zeichen; touch " + marke + " && echo x | cat",
        "*",
    };
    // printf with "%s\n" prints every argument on its own line. The output equals the joined list
    // only if each argument arrived unchanged, with '*' unexpanded.
    auto e = Prozess::ausfuehren("printf", QStringList{"%s\\n"} + args, 5000, true);
    ASSERT_TRUE(e.ok()) << e.fehlerText.toStdString();
    EXPECT_EQ(QString::fromUtf8(e.ausgabe), args.join('\n') + '\n');
    EXPECT_FALSE(QFile::exists(marke));

    // A program name with shell syntax is a (missing) file name, not a command.
    e = Prozess::ausfuehren("true; touch " + marke, {}, 5000);
    // The whole string is taken as one executable's name, which does not exist, so the start fails
    // and the marker never appears.
    EXPECT_EQ(e.status, ProzessErgebnis::StartFehler);
    EXPECT_FALSE(QFile::exists(marke));
}

TEST(Lautstaerke, PactlAusgabeLesen)
{
    // Two channels both at 60% read as 60. The following balance line does not change the result.
    EXPECT_EQ(lautstaerkeAusPactl("Volume: front-left: 39322 /  60% / -13.31 dB,   front-right: 39322 /  60% / -13.31 dB\n"
                                  "        balance 0.00\n"),
              60);
    EXPECT_EQ(lautstaerkeAusPactl("Volume: mono: 65536 / 100% / 0.00 dB"), 100);
    // Output with no volume figure gives no value rather than a number.
    EXPECT_FALSE(lautstaerkeAusPactl("Connection failure").has_value());
}

TEST(Lautstaerke, StandardausgabeSetzenUndLesen)
{
    // Runs only with TP_PULSE=1, so only a private PulseAudio has its default output changed.
    if (qEnvironmentVariable("TP_PULSE") != "1")
        GTEST_SKIP() << "no private PulseAudio (scripts/test-env.sh)";
    const auto vorher = WaveOutLautstaerke();
    ASSERT_TRUE(vorher.has_value());
    ASSERT_TRUE(setWaveOutLautstaerke(37));
    EXPECT_EQ(WaveOutLautstaerke(), 37);
    // 250 is accepted but reads back as 100, so levels above 100 are clamped.
    ASSERT_TRUE(setWaveOutLautstaerke(250)); // clamped
    EXPECT_EQ(WaveOutLautstaerke(), 100);
    // Puts back the level read at the start.
    setWaveOutLautstaerke(*vorher);
}

namespace {
// Waits for the run's end with the event loop going; the result, or nullopt after `ms`.
std::optional<ProzessErgebnis> fertigAbwarten(ProzessLauf &lauf, int ms = 10000)
{
    std::optional<ProzessErgebnis> r;
    QEventLoop schleife;
    // The loop is the context object, so the connection ends with the loop. The slot keeps the
    // result and quits.
    QObject::connect(&lauf, &ProzessLauf::fertig, &schleife, [&](const ProzessErgebnis &e) {
        r = e;
        schleife.quit();
    });
    // After ms the loop quits on its own, and r stays nullopt if fertig never came.
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    // If the run has already ended, exec would only wait out the timeout, so the loop is entered
    // only while the run goes on.
    if (lauf.laeuft())
        schleife.exec();
    return r;
}
} // namespace

TEST(ProzessLauf, LaeuftOhneZuWartenUndMeldetDasEnde)
{
    ProzessLauf lauf;
    ProzessOptionen o;
    o.ausgabeErfassen = true;
    // starten returns while the shell still sleeps 0.3 s, so the run is already going and has a
    // pid.
    ASSERT_TRUE(lauf.starten("sh", {"-c", "sleep 0.3; echo fertig; exit 4"}, o));
    EXPECT_TRUE(lauf.laeuft());
    EXPECT_GT(lauf.pid(), 0);
    int ticks = 0;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, [&] { ++ticks; });
    // Counts 20 ms ticks during the wait; any tick proves the event loop ran while the program
    // did.
    uhr.start(20);
    const auto r = fertigAbwarten(lauf);
    ASSERT_TRUE(r.has_value());
    EXPECT_GT(ticks, 0) << "the event loop went on while the program ran";
    EXPECT_EQ(r->status, ProzessErgebnis::Beendet);
    EXPECT_EQ(r->exitCode, 4);
    EXPECT_EQ(r->ausgabe, "fertig\n");
    EXPECT_FALSE(lauf.laeuft());

    // A program that cannot start is reported at once, without fertig().
    EXPECT_FALSE(lauf.starten("/gibt/es/nicht", {}));
    EXPECT_EQ(lauf.ergebnis().status, ProzessErgebnis::StartFehler);
    EXPECT_FALSE(lauf.laeuft());
}

TEST(ProzessLauf, JedesEndeVonAussenBeendetDasProgrammMitSeinenKindern)
{
    // Five outside ends of a run. Each must take both the shell and its backgrounded child with
    // it.
    enum class Weg { Abbrechen, Loeschen, Zeitlimit, Abwarten, ZuvielAusgabe };
    const struct {
        Weg weg;
        const char *name;
        ProzessErgebnis::Status status;
    } faelle[] = {
        {Weg::Abbrechen, "abbrechen", ProzessErgebnis::Abgebrochen},
        {Weg::Loeschen, "loeschen", ProzessErgebnis::Abgebrochen},
        {Weg::Zeitlimit, "zeitlimit", ProzessErgebnis::Zeitueberschreitung},
        {Weg::Abwarten, "abwarten", ProzessErgebnis::Zeitueberschreitung},
        {Weg::ZuvielAusgabe, "ausgabe", ProzessErgebnis::ZuvielAusgabe},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString ids = testenv::tempFolder() + "/lauf-" + f.name + ".pid";
        QFile::remove(ids);
        // Held by unique_ptr so the Loeschen case can destroy the run mid-way.
        auto lauf = std::make_unique<ProzessLauf>();
        int gemeldet = 0;
        QObject::connect(lauf.get(), &ProzessLauf::fertig, [&] { ++gemeldet; });
        ProzessOptionen o;
        // Only the two time-limit cases get 500 ms; 30 s keeps the limit from ending the others
        // first.
        o.zeitlimitMs = f.weg == Weg::Zeitlimit || f.weg == Weg::Abwarten ? 500 : 30000;
        // The shell notes its own pid ($$) and its child's ($!) in the file named by $0, then
        // waits.
        QString skript = "sleep 30 & echo $$ $! > \"$0\"; wait";
        if (f.weg == Weg::ZuvielAusgabe) {
            // yes writes without end, so the 100000 output limit is crossed and ZuvielAusgabe is
            // expected.
            skript = "yes & echo $$ $! > \"$0\"; wait";
            o.ausgabeGrenze = 100000;
        }
        ASSERT_TRUE(lauf->starten("sh", {"-c", skript, ids}, o));
        const QList<qint64> pids = testenv::notedIds(ids);
        ASSERT_EQ(pids.size(), 2);

        ProzessErgebnis r;
        switch (f.weg) {
        case Weg::Abbrechen:
            r = lauf->abbrechen();
            break;
        case Weg::Loeschen:
            // Destroying the running object is this case's end. No result is returned, so
            // Abgebrochen is set by hand for the status check.
            lauf.reset();
            r.status = ProzessErgebnis::Abgebrochen;
            break;
        case Weg::Abwarten:
            // abwarten blocks until the end, which here is the 500 ms limit.
            r = lauf->abwarten();
            break;
        case Weg::Zeitlimit:
        case Weg::ZuvielAusgabe: {
            const auto e = fertigAbwarten(*lauf);
            ASSERT_TRUE(e.has_value());
            r = *e;
            break;
        }
        }
        EXPECT_EQ(r.status, f.status);
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
        // Handles pending events so a fertig delivered through the event loop is counted as well.
        QCoreApplication::processEvents();
        // fertig() only for the ends the program did not ask for itself
        EXPECT_EQ(gemeldet, f.weg == Weg::Zeitlimit || f.weg == Weg::ZuvielAusgabe || f.weg == Weg::Abwarten ? 1 : 0);
    }
}
