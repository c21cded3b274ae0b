#pragma once
// Helpers of the end-to-end tests: a null sink of the test's own, a recorder of a source (parec),
// loudness and pitch of 16-bit mono recordings, child processes of the test executable on the
// test display, and waits that keep the event loop running.

#include <gtest/gtest.h>

#include "platform/agent/AgentControl.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace e2e {

constexpr int Rate = testton::Rate; // recordings: 16-bit mono at 16 kHz
constexpr int BlockMs = 20;
constexpr int Block = Rate * BlockMs / 1000;

using testton::stillWerden;
using testton::warten;
using testton::wartenBis;
using testton::Mikro;
using testton::programmOrdner;

// Why the sound tests cannot run here; empty when they can.
inline QString fehlendeUmgebung(bool display = true)
{
    if (qEnvironmentVariable("TP_PULSE") != QLatin1String("1"))
        return QStringLiteral("no test sound server (TP_PULSE unset; source scripts/test-env.sh)");
    if (display && qEnvironmentVariableIsEmpty("TP_XVFB_DISPLAY"))
        return QStringLiteral("no test display (TP_XVFB_DISPLAY unset; source scripts/test-env.sh)");
    for (const char *p : {"pactl", "parec"})
        if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
            return QStringLiteral("%1 missing").arg(QLatin1String(p));
    return {};
}

// A null sink of this test's own, named after its purpose; unloaded at the end.
struct EigeneSenke : testton::EigeneSenke
{
    explicit EigeneSenke(const QString &zweck) : testton::EigeneSenke(QStringLiteral("tp_e2e_") + zweck) {}
};

inline const qint16 *proben(const QByteArray &roh) { return reinterpret_cast<const qint16 *>(roh.constData()); }

// Loudness (RMS) of each 20 ms block of 16-bit mono at `rate`.
inline std::vector<int> bloecke(const QByteArray &roh, int rate = Rate)
{
    std::vector<int> l;
    const qint16 *s = proben(roh);
    const qsizetype n = roh.size() / 2;
    const int block = rate * BlockMs / 1000;
    for (qsizetype i = 0; i + block <= n; i += block) {
        double summe = 0;
        for (qsizetype k = i; k < i + block; ++k)
            summe += double(s[k]) * s[k];
        l.push_back(int(std::sqrt(summe / block)));
    }
    return l;
}

// Stretches of speech: runs of loud blocks, joined over gaps shorter than `luecke` ms.
struct Abschnitt { int vonMs, bisMs; };
inline std::vector<Abschnitt> sprechabschnitte(const QByteArray &roh, int schwelle = 300, int luecke = 400,
                                              int rate = Rate)
{
    std::vector<Abschnitt> a;
    const std::vector<int> l = bloecke(roh, rate);
    for (int i = 0; i < int(l.size()); ++i) {
        if (l[i] <= schwelle)
            continue;
        const int von = i * BlockMs, bis = (i + 1) * BlockMs;
        if (!a.empty() && von - a.back().bisMs < luecke)
            a.back().bisMs = bis;
        else
            a.push_back({von, bis});
    }
    return a;
}
inline int lautMs(const QByteArray &roh, int schwelle = 300, int rate = Rate)
{
    int n = 0;
    for (int v : bloecke(roh, rate))
        n += v > schwelle ? BlockMs : 0;
    return n;
}
inline int spitze(const QByteArray &roh, int rate = Rate)
{
    int m = 0;
    for (int v : bloecke(roh, rate))
        m = std::max(m, v);
    return m;
}

