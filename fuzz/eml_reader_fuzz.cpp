// Fuzz target of the saved-mail reader: any bytes as an .eml file. What loads answers every
// question, and its texts have CR LF line ends only.
#include "documents/MimeMessage.h"
#include "fuzz_app.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void nurCrLf(const QString &t)
{
    for (qsizetype i = 0; i < t.size(); ++i)
        if ((t[i] == QLatin1Char('\n') && (i == 0 || t[i - 1] != QLatin1Char('\r')))
            || (t[i] == QLatin1Char('\r') && (i + 1 == t.size() || t[i + 1] != QLatin1Char('\n'))))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzAnwendung("eml_reader_fuzz"); // HTML to text lays the text out in a document
    if (size > (1u << 20))
        return 0;
    dokumente::MimeMessage m;
    if (!m.LoadFromData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        if (m.isLoaded() || !m.TextBody().isEmpty() || !m.HtmlBody().isEmpty())
            std::abort(); // a message that did not load leaves nothing behind
        return 0;
    }
    (void)m.Subject();
    (void)m.From();
    (void)m.To();
    (void)m.Cc();
    (void)m.Date();
    (void)m.Header(QStringLiteral("Content-Type"));
    (void)m.AttachmentNames();
    nurCrLf(m.TextBody());
    const QString html = m.HtmlBody();
    if (html.size() <= 65536)
        nurCrLf(dokumente::MimeMessage::HtmlToText(html));
    return 0;
}
