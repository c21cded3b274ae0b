// Fuzz target of the RTF reader: reads the input into a document, writes it back and reads that
// again. Built as a libFuzzer binary under clang (TP_BUILD_FUZZ) and, with replay_main.cpp, as a
// plain test program that replays the seed corpus and deterministic mutations of it.
#include "fuzz_app.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfKopfzeilen.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// With TP_FUZZ_DUMP=<folder> a failing input and what the writer made of it are kept there.
[[noreturn]] void fail(const QByteArray &in, const QByteArray &out)
{
    const QByteArray dir = qgetenv("TP_FUZZ_DUMP");
    if (!dir.isEmpty()) {
        if (FILE *f = std::fopen((dir + "/input.rtf").constData(), "wb")) {
            std::fwrite(in.constData(), 1, size_t(in.size()), f);
            std::fclose(f);
        }
        if (FILE *f = std::fopen((dir + "/written.rtf").constData(), "wb")) {
            std::fwrite(out.constData(), 1, size_t(out.size()), f);
            std::fclose(f);
        }
    }
    abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzAnwendung("rtf_reader_fuzz");
    if (size > (1u << 20))
        return 0;
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    static const bool dump = !qEnvironmentVariableIsEmpty("TP_FUZZ_DUMP");
    if (dump) {
        // The input under test, for a crash that leaves no other trace.
        if (FILE *f = std::fopen((qgetenv("TP_FUZZ_DUMP") + "/current.rtf").constData(), "wb")) {
            std::fwrite(in.constData(), 1, size_t(in.size()), f);
            std::fclose(f);
        }
    }
    QTextDocument doc;
    rtf::PageSetup page;
    rtf::ReadOptions opt;
    opt.maxPictureBytes = 1 << 20;
    if (rtf::read(in, &doc, &page, opt).failed())
        return 0;
    // What we write we must read again, to the same text.
    const QByteArray out = rtf::write(&doc);
    QTextDocument back;
    if (rtf::read(out, &back).failed())
        fail(in, out);
    if (back.toPlainText() != doc.toPlainText())
        fail(in, out);
    // Headers and footers are read apart from the body; written with it they read back alike.
    QTextDocument parts[4], partsBack[4];
    QTextDocument *const p[4] = {&parts[0], &parts[1], &parts[2], &parts[3]};
    QTextDocument *const pb[4] = {&partsBack[0], &partsBack[1], &partsBack[2], &partsBack[3]};
    rtf::readHeaderFooter(in, p, opt);
    static const char *const names[4] = {"header", "headerf", "footer", "footerf"};
    rtf::WriteOptions withParts;
    for (int i = 0; i < 4; ++i)
        withParts.parts.append({QByteArray(names[i]), p[i]});
    const QByteArray written = rtf::write(&doc, withParts);
    rtf::readHeaderFooter(written, pb, opt);
    for (int i = 0; i < 4; ++i)
        if (partsBack[i].toPlainText() != parts[i].toPlainText())
            fail(in, written);
    return 0;
}
