#pragma once
// Seconds an outside program takes from start to end (its output thrown away), -1 when it fails.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

inline double prozessSekunden(const QString &programm, const QStringList &argumente)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programm, argumente);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}
