// Time from a Speak request to the first audio sample handed to the sound output, for a short
// and a long text. The long text must not start later than the short one.
#include "platform/agent/DesktopAgent.h"
#include "platform/agent/SpeechEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using agent::AgentCharacter;
using agent::DesktopAgentControl;
using agent::SpeechEngine;

namespace {

DesktopAgentControl *g_control = nullptr;
bool g_device = false;

QString text(int length)
{
    const QString sentence = QStringLiteral("Dies ist ein ganz gewöhnlicher Satz aus einem längeren Text zum Vorlesen. ");
    QString t;
    while (t.size() < length)
        t += sentence;
    t.truncate(length);
    return QStringLiteral("\\pit=85\\\\spd=130\\\\Chr=\"Normal\"\\\\Ctx=\"Unknown\"\\\\vol=65535\\\"") + t;
}

// Seconds from Speak to the first sample.
double firstSample(AgentCharacter *c, const QString &t)
{
    SpeechEngine &e = SpeechEngine::instance();
    QEventLoop loop;
    bool started = false;
    auto conn = QObject::connect(&e, &SpeechEngine::audioStarted, &loop, [&] {
        started = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    c->Speak(t);
    if (!started)
        loop.exec();
    const double s = clock.nsecsElapsed() / 1e9;
    QObject::disconnect(conn);
    g_device = SpeechEngine::instance().deviceOutput();
    c->StopAll();
    return s;
}

void BM_SpeakToFirstSample(benchmark::State &state)
{
    AgentCharacter *peedy = g_control->Characters()("peedy");
    const QString t = text(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(firstSample(peedy, t));
    state.SetLabel(g_device ? "sound device" : "clock output");
}
BENCHMARK(BM_SpeakToFirstSample)->Arg(100)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Both lengths in the same run: the ratio of the long text's start-up time to the short one's.
void BM_FirstSampleRatio25000to100(benchmark::State &state)
{
    AgentCharacter *peedy = g_control->Characters()("peedy");
    const QString shortText = text(100), longText = text(25000);
    double sumShort = 0, sumLong = 0;
    for (auto _ : state) {
        const double a = firstSample(peedy, shortText);
        const double b = firstSample(peedy, longText);
        sumShort += a;
        sumLong += b;
        state.SetIterationTime(a + b);
    }
    state.counters["ratio"] = sumShort > 0 ? sumLong / sumShort : 0;
    state.counters["short_ms"] = 1000 * sumShort / double(state.iterations());
    state.counters["long_ms"] = 1000 * sumLong / double(state.iterations());
}
BENCHMARK(BM_FirstSampleRatio25000to100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto control = std::make_unique<DesktopAgentControl>();
    control->Characters().Load("peedy", QStringLiteral(TP_RESOURCES_DIR "/peedy.acs"));
    g_control = control.get();
    firstSample(control->Characters()("peedy"), text(100)); // load the voice once
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
