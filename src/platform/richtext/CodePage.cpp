#include "platform/richtext/CodePage.h"

namespace codepage {

namespace {
// 0x80..0x9F of Windows-1252; 0 where the code page has no character (decoded as the C1 code).
const char16_t k1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0, 0x017E, 0x0178};
} // namespace

QString icuName(int cp)
{
    switch (cp) {
    case 0:
    case 1252: return QStringLiteral("windows-1252");
    case 437: return QStringLiteral("IBM437");
    case 850: return QStringLiteral("IBM850");
    case 852: return QStringLiteral("IBM852");
    case 866: return QStringLiteral("IBM866");
    case 874: return QStringLiteral("windows-874");
    case 932: return QStringLiteral("Shift_JIS");
    case 936: return QStringLiteral("GBK");
    case 949: return QStringLiteral("windows-949");
    case 950: return QStringLiteral("Big5");
    case 10000: return QStringLiteral("macintosh");
    case 65001: return QStringLiteral("UTF-8");
    default:
        if (cp >= 1250 && cp <= 1258)
            return QStringLiteral("windows-%1").arg(cp);
        return QStringLiteral("windows-1252");
    }
}

int fromCharset(int charset)
{
    switch (charset) {
    case 0: return 0;
    case 1: return 0;
    case 2: return 0; // symbol fonts: bytes as they are
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

QString decode1252(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (char b : bytes) {
        const uchar u = uchar(b);
        if (u >= 0x80 && u < 0xA0 && k1252High[u - 0x80] != 0)
            *out++ = QChar(k1252High[u - 0x80]);
        else
            *out++ = QChar(u);
    }
    return s;
}

int encode1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace codepage
