// One instance per user: the lock comes before the socket, a late or killed first instance never
// lets a second one run beside it, and both programs keep to it when started many times at once.
#include "platform/system/Einzelinstanz.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using systemnah::Einzelinstanz;

namespace {
// The process ID and a running counter make every name unique, for example "tp-test-zwei-<pid>-1".
// Tests in parallel processes, and repeated calls, therefore never share a lock or a socket.
QString eindeutig(const char *was)
{
    static int n = 0;
    return QStringLiteral("tp-test-%1-%2-%3").arg(QLatin1String(was)).arg(QCoreApplication::applicationPid()).arg(++n);
}
} // namespace

TEST(Einzelinstanz, SecondInstanceAsksTheFirstAndEnds)
{
    QTemporaryDir ordner;
    const QString name = eindeutig("zwei");
    Einzelinstanz erste(name, ordner.path());
    // True means this object holds the lock and listens.
    ASSERT_TRUE(erste.ersteInstanz());
    int aktiviert = 0;
    // aktivieren is emitted in the first instance each time a later instance reaches it.
    QObject::connect(&erste, &Einzelinstanz::aktivieren, [&] { ++aktiviert; });
    for (int i = 1; i <= 2; ++i) {
        // the second ask still reaches the first: nobody took its socket away
        Einzelinstanz weitere(name, ordner.path());
        // A later instance finds the first one, hands over and returns false within its 2000 ms.
        // QTRY then polls for up to 3 s until the signal count reaches i.
        EXPECT_FALSE(weitere.ersteInstanz(2000));
        QTRY_COMPARE_WITH_TIMEOUT(aktiviert, i, 3000);
    }
    EXPECT_TRUE(QFile::exists(erste.socketPfad()));

    // standardName starts with the given program name and a dash, and two programs get different
    // names, so they never block each other.
    EXPECT_TRUE(Einzelinstanz::standardName("TormandPRO").startsWith("TormandPRO-"));
    EXPECT_NE(Einzelinstanz::standardName("TormandPRO"), Einzelinstanz::standardName("TormandPRO-Recorder"));
}

