// Fuzz target of the Word XML reader (the document part of a .docx): reads the input as
// word/document.xml into a document.
#include "fuzz_app.h"
#include "platform/doccontrol/WordImport.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzAnwendung("docx_reader_fuzz");
    if (size > (1u << 20))
        return 0;
    QTextDocument doc;
    rtf::PageSetup page;
    wordimport::readDocumentXml(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                &doc, &page);
    return 0;
}
