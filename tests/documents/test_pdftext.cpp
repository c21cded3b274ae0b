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

namespace {

// The converter's layout output for lines given as (page, x, y, height, text, full): words 6
// points a letter wide, 3 points apart (a double blank leaves 6 points more); a full line is set
// out to the right edge at 400 points, as justified text is. Each page is one block, 380 points
// high (the text of page 1 reaches its foot).
struct LayoutZeile {
    int seite;
    double x, y, h;
    QString text;
    bool voll = false;
};

QByteArray layoutAusgabe(const QList<LayoutZeile> &zeilen)
{
    QByteArray aus = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">\n<html><body>\n<doc>\n";
    int seite = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const LayoutZeile &z = zeilen[i];
        if (z.seite != seite) {
            if (seite)
                aus += "    </flow>\n  </page>\n";
            seite = z.seite;
            aus += "  <page width=\"595\" height=\"380\">\n    <flow>\n";
            aus += "      <block xMin=\"50\" yMin=\"50\" xMax=\"400\" yMax=\"800\">\n";
        }
        struct Wort { double x0, x1; QString text; };
        QList<Wort> woerter;
        double x = z.x;
        for (const QString &w : z.text.split(' ')) {
            if (w.isEmpty()) {
                x += 6;
                continue;
            }
            woerter.append({x, x + 6.0 * w.size(), w});
            x += 6.0 * w.size() + 3;
        }
        // the blanks widened until the last word ends at the edge (a list mark's tab stays)
        const int fest = z.text.contains(QStringLiteral("  ")) ? 1 : 0;
        if (z.voll && woerter.size() > 1 + fest) {
            const double mehr = (400 - woerter.last().x1) / (woerter.size() - 1 - fest);
            for (qsizetype k = 1 + fest; k < woerter.size(); ++k) {
                woerter[k].x0 += mehr * (k - fest);
                woerter[k].x1 += mehr * (k - fest);
            }
        }
        aus += QStringLiteral("        <line xMin=\"%1\" yMin=\"%2\" xMax=\"%3\" yMax=\"%4\">\n")
                   .arg(z.x).arg(z.y).arg(woerter.last().x1).arg(z.y + z.h).toUtf8();
        for (const Wort &w : woerter)
            aus += QStringLiteral("          <word xMin=\"%1\" yMin=\"%2\" xMax=\"%3\" yMax=\"%4\">%5</word>\n")
                       .arg(w.x0).arg(z.y).arg(w.x1).arg(z.y + z.h).arg(w.text.toHtmlEscaped()).toUtf8();
        aus += "        </line>\n";
        if (i + 1 == zeilen.size() || zeilen[i + 1].seite != seite)
            aus += "      </block>\n";
    }
    aus += "    </flow>\n  </page>\n</doc>\n</body>\n</html>\n";
    return aus;
}

QString layoutText(const QByteArray &ausgabe, int stueck)
{
    PdfLayoutText l;
    for (qsizetype i = 0; i < ausgabe.size(); i += stueck)
        l.lesen(ausgabe.mid(i, stueck));
    return l.text();
}

} // namespace