TEST(Einzelinstanz, SocketLeftBehindIsTakenOverAndTheEndCleansUp)
{
    QTemporaryDir ordner;
    const QString name = eindeutig("alt");
    // This temporary instance only supplies the socket path. It is destroyed at the end of the
    // statement without ever calling ersteInstanz.
    const QString socket = Einzelinstanz(name, ordner.path()).socketPfad();
    {
        // a server that is gone but whose socket file stays behind
        QLocalServer alt;
        ASSERT_TRUE(alt.listen(socket));
        alt.close();
        // If closing the server removed its socket file, an empty file is created at that path so
        // that something is left behind.
        QFile f(socket);
        if (!f.exists()) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    {
        Einzelinstanz neu(name, ordner.path());
        // The leftover file does not stop the new instance from becoming the first.
        ASSERT_TRUE(neu.ersteInstanz(1000));
        int aktiviert = 0;
        QObject::connect(&neu, &Einzelinstanz::aktivieren, [&] { ++aktiviert; });
        Einzelinstanz zweite(name, ordner.path());
        EXPECT_FALSE(zweite.ersteInstanz(2000));
        QTRY_COMPARE_WITH_TIMEOUT(aktiviert, 1, 3000);
    }
    // When both instances go out of scope, the socket and every file in the folder, hidden lock
    // files included, are gone.
    EXPECT_FALSE(QFile::exists(socket));
    EXPECT_TRUE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    Einzelinstanz danach(name, ordner.path());
    // With everything cleaned up, a fresh instance becomes the first again.
    EXPECT_TRUE(danach.ersteInstanz(1000));
}

// The lock is held by a living program that has not begun to listen yet (it is still starting) or
// never does: a new start waits for it, hands over or ends, and never runs or listens itself.
TEST(Einzelinstanz, LockedButNotYetListeningIsNeverTakenOver)
{
    const struct {
        const char *fall;
        int lauschtNachMs; // -1: never
        bool erwartetUebergabe;
    } faelle[] = {{"listens late", 600, true}, {"never listens", -1, false}};
    for (const auto &f : faelle) {
        QTemporaryDir ordner;
        const QString name = eindeutig("spaet");
        Einzelinstanz probe(name, ordner.path());
        // The lock is held by a QLockFile of this living process, so Einzelinstanz cannot treat it
        // as stale.
        QLockFile halter(probe.sperrdatei()); // this process lives, so the lock is not stale
        ASSERT_TRUE(halter.tryLock(0));
        std::atomic<bool> angesprochen = false;
        // The thread acts as the lock holder. In the first case it begins listening after 600 ms
        // and waits up to 5 s for a connection. In the second it never listens.
        std::unique_ptr<QThread> spaet(QThread::create([&] {
            if (f.lauschtNachMs < 0)
                return;
            QThread::msleep(f.lauschtNachMs);
            QLocalServer s;
            if (!s.listen(probe.socketPfad()))
                return;
            angesprochen = s.waitForNewConnection(5000);
        }));
        spaet->start();
        QElapsedTimer uhr;
        uhr.start();
        Einzelinstanz neu(name, ordner.path());
        // Both cases return false within the 1500 ms allowed. In the first case the late server is
        // reached after about 600 ms. In the second the whole timeout passes and the start gives
        // up.
        EXPECT_FALSE(neu.ersteInstanz(1500)) << f.fall;
        spaet->wait();
        EXPECT_EQ(angesprochen.load(), f.erwartetUebergabe) << f.fall;
        if (!f.erwartetUebergabe) {
            // Giving up is only allowed after the full 1500 ms, and the new start must not have
            // created a socket of its own.
            EXPECT_GE(uhr.elapsed(), 1500) << f.fall;
            EXPECT_FALSE(QFile::exists(probe.socketPfad())) << f.fall << ": no socket of its own";
        }
        // The held lock file is still there, so the new start neither removed it nor took it.
        EXPECT_TRUE(QFile::exists(probe.sperrdatei())) << f.fall;
    }
}

namespace {
// A user of their own: fresh settings and runtime folders; no sound.
struct Nutzer
{
    // Fresh temporary folders for settings and runtime keep the lock and socket of each run apart
    // from the real user and from other runs.
    QTemporaryDir einstellungen;
    QTemporaryDir laufzeit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    Nutzer()
    {
        // The offscreen platform lets the programs start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TP_AGENT_AUDIO", "none");
        // The home path is the build folder, with a trailing slash.
        env.insert("TORMANDPRO_HOME", QString(TP_BIN_DIR) + "/");
        env.insert("XDG_CONFIG_HOME", einstellungen.path());
        env.insert("XDG_RUNTIME_DIR", laufzeit.path());
    }
    // Starts the program with this user's environment and returns at once, without waiting.
    std::unique_ptr<QProcess> starten(const QString &programm) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QString(TP_BIN_DIR) + "/" + programm, {});
        return p;
    }
    // Hidden and system entries are included so that lock files and sockets are listed as well.
    QStringList dateien(const char *muster) const
    {
        return QDir(laufzeit.path()).entryList({QString::fromLatin1(muster)}, QDir::Files | QDir::System | QDir::Hidden);
    }
};

const char *const Programme[] = {"TormandPRO", "TormandPRO-Recorder"};
} // namespace

