#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
QTemporaryDir &root()
{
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
    const bool beendet = kind.waitForFinished(ms);
    l.ausgabe = QString::fromLocal8Bit(kind.readAll());
    if (beendet)
        l.exitCode = kind.exitCode();
    return l;
}
} // namespace testenv