// Median fundamental frequency (Hz) of the voiced 40 ms frames of 16-bit mono at `rate`; 0 when none.
inline double grundfrequenz(const qint16 *s, qsizetype n, int rate)
{
    const int rahmen = rate / 25;
    const int minLag = rate / 400, maxLag = rate / 60;
    std::vector<double> f;
    for (qsizetype i = 0; i + rahmen + maxLag <= n; i += rahmen) {
        double energie = 0;
        for (int k = 0; k < rahmen; ++k)
            energie += double(s[i + k]) * s[i + k];
        if (std::sqrt(energie / rahmen) < 800)
            continue;
        double best = 0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double r = 0, e2 = 0;
            for (int k = 0; k < rahmen; ++k) {
                r += double(s[i + k]) * s[i + k + lag];
                e2 += double(s[i + k + lag]) * s[i + k + lag];
            }
            const double norm = r / std::sqrt(energie * e2 + 1);
            if (norm > best) {
                best = norm;
                bestLag = lag;
            }
        }
        if (best > 0.6 && bestLag > 0)
            f.push_back(double(rate) / bestLag);
    }
    if (f.size() < 5)
        return 0;
    std::nth_element(f.begin(), f.begin() + f.size() / 2, f.end());
    return f[f.size() / 2];
}
inline double grundfrequenz(const QByteArray &roh) { return grundfrequenz(proben(roh), roh.size() / 2, Rate); }

// Runs one test of this executable as a child process on the test display, with the program
// folder, the settings folder and the sound sink given (empty sink: the default device).
// Returns its output; `ok` tells whether it ran and passed.
inline QString kind(const QString &test, const QString &prog, const QString &cfg, const QString &senke, bool *ok,
                    int hoechstens = 60000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("TP_XVFB_DISPLAY"));
    env.insert(QStringLiteral("TORMANDPRO_HOME"), prog);
    env.insert(QStringLiteral("TP_E2E_CFG"), cfg);
    env.insert(QStringLiteral("TP_E2E_SINK"), senke);
    env.insert(QStringLiteral("TP_E2E_KIND"), QStringLiteral("1"));
    env.insert(QStringLiteral("TP_TEST"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    const bool fertig = p.waitForFinished(hoechstens);
    if (!fertig) {
        p.kill();
        p.waitForFinished(3000);
    }
    const QString aus = QString::fromLocal8Bit(p.readAll());
    *ok = fertig && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
          && aus.contains(QLatin1String("[  PASSED  ] 1 test"));
    return aus;
}

// In the parent: runs the child test `test` with a program folder, settings and a sink of its own
// (skipped without the test sound server and display). Returns the child's output.
inline QString imKindPruefen(const char *test, const QString &zweck, int hoechstens = 60000)
{
    QString aus;
    [&] {
        if (const QString fehlt = fehlendeUmgebung(); !fehlt.isEmpty())
            GTEST_SKIP() << fehlt.toStdString();
        EigeneSenke senke(zweck);
        ASSERT_TRUE(senke.ok());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(programmOrdner(dir.path() + "/prog/"));
        QDir().mkpath(dir.path() + "/cfg");
        bool ok = false;
        aus = kind(QLatin1String(test), dir.path() + "/prog/", dir.path() + "/cfg", senke.name, &ok, hoechstens);
        std::printf("%s\n", qPrintable(aus));
        EXPECT_TRUE(ok);
    }();
    return aus;
}

// In the child: the settings folder the parent gave (the test runner sets a private one first).
inline bool imKind()
{
    if (qEnvironmentVariable("TP_E2E_KIND") != QLatin1String("1"))
        return false;
    qputenv("XDG_CONFIG_HOME", qgetenv("TP_E2E_CFG"));
    einstellungsspeicher::SettingsStore::reset();
    return true;
}

// A value the child reports to the parent ("E2E name=value" on its output).
inline void melden(const char *name, double wert)
{
    std::printf("E2E %s=%g\n", name, wert);
    std::fflush(stdout);
}
inline double gemeldet(const QString &ausgabe, const char *name, double sonst = -1)
{
    const QString k = QStringLiteral("E2E ") + QLatin1String(name) + QLatin1Char('=');
    for (const QString &z : ausgabe.split(QLatin1Char('\n')))
        if (z.startsWith(k))
            return z.mid(k.size()).trimmed().toDouble();
    return sonst;
}

} // namespace e2e
