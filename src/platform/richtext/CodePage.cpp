/*
 * Turns the numbers an RTF file uses to name its text encoding into something a decoder can use.
 * fromCharset maps a \fcharset value to a code page, and icuName maps a code page to a converter
 * name, so fromCharset's result can go straight to icuName. symbolChar and isSymbolFont handle the
 * Symbol font through its own table.
 */
#include "platform/richtext/CodePage.h"

namespace codepage {

// Every number not listed and outside 1250..1258 gives windows-1252, so the result is never empty.
QString icuName(int cp)
{
    switch (cp) {
    // 0 stands for the document's own code page as fromCharset gives it, and here it gives
    // windows-1252.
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
    // Mac code pages: by their own table where the converter has one, else by the Windows or
    // ISO code page that holds the same characters at the same bytes.
    case 10000: return QStringLiteral("macintosh");
    case 10001: return QStringLiteral("Shift_JIS");
    case 10002: return QStringLiteral("Big5");
    case 10003: return QStringLiteral("EUC-KR");
    case 10004: return QStringLiteral("ISO-8859-6");   // letters where the Mac table has them
    case 10005: return QStringLiteral("ISO-8859-8");
    case 10006: return QStringLiteral("x-mac-greek");
    case 10007:
    case 10017: return QStringLiteral("x-mac-cyrillic");
    case 10008: return QStringLiteral("GB2312");
    case 10021: return QStringLiteral("windows-874");
    case 10029: return QStringLiteral("x-mac-centraleurroman");
    case 10081: return QStringLiteral("x-mac-turkish");
    case 10010:
    case 10079:
    case 10082: return QStringLiteral("macintosh");
    case 65001: return QStringLiteral("UTF-8");
    default:
        // Example: 1251 is not listed, so it gives "windows-1251"; 1259 or 65000 give
        // windows-1252.
        if (cp >= 1250 && cp <= 1258)
            return QStringLiteral("windows-%1").arg(cp);
        return QStringLiteral("windows-1252");
    }
}

int fromCharset(int charset)
{
    switch (charset) {
    // 0, 1 and 2, and every value not listed, give 0, which icuName turns into windows-1252.
    case 0: return 0;
    case 1: return 0;
    case 2: return 0; // symbol fonts: bytes as they are
    case 77: return 10000;    // the Mac character sets
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 82: return 10003;
    case 83: return 10005;
    case 84: return 10004;
    case 85: return 10006;
    case 86: return 10081;
    case 87: return 10021;
    case 88: return 10029;
    case 89: return 10007;
    // Example: 128 gives 932, for which icuName returns "Shift_JIS". 204 gives 1251 and so
    // "windows-1251".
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

QChar symbolChar(uint code)
{
    // The Symbol font's characters from 0x20 to 0xFE; unused places give the replacement mark.
    static constexpr char16_t kSymbol[0xFF - 0x20] = {
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
        0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
        0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
        0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xFFFD,
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
        0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
        0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
        0xFFFD, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
        0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
    };
    // Private-area codes are moved down first, so 0xF041 reads the same entry as 0x41. 0xF0FF
    // becomes 0xFF and gives U+FFFD, like any code below 0x20 or above 0xFE.
    if (code >= 0xF000 && code <= 0xF0FF)
        code -= 0xF000;
    if (code < 0x20 || code > 0xFE)
        return QChar(0xFFFD);
    return QChar(kSymbol[code - 0x20]);
}

bool isSymbolFont(QStringView name)
{
    // Matches only the exact name, ignoring surrounding spaces and case: " symbol " matches,
    // "Symbol MT" does not.
    return name.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

} // namespace codepage
