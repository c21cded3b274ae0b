// Peak memory for a 10 MB document: the text file is loaded into the text field, its text is read
// back once in the CR LF form and counted, as an import does. Reported as the growth of the peak
// resident size over the size before loading, and as a multiple of the document's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "platform/richtext/TextField.h"
#include "reading/modes/Lesemodi.h"

namespace {

long long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QByteArray document(qsizetype bytes)
{
    const QByteArray absatz =
        "Der Vorleser liest diesen Absatz mit ruhiger Stimme vor, Satz für Satz und Wort für Wort. "
        "Danach folgt der nächste Absatz, bis das Dokument zu Ende ist.\r\n";
    QByteArray d;
    d.reserve(bytes + absatz.size());
    while (d.size() < bytes)
        d += absatz;
    return d;
}

void PeakMemory10MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pfad = dir.path() + "/gross.txt";
    {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(document(10 * 1024 * 1024));
    }
    const double mb = QFile(pfad).size() / (1024.0 * 1024.0);
    const long long vorher = peakKiB();
    long long woerter = 0;
    for (auto _ : state) {
        TextField feld;
        feld.LoadFile(pfad, TextField::rtfText);
        const QString text = feld.Text();
        woerter = Lesemodi::anzahlWoerter(text);
        benchmark::DoNotOptimize(woerter);
    }
    const double zuwachsMB = (peakKiB() - vorher) / 1024.0;
    state.counters["document_MB"] = mb;
    state.counters["peak_growth_MB"] = zuwachsMB;
    state.counters["growth_per_doc_MB"] = zuwachsMB / mb;
    state.counters["words"] = double(woerter);
}
BENCHMARK(PeakMemory10MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
