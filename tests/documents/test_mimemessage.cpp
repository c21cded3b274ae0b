#include "documents/MimeMessage.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "documents_fixtures.h"

using namespace dokumente;

TEST(MimeMessage, MultipartWithQuotedPrintableGermanBody)
{
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromData(fixtures::emlMultipart()));
    EXPECT_EQ(m.Subject(), QString::fromUtf8("Grüße aus Köln"));
    EXPECT_TRUE(m.From().contains("anna@example.org"));
    EXPECT_EQ(m.TextBody(), QString::fromUtf8("Liebe Grüße,\r\ndie Straße ist naß."));
    EXPECT_TRUE(m.HtmlBody().contains("<b>"));
    EXPECT_EQ(m.AttachmentNames(), QStringList{"liste.txt"});
    EXPECT_TRUE(m.Date().isValid());
}

TEST(MimeMessage, OnlyHtmlBody)
{
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromData(fixtures::emlNurHtml()));
    EXPECT_TRUE(m.TextBody().isEmpty());
    EXPECT_EQ(MimeMessage::HtmlToText(m.HtmlBody()), QString::fromUtf8("Überschrift\r\nNur HTML & mehr"));
}

TEST(MimeMessage, EmptyOrMissingFile)
{
    MimeMessage m;
    EXPECT_FALSE(m.LoadFromData(QByteArray()));
    EXPECT_FALSE(m.LoadFromFile(testenv::tempFolder() + "/gibt-es-nicht.eml"));
    EXPECT_FALSE(m.isLoaded());
}

// Nesting far beyond real mail, and bodies in which no part can be found, do not load (the parser
// would give up on them and leave an empty text); mail nested as deep as real mail gets loads.
TEST(MimeMessage, DeepOrBrokenStructureDoesNotLoad)
{
    const struct {
        const char *fall;
        QByteArray daten;
        bool laedt;
        QString text;
    } faelle[] = {
        {"forwarded 20 times", fixtures::emlVerschachtelt(20, true), true, "Ganz innen"},
        {"multiparts 30 deep", fixtures::emlVerschachtelt(30, false), true, "Ganz innen"},
        {"at the limit", fixtures::emlVerschachtelt(MimeMessage::MaxVerschachtelung - 1, false), true, "Ganz innen"},
        {"just past the limit", fixtures::emlVerschachtelt(MimeMessage::MaxVerschachtelung, false), false, ""},
        {"multiparts 10000 deep", fixtures::emlVerschachtelt(10000, false), false, ""},
        {"messages 10000 deep", fixtures::emlVerschachtelt(10000, true), false, ""},
        {"multipart without boundary",
         "From: a@example.org\r\nContent-Type: multipart/mixed\r\n\r\n--x\r\nContent-Type: text/plain\r\n\r\n"
         "Text\r\n--x--\r\n",
         false, ""},
        {"boundary the parts do not use",
         "From: a@example.org\r\nContent-Type: multipart/mixed; boundary=\"y\"\r\n\r\n--x\r\n"
         "Content-Type: text/plain\r\n\r\nText\r\n--x--\r\n",
         false, ""},
        {"closing boundary missing",
         "From: a@example.org\r\nContent-Type: multipart/mixed; boundary=\"x\"\r\n\r\n--x\r\n"
         "Content-Type: text/plain\r\n\r\nText\r\n",
         true, "Text"},
        {"headers only", "From: a@example.org\r\nSubject: leer\r\n", true, ""},
    };
    for (const auto &f : faelle) {
        MimeMessage m;
        EXPECT_EQ(m.LoadFromData(f.daten), f.laedt) << f.fall;
        EXPECT_EQ(m.isLoaded(), f.laedt) << f.fall;
        EXPECT_EQ(m.TextBody().trimmed(), f.text) << f.fall;
    }
}

// HTML to text: blocks and <br> break lines, cells are tab-separated, scripts, styles and titles
// are left out, white space collapses outside <pre>, references are decoded as HTML reads them, a
// stray "<" is text.
TEST(MimeMessage, HtmlToTextCases)
{
    const struct { const char *html, *text; } faelle[] = {
        {"<p>Hallo <b>Welt</b></p>", "Hallo Welt"},
        {"<div>eins</div><div>zwei</div>", "eins\r\nzwei"},
        {"a<br>b<br><br>c", "a\r\nb\r\n\r\nc"},
        {"<html><head><title>T</title><style>p{x:1}</style></head><body>Text<script>alert(1)</script></body></html>", "Text"},
        {"  viel\n\n   Platz  ", "viel Platz"},
        {"<pre>a\n  b</pre>nach", "a\r\n  b\r\nnach"},
        {"Gr&uuml;&szlig;e &amp; &lt;mehr&gt; &#8364; &#x41; &nbsp;x &unbekannt;", "Grüße & <mehr> € A  x &unbekannt;"},
        {"a < b und 3<4", "a < b und 3<4"},
        {"<table><tr><td>A</td><td>B</td></tr><tr><td>C</td><td>D</td></tr></table>", "A\tB\r\nC\tD"},
        {"x<!-- <p>versteckt</p> -->y", "xy"},
        {"<a href=\"x>y\" title='a>b'>Link</a>", "Link"},
        {"<ul><li>eins</li><li>zwei</li></ul>", "eins\r\nzwei"},
        {"offen <b", "offen"},
        {"&#0;&#xD800;&#1114112;", "\uFFFD\uFFFD\uFFFD"},
        // numbers 128 to 159 as Windows-1252, the older names without ";", every HTML name
        {"&#150; &#x80; &#132;Zitat&#147;", "– € „Zitat“"},
        {"Gr&uumlsse &copy 2026 &notit; &amp", "Grüsse © 2026 ¬it; &"},
        {"&hellip;&rarr;&NotEqualTilde;&fjlig;", "…→≂̸fj"},
        // elements that are never closed do not take the rest of the mail with them
        {"<html><head><meta charset=\"utf-8\"><body><p>Guten Tag</p>", "Guten Tag"},
        {"<title>Betreff<body><p>Text</p>", "Text"},
        {"<style>p { color: red }<p>Text</p>", "Text"},
        {"<noscript><p>Ohne Skript</p>", "Ohne Skript"},
        {"<template><p>Vorlage</p>", "Vorlage"},
        {"<head><script>if (a<b) x();<body><p>Text</p>", "Text"},
        {"<noscript>weg</noscript><template>weg</template>Text", "Text"},
        // stray quotes inside a tag
        {"<a href=x\" target=_blank>Link</a> danach", "Link danach"},
        {"<td width=\"50%\"\">Zelle</td> danach", "Zelle danach"},
        {"<p class=\"gruss>Viele Gr&uuml;&szlig;e</p><p>Anna</p>", "Viele Grüße\r\nAnna"},
        {"<p class=\"a>b\">Text</p>", "Text"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(MimeMessage::HtmlToText(QString::fromUtf8(f.html)), QString::fromUtf8(f.text)) << f.html;
}

// A mail of 200,000 nested <div> (1 MB) becomes its text at once: the conversion keeps no tree.
TEST(MimeMessage, HtmlToTextOfDeepNesting)
{
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<div>").repeated(200000) + QStringLiteral("Tief unten") + QStringLiteral("</div>").repeated(200000);
    html += QStringLiteral("</body></html>");
    EXPECT_EQ(MimeMessage::HtmlToText(html), "Tief unten");
}
