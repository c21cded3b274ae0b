// RTF read and write speed on a large generated document, beside `unrtf --text` on the same file
// in the same run; the text field's CR LF text and position mapping on 10 MB.
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextField.h"
#include "platform/richtext/TextModel.h"

#include "support/BenchMain.h"
#include "support/RtfMuster.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <random>

using richtext::TextField;

namespace {

// The shared sample: about 8 MB of generated RTF, a copy on disk in its own temporary directory
// for file reads and unrtf, and the document parsed once from the bytes, which the write benchmark
// serializes.
struct Sample
{
    QByteArray rtf;
    QString path;
    QTemporaryDir dir;
    QTextDocument doc;
};

Sample &sample()
{
    // Built on the first call and never freed, so the temporary directory and file stay for the
    // whole run and every benchmark sees the same bytes.
    static Sample *s = [] {
        auto *x = new Sample;
        x->rtf = rtfMuster(8);
        x->path = x->dir.filePath(QStringLiteral("gross.rtf"));
        QFile f(x->path);
        if (f.open(QIODevice::WriteOnly))
            f.write(x->rtf);
        rtf::read(x->rtf, &x->doc);
        return x;
    }();
    return *s;
}

// Wall time in seconds of one unrtf --text run, process start included, output discarded; -1 when
// it does not end within 600000 ms or exits non-zero.
double runUnrtf(const QString &path)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

void BM_RtfRead(benchmark::State &state)
{
    Sample &s = sample();
    for (auto _ : state) {
        QTextDocument d;
        rtf::read(s.rtf, &d);
        benchmark::DoNotOptimize(d.characterCount());
    }
    // Bytes counted are the RTF input size, one sample per round.
    state.SetBytesProcessed(int64_t(state.iterations()) * s.rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RtfWrite(benchmark::State &state)
{
    Sample &s = sample();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = rtf::write(&s.doc);
        // Bytes are summed from each output's real size, which need not equal the input's.
        bytes += out.size();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnrtfText(benchmark::State &state)
{
    Sample &s = sample();
    for (auto _ : state) {
        // The external process is timed by runUnrtf itself; with UseManualTime that value becomes
        // the round's time.
        const double secs = runUnrtf(s.path);
        if (secs < 0) {
            state.SkipWithError("unrtf failed");
            // Returning leaves the loop at once, so no byte count is set for a failed run.
            return;
        }
        state.SetIterationTime(secs);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.rtf.size());
}
BENCHMARK(BM_UnrtfText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Our reader (file to document) against unrtf (file to text) in one run: ratio > 1 means faster.
void BM_RtfReadVsUnrtf(benchmark::State &state)
{
    Sample &s = sample();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile f(s.path);
        // The file read sits inside the timing so our side, like unrtf, pays for reading the file.
        f.open(QIODevice::ReadOnly);
        QTextDocument d;
        rtf::read(f.readAll(), &d);
        ours += t.nsecsElapsed() / 1e9;
        // unrtf runs outside the benchmark's clock; its seconds are summed separately in theirs.
        state.PauseTiming();
        const double u = runUnrtf(s.path);
        state.ResumeTiming();
        if (u < 0) {
            state.SkipWithError("unrtf failed");
            return;
        }
        theirs += u;
    }
    // MiB processed over all rounds: an 8 MiB sample over 2 rounds gives 16, and ours of 4 s then
    // yields 4 MB/s.
    const double mb = double(s.rtf.size()) / (1 << 20) * double(state.iterations());
    state.counters["ours_MBps"] = mb / ours;
    state.counters["unrtf_MBps"] = mb / theirs;
    state.counters["speed_vs_unrtf"] = theirs / ours;
}
BENCHMARK(BM_RtfReadVsUnrtf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The CR LF text of a 10 MB text field after an edit (cache rebuilt once, linear).
void BM_TextFieldText10MB(benchmark::State &state)
{
    TextField f;
    QString text;
    // 10 << 20 is 10485760 characters; lines are appended until that size is reached, so the text
    // ends slightly above it.
    text.reserve(10 << 20);
    for (int i = 0; text.size() < (10 << 20); ++i)
        text += QStringLiteral("Zeile %1 mit etwas Text, Umlauten äöü und einem Ende.\r\n").arg(i);
    f.setText(text);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // k++ % 1000 moves the insert point through the first 1000 positions, so each round edits
        // a different place; the edit itself stays outside the timing.
        f.setSelStart(k++ % 1000);
        f.setSelText(QStringLiteral("x"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.Text().size());
    }
    // Two bytes per QChar of the original text.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_TextFieldText10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Loading a 10 MB plain-text file into the text field (decode, line ends, layout start).
void BM_TextFieldLoadText10MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.txt"));
    QByteArray data;
    for (int i = 0; data.size() < (10 << 20); ++i)
        data += "Zeile " + QByteArray::number(i) + " mit etwas Text, Umlauten \xc3\xa4\xc3\xb6\xc3\xbc und einem Ende.\r\n";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    f.close();
    // Each round builds a new field, so every load starts from empty.
    for (auto _ : state) {
        TextField t;
        t.LoadFile(path, TextField::rtfText);
        benchmark::DoNotOptimize(t.TextLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_TextFieldLoadText10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Setting and reading SelStart on a 10 MB text (position map: logarithmic per call).
void BM_TextFieldSelStart10MB(benchmark::State &state)
{
    TextField f;
    QString text;
    for (int i = 0; text.size() < (10 << 20); ++i)
        text += QStringLiteral("Zeile %1 mit etwas Text.\r\n").arg(i);
    f.setText(text);
    // A fixed seed of 7 makes every run visit the same positions.
    std::mt19937 rng(7);
    const int len = f.TextLength();
    for (auto _ : state) {
        // The text is never empty, so len is positive and p lies in [0, len).
        const int p = int(rng() % uint(len));
        f.setSelStart(p);
        benchmark::DoNotOptimize(f.SelStart());
    }
}
BENCHMARK(BM_TextFieldSelStart10MB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Creates the QApplication that QTextDocument and TextField need, offscreen unless a platform
    // is already chosen.
    return benchMain(argc, argv);
}
