// A short fuzz run inside the tests: the seed files, then deterministic mutations of them.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {
// A xorshift generator with a fixed start value, so every run makes the same mutations and a
// failure can be repeated.
struct Zufall {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint32_t operator()()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s);
    }
};

// The first byte of b chooses the chunk size inside the fuzz entry, and the rest is the page.
void lauf(const QByteArray &b)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}
} // namespace

TEST(DeTagFuzz, SeedsAndMutations)
{
    const QDir d(QStringLiteral(TP_FIXTURES_DIR) + "/documents/detag_seeds");
    std::vector<QByteArray> seeds;
    for (const QString &n : d.entryList(QDir::Files)) {
        QFile f(d.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // 1 + 121 * 7 gives the 848.
        seeds.push_back(QByteArray(1, char(121)) + f.readAll()); // chunk size 848
    }
    ASSERT_GE(seeds.size(), 3u);
    const QByteArray stuecke[] = {"<", ">", "&", ";", "<!--", "-->", "&#", "&amp;", "\r\n", "\xa0", "TITLE",
                                  "</title>", "\x00", "\xff", " "};
    Zufall z;
    for (const auto &s : seeds)
        lauf(s);
    // Each round copies a seed and applies 1 to 8 edits. An edit inserts a piece, overwrites a
    // byte, removes up to 7 bytes, or keeps the tail as it is or doubles it.
    for (int i = 0; i < 20000; ++i) {
        QByteArray b = seeds[z() % seeds.size()];
        const int schritte = 1 + z() % 8;
        for (int k = 0; k < schritte; ++k) {
            const int pos = b.isEmpty() ? 0 : int(z() % b.size());
            switch (z() % 4) {
            case 0: b.insert(pos, stuecke[z() % std::size(stuecke)]); break;
            case 1: if (!b.isEmpty()) b[pos] = char(z()); break;
            case 2: b.remove(pos, int(z() % 8)); break;
            default: b = b.left(pos) + b.mid(pos).repeated(1 + z() % 2); break;
            }
        }
        // The edits may have moved or removed the seed's leading byte, so it is set afresh to get
        // a random chunk size.
        if (!b.isEmpty())
            b[0] = char(z()); // chunk sizes from 1 to 1786
        lauf(b);
    }
    // Failures show up as an abort inside the entry or as a failed ASSERT above. Reaching this
    // line means none occurred.
    SUCCEED();
}
