/*
 * Test helpers for listening to the program. They pump the event loop while waiting and find the
 * first loud stretch of a recording. They also fill a user's program folder with the character
 * files and prepare that user's environment. An own PulseAudio null sink is loaded and unloaded by
 * its constructor and destructor. Mikro runs parec in the order starten, aufnehmen, stoppen, and
 * m_roh collects every byte read by pumpen(), ms() or roh(), so stoppen() returns the whole
 * recording.
 */
#include "support/TestTon.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace testton {

void warten(int ms)
{
    QElapsedTimer u;
    u.start();
    while (u.elapsed() < ms) {
        // Events get up to 20 ms, then a 5 ms sleep, so timers and queued signals run during the
        // wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

qsizetype ersterLaut(const QByteArray &roh, qsizetype ab, int schwelle)
{
    const auto *s = reinterpret_cast<const qint16 *>(roh.constData());
    const qsizetype n = roh.size() / 2;
    // 16000 / 50 = 320 samples, one 20 ms block; blocks start at `ab`, not at a multiple of 320,
    // and a trailing partial block is never checked.
    const qsizetype block = Rate / 50;
    for (qsizetype i = std::max<qsizetype>(0, ab); i + block <= n; i += block) {
        double summe = 0;
        for (qsizetype k = i; k < i + block; ++k)
            summe += double(s[k]) * s[k];
        if (std::sqrt(summe / double(block)) > schwelle)
            return i;
    }
    return -1;
}

bool programmOrdner(const QString &ordner)
{
    QDir().mkpath(ordner);
    // `ordner` must end in "/"; files already there are kept, and the first failed copy ends with
    // false.
    for (const char *f : {"peedy.acs", "Vrgirl.acs"})
        if (!QFile::exists(ordner + QLatin1String(f))
            && !QFile::copy(QStringLiteral(TP_BIN_DIR "/") + QLatin1String(f), ordner + QLatin1String(f)))
            return false;
    return true;
}

NeuerNutzer::NeuerNutzer(const QString &ordner, const QString &plattform)
    : prog(ordner + QStringLiteral("/prog/")), cfg(ordner + QStringLiteral("/cfg")),
      umgebung(QProcessEnvironment::systemEnvironment())
{
    // The environment is filled even when ok is false.
    ok = programmOrdner(prog) && QDir().mkpath(cfg);
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), plattform);
    umgebung.insert(QStringLiteral("TORMANDPRO_HOME"), prog);
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg);
}

EigeneSenke::EigeneSenke(const QString &praefix)
{
    // The process id keeps sinks of parallel test processes apart, e.g. "tp_4242".
    name = QStringLiteral("%1_%2").arg(praefix).arg(QCoreApplication::applicationPid());
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                          QStringLiteral("sink_name=") + name});
    // pactl prints the loaded module's index; on failure modul stays empty, so ok() is false and
    // the destructor unloads nothing.
    if (pactl.waitForFinished(5000) && pactl.exitCode() == 0)
        modul = QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
}

EigeneSenke::~EigeneSenke()
{
    if (!modul.isEmpty())
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), modul});
}

bool Mikro::starten(const QString &quelle, int latenzMs)
{
    // Format, rate and channel count must match Rate and mono, or ms() and ersterLaut() miscount.
    m_p.start(QStringLiteral("parec"), {QStringLiteral("-d"), quelle, QStringLiteral("--format=s16le"),
                                        QStringLiteral("--rate=%1").arg(Rate), QStringLiteral("--channels=1"),
                                        QStringLiteral("--latency-msec=%1").arg(latenzMs)});
    if (!m_p.waitForStarted(3000))
        return false;
    // the first samples show that the stream runs
    return wartenBis([this] { return ms() >= 200; }, 5000);
}

void Mikro::aufnehmen(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Each round waits at most 10 ms, so the recording may run slightly past `ms`.
        m_p.waitForReadyRead(10);
        pumpen();
    }
}

QByteArray Mikro::stoppen()
{
    pumpen();
    // Terminate first and kill only after 3 s; output still buffered after the end is appended
    // before returning.
    m_p.terminate();
    if (!m_p.waitForFinished(3000))
        m_p.kill();
    m_roh += m_p.readAllStandardOutput();
    return m_roh;
}

Mikro::~Mikro()
{
    if (m_p.state() != QProcess::NotRunning) {
        m_p.kill();
        m_p.waitForFinished(2000);
    }
}

bool NeuerNutzer::kindStarten(QProcess &kind, const QString &display, const char *kennung, const char *test) const
{
    // A copy, so the user's environment keeps no DISPLAY or `kennung`; the result tells only
    // whether the child started.
    QProcessEnvironment env = umgebung;
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QString::fromLatin1(kennung), QStringLiteral("1"));
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::SeparateChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    return kind.waitForStarted(5000);
}

} // namespace testton
