#include "documents/PdfText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace dokumente;

TEST(PdfText, CleaningTable)
{
    const struct {
        QString in, out;
    } faelle[] = {
        {"Trenn-\r\nung", "Trennung"},
        {"L1\r\nL2\r\n\r\nP2\f", "L1 L2\r\nP2\r\n"},
        {"a   b", "a\r\n b"},
        {"a    b", "a\r\n\r\nb"},
        {"a" + QString(14, ' ') + "b", "a\r\n\r\nb"},
        {"  \r\n  Rand  \r\n", "Rand"},
        {"Seite1\r\n\fSeite2\r\n", "Seite1 \r\nSeite2"},
        {"", ""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Pdf_Text_bereinigen(f.in), f.out) << f.in.toStdString();
}
