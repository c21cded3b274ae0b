// HTML to text of a page of plain text that holds the words "title" and "/title" again and again
// (1 and 2 MB), beside html2text on the same page in the same run: the title removal must stay
// linear however many candidates it meets.
#include "documents/DeTag.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString titelSeite(int kilobytes)
{
    const QString stueck = QStringLiteral("Der title eines Buches steht vorn, der /title endet ihn. Und so weiter.\n");
    return stueck.repeated(kilobytes * 1024 / stueck.size() + 1).left(kilobytes * 1024);
}

void BM_TitelSeite(benchmark::State &state)
{
    const QString text = titelSeite(int(state.range(0)));
    for (auto _ : state) {
        DeTagParameter p;
        p.Text = text;
        p.ChunkSize = 850;
        p.Marker = QStringLiteral("###");
        benchmark::DoNotOptimize(DeTag(p).Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TitelSeite)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TitelSeite_Peer_html2text(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("titel.html"));
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(titelSeite(int(state.range(0))).toUtf8());
    f.close();
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("html2text"), {QStringLiteral("-utf8"), pfad});
        if (!p.waitForFinished(120000)) {
            state.SkipWithError("html2text fehlt oder haengt");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_TitelSeite_Peer_html2text)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
