// Counts and reading time on a 10 MB text; paragraph, sentence and countdown reading over texts of
// 0.25, 1 and 4 MiB with the cost per step measured at the start, the middle and the end: it must
// stay flat (the same at the end of the text as at its start), countdown being the peer.
#include "reading/modes/TestFenster.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

using lesen::Lesemodi;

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

// Speaks paragraph after paragraph while `laeuft` holds; the counters give the median time per
// step in the first, the middle and the last tenth of the steps, and the last against the first.
// What the recording character service kept of a step is dropped after it, outside the time.
template <class Laeuft> void absaetzeMessen(benchmark::State &state, TestFenster &w, Laeuft laeuft)
{
    std::vector<double> dauer;
    while (laeuft()) {
        const auto t0 = Uhr::now();
        w.sprichtLos();
        w.sprichtFertig();
        dauer.push_back(std::chrono::duration<double, std::micro>(Uhr::now() - t0).count());
        w.agent.clearRequests();
        w.gesprochen.clear();
    }
    const size_t n = dauer.size();
    auto median = [&](size_t von, size_t bis) {
        if (bis <= von)
            return 0.0;
        std::vector<double> teil(dauer.begin() + qsizetype(von), dauer.begin() + qsizetype(bis));
        std::nth_element(teil.begin(), teil.begin() + qsizetype(teil.size() / 2), teil.end());
        return teil[teil.size() / 2];
    };
    const double anfang = median(0, n / 10), ende = median(n - n / 10, n);
    state.counters["Schritte"] = double(n);
    state.counters["us_Anfang"] = anfang;
    state.counters["us_Mitte"] = median(n / 2 - n / 20, n / 2 + n / 20);
    state.counters["us_Ende"] = ende;
    state.counters["Ende_durch_Anfang"] = ende / std::max(1e-9, anfang);
}

// Paragraphs of two sentences each, umlauts and another script among them.
QString leseText(qsizetype zeichen)
{
    const QString absatz = QStringLiteral(
        "Der Leser liest den Absatz vor. Größe und Maß zählen mit, Привет мир 123 auch.\r\n");
    return absatz.repeated(zeichen / absatz.size() + 1).left(zeichen);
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

// The line display of a 10 MB text with the caret at its start (0) and at its end (1): the same cost.
void BM_Zeilenanzeige10MB(benchmark::State &state)
{
    TestFenster w;
    w.feld.setText(leseText(10 * 1024 * 1024));
    const int laenge = w.feld.TextLength();
    w.modi->Zeilennummer(); // the text is laid out once
    int k = 0;
    for (auto _ : state) {
        const int pos = state.range(0) == 0 ? (k * 997) % 100000 : laenge - 1 - (k * 997) % 100000;
        ++k;
        w.modi->auswahlSetzen(pos, 0);
        w.modi->Zeilennummer();
    }
    state.SetLabel(w.lblZeichen.toStdString());
}
BENCHMARK(BM_Zeilenanzeige10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A reading mode over a text of range(0) KiB: `start` begins it, the steps run while `laeuft`
// holds; the first step (split, first paragraph or sentence, line display) is counted apart.
template <class Start, class Laeuft> void lesemodusMessen(benchmark::State &state, Start start, Laeuft laeuft)
{
    for (auto _ : state) {
        state.PauseTiming();
        TestFenster w;
        w.feld.setText(leseText(state.range(0) * 1024));
        state.ResumeTiming();
        const auto s0 = Uhr::now();
        start(*w.modi);
        state.counters["ms_Start"] = std::chrono::duration<double, std::milli>(Uhr::now() - s0).count();
        absaetzeMessen(state, w, [&] { return laeuft(*w.modi); });
    }
}

// Countdown reading (F7), the peer: it has always been flat.
void BM_Countdown(benchmark::State &state)
{
    lesemodusMessen(state, [](Lesemodi &m) { m.mnuCountdownlesefunktion(); },
                    [](Lesemodi &m) { return m.Countdownlesen; });
}
BENCHMARK(BM_Countdown)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

// Paragraph reading (F12).
void BM_Absatzlesen(benchmark::State &state)
{
    lesemodusMessen(state, [](Lesemodi &m) { m.mnuVorlesen(); }, [](Lesemodi &m) { return m.absatzPollLaeuft(); });
}
BENCHMARK(BM_Absatzlesen)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

// Continuous sentence reading (F2), sentence after sentence.
void BM_Satzlesen(benchmark::State &state)
{
    lesemodusMessen(state, [](Lesemodi &m) { m.mnuDauerlesefunktion(); }, [](Lesemodi &m) { return m.Dauerlesen; });
}
BENCHMARK(BM_Satzlesen)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // always: the window's own counting is measured
    return benchMain(argc, argv);
}
