/*
 * Runs outside programs with QProcess, each in a process group of its own. ProzessLauf owns one
 * QProcess at a time in m_p: starten creates it, beenden kills the group and records why, and its
 * finished signal leads to beendet, which builds the result, lets the process go and emits fertig.
 * Prozess::ausfuehren wraps one ProzessLauf in a nested event loop, with g_laeuft allowing one
 * such wait at a time.
 */
#include "platform/system/Prozess.h"

#include <QEventLoop>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace systemnah {

namespace {
// Set only while Prozess::ausfuehren waits; a second call is refused meanwhile.
bool g_laeuft = false;
}

ProzessLauf::ProzessLauf(QObject *parent) : QObject(parent)
{
    m_zeitlimit.setSingleShot(true);
    // With zeitlimitMs 60000 the message says 60 Sekunden.
    connect(&m_zeitlimit, &QTimer::timeout, this, [this] {
        beenden(ProzessErgebnis::Zeitueberschreitung,
                QStringLiteral("Das Programm \"%1\" wurde nach %2 Sekunden abgebrochen.")
                    .arg(m_programm)
                    .arg(m_optionen.zeitlimitMs / 1000.0));
    });
}

ProzessLauf::~ProzessLauf()
{
    abbrechen();
}

bool ProzessLauf::starten(const QString &programm, const QStringList &argumente, const ProzessOptionen &optionen)
{
    if (m_p) {
        m_ergebnis = {};
        m_ergebnis.status = ProzessErgebnis::Abgewiesen;
        m_ergebnis.fehlerText = QStringLiteral("Es läuft bereits ein anderes Programm.");
        return false;
    }
    // The reset result has status StartFehler, which an empty program name or a failed start
    // keeps.
    m_ergebnis = {};
    m_programm = programm;
    m_optionen = optionen;
    m_pid = 0;
    m_grund.reset();
    if (programm.isEmpty()) {
        m_ergebnis.fehlerText = QStringLiteral("Kein Programm angegeben.");
        return false;
    }

    auto p = std::make_unique<QProcess>();
    p->setProgram(programm);
    p->setArguments(argumente);
    if (!optionen.arbeitsordner.isEmpty())
        p->setWorkingDirectory(optionen.arbeitsordner);
    // Output that is neither kept nor limited goes to the null device instead of piling up unread.
    if (!optionen.ausgabeErfassen && optionen.ausgabeGrenze <= 0) {
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
    }
    if (optionen.eingabe.isEmpty())
        p->setStandardInputFile(QProcess::nullDevice());
    // A process group of its own: ending the group ends everything the program started.
    p->setChildProcessModifier([] { ::setpgid(0, 0); });
    p->start(QIODevice::ReadWrite);
    if (!p->waitForStarted(5000)) {
        m_ergebnis.fehlerText = QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden: %2")
                                    .arg(programm, p->errorString());
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        return false;
    }
    m_pid = p->processId();
    m_ergebnis.pid = m_pid;
    if (!optionen.eingabe.isEmpty()) {
        p->write(optionen.eingabe);
        p->closeWriteChannel();
    }
    connect(p.get(), &QProcess::finished, this, &ProzessLauf::beendet);
    // Nothing reads stdout before the end, so bytesAvailable counts all written so far; with a
    // limit of 1000 the run ends once more than 1000 bytes have arrived.
    if (optionen.ausgabeGrenze > 0) {
        connect(p.get(), &QProcess::readyReadStandardOutput, this, [this] {
            if (m_p && m_p->bytesAvailable() > m_optionen.ausgabeGrenze)
                beenden(ProzessErgebnis::ZuvielAusgabe,
                        QStringLiteral("Das Programm \"%1\" hat zu viel ausgegeben.").arg(m_programm));
        });
    }
    m_p = std::move(p);
    // The deadline serves abwarten, the timer the event loop; a limit of zero or less expires at
    // once.
    m_frist = QDeadlineTimer(qMax(0, optionen.zeitlimitMs));
    m_zeitlimit.start(qMax(0, optionen.zeitlimitMs));
    return true;
}

