// Fuzz target of the Word XML reader (the parts of a .docx): reads the input as word/document.xml
// into a document, with the same input as its numberings, its styles and its theme.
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
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    wordimport::readDocumentXml(xml, &doc, &page, xml, xml, xml);
    return 0;
}
