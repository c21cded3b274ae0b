// Loading a settings store of 40,000 keys and writing single keys, beside QSettings (INI) on the
// same file in the same run; a whole file through SafeFile beside QSaveFile. Ratios above 1 mean
// ours is faster. SafeFile and the store sync every file to the disk, the peers do not: the
// write ratios show what that safety costs.
#include "platform/files/SafeFile.h"
#include "platform/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using dateien::SafeFile;

using einstellungsspeicher::SettingsStore;

namespace {

struct Ordner {
    QTemporaryDir dir;
    Ordner()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        QDir().mkpath(SettingsStore::folder());
    }
    QString ini() const { return SettingsStore::fileFor(QStringLiteral("Bench")); }
};
Ordner &ordner()
{
    static Ordner o;
    return o;
}

// 40,000 keys in 4 sections, as the store writes them.
void grossenSpeicherAnlegen()
{
    QByteArray ini;
    for (int s = 0; s < 4; ++s) {
        ini += "[Abschnitt" + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 10000; ++k)
            ini += "Schluessel" + QByteArray::number(k) + "=Wert " + QByteArray::number(s * 10000 + k) + "\n";
        ini += "\n";
    }
    if (!SafeFile::writeAll(ordner().ini(), ini))
        qFatal("cannot write the store");
}

template <typename F>
double sekunden(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

void BM_SettingsLoad40000Keys(benchmark::State &state)
{
    grossenSpeicherAnlegen();
    double ours = 0, theirs = 0;
    int n = 0;
    for (auto _ : state) {
        ours += sekunden([] {
            SettingsStore::reset();
            benchmark::DoNotOptimize(SettingsStore::Read(QStringLiteral("Bench"), QStringLiteral("Abschnitt3"),
                                                         QStringLiteral("Schluessel9999")));
        });
        // QSettings keeps what it parsed per file: a fresh copy makes it read again
        state.PauseTiming();
        const QString kopie = ordner().dir.filePath(QStringLiteral("peer%1.ini").arg(++n));
        QFile::copy(ordner().ini(), kopie);
        state.ResumeTiming();
        theirs += sekunden([&] {
            QSettings peer(kopie, QSettings::IniFormat);
            benchmark::DoNotOptimize(peer.value(QStringLiteral("Abschnitt3/Schluessel9999")));
        });
    }
    state.counters["ours_ms"] = ours * 1000 / double(state.iterations());
    state.counters["qsettings_ms"] = theirs * 1000 / double(state.iterations());
    state.counters["speed_vs_qsettings"] = theirs / ours;
}
BENCHMARK(BM_SettingsLoad40000Keys)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key written into a store of 100 keys, which goes to the disk at once.
void BM_SettingsWriteOneKey(benchmark::State &state)
{
    SettingsStore::reset();
    QFile::remove(ordner().ini());
    for (int k = 0; k < 100; ++k)
        SettingsStore::Write(QStringLiteral("Bench"), QStringLiteral("Options"), QString::number(k), QStringLiteral("x"));
    const QString peerIni = ordner().dir.filePath(QStringLiteral("peer.ini"));
    {
        QSettings peer(peerIni, QSettings::IniFormat);
        for (int k = 0; k < 100; ++k)
            peer.setValue(QStringLiteral("Options/%1").arg(k), QStringLiteral("x"));
    }
    double ours = 0, theirs = 0;
    int n = 0;
    for (auto _ : state) {
        const QString wert = QString::number(++n);
        ours += sekunden([&] { SettingsStore::Write(QStringLiteral("Bench"), QStringLiteral("Options"), QStringLiteral("14"), wert); });
        theirs += sekunden([&] {
            QSettings peer(peerIni, QSettings::IniFormat);
            peer.setValue(QStringLiteral("Options/14"), wert);
            peer.sync();
        });
    }
    state.counters["ours_ms"] = ours * 1000 / double(state.iterations());
    state.counters["qsettings_ms"] = theirs * 1000 / double(state.iterations());
    state.counters["speed_vs_qsettings"] = theirs / ours;
}
BENCHMARK(BM_SettingsWriteOneKey)->Unit(benchmark::kMillisecond)->Iterations(50);

// A whole file of the given size in kilobytes.
void BM_SafeFileVsQSaveFile(benchmark::State &state)
{
    const QByteArray daten(qsizetype(state.range(0)) * 1024, 'a');
    const QString ziel = ordner().dir.filePath(QStringLiteral("datei.bin"));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += sekunden([&] { SafeFile::writeAll(ziel, daten); });
        theirs += sekunden([&] {
            QSaveFile f(ziel);
            f.open(QIODevice::WriteOnly);
            f.write(daten);
            f.commit();
        });
    }
    state.counters["ours_ms"] = ours * 1000 / double(state.iterations());
    state.counters["qsavefile_ms"] = theirs * 1000 / double(state.iterations());
    state.counters["speed_vs_qsavefile"] = theirs / ours;
}
BENCHMARK(BM_SafeFileVsQSaveFile)->Arg(4)->Arg(10 * 1024)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
