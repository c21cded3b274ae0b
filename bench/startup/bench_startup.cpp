// Start-up time: TormandPRO is started with fresh settings and ends as soon as its start window is
// on screen (TP_NUR_STARTFENSTER). Beside it, the same for a bare process start (/bin/true), so the
// counter "ratio" shows the program's own share.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

double lauf(const QString &programm, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, {});
    p.waitForFinished(30000);
    return uhr.nsecsElapsed() / 1e6;
}

void StartToStartWindow(benchmark::State &state)
{
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TP_NUR_STARTFENSTER", "1");
    env.insert("TP_AGENT_AUDIO", "none");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("TORMANDPRO_HOME", QString(TP_BIN_DIR) + "/");
    double programm = 0, leer = 0;
    int n = 0;
    for (auto _ : state) {
        programm += lauf(QString(TP_BIN_DIR) + "/TormandPRO", env);
        leer += lauf("/bin/true", env);
        ++n;
    }
    state.counters["program_ms"] = programm / n;
    state.counters["bare_process_ms"] = leer / n;
    state.counters["ratio"] = programm / leer;
}
BENCHMARK(StartToStartWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
