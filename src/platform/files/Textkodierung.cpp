#include "platform/files/Textkodierung.h"

#include <QStringDecoder>

namespace textkodierung {

namespace {
// 0x80..0x9F of Windows-1252; 0 where the code page has no character (the C1 code stays).
const char16_t k1252Hoch[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};
} // namespace

QChar zeichen1252(uchar byte)
{
    if (byte >= 0x80 && byte < 0xA0 && k1252Hoch[byte - 0x80] != 0)
        return QChar(k1252Hoch[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString decode1252(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (char b : bytes)
        *out++ = zeichen1252(uchar(b));
    return s;
}

int encode1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (k1252Hoch[i] == c)
            return 0x80 + i;
    return -1;
}

QString utf8Oder1252(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode1252(bytes);
}

} // namespace textkodierung
