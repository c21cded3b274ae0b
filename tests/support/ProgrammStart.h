#pragma once
// The program from build/bin started as a user starts it, on a display of the test's own.
#include "support/EigeneAnzeige.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

// Starts it with `umgebung`; the id of its reading window, `ruheMs` after it showed (empty when it
// does not come up).
inline QString programmStarten(QProcess &programm, const EigeneAnzeige &anzeige, const QProcessEnvironment &umgebung,
                               int ruheMs)
{
    programm.setProcessEnvironment(umgebung);
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral(TP_BIN_DIR "/TormandPRO"), {});
    if (!programm.waitForStarted(5000))
        return {};
    const QString w = anzeige.fenster(QStringLiteral("TormandPRO v"));
    QThread::msleep(ruheMs);
    return w;
}

// Ends it when it still runs.
inline void programmBeenden(QProcess &programm)
{
    if (programm.state() != QProcess::NotRunning) {
        programm.kill();
        programm.waitForFinished(3000);
    }
}
