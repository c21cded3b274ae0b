/*
 * Tests the rich-text control DocControl and the wordimport reader through the files they read and
 * write. They cover round trips of every stream type, saves on a full disk and at an offset,
 * encodings, selection and page attributes, page counting, drawing pages and printing to PDF. The
 * Word tests cover .docx XML, tables, styles and the outside converters for binary files. They
 * also cover broken, hanging and oversized inputs. The helpers read and write raw bytes, count PDF
 * pages with pdfinfo, and fill a control with fixed-height lines whose page count is known in
 * advance. Tests that point wordimport at other converter programs set the usual ones back before
 * their checks end.
 */
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/WordImport.h"
#include "platform/richtext/TextModel.h"
#include "richtext/DokumentAufbau.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <zip.h>

using richtext::RichTextError;

using wp::DocControl;

namespace {
// The fixtures folder comes from the build's TP_FIXTURES_DIR definition. Paths are joined to it by
// plain concatenation, so it ends in a slash.
const QString kFix = QStringLiteral(TP_FIXTURES_DIR "/richtext/");

// Returns an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than an error. The WordTextAloneIsTheTextOfTheDocument test checks for that
// empty case itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper ends only this helper on failure; the calling test goes on with
// whatever the file holds.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Returns -1 when pdfinfo does not finish within 20 seconds or prints no "Pages:" line, for
// example when it cannot be started. Any such case fails the page-count check.
int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(20000))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// 25 paragraphs of exactly one line of 93 units: ten to an A4 page with 1 inch margins.
void fillFixedLines(DocControl &d, int paragraphs)
{
    // Starts from an empty control, so the count is that of exactly these paragraphs, even in a
    // control that has just loaded a file.
    d.ResetContents();
    QTextCursor c(d.document());
    QTextBlockFormat bf;
    // A fixed line height makes every paragraph the same height regardless of font, which keeps
    // the page counts below exact.
    bf.setLineHeight(93, QTextBlockFormat::FixedHeight);
    for (int i = 0; i < paragraphs; ++i) {
        // A new block only between paragraphs, so n calls give n blocks and no trailing empty one.
        if (i > 0)
            c.insertBlock();
        c.setBlockFormat(bf);
        c.insertText(QStringLiteral("Zeile %1").arg(i + 1));
    }
}
} // namespace

TEST(DocControl, StreamTypesRoundTrip)
{
    const QString dir = testenv::tempFolder();
    // The text mixes umlauts, the euro sign, a backslash and braces, CRLF line ends and an empty
    // line. Each format must carry all of these back unchanged.
    const QString text = QString::fromUtf8("Grüße\r\nzweite Zeile mit € und \\{}\r\n\r\nEnde");
    for (int type : {DocControl::stPlainText, DocControl::stOwn, DocControl::stHTML, DocControl::stRTF,
                     DocControl::stXML}) {
        DocControl a;
        a.setText(text);
        a.setSelStart(0);
        a.setSelLength(5);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Bolds the first five characters selected just above.
        a.textCursor().mergeCharFormat(bold);
        a.setPageWidth(12240);
        a.setPageMarginL(1000);
        const QString file = dir + QStringLiteral("rt%1.dat").arg(type);
        ASSERT_TRUE(a.Save(file, 0, type).ok()) << type;
        DocControl b;
        ASSERT_TRUE(b.Load(file, 0, type).ok()) << type;
        EXPECT_EQ(b.Text(), text) << type;
        if (type != DocControl::stPlainText) {
            // Puts the caret inside the bolded run to read its format back; plain text keeps no
            // formats and is skipped.
            b.setSelStart(2);
            EXPECT_GE(b.textCursor().charFormat().fontWeight(), QFont::Bold) << type;
        }
        if (type != DocControl::stPlainText) {
            // Attributes 0 and 2 give back the page width and left margin set before saving. Plain
            // text keeps no page settings and gives 0.
            EXPECT_EQ(b.LoadSaveAttribute(0), 12240) << type;
            EXPECT_EQ(b.LoadSaveAttribute(2), 1000) << type;
            EXPECT_EQ(b.PageWidth(), 12240) << type;
        } else {
            EXPECT_EQ(b.LoadSaveAttribute(0), 0) << type;
        }
    }
}

// Every stream type on a full disk: the save fails with the reason, the old file stays whole.
TEST(DocControl, SaveOnAFullDiskKeepsTheOldFile)
{
    // The macro sets up the disk object used below; the test code shows only its use.
    TP_VOLLER_DATENTRAEGER(disk);
    ASSERT_TRUE(disk.anlegen("dok", "alter Inhalt"));
    disk.fuellen();
    DocControl a;
    a.setText(QString::fromUtf8("Neuer Text, länger als der alte, Grüße"));
    for (int type : {DocControl::stPlainText, DocControl::stOwn, DocControl::stHTML, DocControl::stRTF,
                     DocControl::stXML, DocControl::stCSS, DocControl::stPDF, DocControl::stWord}) {
        // Each type must fail with the same error number and the same German message; the stream
        // type in the output names the failing case.
        const RichTextError e = a.Save(disk.pfad("dok"), 0, type);
        EXPECT_EQ(e.number, RichTextError::PathFileAccess) << type;
        EXPECT_EQ(e.description, QString::fromUtf8("Der Datenträger ist voll.")) << type;
    }
    // A save at offset 4, behind a kept head of the file, must also fail on the full disk.
    EXPECT_FALSE(a.Save(disk.pfad("dok"), 4, DocControl::stPlainText).ok()); // behind a kept head
    // The old content is still whole after all the failed saves.
    EXPECT_EQ(disk.lesen("dok"), "alter Inhalt");
    // Only the original file and the filler remain, so the failed saves left no extra files in the
    // folder.
    EXPECT_EQ(disk.dateien(), QStringList({"dok", "fuellung"}));
}

