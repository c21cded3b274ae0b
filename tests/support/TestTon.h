#pragma once
// Helpers of the tests that listen to the program: waits that keep the event loop running, a
// program folder with the two characters, a null sink of the test's own and a recorder of a
// sound source (parec; 16-bit mono at 16 kHz).

#include "platform/agent/AgentControl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QThread>

namespace testton {

constexpr int Rate = 16000;

// Runs the event loop for `ms` ms.
void warten(int ms);

// Waits until `bedingung` holds (at most `hoechstens` ms).
template <class F> bool wartenBis(F bedingung, int hoechstens)
{
    QElapsedTimer u;
    u.start();
    while (!bedingung()) {
        if (u.elapsed() >= hoechstens)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Waits until the audio status has stayed 0 for `ruhe` ms (at most `hoechstens` ms).
inline bool stillWerden(int ruhe, int hoechstens)
{
    QElapsedTimer u, still;
    u.start();
    still.start();
    while (u.elapsed() < hoechstens) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (agent::agentControl()->AudioOutput_Status() != 0)
            still.restart();
        else if (still.elapsed() >= ruhe)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// First 20 ms block of 16-bit samples from sample `ab` on whose loudness (RMS) exceeds
// `schwelle`; -1 when none.
qsizetype ersterLaut(const QByteArray &roh, qsizetype ab, int schwelle);

// A program folder (with trailing "/") holding the two character files of the build.
bool programmOrdner(const QString &ordner);

// A new user of the program: below `ordner` a program folder with the characters ("prog/") and an
// empty settings folder ("cfg"); `umgebung` starts a program with them on `plattform`.
struct NeuerNutzer
{
    QString prog;
    QString cfg;
    QProcessEnvironment umgebung;
    bool ok = false;
    NeuerNutzer(const QString &ordner, const QString &plattform);
    // Starts this test program again as that user on `display`, with `kennung`=1 in its environment,
    // running only the test `test` (the child side of a test that listens from outside).
    bool kindStarten(QProcess &kind, const QString &display, const char *kennung, const char *test) const;
};

// A null sink of this test's own, so that sound of other tests is never heard; unloaded at the end.
// Its name is `praefix` and the process id.
struct EigeneSenke
{
    QString name;
    QString modul;
    explicit EigeneSenke(const QString &praefix);
    ~EigeneSenke();
    EigeneSenke(const EigeneSenke &) = delete;
    EigeneSenke &operator=(const EigeneSenke &) = delete;
    bool ok() const { return !modul.isEmpty(); }
    QString monitor() const { return name + QStringLiteral(".monitor"); }
};

// Records a source with parec.
class Mikro
{
public:
    // Starts the recorder and waits for its first 200 ms of samples.
    bool starten(const QString &quelle, int latenzMs = 20);
    // Records for `ms` ms, waiting on the recorder only.
    void aufnehmen(int ms);
    qint64 ms() { pumpen(); return m_roh.size() / 2 * 1000 / Rate; }
    void pumpen() { m_roh += m_p.readAllStandardOutput(); }
    const QByteArray &roh() { pumpen(); return m_roh; }
    QByteArray stoppen();
    ~Mikro();

private:
    QProcess m_p;
    QByteArray m_roh;
};

} // namespace testton
