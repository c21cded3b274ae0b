// Fuzz entry for DeTag: any bytes as HTML, with a chunk size taken from the first byte.
#include "documents/DeTag.h"
#include "platform/files/Textkodierung.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int chunk = 1 + data[0] * 7;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    dokumente::DeTagParameter p;
    p.Text = textkodierung::utf8Oder1252(bytes);
    p.ChunkSize = chunk;
    p.Marker = QStringLiteral("###");
    const qsizetype eingabe = p.Text.size();
    const QString text = dokumente::DeTag(p).Text;
    // A character reference is never shorter than what it stands for; markers and breaks add a
    // bounded amount per tag.
    if (text.size() > eingabe * 6 + 16)
        std::abort();
    // The busy flag is clear again: a second call converts.
    dokumente::DeTagParameter q;
    q.Text = QStringLiteral("<b>x</b>");
    q.Marker = QStringLiteral("###");
    if (dokumente::DeTag(q).Text != QLatin1String("x"))
        std::abort();
    return 0;
}