void ProzessLauf::beenden(ProzessErgebnis::Status grund, const QString &text)
{
    // Only the first reason counts; later timeouts or cancels change nothing.
    if (!m_p || m_grund)
        return;
    m_grund = grund;
    m_grundText = text;
    m_zeitlimit.stop();
    // The negative pid sends SIGKILL to the whole process group, then QProcess kills its own
    // child; the end itself arrives later through finished.
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), SIGKILL);
    m_p->kill();
}

void ProzessLauf::beendet()
{
    if (!m_p)
        return;
    // Releasing m_p first makes laeuft() false and keeps a second beendet or beenden from acting
    // on this run.
    QProcess *p = m_p.release();
    disconnect(p, nullptr, this, nullptr);
    m_zeitlimit.stop();
    ProzessErgebnis e;
    e.pid = m_pid;
    // A recorded reason comes before a crash, and only a normal end keeps the exit code.
    if (m_grund) {
        e.status = *m_grund;
        e.fehlerText = m_grundText;
    } else if (p->exitStatus() == QProcess::CrashExit) {
        e.status = ProzessErgebnis::Abgestuerzt;
        e.fehlerText = QStringLiteral("Das Programm \"%1\" ist abgestürzt.").arg(m_programm);
    } else {
        e.status = ProzessErgebnis::Beendet;
        e.exitCode = p->exitCode();
    }
    if (m_optionen.ausgabeErfassen) {
        e.ausgabe = p->readAllStandardOutput();
        e.fehlerausgabe = p->readAllStandardError();
    }
    // this may run inside one of the process's own signals
    p->deleteLater();
    m_grund.reset();
    m_ergebnis = e;
    if (e.status != ProzessErgebnis::Abgebrochen)
        emit fertig(e);
}

ProzessErgebnis ProzessLauf::abbrechen()
{
    if (!m_p)
        return m_ergebnis;
    beenden(ProzessErgebnis::Abgebrochen, QStringLiteral("Das Programm \"%1\" wurde abgebrochen.").arg(m_programm));
    // waitForFinished normally delivers finished, which runs beendet and empties m_p, hence the
    // second check.
    if (m_p && !m_p->waitForFinished(5000))
        beendet();   // not even SIGKILL ended it: it is let go
    return m_ergebnis;
}

ProzessErgebnis ProzessLauf::abwarten()
{
    // Polls in 100 ms steps so the deadline is checked even while the program never ends.
    while (m_p) {
        if (m_frist.hasExpired())
            beenden(ProzessErgebnis::Zeitueberschreitung,
                    QStringLiteral("Das Programm \"%1\" wurde nach %2 Sekunden abgebrochen.")
                        .arg(m_programm)
                        .arg(m_optionen.zeitlimitMs / 1000.0));
        // When waitForFinished fails because the process already stopped and finished did not run
        // beendet, the result is built here.
        if (m_p && !m_p->waitForFinished(100) && m_p && m_p->state() == QProcess::NotRunning)
            beendet();
    }
    return m_ergebnis;
}

bool Prozess::laeuft()
{
    return g_laeuft;
}

ProzessErgebnis Prozess::ausfuehren(const QString &programm, const QStringList &argumente,
                                    const ProzessOptionen &optionen)
{
    if (g_laeuft) {
        ProzessErgebnis e;
        e.status = ProzessErgebnis::Abgewiesen;
        e.fehlerText = QStringLiteral("Es läuft bereits ein anderes Programm.");
        return e;
    }
    g_laeuft = true;
    // Its destructor clears g_laeuft on every return path.
    struct Freigabe { ~Freigabe() { g_laeuft = false; } } freigabe;

    ProzessLauf lauf;
    if (!lauf.starten(programm, argumente, optionen))
        return lauf.ergebnis();
    QEventLoop schleife;
    QObject::connect(&lauf, &ProzessLauf::fertig, &schleife, &QEventLoop::quit);
    schleife.exec();
    // Left from outside (the program is ending): the program does not outlive the wait.
    if (lauf.laeuft())
        return lauf.abbrechen();
    return lauf.ergebnis();
}

} // namespace systemnah