// Plain text is written as UTF-8; a Windows-1252 file still reads as before.
TEST(DocControl, PlainTextIsWrittenAsUtf8)
{
    const QString datei = testenv::tempFolder() + "/utf8-dok.txt";
    DocControl a;
    a.setText(QString::fromUtf8("Müller\r\n€"));
    ASSERT_TRUE(a.Save(datei, 0, DocControl::stPlainText).ok());
    // The expected bytes are the UTF-8 form of the saved text, with its CRLF kept.
    EXPECT_EQ(readAll(datei), QByteArray("M\xc3\xbcller\r\n\xe2\x82\xac"));
    // Overwrites the file with the Windows-1252 text the comment above names; the load must still
    // give the same letters.
    writeAll(datei, QByteArray("M\xfcller \x80"));
    DocControl b;
    ASSERT_TRUE(b.Load(datei, 0, DocControl::stPlainText).ok());
    EXPECT_EQ(b.Text(), QString::fromUtf8("Müller €"));
}

TEST(DocControl, HtmlInACharacterSetQtDoesNotKnowIsReadAsWindows1252)
{
    const QString datei = testenv::tempFolder() + "/w1252.htm";
    const struct {
        QByteArray html;
        const char *text;
    } faelle[] = {
        {"<html><head><meta charset=\"windows-1252\"></head><body>M\xfcller \x80 \x84gut\x93</body></html>",
         "Müller € „gut“"},
        {"<html><head><meta charset=\"windows-1252\"></head><body>M\xc3\xbcller</body></html>", "Müller"},
        {"<html><head><meta charset=\"utf-8\"></head><body>M\xc3\xbcller \xe2\x82\xac</body></html>", "Müller €"},
    };
    for (const auto &f : faelle) {
        writeAll(datei, f.html);
        DocControl d;
        ASSERT_TRUE(d.Load(datei, 0, DocControl::stHTML).ok());
        // The raw HTML is streamed with the failure, so the output names the failing case.
        EXPECT_EQ(d.Text(), QString::fromUtf8(f.text)) << f.html.constData();
    }
}

TEST(DocControl, CssAndForeignXml)
{
    const QString dir = testenv::tempFolder();
    DocControl a;
    a.setText(QStringLiteral("eins\r\nzwei"));
    a.setSelStart(0);
    a.setSelLength(4);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    a.textCursor().mergeCharFormat(bold);
    ASSERT_TRUE(a.Save(dir + "stil.css", 0, DocControl::stCSS).ok());
    const QByteArray css = readAll(dir + "stil.css");
    // The saved CSS holds a rule for the first paragraph's alignment and one for the bold
    // characters.
    EXPECT_TRUE(css.contains(".p1 { text-align: left; }"));
    EXPECT_TRUE(css.contains("font-weight: bold;"));
    DocControl b;
    ASSERT_TRUE(b.Load(dir + "stil.css", 0, DocControl::stCSS).ok());
    // Loading a CSS file gives its source as text, starting with the same rule.
    EXPECT_TRUE(b.Text().startsWith(QStringLiteral(".p1 {")));
    // XML in an unknown dialect: every run of text between tags becomes its own paragraph, so the
    // bold word stands on a line of its own.
    writeAll(dir + "fremd.xml", "<?xml version=\"1.0\"?><liste><eintrag>Erster <b>fetter</b> Punkt</eintrag>"
                                "<eintrag>Zweiter</eintrag></liste>");
    ASSERT_TRUE(b.Load(dir + "fremd.xml", 0, DocControl::stXML).ok());
    EXPECT_EQ(b.Text(), QStringLiteral("Erster\r\nfetter\r\nPunkt\r\nZweiter"));
    writeAll(dir + "kaputt.xml", "kein xml <<<");
    // Input that is not XML at all is reported as an invalid format.
    EXPECT_EQ(b.Load(dir + "kaputt.xml", 0, DocControl::stXML).number, RichTextError::InvalidFormat);
}

TEST(DocControl, SaveAtAnOffsetKeepsTheHeadAndLeavesNothingBehind)
{
    const QString file = testenv::tempFolder() + "offset.bin";
    // A 5-byte head followed by 5000 filler bytes, longer than the RTF that replaces them.
    writeAll(file, QByteArray("KOPF!") + QByteArray(5000, 'x'));
    DocControl a;
    a.setText(QStringLiteral("kurz"));
    // Saving at offset 5 keeps exactly the head. The checks below show that the longer old tail is
    // cut off rather than left after the new data.
    ASSERT_TRUE(a.Save(file, 5, DocControl::stRTF).ok());
    const QByteArray data = readAll(file);
    EXPECT_TRUE(data.startsWith("KOPF!{\\rtf1"));
    EXPECT_FALSE(data.contains("xxx"));
    EXPECT_TRUE(data.trimmed().endsWith('}'));
    DocControl b;
    ASSERT_TRUE(b.Load(file, 5, DocControl::stRTF).ok());
    EXPECT_EQ(b.Text(), QStringLiteral("kurz"));
    // Loading at the offset from the start fails: that is no RTF.
    EXPECT_EQ(b.Load(file, 0, DocControl::stRTF).number, RichTextError::InvalidFormat);
    // Insert at the caret.
    b.setSelStart(4);
    // With the last argument true the file's text goes in at the caret, position 4 at the end of
    // "kurz", instead of replacing the document.
    ASSERT_TRUE(b.Load(file, 5, DocControl::stRTF, true).ok());
    EXPECT_EQ(b.Text(), QStringLiteral("kurzkurz"));
    // 77 is no stream type and is rejected as an invalid property rather than a format error.
    EXPECT_EQ(b.Load(file, 0, 77).number, RichTextError::InvalidProperty);
}

