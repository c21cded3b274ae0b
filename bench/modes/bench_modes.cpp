// Counts and reading time on a 10 MB text; countdown reading over a 1 MB text with the cost per
// paragraph measured at the start, the middle and the end (it must stay flat as the text shrinks).
#include "modes/TestFenster.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QString grosserText(qsizetype zeichen)
{
    const QString absatz = QStringLiteral(
        "Der Leser liest den Absatz vor, Größe und Maß zählen mit, Привет мир 123 auch.\r\n");
    QString t;
    t.reserve(zeichen + absatz.size());
    while (t.size() < zeichen)
        t += absatz;
    return t;
}

// Peer: a plain loop over the ASCII ranges only.
int64_t asciiWoerter(QStringView t)
{
    int64_t n = 0;
    bool im = false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        const bool w = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (w && !im)
            ++n;
        im = w;
    }
    return n;
}

using Uhr = std::chrono::steady_clock;

// Speaks paragraph after paragraph while `laeuft` holds; the counters give the mean time per
// paragraph in the first, the middle and the last tenth of the paragraphs.
template <class Laeuft> void absaetzeMessen(benchmark::State &state, TestFenster &w, Laeuft laeuft)
{
    std::vector<double> dauer;
    while (laeuft()) {
        const auto t0 = Uhr::now();
        w.sprichtLos();
        w.sprichtFertig();
        dauer.push_back(std::chrono::duration<double, std::micro>(Uhr::now() - t0).count());
    }
    const size_t n = dauer.size();
    auto mittel = [&](size_t von, size_t bis) {
        double s = 0;
        for (size_t i = von; i < bis; ++i)
            s += dauer[i];
        return bis > von ? s / double(bis - von) : 0.0;
    };
    state.counters["Absaetze"] = double(n);
    state.counters["us_Anfang"] = mittel(0, n / 10);
    state.counters["us_Mitte"] = mittel(n / 2 - n / 20, n / 2 + n / 20);
    state.counters["us_Ende"] = mittel(n - n / 10, n);
}

void BM_Woerter10MB(benchmark::State &state)
{
    const QString t = grosserText(10 * 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(Lesemodi::anzahlWoerter(t));
    state.SetBytesProcessed(int64_t(state.iterations()) * t.size() * 2);
}
BENCHMARK(BM_Woerter10MB)->Unit(benchmark::kMillisecond);

void BM_Woerter10MB_Peer_AsciiOnly(benchmark::State &state)
{
    const QString t = grosserText(10 * 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(asciiWoerter(t));
    state.SetBytesProcessed(int64_t(state.iterations()) * t.size() * 2);
}
BENCHMARK(BM_Woerter10MB_Peer_AsciiOnly)->Unit(benchmark::kMillisecond);

// Character count, word count and reading time of the window, as the labels show them.
void BM_ZaehlenImFenster10MB(benchmark::State &state)
{
    TestFenster w;
    w.feld.setText(grosserText(10 * 1024 * 1024));
    for (auto _ : state) {
        w.modi->Zeichenzaehlen();
        w.modi->Lesezeit_ausrechnen();
    }
    state.counters["Worte"] = w.lblWorte.toDouble();
}
BENCHMARK(BM_ZaehlenImFenster10MB)->Unit(benchmark::kMillisecond);

// A whole countdown over 1 MB; the counters give the mean time per paragraph in the first, the
// middle and the last tenth of the paragraphs.
void BM_Countdown1MB(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TestFenster w;
        w.feld.setText(grosserText(1024 * 1024));
        state.ResumeTiming();
        w.modi->mnuCountdownlesefunktion();
        absaetzeMessen(state, w, [&] { return w.modi->Countdownlesen; });
    }
}
BENCHMARK(BM_Countdown1MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// Paragraph reading over 1 MB: the first step (split, first paragraph, line display) and the
// mean time per paragraph at the start, the middle and the end.
void BM_Absatzlesen1MB(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TestFenster w;
        w.feld.setText(grosserText(1024 * 1024));
        state.ResumeTiming();
        const auto s0 = Uhr::now();
        w.modi->mnuVorlesen();
        state.counters["ms_Start"] = std::chrono::duration<double, std::milli>(Uhr::now() - s0).count();
        absaetzeMessen(state, w, [&] { return w.modi->absatzPollLaeuft(); });
    }
}
BENCHMARK(BM_Absatzlesen1MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // always: the window's own counting is measured
    return benchMain(argc, argv);
}
