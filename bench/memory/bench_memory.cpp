// Peak memory for a 10 MB document in the bare text field (not the reading window with its import:
// that is bench/reading, bench_lesefenster): the text file is loaded into the text field, its text is read
// back once in the CR LF form and counted, as an import does; beside it a plain QTextEdit given
// the same file's text. Each runs in a process of its own (this program started with --halte),
// so one peak does not hide the other. Reported as the growth of the peak resident size over the
// size before loading, as a multiple of the document's size, and field / plain QTextEdit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>

#include <sys/resource.h>

#include "platform/richtext/TextField.h"
#include "reading/modes/Lesemodi.h"

using lesen::Lesemodi;

using richtext::TextField;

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

// In the child: holds the file in the field (or the plain QTextEdit) and prints the peak growth in KiB.
int halten(const QString &wer, const QString &pfad)
{
    const long long vorher = peakKiB();
    long long woerter = 0;
    if (wer == QLatin1String("feld")) {
        TextField feld;
        feld.LoadFile(pfad, TextField::rtfText);
        const QString text = feld.Text();
        woerter = Lesemodi::anzahlWoerter(text);
    } else {
        QTextEdit edit;
        {
            QFile f(pfad);
            f.open(QIODevice::ReadOnly);
            edit.setPlainText(QString::fromUtf8(f.readAll()));
        }
        woerter = Lesemodi::anzahlWoerter(edit.toPlainText());
    }
    benchmark::DoNotOptimize(woerter);
    printf("%lld\n", peakKiB() - vorher);
    return 0;
}

double wachstumMB(const QString &wer, const QString &pfad)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--halte"), wer, pfad});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

void PeakMemory10MB_TextfeldAllein(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pfad = dir.path() + "/gross.txt";
    {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(document(10 * 1024 * 1024));
    }
    const double mb = QFile(pfad).size() / (1024.0 * 1024.0);
    double feld = 0, peer = 0;
    for (auto _ : state) {
        feld = wachstumMB(QStringLiteral("feld"), pfad);
        peer = wachstumMB(QStringLiteral("qtextedit"), pfad);
        if (feld < 0 || peer < 0) {
            state.SkipWithError("Messprozess fehlgeschlagen");
            return;
        }
    }
    state.counters["document_MB"] = mb;
    state.counters["peak_growth_MB"] = feld;
    state.counters["growth_per_doc_MB"] = feld / mb;
    state.counters["qtextedit_growth_MB"] = peer;
    state.counters["field_per_qtextedit"] = feld / peer;
}
BENCHMARK(PeakMemory10MB_TextfeldAllein)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--halte") == 0)
        return halten(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
