#include "platform/system/Prozess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace {
bool g_laeuft = false;
}

bool Prozess::laeuft()
{
    return g_laeuft;
}

ProzessErgebnis Prozess::ausfuehren(const QString &programm, const QStringList &argumente,
                                    const ProzessOptionen &optionen)
{
    ProzessErgebnis e;
    if (g_laeuft) {
        e.status = ProzessErgebnis::Abgewiesen;
        e.fehlerText = QStringLiteral("Es läuft bereits ein anderes Programm.");
        return e;
    }
    if (programm.isEmpty()) {
        e.fehlerText = QStringLiteral("Kein Programm angegeben.");
        return e;
    }
    g_laeuft = true;
    struct Freigabe { ~Freigabe() { g_laeuft = false; } } freigabe;

    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    if (!optionen.arbeitsordner.isEmpty())
        p.setWorkingDirectory(optionen.arbeitsordner);
    if (!optionen.ausgabeErfassen) {
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
    }
    if (optionen.eingabe.isEmpty())
        p.setStandardInputFile(QProcess::nullDevice());
    // The program gets a process group of its own, so that at the time limit everything it
    // started ends with it.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });

    QEventLoop schleife;
    QTimer zeitlimit;
    zeitlimit.setSingleShot(true);
    bool abgelaufen = false;
    bool startFehler = false;
    QObject::connect(&p, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &schleife, [&](QProcess::ProcessError f) {
        if (f == QProcess::FailedToStart) {
            startFehler = true;
            schleife.quit();
        }
    });
    QObject::connect(&zeitlimit, &QTimer::timeout, &schleife, [&] {
        abgelaufen = true;
        schleife.quit();
    });

    p.start(QIODevice::ReadWrite);
    if (!startFehler && !optionen.eingabe.isEmpty() && p.waitForStarted(5000)) {
        p.write(optionen.eingabe);
        p.closeWriteChannel();
    }
    if (!startFehler && p.state() != QProcess::NotRunning) {
        zeitlimit.start(qMax(0, optionen.zeitlimitMs));
        schleife.exec();
    }
    zeitlimit.stop();
    e.pid = p.processId();

    if (startFehler || p.error() == QProcess::FailedToStart) {
        e.status = ProzessErgebnis::StartFehler;
        e.fehlerText = QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden: %2")
                           .arg(programm, p.errorString());
        return e;
    }
    if (abgelaufen && p.state() != QProcess::NotRunning) {
        if (e.pid > 0)
            ::kill(-pid_t(e.pid), SIGKILL);
        p.kill();
        p.waitForFinished(5000);
        e.status = ProzessErgebnis::Zeitueberschreitung;
        e.fehlerText = QStringLiteral("Das Programm \"%1\" wurde nach %2 Sekunden abgebrochen.")
                           .arg(programm).arg(optionen.zeitlimitMs / 1000.0);
    } else if (p.exitStatus() == QProcess::CrashExit) {
        e.status = ProzessErgebnis::Abgestuerzt;
        e.fehlerText = QStringLiteral("Das Programm \"%1\" ist abgestürzt.").arg(programm);
    } else {
        e.status = ProzessErgebnis::Beendet;
        e.exitCode = p.exitCode();
    }
    if (optionen.ausgabeErfassen) {
        e.ausgabe = p.readAllStandardOutput();
        e.fehlerausgabe = p.readAllStandardError();
    }
    return e;
}
