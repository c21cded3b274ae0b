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
