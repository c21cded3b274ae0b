// Runs a fuzz target without libFuzzer: every file of the seed corpus, then a number of
// deterministic mutations of them (bytes flipped, inserted, deleted, pieces repeated and
// spliced). Usage: replay <corpus folder> [mutations]
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

// Defined by the fuzz target this file is linked with; each call gets one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {
// Pieces that mutation case 1 inserts: RTF control words, braces, a long number and code page
// bytes, so mutations make input the RTF reader parses, not only random bytes.
const char *const kTokens[] = {"{", "}", "\\", "\\'", "\\u", "\\uc", "\\par", "\\cell", "\\row", "\\trowd",
                               "\\cellx", "\\intbl", "\\pict", "\\bin", "\\*", "\\fonttbl", "\\colortbl",
                               "\\f", "\\fs", "\\b", "\\page", "\\line", "-", "99999999999", "ff", ";",
                               "\\pngblip", "\\ansicpg", "932", "\\fcharset128", "\\'81"};

void run(const QByteArray &b)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

// Works on its own copy of b, so the seed in all stays as it was; 1 to 8 edits run, each picked by
// rng() % 7, with 6 falling to truncate.
QByteArray mutate(QByteArray b, std::mt19937 &rng, const std::vector<QByteArray> &all)
{
    const int steps = 1 + int(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        const qsizetype n = b.size();
        // at runs from 0 to n, so inserts may append; cases that need an existing byte use at % n,
        // e.g. n = 10, at = 10 gives index 0.
        const qsizetype at = n > 0 ? qsizetype(rng() % size_t(n + 1)) : 0;
        switch (rng() % 7) {
        case 0: // flip a byte
            if (n > 0)
                b[at % n] = char(rng());
            break;
        case 1: // insert a token
            b.insert(at, kTokens[rng() % (sizeof kTokens / sizeof *kTokens)]);
            break;
        case 2: // delete a piece
            if (n > 0)
                b.remove(at % n, qsizetype(1 + rng() % 16));
            break;
        case 3: { // repeat a piece
            if (n == 0)
                break;
            const qsizetype from = at % n;
            const QByteArray piece = b.mid(from, qsizetype(1 + rng() % 32));
            const int times = 1 + int(rng() % 64);
            QByteArray rep;
            for (int i = 0; i < times && rep.size() < 65536; ++i)
                rep += piece;
            b.insert(from, rep);
            break;
        }
        case 4: { // splice another input
            // all is never empty: main returns before any mutation when no seed was read.
            const QByteArray &o = all[rng() % all.size()];
            if (!o.isEmpty())
                b.insert(at, o.mid(qsizetype(rng() % size_t(o.size())), qsizetype(rng() % 256)));
            break;
        }
        case 5: // a number
            // Through int32_t the number may be negative, e.g. 4294967295 becomes -1.
            b.insert(at, QByteArray::number(qint64(int32_t(rng()))));
            break;
        default: // truncate
            b.truncate(at);
            break;
        }
        // Each step leaves at most 256 KiB, below the 1 MiB the targets accept.
        if (b.size() > (1 << 18))
            b.truncate(1 << 18);
    }
    return b;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [mutations]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for a non-number, and then only the seeds run.
    const int mutations = argc > 2 ? std::atoi(argv[2]) : 3000;
    // Memory stays bounded: more than 2 GiB of address space fails the run.
    const rlimit lim{rlim_t(2) << 30, rlim_t(2) << 30};
    setrlimit(RLIMIT_AS, &lim);
    std::vector<QByteArray> seeds;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Sorted by name, so with the fixed generator seed the same folder yields the same inputs each
    // run; files that do not open are skipped.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            seeds.push_back(f.readAll());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 2;
    }
    for (const QByteArray &s : seeds)
        run(s);
    // The fixed seed makes a failing mutation reproduce with the same folder and count.
    std::mt19937 rng(20261214);
    for (int i = 0; i < mutations; ++i) {
        const QByteArray &base = seeds[rng() % seeds.size()];
        run(mutate(base, rng, seeds));
    }
    std::printf("%zu seeds and %d mutations ran\n", seeds.size(), mutations);
    return 0;
}
