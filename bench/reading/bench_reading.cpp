/*
 * Times two paths with Google Benchmark inside one Qt application: building, loading and showing
 * the start window, and queuing a long text through Mann against a fake agent control. main points
 * Qt at the offscreen platform and XDG_CONFIG_HOME at a fresh temporary directory before
 * QApplication exists, so no display is needed and settings go to that directory. Each benchmark
 * installs its hooks before its timing loop.
 */
#include <benchmark/benchmark.h>

#include "platform/agent/FakeAgentControl.h"
#include "reading/core/Lesezustand.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "startup/frmStart.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using agent::FakeAgentControl;
using agent::setAgentControl;

using sprache::Lesetext;
using sprache::Mann;
using sprache::SprachFenster;
using sprache::Sprachanmeldung;

using lesen::Lesezustand;

namespace {

// From nothing to a loaded start window (counter, preselection, gradient); the installation
// check is left out.
void BM_Startfenster(benchmark::State &state)
{
    startup::frmStart::setInstallation({});
    // A fixed width of 1280 gives every run the same window layout, whatever the machine's screen.
    startup::frmStart::setBildschirmbreite([] { return 1280; });
    for (auto _ : state) {
        startup::frmStart f;
        f.laden();
        f.show();
        // Lets the shown window handle its queued events inside the timed round.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.wahl().gewaehlt());
    }
}
BENCHMARK(BM_Startfenster)->Unit(benchmark::kMillisecond);

// Queuing a long text through Mann: cutting and the requests (the characters only record).
void BM_Mann(benchmark::State &state)
{
    FakeAgentControl agent;
    // The fake must be installed before the character is loaded and before the registration below
    // is built.
    setAgentControl(&agent);
    agent.Characters().Load("peedy", "peedy.acs");
    SprachFenster f;
    f.peedy = agent.Characters()("peedy");
    // state.range(0) characters: 60000, 800000 or 10000000 per round.
    const QString text(state.range(0), QChar('w'));
    f.fenstertext = [&] { return text; };
    {
        Lesezustand zustand;
        Sprachanmeldung anmeldung({&f, nullptr, &zustand, {}});
        for (auto _ : state) {
            Lesetext = text;
            Mann();
            // Keeps recorded requests from piling up across rounds.
            agent.clearRequests();
        }
    }
    setAgentControl(nullptr);
    // Two bytes per QChar: 60000 characters count as 120000 bytes per round.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_Mann)->Arg(60000)->Arg(800000)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir konfig;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(konfig.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