// Paragraphs from the layout: a gap larger than the line spacing, another font size, a change of
// indent and a list mark end a paragraph; a heading wrapped over two lines, a list item's hanging
// lines, a first-line indent and a page end do not; a short last line does.
TEST(PdfText, ParagraphsFromTheLayout)
{
    const double h = 12, z = 14;   // line height, line pitch
    const QString voll = QStringLiteral("Dies ist eine volle Zeile des Textes mit vielen Worten");
    const QList<LayoutZeile> zeilen = {
        {1, 50, 50, 18, "Eine lange Überschrift die über zwei", true},
        {1, 50, 50 + 20, 18, "Zeilen geht"},
        {1, 50, 100, h, voll, true},
        {1, 50, 100 + z, h, "und endet hier."},
        {1, 50, 100 + 2 * z, h, voll, true},                 // no gap: the short line ended the paragraph
        {1, 50, 100 + 3 * z, h, "Wort"},
        {1, 50, 100 + 5 * z, h, "Nach einer Lücke."},       // a gap
        {1, 70, 100 + 6 * z, h, "1.    Erster Punkt der Liste mit einem langen Text der", true},
        {1, 103, 100 + 7 * z, h, "weiterläuft"},
        {1, 70, 100 + 8 * z, h, "2.    Zweiter Punkt"},
        {1, 70, 100 + 9 * z, h, "3.    Dritter Punkt der Liste mit einem langen Text der", true},
        {1, 103, 100 + 10 * z, h, "auch weiterläuft"},
        {1, 70, 100 + 11 * z, h, "Eingerückte erste Zeile eines Absatzes der", true},
        {1, 50, 100 + 12 * z, h, voll, true},
        {1, 50, 100 + 13 * z, h, "Die Trenn- und Seitenregel: am Ende der Seite ein Wort der Tren-", true},
        {2, 50, 60, h, "nung und ein Absatz, der über das Seitenende läuft und", true},
        {2, 50, 60 + z, h, "hier endet."},
        {2, 50, 60 + 2 * z, h, "E-Mail-Adresse und ein Strich am Ende im E-Mail-", true},
        {2, 50, 60 + 3 * z, h, "Adresse. Und <Zeichen> & mehr."},
    };
    const QStringList erwartet = {
        "Eine lange Überschrift die über zwei Zeilen geht",
        voll + " und endet hier.",
        voll + " Wort",
        "Nach einer Lücke.",
        "1. Erster Punkt der Liste mit einem langen Text der weiterläuft",
        "2. Zweiter Punkt",
        "3. Dritter Punkt der Liste mit einem langen Text der auch weiterläuft",
        "Eingerückte erste Zeile eines Absatzes der " + voll
            + " Die Trenn- und Seitenregel: am Ende der Seite ein Wort der Trennung und ein Absatz, der über das "
              "Seitenende läuft und hier endet.",
        "E-Mail-Adresse und ein Strich am Ende im E-Mail-Adresse. Und <Zeichen> & mehr.",
    };
    const QByteArray ausgabe = layoutAusgabe(zeilen);
    ASSERT_TRUE(PdfLayoutText::istLayout(ausgabe));
    for (int stueck : {1, 7, 4096}) {
        const QString text = layoutText(ausgabe, stueck);
        QStringList absaetze = text.split(QStringLiteral("\r\n"));
        for (QString &a : absaetze)
            a = a.simplified();
        EXPECT_EQ(absaetze, erwartet) << stueck << "\n" << text.toStdString();
    }
    EXPECT_FALSE(PdfLayoutText::istLayout("Nur Text\r\n"));
    EXPECT_EQ(PdfLayoutText().text(), QString());
}

// The page count read from the file: a page tree in the open is counted; where the file could
// hide or contradict it, the count is unknown (0) and the import keeps one converter.
TEST(PdfText, PageCountFromTheFile)
{
    const QString ordner = testenv::tempFolder();
    const QString pdf = ordner + QStringLiteral("/drei.pdf");
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
        for (int s = 0; s < 3; ++s) {
            if (s > 0)
                w.newPage();
            p.drawText(100, 100, QStringLiteral("Seite %1").arg(s + 1));
        }
    }
    auto datei = [](const QString &pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char *name;
        QByteArray inhalt;
        int seiten;
    } faelle[] = {
        {"Qt's writer", datei(pdf), 3},
        {"a letter from a word processor", datei(QStringLiteral(TP_FIXTURES_DIR "/documents/office/brief.pdf")), 2},
        {"root and a node below it",
         "1 0 obj\n<< /Type /Pages /Kids [2 0 R] /Count 7 >>\nendobj\n"
         "2 0 obj\n<</Type/Pages/Parent 1 0 R/Kids[3 0 R]/Count 3>>\nendobj\n", 7},
        {"two revisions that agree",
         "1 0 obj<</Type/Pages/Count 4>>endobj\n%%EOF\n1 0 obj<</Type/Pages/Count 4/Kids[]>>endobj\n%%EOF\n", 4},
        {"two revisions that disagree",
         "1 0 obj<</Type/Pages/Count 4>>endobj\n%%EOF\n1 0 obj<</Type/Pages/Count 5>>endobj\n%%EOF\n", 0},
        {"count by reference", "1 0 obj<</Type/Pages/Count 5 0 R>>endobj\n", 0},
        {"compressed objects", "1 0 obj<</Type/Pages/Count 4>>endobj\n2 0 obj<</Type/ObjStm/N 3>>stream\n", 0},
        {"encrypted", "1 0 obj<</Type/Pages/Count 4>>endobj\ntrailer<</Encrypt 5 0 R>>\n", 0},
        {"no page tree", "1 0 obj<</Type/Page>>endobj\n", 0},
        {"nothing", "", 0},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Pdf_Seitenzahl(f.inhalt), f.seiten) << f.name;
}
