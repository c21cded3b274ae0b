/*
 * Decodes bytes as UTF-8 or Windows-1252. Only 0x80..0x9F need the table; every other byte keeps
 * its own code point. utf8Oder1252 picks one encoding for the whole input, utf8Und1252 picks one
 * per byte, and utf8Folge tells it where each valid UTF-8 sequence ends.
 */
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
    // A byte whose slot holds 0 keeps its C1 code. A byte outside the range keeps its value, so
    // 0xE4 gives U+00E4.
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
    // Returning early for c below 0x80 also stops 0 from matching the table's empty slots. The
    // characters U+0080..U+009F themselves find no entry and give -1.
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
    // The decoder is stateless, so one invalid byte anywhere sets hasError and the whole input
    // goes to 1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode1252(bytes);
}

namespace {
// The length of the valid UTF-8 sequence at b[i] (1 to 4), or 0 when none begins there.
int utf8Folge(const uchar *b, qsizetype i, qsizetype n)
{
    const uchar c = b[i];
    if (c < 0x80)
        return 1;
    int laenge;
    uchar min2 = 0x80, max2 = 0xBF; // the second byte's range (no overlong forms, no surrogates)
    if (c >= 0xC2 && c <= 0xDF)
        laenge = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        laenge = 3;
        if (c == 0xE0)
            min2 = 0xA0;
        else if (c == 0xED)
            max2 = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        laenge = 4;
        if (c == 0xF0)
            min2 = 0x90;
        else if (c == 0xF4)
            max2 = 0x8F;
    } else
        return 0;
    // The bounds are checked before b[i + 1] is read. E0 and F0 raise the low end of the second
    // byte to refuse overlong forms. ED and F4 lower its top to refuse surrogates and code points
    // above U+10FFFF.
    if (i + laenge > n || b[i + 1] < min2 || b[i + 1] > max2)
        return 0;
    for (int k = 2; k < laenge; ++k)
        if (b[i + k] < 0x80 || b[i + k] > 0xBF)
            return 0;
    return laenge;
}
} // namespace

QString utf8Und1252(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return utf8Und1252(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    const uchar *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    text.clear();
    text.reserve(n);
    qsizetype i = 0;
    // Example: for C3 A4 E4, the first two bytes are one valid sequence and give one character. E4
    // then has too few bytes after it, so utf8Folge returns 0 and E4 becomes a 1252 character.
    while (i < n) {
        const int laenge = utf8Folge(b, i, n);
        if (laenge == 1) {
            text += QChar(char16_t(b[i]));
        } else if (laenge > 1) {
            text += QString::fromUtf8(bytes.constData() + i, laenge);
        } else {
            text += zeichen1252(b[i]);
            ++i;
            continue;
        }
        i += laenge;
    }
    return text;
}

} // namespace textkodierung