TEST(Einzelinstanz, TwentySimultaneousStartsLeaveExactlyOneRunning)
{
    for (const char *programm : Programme) {
        SCOPED_TRACE(programm);
        Nutzer nutzer;
        std::vector<std::unique_ptr<QProcess>> p;
        // Twenty starts are launched without any pause between them, so they race for the lock.
        for (int i = 0; i < 20; ++i)
            p.push_back(nutzer.starten(programm));
        // Counts the starts that have not yet ended.
        auto laufend = [&] {
            int n = 0;
            for (auto &x : p)
                n += x->state() != QProcess::NotRunning;
            return n;
        };
        QElapsedTimer uhr;
        uhr.start();
        // Polls for up to 90 s until at most one start is left. The short wait on each process
        // collects ended processes.
        while (laufend() > 1 && uhr.elapsed() < 90000)
            for (auto &x : p)
                x->waitForFinished(50);
        ASSERT_EQ(laufend(), 1);
        // After one more second the survivor must still be running, not merely be slow to end.
        QThread::msleep(1000);
        ASSERT_EQ(laufend(), 1) << "the survivor stays up";
        QProcess *erster = nullptr;
        for (auto &x : p) {
            if (x->state() != QProcess::NotRunning) {
                erster = x.get();
                continue;
            }
            EXPECT_EQ(x->exitStatus(), QProcess::NormalExit);
            // Every other start ended normally with code 0. Its stderr is printed on failure.
            EXPECT_EQ(x->exitCode(), 0) << x->readAllStandardError().toStdString();
        }
        if (QString(programm) == "TormandPRO") {
            // only one start window counted its start
            const QSettings ini(nutzer.einstellungen.path() + "/TormandPRO/TormandPRO.ini", QSettings::IniFormat);
            // The settings value under Options/21 is "1", so only one start wrote to it.
            EXPECT_EQ(ini.value("Options/21").toString(), "1");
        }
        // Only one lock file exists.
        EXPECT_EQ(nutzer.dateien("*.lock").size(), 1);

        // a later start is handed over too
        auto spaeter = nutzer.starten(programm);
        // A start after the race also hands over, ending with 0 within 20 s while the survivor
        // keeps running.
        ASSERT_TRUE(spaeter->waitForFinished(20000));
        EXPECT_EQ(spaeter->exitCode(), 0);
        EXPECT_EQ(erster->state(), QProcess::Running);

        // Ending the survivor with terminate gives exit code 0 and leaves the runtime folder
        // empty.
        erster->terminate();
        ASSERT_TRUE(erster->waitForFinished(15000));
        EXPECT_EQ(erster->exitCode(), 0);
        EXPECT_TRUE(nutzer.dateien("*").isEmpty()) << "lock and socket go with the program: "
                                                   << nutzer.dateien("*").join(' ').toStdString();
    }
}

TEST(Einzelinstanz, LockOfAKilledInstanceDoesNotBlockTheNextStart)
{
    for (const char *programm : Programme) {
        SCOPED_TRACE(programm);
        Nutzer nutzer;
        auto getoetet = nutzer.starten(programm);
        QElapsedTimer uhr;
        uhr.start();
        // The socket file appearing shows that the first start listens. The wait polls every 50 ms
        // for up to 20 s.
        while (nutzer.dateien("*.socket").isEmpty() && uhr.elapsed() < 20000)
            QThread::msleep(50);
        ASSERT_EQ(nutzer.dateien("*.socket").size(), 1) << "the first one listens";
        // Killing the process gives it no chance to clean up, so its lock stays.
        getoetet->kill();
        ASSERT_TRUE(getoetet->waitForFinished(10000));
        EXPECT_EQ(nutzer.dateien("*.lock").size(), 1) << "a killed program leaves its lock behind";

        auto neu = nutzer.starten(programm);
        // Still running after 4 s means the new start took the stale lock instead of handing over
        // to a dead program.
        EXPECT_FALSE(neu->waitForFinished(4000)) << "the stale lock is taken over";
        auto dritter = nutzer.starten(programm);
        // The third start finds the new one listening, hands over and ends with 0.
        ASSERT_TRUE(dritter->waitForFinished(20000)) << "handed over to the new one";
        EXPECT_EQ(dritter->exitCode(), 0);
        EXPECT_EQ(neu->state(), QProcess::Running);
        neu->terminate();
        ASSERT_TRUE(neu->waitForFinished(15000));
        EXPECT_EQ(neu->exitCode(), 0);
    }
}
