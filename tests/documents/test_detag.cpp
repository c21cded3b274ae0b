#include "documents/DeTag.h"
#include "documents/HtmlZeichen.h"
#include "documents/MimeMessage.h"
#include "platform/files/Textkodierung.h"
#include "support/Faelle.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <random>

using namespace dokumente;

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

} // namespace

// One folder per case in fixtures/documents/html-faelle: the page (input.html, UTF-8) and the
// text expected from it (expected.txt, UTF-8).
TEST(DeTag, CaseFolders)
{
    const QList<Fall> faelle = faelleIn(QStringLiteral(TP_FIXTURES_DIR "/documents/html-faelle"));
    ASSERT_GE(faelle.size(), 35);
    for (const Fall &f : faelle) {
        ASSERT_TRUE(f.hat("input.html") && f.hat("expected.txt")) << f.name.toStdString();
        EXPECT_EQ(conv(QString::fromUtf8(f.datei("input.html"))), QString::fromUtf8(f.datei("expected.txt")))
            << f.name.toStdString();
    }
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

// The import reads character references with the mail's table: every named one of HTML, the older
// names also without ";", numbers 128 to 159 as Windows-1252; one pass, so "&amp;lt;" stays "&lt;".
TEST(DeTag, ReferencesAsTheMailConversionReadsThem)
{
    const struct { const char *html, *text; } faelle[] = {
        {"x&amp;amp;amp;", "x&amp;amp;"},
        {"&#150; &#x96; &#128;&#8364;", "– – €€"},
        {"Gr&uuml&szlig;e &copy 2026", "Grüße © 2026"},
        {"&hellip;&rarr;&lrm;&unbekannt;", "…→\u200e&unbekannt;"},
        {"a&nbsp;b", "a b"},
        {"&copy; 2026 &reg;", "Copyright 2026 Eingetragenes Warenzeichen"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(conv(QString::fromUtf8(f.html)), QString::fromUtf8(f.text)) << f.html;
    // Every name of the table reads the same in both conversions (names of white space aside,
    // which each conversion lays out in its own way, and the two signs the import reads as words).
    ASSERT_EQ(htmlzeichen::kTabellenGroesse, 2125u);
    for (std::size_t i = 0; i < htmlzeichen::kTabellenGroesse; ++i) {
        const auto &e = htmlzeichen::kTabelle[i];
        if (QChar::isSpace(e.zeichen[0]) || e.zeichen[0] < 0x20 || qstrcmp(e.name, "copy") == 0
            || qstrcmp(e.name, "reg") == 0)
            continue;
        const QString ref = QStringLiteral("x&") + QLatin1String(e.name) + QStringLiteral(";y");
        const QString importText = conv(ref), mailText = MimeMessage::HtmlToText(ref);
        EXPECT_EQ(importText, mailText) << e.name;
        EXPECT_NE(importText, ref) << e.name;
    }
}

TEST(DeTag, BytesAsText)
{
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("Gr\xc3\xbc\xc3\x9f""e")), QString::fromUtf8("Grüße"));
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("Gr\xfc\xdf""e \x80")), QString::fromUtf8("Grüße €"));
    EXPECT_EQ(textkodierung::utf8Oder1252(QByteArray("\xEF\xBB\xBFok")), "ok");
}
