// Fuzz target of the Word XML reader (the document part of a .docx): reads the input as
// word/document.xml into a document.
#include "platform/doccontrol/WordImport.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Broken pictures make the image decoders talk; that is expected here.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        static int argc = 1;
        static char name[] = "docx_reader_fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size > (1u << 20))
        return 0;
    QTextDocument doc;
    rtf::PageSetup page;
    wordimport::readDocumentXml(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                &doc, &page);
    return 0;
}
