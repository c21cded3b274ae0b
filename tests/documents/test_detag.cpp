#include "documents/DeTag.h"
#include "platform/files/Textkodierung.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <random>

namespace {

QString conv(const QString &html, int chunk = 850, bool strip = true)
{
    DeTagParameter p;
    p.Text = html;
    p.ChunkSize = chunk;
    p.Reserve = 10;
    p.Marker = QStringLiteral("###");
    p.IgnoreErrors = true;
    p.StripTags = strip;
    p.GetEmbedLinks = false;
    return DeTag(p).Text;
}

struct Fall {
    const char *name;
    QString html;
    QString text;
};

} // namespace

TEST(DeTag, TableOfInputs)
{
    const QString a850(850, QLatin1Char('a'));
    const QString a849(849, QLatin1Char('a'));
    const Fall faelle[] = {
        {"tags make no breaks", "<p>Eins</p><p>Zwei</p>", "EinsZwei"},
        {"title cut", "<title>Ab</title>Text", "Text"},
        {"one-letter title stays", "<title>A</title>Text", "AText"},
        {"title with blanks in tags", "< title >Ab< /title >X", "X"},
        {"title with attributes stays", "<title lang=de>Ab</title>X", "AbX"},
        {"title in capitals", "<HTML><TITLE>Kopf</TITLE><BODY>Rumpf</BODY>", "Rumpf"},
        {"titles joined across cuts", "< <<title>ab</title>title>cd</title>title>ef</title>Z", "Z"},
        {"malformed tag", "a<x<y>c", "a\r\n###<x<y>###\r\nc"},
        {"comment with inner <", "x<!-- a <b> -->y", "xy"},
        {"comment without inner <", "x<!-- a > b -->y", "x b -->y"},
        {"unterminated comment is malformed", "x<!-- <b>y", "x\r\n###<!-- <b>###\r\ny"},
        {"unclosed < stays text", "a<b", "a<b"},
        {"stray >", "a>b<i>c", "a>bc"},
        {"script and style stay as text", "<script>var x=1;</script><style>p{}</style>Hi", "var x=1;p{}Hi"},
        {"lt gt as text", "&lt;b&gt;", "<b>"},
        {"amp then lt", "x&amp;lt;", "x<"},
        {"decimal", "&#65;", "A"},
        {"hex and four digits stay", "&#x41;&#1234;&#66;", "&#x41;&#1234;B"},
        {"cp1252 range", "&#128;&#150;&#228;", QString::fromUtf8("€–ä")},
        {"double amp inside", "x&amp;amp;", "x&"},
        {"double amp at start", "&amp;amp;", "&amp;"},
        {"quot after amp stays", "x&amp;quot;", "x&quot;"},
        {"copyright", "&copy; 2026", "Copyright 2026"},
        {"registered", "&reg;", "Eingetragenes Warenzeichen"},
        {"umlauts", "&Auml;&auml;&Ouml;&ouml;&Uuml;&uuml;&szlig;&nbsp;&quot;", QString::fromUtf8("ÄäÖöÜüß \"")},
        {"euro named stays", "&euro;", "&euro;"},
        {"entity split by tag stays", "&am<b>p;", "&amp;"},
        {"blank lines and indent", "Eins\r\n\r\n\r\n    Zwei", "Eins\r\nZwei"},
        {"leading breaks go", "\r\n\r\n  Hallo", "Hallo"},
        {"LF only", "a\n\n  b\nc", "a\r\nb\r\nc"},
        {"empty", "", ""},
        {"tags only", "<p></p>", ""},
        {"break at chunk start", a850 + "\r\nb", a850 + "\r\nb"},
        {"blanks before break at chunk start", a849 + "  \r\nb", a849 + " \r\nb"},
        {"tag split over chunk border", a849 + "<b>x</b>y", a849 + "xy"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(conv(f.html), f.text) << f.name;
}

// The title removal goes through the text once. It must cut exactly what the rule cuts when it is
// followed step by step: "TITLE", then "/TITLE" behind it, widened to the "<" before and the ">"
// after, compared without blanks, cut when the title has two or more characters, and on from the
// cut or behind the "/TITLE".
TEST(DeTag, TitleRemovalFollowsTheRuleStepByStep)
{
    auto gross = [](const QString &t) {
        QString u = t;
        for (QChar &c : u)
            c = c.toUpper();
        return u;
    };
    auto schritte = [&](QString t, bool strip) {
        QString u = gross(t);
        qsizetype l = 1;
        while (l < t.size()) {
            const qsizetype f = u.indexOf(QLatin1String("TITLE"), l - 1) + 1;
            if (f == 0)
                break;
            const qsizetype g = u.indexOf(QLatin1String("/TITLE"), f + 5) + 1;
            if (g == 0)
                break;
            const qsizetype s = u.lastIndexOf(u'<', f - 1) + 1 > 0 ? u.lastIndexOf(u'<', f - 1) + 1 : 1;
            const qsizetype gt = u.indexOf(u'>', g - 1) + 1;
            const qsizetype e = gt > 0 ? gt : t.size();
            const QString kandidat = detager::Leerzeichen_entfernen(u.mid(s - 1, e - s + 1));
            if (kandidat.startsWith(QLatin1String("<TITLE>")) && kandidat.endsWith(QLatin1String("</TITLE>"))) {
                const qsizetype d = u.indexOf(u'>', f - 1) + 2;
                const qsizetype ende = u.lastIndexOf(u'<', g - 1);
                if (ende - d >= 1 && strip) {
                    t.remove(s - 1, e - s + 1);
                    u = gross(t);
                    l = s;
                    continue;
                }
            }
            l = g + 7;
        }
        return t;
    };
    const QString teile[] = {"<", ">", "title", "TITLE", "/title", "/Title", " ", QString(QChar(0xA0)), "x", "ab",
                             "<title>", "</title>", "< title >", "< /title >", "<title lang=de>", QString::fromUtf8("ä")};
    std::mt19937 zufall(23);
    for (int runde = 0; runde < 4000; ++runde) {
        QString t;
        const int n = int(zufall() % 24);
        for (int k = 0; k < n; ++k)
            t += teile[zufall() % std::size(teile)];
        const bool strip = runde % 5 != 0;
        ASSERT_EQ(detager::Titel_entfernen(t, strip), schritte(t, strip)) << runde << ": " << t.toStdString();
    }
}

TEST(DeTag, ChunkSizeAndStripChecks)
{
    EXPECT_EQ(conv("<b>x</b>", 0), "");
    EXPECT_EQ(conv("<b>x</b>", 500001), "");
    EXPECT_EQ(conv("<b>x</b>", 850), "x");
    EXPECT_EQ(conv("<b>x</b>", 850, false), "");
    // Chunks are cleaned one by one: with one-character chunks the indentation after a break
    // survives, because the chunk before it is too short to count as a line end.
    EXPECT_EQ(conv("<p>Hallo &amp; Welt</p>\n  <p>zwei</p>", 1), "Hallo & Welt\r\n  zwei");
    EXPECT_EQ(conv("<p>Hallo &amp; Welt</p>\n  <p>zwei</p>", 850), "Hallo & Welt\r\nzwei");
}

TEST(DeTag, ParameterKeepsTextWithoutTitle)
{
    DeTagParameter p;
    p.Text = "<title>Ab</title>Text";
    p.Marker = "###";
    DeTag(p);
    EXPECT_EQ(p.Text, "Text");
}

TEST(DeTag, ReplaceAllRules)
{
    using detager::Alle_ersetzen;
    EXPECT_EQ(Alle_ersetzen("x&amp;amp;", "&amp;", "&"), "x&");
    // The search position falls behind by one per step only: a triple escape decodes twice.
    EXPECT_EQ(Alle_ersetzen("x&amp;amp;amp;", "&amp;", "&"), "x&amp;");
    EXPECT_EQ(Alle_ersetzen("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(Alle_ersetzen("keins", "&lt;", "<"), "keins");
    // Many occurrences in one long run stay correct.
    QString lang;
    for (int i = 0; i < 2000; ++i)
        lang += "x&nbsp;";
    EXPECT_EQ(Alle_ersetzen(lang, "&nbsp;", " "), QString("x ").repeated(2000));
}

TEST(DeTag, BytesAsText)
{
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("Gr\xc3\xbc\xc3\x9f""e")), QString::fromUtf8("Grüße"));
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("Gr\xfc\xdf""e \x80")), QString::fromUtf8("Grüße €"));
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("\xEF\xBB\xBFok")), "ok");
}