TEST(DocControl, SelectionResetAndAttributes)
{
    DocControl d;
    d.setText(QStringLiteral("abc\r\ndef"));
    d.setSelStart(2);
    // A length of -1 selects to the end: from position 2 of "abc\r\ndef" that is "c\r\ndef".
    d.setSelLength(-1);
    EXPECT_EQ(d.SelText(), QStringLiteral("c\r\ndef"));
    // Replacing the selection with "!" leaves "ab!".
    d.setSelText(QStringLiteral("!"));
    EXPECT_EQ(d.Text(), QStringLiteral("ab!"));
    ASSERT_TRUE(d.Load(kFix + "features.rtf", 0, DocControl::stRTF).ok());
    EXPECT_EQ(d.LoadSaveAttribute(0), 11906);
    EXPECT_EQ(d.LoadSaveAttribute(1), 16838);
    EXPECT_EQ(d.LoadSaveAttribute(2), 1134);
    EXPECT_EQ(d.LoadSaveAttribute(3), 1417);
    // After a reset the control is empty and still counts one page.
    d.ResetContents();
    EXPECT_EQ(d.Text(), QString());
    EXPECT_EQ(d.CurrentPages(), 1);
    ASSERT_TRUE(d.Load(kFix + "utf8.txt", 0, DocControl::stPlainText).ok());
    // Loading plain text resets the page attributes that the RTF before had set.
    EXPECT_EQ(d.LoadSaveAttribute(0), 0);
    EXPECT_TRUE(d.Text().startsWith(QString::fromUtf8("Grüße aus Köln\r\n")));
}

TEST(DocControl, PageCountAtA4IsStable)
{
    DocControl d;
    fillFixedLines(d, 25);
    // Ten lines to a page: 10 + 10 + 5 gives three pages. The second call checks that counting
    // changes nothing that a later count would see.
    EXPECT_EQ(d.CurrentPages(), 3);
    EXPECT_EQ(d.CurrentPages(), 3);
    // Page breaks start pages of their own.
    QTextCursor c(d.document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    QTextBlockFormat bf;
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(bf);
    c.insertText(QStringLiteral("neue Seite"));
    // Page three still had room for five more lines, but the forced break puts the new paragraph
    // on page four.
    EXPECT_EQ(d.CurrentPages(), 4);
    // Through RTF and back the count stays.
    const QString file = testenv::tempFolder() + "pages.rtf";
    ASSERT_TRUE(d.Save(file, 0, DocControl::stRTF).ok());
    DocControl e;
    ASSERT_TRUE(e.Load(file, 0, DocControl::stRTF).ok());
    // fillFixedLines resets and refills e, so this counts 25 fixed lines in a control that has
    // just loaded the RTF, not the loaded text.
    fillFixedLines(e, 25);
    EXPECT_EQ(e.CurrentPages(), 3);
}

TEST(DocControl, DrawsPagesAtThePrintZoom)
{
    DocControl d;
    // Twelve lines give ten on page one and two on page two.
    fillFixedLines(d, 12);
    ASSERT_EQ(d.CurrentPages(), 2);
    d.setPrintZoom(50);
    // A4 at 50 % on a 96 dpi image: 397 x 561 pixels.
    QImage img(397, 561, QImage::Format_RGB32);
    auto inkOf = [&](int page) {
        // The image is whitened again for every page, so each count covers that page alone.
        img.fill(Qt::white);
        // 3780 dots per metre is about 96 dpi (96 / 0.0254 is 3779.5), the resolution the sizes
        // above assume.
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        QPainter p(&img);
        d.setPrintDevice(&p);
        EXPECT_TRUE(d.PrintPage(page).ok());
        // Ends the painter before counting, so the image holds everything drawn.
        p.end();
        // Counts pixels darker than mid-grey as ink.
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    // Page one holds ten lines and page two only two, hence the lower bound for page two.
    EXPECT_GT(inkOf(1), 50);
    EXPECT_GT(inkOf(2), 10);
    EXPECT_EQ(inkOf(3), 0); // behind the last page: blank
    EXPECT_EQ(d.PrintZoom(), 50);
    // Without a drawing device, printing a page must fail.
    d.setPrintDevice(nullptr);
    EXPECT_TRUE(d.PrintPage(1).failed());
}

TEST(DocControl, PagesShowPictures)
{
    DocControl d;
    ASSERT_TRUE(d.Load(kFix + "pictures.rtf", 0, DocControl::stRTF).ok());
    d.setPrintZoom(100);
    QImage img(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi
    img.fill(Qt::white);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QPainter p(&img);
    d.setPrintDevice(&p);
    ASSERT_TRUE(d.PrintPage(1).ok());
    p.end();
    // Counts strongly red pixels in the top-left 400 x 200 region of the page, where the pictures
    // sit.
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
        }
    // The PNG drawn at 40 x 30 and the JPEG at 4 x 3, inside the 1 inch margins.
    EXPECT_GT(red, 40 * 30 - 50);
    // Pixel (50, 50) lies inside the 1 inch margin, 96 pixels at 100 %, so nothing may be drawn
    // there.
    EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::white));
}

TEST(DocControl, PrintsAndSavesPdf)
{
    DocControl d;
    fillFixedLines(d, 25);
    const QString dir = testenv::tempFolder();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "druck.pdf");
    // The test expects six pages here, twice the three pages that the PDF save below gives for the
    // same 25 lines.
    ASSERT_TRUE(d.PrintDoc(&printer, QStringLiteral("TormandPRO"), 1, 3, 2).ok());
    EXPECT_EQ(pdfPages(dir + "druck.pdf"), 6);
    ASSERT_TRUE(d.Save(dir + "doc.pdf", 0, DocControl::stPDF).ok());
    // The saved file must begin with the PDF header and hold exactly the three pages the lines
    // fill.
    EXPECT_TRUE(readAll(dir + "doc.pdf").startsWith("%PDF"));
    EXPECT_EQ(pdfPages(dir + "doc.pdf"), 3);
}

