/*
 * Checks textkodierung. utf8Oder1252 reads bytes as UTF-8 only when all of them form valid UTF-8,
 * dropping a leading byte order mark; otherwise it decodes the whole text as Windows-1252. Every
 * byte the 1252 table decodes must encode back to itself.
 */
#include "platform/files/Textkodierung.h"

#include <gtest/gtest.h>

TEST(Textkodierung, Utf8SonstWindows1252)
{
    struct Fall {
        QByteArray bytes;
        QString text;
    } faelle[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"\xEF\xBB\xBF" "\xc3\xa4", QString::fromUtf8("ä")},                  // mark dropped
        {"Gr\xfc\xdf" "e \x80\x84", QString::fromUtf8("Grüße €„")},           // not UTF-8
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")}, // free in 1252
        {"\xc3\xa4 \xe4", QString::fromUtf8("Ã¤ ä")}, // one bad byte: the whole text is 1252
    };
    // The hex of the bytes identifies a failing case.
    for (const Fall &f : faelle)
        EXPECT_EQ(textkodierung::utf8Oder1252(f.bytes), f.text) << f.bytes.toHex().constData();
}

TEST(Textkodierung, Windows1252HinUndZurueck)
{
    for (int b = 0; b < 256; ++b) {
        const QString t = textkodierung::decode1252(QByteArray(1, char(b)));
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t.at(0), textkodierung::zeichen1252(uchar(b)));
        // Bytes 0x80 to 0x9F that decode to the same code point have no character in 1252 and must
        // encode to -1; every other byte encodes back to its own value.
        const bool frei = b >= 0x80 && b < 0xA0 && t.at(0).unicode() == b; // no character there
        EXPECT_EQ(textkodierung::encode1252(t.at(0).unicode()), frei ? -1 : b) << b;
    }
    EXPECT_EQ(textkodierung::zeichen1252(0x80), QChar(0x20AC));
    EXPECT_EQ(textkodierung::encode1252(u'台'), -1);
    EXPECT_EQ(textkodierung::encode1252(0x0100), -1);
}
