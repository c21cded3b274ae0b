#include "documents/PdfText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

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

// A letter as word processors write it to PDF: no space between the paragraphs, so the converter
// gives no empty line between them. Each paragraph of the letter comes out as one paragraph of
// the text, its lines joined; the address and the greeting keep their own lines.
TEST(PdfText, ParagraphsOfALetterWithoutSpaceBetweenThem)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    const QStringList kopf = {QStringLiteral("Erika Muster"), QStringLiteral("Hauptstraße 5"),
                              QStringLiteral("12345 Beispielstadt"), QStringLiteral("Sehr geehrte Damen und Herren,")};
    const QStringList absaetze = {
        QStringLiteral("hiermit kündige ich meinen Vertrag über die Lieferung von Strom zum nächstmöglichen Termin. "
                       "Bitte bestätigen Sie mir die Kündigung und den Tag, an dem sie wirksam wird, schriftlich. "
                       "Den Zählerstand teile ich Ihnen am letzten Tag der Lieferung mit."),
        QStringLiteral("Das Guthaben aus der letzten Abrechnung überweisen Sie bitte auf mein Konto bei der "
                       "Beispielbank. Die Nummer des Kontos finden Sie auf der letzten Rechnung, die Sie mir im "
                       "Frühjahr geschickt haben."),
        QStringLiteral("Für Fragen erreichen Sie mich am Abend unter der bekannten Nummer."),
    };
    const QStringList schluss = {QStringLiteral("Mit freundlichen Grüßen"), QStringLiteral("Erika Muster")};
    QString html = QStringLiteral("<html><body style=\"font-family:'DejaVu Sans'; font-size:11pt\">");
    for (const QStringList *teil : {&kopf, &absaetze, &schluss})
        for (const QString &p : *teil)
            html += QStringLiteral("<p style=\"margin:0\">") + p.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("</body></html>");

    const QString ordner = testenv::tempFolder();
    const QString pdf = ordner + QStringLiteral("/brief.pdf"), txt = ordner + QStringLiteral("/brief.txt");
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(96);
        w.setPageMargins(QMarginsF(25, 20, 20, 20), QPageLayout::Millimeter);
        QTextDocument d;
        d.setHtml(html);
        d.setPageSize(QSizeF(w.width(), w.height()));
        QPainter p(&w);
        d.drawContents(&p);
    }
    // as the import runs it
    ASSERT_EQ(QProcess::execute(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-eol"),
                                            QStringLiteral("dos"), pdf, txt}),
              0);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString roh = QString::fromUtf8(f.readAll());
    ASSERT_FALSE(roh.trimmed().contains(QStringLiteral("\r\n\r\n"))) << "the converter's text has no empty lines:\n"
                                                           << roh.toStdString();
    ASSERT_GE(roh.count(QStringLiteral("\r\n")), 12) << "the paragraphs run over several lines";

    QStringList erhalten = Pdf_Text_bereinigen(roh).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString &z : erhalten)
        z = z.normalized(QString::NormalizationForm_KC).simplified();   // the converter's ligatures
    EXPECT_EQ(erhalten, kopf + absaetze + schluss) << roh.toStdString();
}
