#include "documents/MimeMessage.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "documents_fixtures.h"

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
