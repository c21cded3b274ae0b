#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
QTemporaryDir &root()
{
    // Made on the first call and shared by every folder getter; the QTemporaryDir removes the
    // whole tree when the static is destroyed at process exit.
    static QTemporaryDir dir(QDir::tempPath() + QLatin1String("/tp-test-XXXXXX"));
    return dir;
}
} // namespace

namespace testenv {
QString programFolder() { return root().path() + QLatin1String("/program/"); }
QString configFolder() { return root().path() + QLatin1String("/config"); }
QString tempFolder() { return root().path() + QLatin1String("/tmp"); }

KindLauf imKindAufDisplay(const QString &display, const QString &filter, const char *merkmal, int ms)
{
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QLatin1String(merkmal), QStringLiteral("1"));
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_also_run_disabled_tests")});
    KindLauf l;
    // When the child does not end within `ms`, exitCode keeps its -1 and ausgabe holds only what
    // was written so far.
    const bool beendet = kind.waitForFinished(ms);
    l.ausgabe = QString::fromLocal8Bit(kind.readAll());
    if (beendet)
        l.exitCode = kind.exitCode();
    return l;
}
} // namespace testenv

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <signal.h>

namespace testenv {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool processEnded(qint64 pid)
{
    // kill with signal 0 only checks for the process; a failure (no such id) counts as ended, as
    // do ids of zero or below.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray s = stat.readAll();
    // The command name in parentheses may itself contain ')', so the last one is taken; the state
    // letter sits two bytes after it, e.g. "77 (sleep) Z 1 ..." gives "Z".
    const qsizetype klammer = s.lastIndexOf(')');
    return klammer > 0 && s.mid(klammer + 2, 1) == "Z";
}

bool waitEnded(qint64 pid, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    // Polls every 20 ms; a process that has ended by the final check still yields true.
    while (!processEnded(pid)) {
        if (uhr.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString standInConverter(const QString &path, const QString &pidFile, double seconds, const QString &then)
{
    // A pid file left by an earlier run would let notedIds() return stale ids at once.
    QFile::remove(pidFile);
    // $$ is the script's own id and $! the backgrounded sleep's; the echo ends in a newline, which
    // notedIds() waits for. %1 is filled first, then %2 and %3 together.
    writeFile(path, QStringLiteral("#!/bin/sh\n"
                                   "sleep %1 &\n"
                                   "echo $$ $! > '%2'\n"
                                   "wait\n"
                                   "%3\n")
                        .arg(seconds)
                        .arg(pidFile, then)
                        .toUtf8());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QList<qint64> notedIds(const QString &pidFile, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    QByteArray zeile;
    for (;;) {
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            zeile = f.readAll();
        // On timeout the loop stops with whatever was read, possibly nothing or a partial line.
        if (zeile.endsWith('\n') || uhr.elapsed() > ms)
            break;
        QThread::msleep(10);
    }
    QList<qint64> ids;
    // Tokens that are not positive numbers are dropped, so an empty file yields an empty list.
    for (const QByteArray &t : zeile.simplified().split(' '))
        if (t.toLongLong() > 0)
            ids << t.toLongLong();
    return ids;
}

} // namespace testenv