TEST(DocControl, WordFilesByTheirContent)
{
    DocControl d;
    ASSERT_TRUE(d.Load(kFix + "sample.docx", 0, DocControl::stWord).ok());
    const QString t = d.Text();
    // Paragraphs end in CRLF; a line break inside a paragraph gives a bare LF, and a tab stays a
    // tab.
    EXPECT_TRUE(t.startsWith(QString::fromUtf8("Überschrift\r\nNormal und rot kursiv\tTab\nneue Zeile\r\nGröße €\r\n")))
        << t.toStdString();
    // Table cells come one per line, row by row, and a second paragraph in a cell gets a line of
    // its own.
    EXPECT_TRUE(t.contains(QStringLiteral("A1\r\nB1\r\nA2\r\nB2\r\nB2b")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("Seite zwei")));
    // Deleted text and the field code must not appear in the text.
    EXPECT_FALSE(t.contains(QStringLiteral("weg")));
    EXPECT_FALSE(t.contains(QStringLiteral("PAGE")));
    EXPECT_EQ(d.LoadSaveAttribute(0), 11906);
    EXPECT_EQ(d.LoadSaveAttribute(2), 1418);
    d.setSelStart(1);
    // The caret after the first character reads the format of the opening run, which must be bold.
    EXPECT_GE(d.textCursor().charFormat().fontWeight(), QFont::Bold);
    // Only the horizontal part of the alignment is compared, so vertical flags cannot break the
    // check.
    EXPECT_EQ(d.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // A binary Word file goes through an outside converter and must still keep the umlauts.
    ASSERT_TRUE(d.Load(kFix + "sample.doc", 0, DocControl::stWord).ok());
    EXPECT_EQ(d.Text(), QString::fromUtf8("Hallo Word\r\nZweiter Absatz mit Umlauten: äöüß"));

    // RTF under a Word name is read as RTF.
    ASSERT_TRUE(d.Load(kFix + "cp1251.rtf", 0, DocControl::stWord).ok());
    EXPECT_TRUE(d.Text().startsWith(QString::fromUtf8("Привет")));
}

// Word files as Word and other writers make them: a text box stands in the file twice (a drawing
// and its fallback form) and is read once; text moved with tracked changes is read at its new
// place only; the Symbol font's letters are Greek letters and signs. Binary files: antiword's
// picture marks are not text, and a small file antiword refuses is read by the second converter.
TEST(DocControl, WordFilesAsTheirWritersMakeThem)
{
    const QString dok = QStringLiteral(TP_FIXTURES_DIR "/documents/");
    DocControl d;
    ASSERT_TRUE(d.Load(dok + "welt.docx", 0, DocControl::stWord).ok());
    const QString welt = d.Text();
    EXPECT_EQ(welt.count(QStringLiteral("Text im Kasten")), 1) << welt.toStdString();
    EXPECT_EQ(welt.count(QStringLiteral("Verschobener Satz.")), 1) << welt.toStdString();
    EXPECT_TRUE(welt.contains(QStringLiteral("Bleibt stehen.\r\nNeuer Ort: Verschobener Satz.")));
    EXPECT_TRUE(welt.endsWith(QString::fromUtf8("Winkel α und ≥ 5 → Ende"))) << welt.toStdString();

    ASSERT_TRUE(d.Load(dok + "office/brief.doc", 0, DocControl::stWord).ok());
    EXPECT_FALSE(d.Text().contains(QStringLiteral("[pic]")));
    EXPECT_TRUE(d.Text().startsWith(QString::fromUtf8("Heizung Berger GmbH"))) << d.Text().left(80).toStdString();

    // The file that the first converter refuses must still load through the second one.
    const auto kurz = d.Load(dok + "office/kurz.doc", 0, DocControl::stWord);
    ASSERT_TRUE(kurz.ok()) << kurz.description.toStdString();
    EXPECT_EQ(d.Text(), QStringLiteral("Kurz."));
    // Without the second converter the refusal stands, in German.
    wordimport::setCatdocProgram(QStringLiteral("/nonexistent/catdoc"));
    const auto ohne = d.Load(dok + "office/kurz.doc", 0, DocControl::stWord);
    // The usual program is restored before the checks, so a failing expectation cannot leave later
    // loads without it.
    wordimport::setCatdocProgram(QStringLiteral("catdoc"));
    EXPECT_TRUE(ohne.failed());
    EXPECT_FALSE(ohne.description.isEmpty());
}

// Word tables are made with their rows counted before. Tables in paragraphs or cells are read as
// text, row elements where the reader does not look (in run properties, inside text) are no rows,
// and a row longer than the grid adds columns: each table has exactly the rows it shows.
TEST(DocControl, WordTablesHaveTheRowsTheyShow)
{
    // These builders make WordprocessingML by plain concatenation: one cell holds one paragraph
    // with one run.
    auto zelle = [](const char *t) { return "<w:tc><w:p><w:r><w:t>" + QByteArray(t) + "</w:t></w:r></w:p></w:tc>"; };
    auto absatz = [](const char *t) { return "<w:p><w:r><w:t>" + QByteArray(t) + "</w:t></w:r></w:p>"; };
    const QByteArray gitter = "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
    auto tabelle = [&](const QByteArray &zeilen) { return "<w:tbl>" + gitter + zeilen + "</w:tbl>"; };
    auto zeile = [&](const char *a, const char *b) { return "<w:tr>" + zelle(a) + zelle(b) + "</w:tr>"; };
    QByteArray langeZeilen, langeZeilenMitRPr;
    QStringList langeTexte;
    // 70 rows, each numbered in its first cell. The second set of rows also carries an empty row
    // element inside each run's properties, which must not count as a row.
    for (int i = 0; i < 70; ++i) {
        const QByteArray n = QByteArray::number(i);
        langeZeilen += zeile(n, "x");
        langeZeilenMitRPr += "<w:tr><w:tc><w:p><w:r><w:rPr><w:tr/></w:rPr><w:t>" + n + "</w:t></w:r></w:p></w:tc>" + zelle("x")
                             + "</w:tr>";
        langeTexte << QString::number(i) + "|x";
    }
    const QByteArray lang = tabelle(langeZeilen), langMitRPr = tabelle(langeZeilenMitRPr);
    // The expected structure has an empty line before and after the table, the paragraphs that
    // dokumentAufbau lists around a table standing at the start or end of the body.
    const QString langAufbau = "\n[" + langeTexte.join(QStringLiteral(" / ")) + "]\n";
    struct Fall { const char *name; QByteArray body; QString aufbau; };
    const Fall faelle[] = {
        {"three rows", absatz("Vor") + tabelle(zeile("a", "b") + zeile("c", "d") + zeile("e", "f")) + absatz("Nach"),
         "Vor\n[a|b / c|d / e|f]\nNach"},
        {"two tables", tabelle(zeile("a", "b")) + absatz("Mitte") + tabelle(zeile("c", "d") + zeile("e", "f")),
         "\n[a|b]\nMitte\n[c|d / e|f]\n"},
        {"a table inside a paragraph is text", "<w:p>" + tabelle(zeile("a", "b")) + "</w:p>" + tabelle(zeile("c", "d")),
         " a b\n[c|d]\n"},
        {"a table in a cell is text in that cell",
         tabelle("<w:tr><w:tc>" + tabelle(zeile("x", "y") + zeile("z", "w")) + "</w:tc>" + zelle("b") + "</w:tr>"
                 + zeile("c", "d")),
         "\n[x^y^z^w|b / c|d]\n"},
        {"row elements in run properties and in text are no rows",
         tabelle("<w:tr><w:tc><w:p><w:r><w:rPr><w:tr/><w:tr/></w:rPr><w:t>a<w:tr/>b</w:t></w:r></w:p></w:tc>"
                 + zelle("c") + "</w:tr>"),
         "\n[ab|c]\n"},
        {"a row longer than the grid", tabelle(zeile("a", "b") + "<w:tr>" + zelle("c") + zelle("d") + zelle("e") + "</w:tr>"),
         "\n[a|b| / c|d|e]\n"},
        {"a table cut off by the end of the file", tabelle(zeile("a", "b") + zeile("c", "d")).chopped(8),
         "\n[a|b / c|d]\n"},
        // Long tables get the rest of their rows at once, counted by the same rules.
        {"a long table", lang, langAufbau},
        {"a long table with row elements in run properties", langMitRPr, langAufbau},
        {"a long table cut off by the end of the file", lang.chopped(8), langAufbau},
    };
    for (const Fall &f : faelle) {
        const QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                               "wordprocessingml/2006/main\"><w:body>" + f.body;
        QTextDocument d;
        // Bodies cut off after a row get no closing tags, so the document really ends mid-table.
        const bool ganz = !f.body.endsWith("</w:tr>");
        ASSERT_TRUE(wordimport::readDocumentXml(ganz ? xml + "</w:body></w:document>" : xml, &d, nullptr).ok()) << f.name;
        EXPECT_EQ(dokumentAufbau(d), f.aufbau) << f.name;
    }
}

// The text of a .docx read alone (the reading window's import) is exactly the text of the
// document the reader makes, as its text model with page breaks gives it: paragraphs, table
// cells, breaks and limits alike.
TEST(DocControl, WordTextAloneIsTheTextOfTheDocument)
{
    // The reference text is the one the text model gives for the built document with page breaks
    // on.
    auto text = [](const QTextDocument &d) {
        richtext::TextModel m(const_cast<QTextDocument *>(&d));
        m.setPageBreaks(true);
        return m.text();
    };
    for (const QString &datei : {kFix + "sample.docx", QStringLiteral(TP_FIXTURES_DIR "/documents/brief.docx"),
                                 QStringLiteral(TP_FIXTURES_DIR "/documents/welt.docx"),
                                 QStringLiteral(TP_FIXTURES_DIR "/documents/office/brief.docx"),
                                 QStringLiteral(TP_FIXTURES_DIR "/wordproc/angebot.docx")}) {
        const QByteArray daten = readAll(datei);
        ASSERT_FALSE(daten.isEmpty()) << datei.toStdString();
        QTextDocument d;
        // The same bytes are read twice, once into a document and once as text alone; the two
        // texts must be equal.
        ASSERT_TRUE(wordimport::readDocx(daten, &d, nullptr).ok());
        QString allein;
        ASSERT_TRUE(wordimport::readDocxText(daten, &allein).ok());
        EXPECT_EQ(allein, text(d)) << datei.toStdString();
    }
    auto zelle = [](const QByteArray &t) { return "<w:tc><w:p><w:r><w:t>" + t + "</w:t></w:r></w:p></w:tc>"; };
    auto absatz = [](const QByteArray &t) { return "<w:p><w:r><w:t>" + t + "</w:t></w:r></w:p>"; };
    const QByteArray gitter = "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>";
    auto tabelle = [&](const QByteArray &zeilen) { return "<w:tbl>" + gitter + zeilen + "</w:tbl>"; };
    auto zeile = [&](const QByteArray &a, const QByteArray &b) { return "<w:tr>" + zelle(a) + zelle(b) + "</w:tr>"; };
    QByteArray lang;
    for (int i = 0; i < 70; ++i)
        lang += zeile(QByteArray::number(i), i % 3 ? "x" : "");
    const QByteArray seite = "<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>Neue Seite</w:t></w:r></w:p>";
    const QByteArray nummern = "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                               "<w:r><w:t>Punkt</w:t></w:r></w:p>";
    const struct {
        const char *name;
        QByteArray body;
    } faelle[] = {
        {"paragraphs, runs, tabs and line breaks",
         "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>fett</w:t></w:r><w:r><w:tab/><w:t xml:space=\"preserve\"> und </w:t>"
         "<w:br/><w:t>mehr</w:t></w:r></w:p>" + absatz("") + absatz("zwei")},
        {"page breaks: before a paragraph, in a paragraph, in a table", absatz("eins") + seite
         + "<w:p><w:r><w:t>vor</w:t><w:br w:type=\"page\"/><w:t>nach</w:t></w:r></w:p>"
         + "<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t></w:r></w:p>"
         + tabelle("<w:tr><w:tc>" + seite + "</w:tc><w:tc><w:p><w:r><w:t>c</w:t><w:br w:type=\"page\"/></w:r></w:p></w:tc></w:tr>")
         + seite},
        {"line ends, paragraph and frame marks inside text",
         absatz("a&#13;&#10;b&#10;c&#13;d") + absatz("e&#x2029;f") + absatz("g&#xFDD0;h") + absatz("i&#x2028;j")},
        {"symbols, hyphens, deleted text and field codes",
         "<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F061\"/><w:sym w:char=\"2029\"/><w:noBreakHyphen/><w:softHyphen/>"
         "</w:r><w:del><w:r><w:delText>weg</w:delText><w:t>auch weg</w:t><w:tab/><w:br/></w:r></w:del>"
         "<w:r><w:instrText>PAGE</w:instrText><w:t>da</w:t></w:r></w:p>"},
        {"paragraphs inside paragraphs, text outside any", "<w:p><w:r><w:t>au</w:t></w:r><w:p><w:r><w:t>innen</w:t>"
         "</w:r></w:p><w:r><w:t>ßen</w:t></w:r></w:p><w:r><w:t>frei</w:t></w:r>" + absatz("danach")},
        {"lists", nummern + nummern + absatz("dazwischen") + nummern},
        {"tables: at the start, back to back, at the end", tabelle(zeile("a", "b")) + tabelle(zeile("c", "d"))
         + absatz("Mitte") + tabelle(zeile("e", "") + zeile("", "f"))},
        {"cells with several paragraphs, empty and missing cells",
         tabelle("<w:tr><w:tc>" + absatz("a1") + absatz("a2") + "</w:tc><w:tc></w:tc></w:tr><w:tr>" + zelle("c") + "</w:tr>")
         + absatz("Nach")},
        {"a table in a paragraph and in a cell", "<w:p>" + tabelle(zeile("a", "b")) + "</w:p>"
         + tabelle("<w:tr><w:tc>" + tabelle(zeile("x", "y")) + absatz("z") + "</w:tc>" + zelle("b") + "</w:tr>")},
        {"a row longer than the grid", tabelle(zeile("a", "b") + "<w:tr>" + zelle("c") + zelle("d") + zelle("e") + "</w:tr>"
         + zeile("f", "g"))},
        {"a long table", absatz("Vor") + tabelle(lang) + absatz("Nach")},
        {"a long table cut off", absatz("Vor") + tabelle(lang).chopped(8)},
        {"a table without rows", "<w:tbl>" + gitter + "</w:tbl>" + absatz("Nach")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                         "wordprocessingml/2006/main\"><w:body>" + f.body;
        if (!f.body.endsWith("</w:tr>"))
            xml += "</w:body></w:document>";
        QTextDocument d;
        // The fourth argument is a numbering part that makes list 1 a bullet list, for the "lists"
        // case.
        ASSERT_TRUE(wordimport::readDocumentXml(xml, &d, nullptr, "<w:numbering><w:abstractNum w:abstractNumId=\"0\">"
                                                "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
                                                "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>").ok());
        QString allein;
        ASSERT_TRUE(wordimport::readDocumentXmlText(xml, &allein).ok());
        EXPECT_EQ(allein, text(d));
    }
    // The text is preset to check that the text-alone reader reports failure on broken input;
    // whether it keeps the old text is not checked.
    QString allein = "alt";
    // The paragraph opened here is closed by the body's end tag, which makes the XML malformed.
    EXPECT_TRUE(wordimport::readDocumentXmlText("<w:document><w:body><w:p></w:body>", &allein).failed());
    // Bytes that are no zip archive fail before any XML is read.
    EXPECT_TRUE(wordimport::readDocxText("kein Archiv", &allein).failed());
}

// Styles of styles.xml along their basedOn chains, under the document's defaults and beneath
// what a paragraph and a run say themselves; a loop in a chain and a style named but missing.
TEST(DocControl, WordStylesGiveFormatsAlongTheirChains)
{
    const QByteArray stile =
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:asciiTheme=\"minorHAnsi\" w:ascii=\"Arial\"/>"
        "<w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Standard\"><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Kopf\"><w:basedOn w:val=\"Standard\"/><w:pPr>"
        "<w:spacing w:before=\"480\" w:after=\"0\"/><w:ind w:left=\"300\"/></w:pPr>"
        "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Kopf2\"><w:basedOn w:val=\"Kopf\"/>"
        "<w:rPr><w:i/><w:sz w:val=\"28\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Ring1\"><w:basedOn w:val=\"Ring2\"/><w:rPr><w:i/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Ring2\"><w:basedOn w:val=\"Ring1\"/><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Genau\"><w:pPr><w:spacing w:line=\"300\" w:lineRule=\"exact\"/>"
        "<w:pageBreakBefore/></w:pPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Rot\"><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"RotFett\"><w:basedOn w:val=\"Rot\"/><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Gitter\"><w:pPr><w:spacing w:after=\"999\"/></w:pPr></w:style>"
        "</w:styles>";
    const QByteArray thema = "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
                             "<a:fontScheme><a:majorFont><a:latin typeface=\"Liberation Sans\"/></a:majorFont>"
                             "<a:minorFont><a:latin typeface=\"Liberation Serif\"/></a:minorFont></a:fontScheme>"
                             "</a:themeElements></a:theme>";
    auto absatz = [](const QByteArray &ppr, const QByteArray &text, const QByteArray &rpr = {}) {
        return "<w:p><w:pPr>" + ppr + "</w:pPr><w:r><w:rPr>" + rpr + "</w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
    };
    const QByteArray body =
        absatz("", "ohne") + absatz("<w:pStyle w:val=\"Kopf2\"/>", "kopf")
        + absatz("<w:pStyle w:val=\"Kopf\"/><w:spacing w:before=\"0\"/><w:ind w:left=\"0\"/>"
                 "<w:pPrChange><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:pPrChange>",
                 "eigen", "<w:b w:val=\"0\"/><w:sz w:val=\"20\"/>")
        + absatz("<w:pStyle w:val=\"Ring1\"/>", "ring") + absatz("<w:pStyle w:val=\"Fehlt\"/>", "fehlt")
        + absatz("<w:pStyle w:val=\"Genau\"/><w:pageBreakBefore w:val=\"0\"/>", "genau")
        + absatz("<w:pStyle w:val=\"Genau\"/>", "seite", "<w:rStyle w:val=\"RotFett\"/><w:i/>");
    const QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                           "wordprocessingml/2006/main\"><w:body>" + body + "</w:body></w:document>";
    QTextDocument d;
    // The styles and the theme go in as the fifth and sixth arguments; no numbering part is given.
    ASSERT_TRUE(wordimport::readDocumentXml(xml, &d, nullptr, {}, stile, thema).ok());
    auto zeichen = [&](int absatzNr) { return QTextCursor(d.findBlockByNumber(absatzNr)).block().begin().fragment().charFormat(); };
    auto format = [&](int absatzNr) { return d.findBlockByNumber(absatzNr).blockFormat(); };
    ASSERT_EQ(d.blockCount(), 7);

    // the default style over the defaults; the theme's font before the named one
    EXPECT_EQ(zeichen(0).fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    // Standard is the default paragraph style; its size of 24 half-points gives 12 pt over the
    // defaults' 11.
    EXPECT_EQ(zeichen(0).fontPointSize(), 12);
    // 160 twips divided by 15 twips per pixel at 96 dpi gives about 10.67 pixels.
    EXPECT_NEAR(format(0).bottomMargin(), 160 / 15.0, 1e-9);
    EXPECT_EQ(format(0).lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // A line value of 259 in auto mode is 259 / 240 of single spacing, so about 107.9 %.
    EXPECT_NEAR(format(0).lineHeight(), 259 * 100.0 / 240, 1e-9);
    // a chain of three: each says what it names
    EXPECT_EQ(zeichen(1).fontPointSize(), 14);
    EXPECT_EQ(zeichen(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(zeichen(1).fontItalic());
    EXPECT_EQ(zeichen(1).fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    // From Kopf: 480 twips before the paragraph is 32 pixels, and 300 twips of indent is 20.
    EXPECT_NEAR(format(1).topMargin(), 32, 1e-9);
    EXPECT_EQ(format(1).bottomMargin(), 0);
    EXPECT_NEAR(format(1).leftMargin(), 20, 1e-9);
    EXPECT_NEAR(format(1).lineHeight(), 259 * 100.0 / 240, 1e-9) << "the defaults beneath the chain";
    // what the paragraph and its run say replace the style's; a tracked change's old properties do not count
    EXPECT_EQ(format(2).topMargin(), 0);
    EXPECT_EQ(format(2).leftMargin(), 0);
    EXPECT_EQ(format(2).alignment(), Qt::AlignLeft);
    // The run's explicit b of 0 cancels Kopf's bold, and its 20 half-points give 10 pt.
    EXPECT_EQ(zeichen(2).fontWeight(), QFont::Normal);
    EXPECT_EQ(zeichen(2).fontPointSize(), 10);
    // a loop: both styles once; a style that is missing: the default one
    EXPECT_TRUE(zeichen(3).fontItalic());
    EXPECT_EQ(zeichen(3).fontWeight(), QFont::Bold);
    // The missing style "Fehlt" falls back to Standard, so the paragraph gets 12 pt and the
    // defaults' spacing after it.
    EXPECT_EQ(zeichen(4).fontPointSize(), 12);
    EXPECT_NEAR(format(4).bottomMargin(), 160 / 15.0, 1e-9);
    // an exact line height, a page break of the style and one the paragraph turns off
    EXPECT_EQ(format(5).lineHeightType(), QTextBlockFormat::FixedHeight);
    // An exact line of 300 twips is a fixed height of 20 pixels.
    EXPECT_NEAR(format(5).lineHeight(), 20, 1e-9);
    // The paragraph's own pageBreakBefore of 0 turns off the break that Genau sets; the last
    // paragraph keeps it.
    EXPECT_FALSE(format(5).pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(format(6).pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // a chain of character styles beneath the run's own properties; the paragraph's size under it
    EXPECT_EQ(zeichen(6).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(zeichen(6).fontWeight(), QFont::Bold);
    EXPECT_TRUE(zeichen(6).fontItalic());
    // Genau has no basedOn, so Standard's 12 pt does not reach it and the defaults' 11 pt applies.
    EXPECT_EQ(zeichen(6).fontPointSize(), 11) << "the defaults' size: the style names none";

    // the text alone begins the same paragraphs on a new page
    richtext::TextModel m(&d);
    m.setPageBreaks(true);
    QString allein;
    // The styles are passed to the text-alone reader too, so it sees Genau's page break.
    ASSERT_TRUE(wordimport::readDocumentXmlText(xml, &allein, stile).ok());
    EXPECT_EQ(allein, m.text());
    // The form feed before "seite" comes from Genau's page break. "genau" has that break turned
    // off.
    EXPECT_TRUE(allein.endsWith("genau\fseite")) << qPrintable(allein);
}

TEST(DocControl, UnreadableWordFilesFailInGerman)
{
    const QString dir = testenv::tempFolder();
    DocControl d;
    d.setText(QStringLiteral("bleibt"));
    struct Case { const char *name; QByteArray data; };
    // Three unreadable inputs: plain text under a .doc name, a zip header followed by junk, and a
    // binary header followed by zero bytes.
    const Case cases[] = {
        {"text.doc", "Nur Text, kein Word."},
        {"kaputt.docx", QByteArray("PK\x03\x04") + QByteArray(300, 'z')},
        {"kaputt.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(2000, '\0')},
    };
    for (const Case &c : cases) {
        writeAll(dir + c.name, c.data);
        const RichTextError e = d.Load(dir + c.name, 0, DocControl::stWord);
        EXPECT_EQ(e.number, RichTextError::WordNotReadable) << c.name;
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("Das Word-Dokument kann nicht gelesen werden.")))
            << c.name;
        // A failed load leaves the text that was there before.
        EXPECT_EQ(d.Text(), QStringLiteral("bleibt")) << c.name;
    }
    // A converter that hangs is stopped at its time limit.
    const QString slow = dir + "langsam.sh";
    // A script that sleeps 20 seconds, far longer than the 300 given as the limit at the next
    // call.
    writeAll(slow, "#!/bin/sh\nexec sleep 20\n");
    // Makes the script executable so that it actually runs and the time limit is what ends it.
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    wordimport::setAntiwordProgram(slow, 300);
    RichTextError e = d.Load(kFix + "sample.doc", 0, DocControl::stWord);
    EXPECT_EQ(e.number, RichTextError::WordNotReadable);
    // A program that does not exist also fails, and the message names antiword.
    wordimport::setAntiwordProgram(dir + "gibtesnicht", 300);
    e = d.Load(kFix + "sample.doc", 0, DocControl::stWord);
    EXPECT_EQ(e.number, RichTextError::WordNotReadable);
    EXPECT_TRUE(e.description.contains(QStringLiteral("antiword")));
    // Back to the usual program, with no time limit argument, for the tests that follow.
    wordimport::setAntiwordProgram(QStringLiteral("antiword"));
}

// Into an empty control a Word or RTF file is read in place. A Word file that turns out broken
// halfway leaves the control empty, not half filled; files that read give the same document as a
// load over old text.
TEST(DocControl, FilesReadInPlaceAreAllOrNothing)
{
    const QString kaputt = testenv::tempFolder() + "halb.docx";
    // The second paragraph closes its text with a wrong tag, so reading fails after the first
    // paragraph has been read.
    const QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\"><w:body>"
                           "<w:p><w:r><w:t>Anfang</w:t></w:r></w:p><w:p><w:r><w:t>kaputt</w:x></w:p></w:body></w:document>";
    int err = 0;
    // ZIP_TRUNCATE makes a fresh archive even if the file is left over from an earlier run.
    zip_t *z = zip_open(QFile::encodeName(kaputt).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // A last argument of 0 tells libzip not to free the buffer; xml stays alive until after
    // zip_close writes the archive.
    ASSERT_GE(zip_file_add(z, "word/document.xml", zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0),
                           ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    DocControl leer;
    EXPECT_EQ(leer.Load(kaputt, 0, DocControl::stWord).number, RichTextError::WordNotReadable);
    // The failed load must leave the control empty, not holding "Anfang".
    EXPECT_TRUE(leer.document()->isEmpty());
    EXPECT_EQ(leer.Text(), QString());

    struct Fall { const char *datei; int typ; };
    for (const Fall &f : {Fall{"sample.docx", DocControl::stWord}, Fall{"tables.rtf", DocControl::stRTF},
                          Fall{"pictures.rtf", DocControl::stRTF}}) {
        // The same file is loaded into an empty control and into one holding old text. Text,
        // structure, saved RTF and page attributes must match.
        DocControl vorOrt, ueberText;
        ueberText.setText(QStringLiteral("alter Text"));
        ASSERT_TRUE(vorOrt.Load(kFix + f.datei, 0, f.typ).ok()) << f.datei;
        ASSERT_TRUE(ueberText.Load(kFix + f.datei, 0, f.typ).ok()) << f.datei;
        EXPECT_EQ(vorOrt.Text(), ueberText.Text()) << f.datei;
        EXPECT_EQ(dokumentAufbau(*vorOrt.document()), dokumentAufbau(*ueberText.document())) << f.datei;
        EXPECT_EQ(vorOrt.Save(testenv::tempFolder() + "a.rtf", 0, DocControl::stRTF).ok(), true);
        EXPECT_EQ(ueberText.Save(testenv::tempFolder() + "b.rtf", 0, DocControl::stRTF).ok(), true);
        EXPECT_EQ(readAll(testenv::tempFolder() + "a.rtf"), readAll(testenv::tempFolder() + "b.rtf")) << f.datei;
        // Attributes 0 to 5 are compared; which setting each index holds is not tested here.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(vorOrt.LoadSaveAttribute(i), ueberText.LoadSaveAttribute(i)) << f.datei;
        // A load must leave nothing to undo.
        EXPECT_FALSE(vorOrt.document()->isUndoAvailable()) << f.datei;
    }
}

TEST(DocControl, PackedWordFilesThatUnpackTooLargeAreRefused)
{
    // 40 MB of empty paragraphs pack into a few kilobytes.
    const QString file = testenv::tempFolder() + "bombe.docx";
    QByteArray xml = "<?xml version=\"1.0\"?><w:document xmlns:w=\"w\"><w:body>";
    // 40 << 20 is 41,943,040 spaces, which compress to a small fraction of that.
    xml += QByteArray(40 << 20, ' ');
    xml += "<w:p><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>";
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    zip_source_t *src = zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0);
    ASSERT_GE(zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The packed file is under 1 MiB (1 << 20), so only the unpacked size can cause the refusal.
    EXPECT_LT(QFile(file).size(), 1 << 20);
    DocControl d;
    const RichTextError e = d.Load(file, 0, DocControl::stWord);
    EXPECT_EQ(e.number, RichTextError::WordNotReadable);
    // The message names the reason with "zu groß".
    EXPECT_TRUE(e.description.contains(QStringLiteral("zu groß")));
}

// antiword's picture marks go, whole lines of them with their line; lines of a single "p", "i"
// or "c" (a list's letters, an abbreviation) stay.
TEST(DocControl, PictureMarksOfAntiwordGoAndOtherLinesStay)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    const QString stellvertreter = dir + "antiword.sh";
    // The script prints a leading empty line, a line holding only a picture mark, lines of a
    // single letter, and a mark in the middle of a line.
    writeAll(stellvertreter, "#!/bin/sh\nprintf '\\nOben\\n[pic]\\np\\ni\\nc\\nText [pic] weiter\\nUnten\\n'\n");
    QFile::setPermissions(stellvertreter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The load now runs this script as antiword, with 5000 as its limit.
    wordimport::setAntiwordProgram(stellvertreter, 5000);
    DocControl d;
    const RichTextError e = d.Load(kFix + "sample.doc", 0, DocControl::stWord);
    // Restored before the checks, so a failed load cannot leave the script in place for later
    // tests.
    wordimport::setAntiwordProgram(QStringLiteral("antiword"));
    ASSERT_TRUE(e.ok()) << e.description.toStdString();
    // The leading empty line and the line holding only the mark are gone. The single letters stay,
    // and the mark inside a line leaves its two spaces behind. Lines are joined with CRLF.
    EXPECT_EQ(d.Text(), QStringLiteral("Oben\r\np\r\ni\r\nc\r\nText  weiter\r\nUnten")) << d.Text().toStdString();
}
