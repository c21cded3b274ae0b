/*
 * Tests for the word processor's document. They check how a file name picks the stream type, and
 * how each format saves and reloads text, bold and italic, the table, the page break and the page
 * values. Further tests cover the own format's head in front of its RTF body, loading binary Word
 * files without waiting, text encodings, and PDF export checked with pdfinfo, pdftotext and
 * pdftoppm. They also cover saving on a full disk, undo kinds, margins across undo and emptying,
 * and pagination and preview drawn independently of the screen. The helpers build one sample
 * document and look up formats, page breaks and tables in a loaded one.
 */
#include "platform/doccontrol/Document.h"
#include "Seitenbild.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include <QDir>
#include <QFile>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtEndian>
#include <gtest/gtest.h>

using wp::Document;

using richtext::RichTextError;

namespace {
// The folder comes from the build; the trailing slash lets fixture names be appended directly.
const QString kFix = QStringLiteral(TP_FIXTURES_DIR "/richtext/");

using testenv::readFile;

void writeAll(const QString &path, const QByteArray &data)
{
    ASSERT_TRUE(testenv::writeFile(path, data));
}

// Returns only the tool's standard output as UTF-8 and waits at most 30 seconds; a tool that
// cannot start gives an empty string, so the checks on it fail instead of hanging.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// German text with bold and italic words, a table of two by two, then a page break.
void fillSample(Document &d)
{
    // A cursor on a new document stands at position 0, so the sample is built in reading order.
    QTextCursor c(d.textDocument());
    c.insertText(QStringLiteral("Grüße aus Köln: "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("fettes Wort"), bold);
    // An empty format ends the bold, so the joining words are plain.
    c.insertText(QStringLiteral(" und "), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("schräges Wort"), italic);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable *t = c.insertTable(2, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Straße"));
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Maß"));
    t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Ärger"));
    t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("Öl"));
    // insertTable leaves the cursor in the first cell; moving to End puts the following block
    // behind the table.
    c.movePosition(QTextCursor::End);
    QTextBlockFormat neueSeite;
    neueSeite.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The last block always starts a new page, which the round trip and PDF checks count as page
    // 2.
    c.insertBlock(neueSeite);
    c.insertText(QStringLiteral("Zweite Seite übrig"));
}

// The format of the first character of text in the document.
QTextCharFormat formatOf(const Document &d, const QString &text)
{
    const QTextCursor f = d.textDocument()->find(text);
    // Text not found gives a default format, so the caller's checks on bold or italic then fail.
    if (f.isNull())
        return {};
    QTextCursor c(d.textDocument());
    // charFormat reports the character before the position, so one past the match start yields the
    // match's first character.
    c.setPosition(f.selectionStart() + 1);
    return c.charFormat();
}

bool hasPageBreakBefore(const Document &d, const QString &text)
{
    const QTextCursor f = d.textDocument()->find(text);
    // The policy is a flag set, so the bit is tested rather than compared.
    return !f.isNull() && (f.block().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

QTextTable *firstTable(const Document &d)
{
    // Only direct children of the root frame are searched; a table inside another frame is not
    // found.
    for (QTextFrame *f : d.textDocument()->rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    return nullptr;
}
} // namespace

TEST(WpDocument, StreamTypeByName)
{
    // The cases show that the ending alone decides, in any letter case and without a dot
    // ("abctxm", "fooRTF"); no name or an unknown ending gives plain text.
    struct Fall { const char *name; int type; };
    const Fall faelle[] = {
        {"brief.txm", wp::stOwn},   {"BRIEF.TXM", wp::stOwn},  {"abctxm", wp::stOwn},
        {"a.rtf", wp::stRTF},       {"fooRTF", wp::stRTF},     {"x.htm", wp::stHTML},
        {"x.HTML", wp::stHTML},     {"x.html", wp::stHTML},    {"x.HTM", wp::stHTML},
        {"x.doc", wp::stWord},      {"x.docx", wp::stWord},    {"x.xml", wp::stXML},
        {"x.css", wp::stCSS},       {"x.pdf", wp::stPDF},      {"x.xyz", wp::stPlainText},
        {"noext", wp::stPlainText}, {"", wp::stPlainText},     {"x.txt", wp::stPlainText},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(wp::GetStreamType(QString::fromUtf8(f.name)), f.type) << f.name;
}

TEST(WpDocument, OwnFormatHasItsHeadAndKeepsThePage)
{
    const QString file = testenv::tempFolder() + "/brief.txm";
    Document a;
    fillSample(a);
    a.setPageWidth(16838); // landscape, margins of their own
    a.setPageHeight(11906);
    a.setPageMarginL(1000);
    a.setPageMarginT(1100);
    a.setPageMarginR(1200);
    a.setPageMarginB(1300);
    ASSERT_TRUE(a.SaveFile(file).ok());
    const QByteArray data = readFile(file);
    ASSERT_GT(data.size(), 30);
    // The head is seven little-endian 32-bit fields: 23, the margins left, top, right and bottom,
    // then height before width, so the landscape page puts 11906 at field 5 and 16838 at field 6.
    const qint32 expected[7] = {23, 1000, 1100, 1200, 1300, 11906, 16838};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(qFromLittleEndian<qint32>(data.constData() + 4 * i), expected[i]) << "field " << i;
    // Bytes 28 and 29 are zero, and the RTF text starts at offset 30.
    EXPECT_EQ(data.mid(28, 2), QByteArray(2, '\0'));
    EXPECT_TRUE(data.mid(30).startsWith("{\\rtf"));

    // The head is not read: the page comes back from the data behind it.
    QByteArray otherHead = data;
    // Bytes 4 to 27, all six page fields, are overwritten; only the value at offset 0 stays.
    otherHead.replace(4, 24, QByteArray(24, '\x7f'));
    writeAll(file, otherHead);
    Document b;
    ASSERT_TRUE(b.LoadFile(file).ok());
    EXPECT_EQ(b.PageWidth(), 16838);
    EXPECT_EQ(b.PageHeight(), 11906);
    EXPECT_EQ(b.PageMarginL(), 1000);
    EXPECT_EQ(b.PageMarginT(), 1100);
    EXPECT_EQ(b.PageMarginR(), 1200);
    EXPECT_EQ(b.PageMarginB(), 1300);
    EXPECT_EQ(b.Text(), a.Text());
}

TEST(WpDocument, OwnFilesThatAreNotOursFail)
{
    const QString dir = testenv::tempFolder() + "/";
    struct Fall { const char *name; QByteArray data; };
    // None of these is a valid own file: empty, shorter than the head, a head with nothing behind
    // it, a head followed by plain text, and a PNG signature.
    const Fall faelle[] = {
        {"leer.txm", {}},
        {"kurz.txm", QByteArray("\x17\0\0\0", 4)},
        {"genau30.txm", QByteArray(30, '\0')},
        {"fremd.txm", QByteArray(30, '\0') + "Das ist kein Dokument von uns."},
        {"bild.txm", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(200, 'x')},
    };
    for (const Fall &f : faelle) {
        writeAll(dir + f.name, f.data);
        Document d;
        d.setText(QStringLiteral("bleibt"));
        const RichTextError e = d.LoadFile(dir + f.name);
        EXPECT_TRUE(e.failed()) << f.name;
        EXPECT_FALSE(e.description.isEmpty()) << f.name;
        // A failed load leaves the text set before it in place.
        EXPECT_EQ(d.Text(), QStringLiteral("bleibt")) << f.name;
    }
    Document d;
    // A missing file is told apart from bad content by its error number.
    EXPECT_EQ(d.LoadFile(dir + "gibtsnicht.txm").number, RichTextError::FileNotFound);
}

// Every format the word processor saves keeps the German text; the rich ones keep bold, italic,
// the table and the page break, and all but text the page values too.
TEST(WpDocument, RoundTripsByFileName)
{
    struct Fall { const char *name; bool formats; bool page; };
    // Plain text keeps neither formats nor page values, so both flags are false only for it.
    const Fall faelle[] = {
        {"r.txm", true, true}, {"r.rtf", true, true}, {"r.doc", true, true},
        {"r.htm", true, true}, {"r.html", true, true}, {"r.txt", false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString file = testenv::tempFolder() + "/" + f.name;
        Document a;
        fillSample(a);
        a.setPageMarginL(2000);
        a.setPageWidth(12240); // Letter
        a.setPageHeight(15840);
        ASSERT_TRUE(a.SaveFile(file).ok());
        Document b;
        ASSERT_TRUE(b.LoadFile(file).ok());
        for (const char *w : {"Grüße aus Köln", "fettes Wort", "schräges Wort", "Straße", "Ärger", "Öl",
                              "Zweite Seite übrig"})
            EXPECT_TRUE(b.Text().contains(QString::fromUtf8(w))) << w;
        if (f.formats) {
            EXPECT_EQ(formatOf(b, "fettes Wort").fontWeight(), QFont::Bold);
            EXPECT_TRUE(formatOf(b, "schräges Wort").fontItalic());
            EXPECT_FALSE(formatOf(b, "Grüße").fontItalic());
            QTextTable *t = firstTable(b);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->rows(), 2);
            EXPECT_EQ(t->columns(), 2);
            EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("Öl"));
            EXPECT_TRUE(hasPageBreakBefore(b, "Zweite Seite"));
            // The page break before the last block makes exactly two pages.
            EXPECT_EQ(b.CurrentPages(), 2);
        }
        if (f.page) {
            EXPECT_EQ(b.PageWidth(), 12240);
            EXPECT_EQ(b.PageHeight(), 15840);
            EXPECT_EQ(b.PageMarginL(), 2000);
        } else {
            // A text file carries no page values, so the loaded document keeps the defaults of a
            // new one.
            EXPECT_EQ(b.PageWidth(), 11906); // what a new document has
            EXPECT_EQ(b.PageMarginL(), 1440);
        }
    }
}

TEST(WpDocument, WordFilesReadByTheirContent)
{
    // RTF under a Word name, and a real binary Word file through antiword
    Document d;
    // The binary fixture only has to yield some text; its wording is not checked.
    ASSERT_TRUE(d.LoadFile(kFix + "sample.doc").ok());
    EXPECT_FALSE(d.Text().trimmed().isEmpty());
    const QString rtfAlsDoc = testenv::tempFolder() + "/rtf.doc";
    writeAll(rtfAlsDoc, "{\\rtf1\\ansi {\\b Fett} und normal}");
    // An RTF under a .doc name is recognised by its content and read as RTF, bold included.
    ASSERT_TRUE(d.LoadFile(rtfAlsDoc).ok());
    EXPECT_EQ(d.Text(), QStringLiteral("Fett und normal"));
    EXPECT_EQ(formatOf(d, "Fett").fontWeight(), QFont::Bold);
}

TEST(WpDocument, BinaryWordFilesLoadWithoutWaiting)
{
    Document d;
    d.setText(QStringLiteral("bisher"));
    QSignalSpy loaded(&d, &Document::Loaded);
    // The binary fixture needs the external converter, so the call returns while loading is still
    // running.
    d.LoadFileAsync(kFix + "sample.doc");
    ASSERT_TRUE(d.Loading());
    EXPECT_EQ(d.Text(), QStringLiteral("bisher")); // until antiword is done
    ASSERT_TRUE(loaded.wait(30000));
    // Loaded carries the RichTextError as its first argument.
    EXPECT_TRUE(loaded.first().first().value<RichTextError>().ok());
    EXPECT_FALSE(d.Loading());
    EXPECT_NE(d.Text(), QStringLiteral("bisher"));
    EXPECT_FALSE(d.Text().trimmed().isEmpty());

    // a file that needs no converter is done at once; a cancelled run reports nothing
    loaded.clear();
    d.LoadFileAsync(kFix + "features.rtf");
    // An RTF load emits Loaded before LoadFileAsync returns, so the count is 1 without waiting.
    EXPECT_EQ(loaded.size(), 1);
    d.setText(QStringLiteral("bleibt"));
    d.LoadFileAsync(kFix + "sample.doc");
    // Cancelling right after the start: no Loaded arrives within half a second, and the text set
    // before stays.
    d.CancelLoad();
    EXPECT_FALSE(loaded.wait(500));
    EXPECT_EQ(d.Text(), QStringLiteral("bleibt"));
}

TEST(WpDocument, TextFilesUtf8ElseWindows1252)
{
    const QString dir = testenv::tempFolder() + "/";
    // The same word as UTF-8 bytes and as single-byte Windows-1252 bytes; both must decode to one
    // text with the CRLF kept.
    writeAll(dir + "utf8.txt", "Gr\xc3\xbc\xc3\x9f" "e\r\nZeile");
    writeAll(dir + "ansi.txt", "Gr\xfc\xdf" "e\r\nZeile");
    for (const char *name : {"utf8.txt", "ansi.txt"}) {
        Document d;
        ASSERT_TRUE(d.LoadFile(dir + name).ok());
        EXPECT_EQ(d.Text(), QStringLiteral("Grüße\r\nZeile")) << name;
    }
    Document d;
    d.setText(QStringLiteral("Grüße\r\nZeile"));
    // Saving writes UTF-8 and leaves the CRLF as it is.
    ASSERT_TRUE(d.SaveFile(dir + "raus.txt").ok());
    EXPECT_EQ(readFile(dir + "raus.txt"), QByteArray("Gr\xc3\xbc\xc3\x9f" "e\r\nZeile"));
}

TEST(WpDocument, PdfExportHasThePagesTheTextAndThePageSize)
{
    const QString file = testenv::tempFolder() + "/export.pdf";
    Document d;
    fillSample(d);
    ASSERT_TRUE(d.ExportFile(file).ok());
    EXPECT_TRUE(readFile(file).startsWith("%PDF"));
    const QString info = run("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << qPrintable(info);
    // A4 is 595 by about 842 points; the pattern accepts a height of 841 or 842 and optional
    // decimals, as pdfinfo may print either.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << qPrintable(info);
    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const char *w : {"Grüße aus Köln", "fettes Wort", "Straße", "Zweite Seite übrig"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w;
    Document leer;
    // PDF is only an export target, so loading it fails.
    EXPECT_TRUE(leer.LoadFile(file).failed()); // PDF is written, not read
}

// Saving by name on a full disk: the reason comes back, the old file stays whole.
TEST(WpDocument, AFailedSaveReportsAndLeavesTheOldFile)
{
    TP_VOLLER_DATENTRAEGER(disk);
    const QStringList names = {"alt.txm", "alt.rtf", "alt.htm", "alt.doc", "alt.txt", "alt.pdf"};
    for (const QString &n : names)
        ASSERT_TRUE(disk.anlegen(n, "alter Inhalt"));
    disk.fuellen();
    Document d;
    fillSample(d);
    for (const QString &n : names) {
        const RichTextError e = d.SaveFile(disk.pfad(n));
        EXPECT_TRUE(e.failed()) << qPrintable(n);
        EXPECT_EQ(e.description, QString::fromUtf8("Der Datenträger ist voll.")) << qPrintable(n);
        // Each failed save must leave the old content byte for byte.
        EXPECT_EQ(disk.lesen(n), "alter Inhalt") << qPrintable(n);
    }
    // The expected count is one more than the six names; any file left behind by a failed save
    // would raise it.
    EXPECT_EQ(disk.dateien().size(), names.size() + 1); // nothing left behind
}

TEST(WpDocument, UndoAndRedoKnowTheirKinds)
{
    Document d;
    // An empty history reports kind 0 in both directions.
    EXPECT_EQ(d.UndoKind(), 0);
    EXPECT_EQ(d.RedoKind(), 0);
    QTextCursor c(d.textDocument());
    c.insertText(QStringLiteral("Hallo Welt"));
    EXPECT_TRUE(d.CanUndo());
    EXPECT_EQ(d.UndoKind(), 1);
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Bolding the first five characters is a step of its own, of a different kind than typing.
    c.mergeCharFormat(bold);
    EXPECT_EQ(d.UndoKind(), 3);
    c.setPosition(5);
    c.setPosition(10, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    EXPECT_EQ(d.UndoKind(), 2);
    EXPECT_EQ(d.RedoKind(), 0);

    // An undone step reports a redo kind different from its undo kind: undoing the deletion, kind
    // 2, gives redo kind 11.
    d.Undo();
    EXPECT_EQ(d.RedoKind(), 11);
    EXPECT_EQ(d.UndoKind(), 3);
    d.Undo();
    EXPECT_EQ(d.RedoKind(), 12);
    EXPECT_EQ(d.UndoKind(), 1);
    d.Undo();
    EXPECT_EQ(d.RedoKind(), 10);
    EXPECT_EQ(d.UndoKind(), 0);
    EXPECT_FALSE(d.CanUndo());
    d.Redo();
    EXPECT_EQ(d.UndoKind(), 1);
    EXPECT_EQ(d.RedoKind(), 12);
    // a new step drops the redo steps behind it
    QTextCursor e(d.textDocument());
    e.movePosition(QTextCursor::End);
    // A new deletion after the redo is again kind 2, and it empties the redo side.
    e.deletePreviousChar();
    EXPECT_EQ(d.UndoKind(), 2);
    EXPECT_EQ(d.RedoKind(), 0);
    EXPECT_FALSE(d.CanRedo());
}

TEST(WpDocument, MarginsSurviveUndoAndEmptying)
{
    Document d;
    d.setText(QStringLiteral("Hallo"));
    d.setPageMarginL(3000);
    // A margin change is an undo step of the same kind as a format change.
    EXPECT_EQ(d.UndoKind(), 3);
    d.Undo();
    EXPECT_EQ(d.PageMarginL(), 1440);
    d.Redo();
    EXPECT_EQ(d.PageMarginL(), 3000);
    // emptied with a new root frame: the margins stay the document's
    d.textDocument()->setHtml(QStringLiteral("<p>neu</p>"));
    EXPECT_EQ(d.PageMarginL(), 3000);
    EXPECT_DOUBLE_EQ(d.textDocument()->rootFrame()->frameFormat().leftMargin(), 200.0);
    // clear also drops the undo history, so the margin step is gone.
    d.textDocument()->clear();
    EXPECT_DOUBLE_EQ(d.textDocument()->rootFrame()->frameFormat().leftMargin(), 200.0);
    EXPECT_FALSE(d.CanUndo());
}

TEST(WpDocument, LoadAndResetAreNoChangeAndNoUndoStep)
{
    const QString file = testenv::tempFolder() + "/l.rtf";
    Document a;
    fillSample(a);
    ASSERT_TRUE(a.SaveFile(file).ok());
    Document d;
    int changes = 0;
    // Only Change signals emitted after the connection are counted: those of the load, the reset
    // and the margin change.
    QObject::connect(&d, &Document::Change, [&] { ++changes; });
    ASSERT_TRUE(d.LoadFile(file).ok());
    d.ResetContents();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(d.CanUndo());
    d.setPageMarginT(2000);
    // A margin change after the load is a real change and emits Change exactly once.
    EXPECT_EQ(changes, 1);
}

TEST(WpDocument, PaginationDoesNotDependOnTheScreen)
{
    // 25 paragraphs of exactly one line of 93 units: ten to an A4 page with 1 inch margins
    Document d;
    QTextCursor c(d.textDocument());
    QTextBlockFormat bf;
    // A fixed line height gives every paragraph the same height whatever its font.
    bf.setLineHeight(93, QTextBlockFormat::FixedHeight);
    for (int i = 0; i < 25; ++i) {
        if (i > 0)
            c.insertBlock();
        c.setBlockFormat(bf);
        c.insertText(QStringLiteral("Zeile %1").arg(i + 1));
    }
    // 25 lines at ten a page need three pages.
    EXPECT_EQ(d.CurrentPages(), 3);
    // the layout's own device: 96 dpi whatever the screen has
    const QPaintDevice *device = d.textDocument()->documentLayout()->paintDevice();
    ASSERT_NE(device, nullptr);
    // The layout's device is fixed at 96 dpi, so the page count does not follow the screen the
    // test runs on.
    EXPECT_EQ(device->logicalDpiY(), 96);
    // The top margin grows by five lines of 93 at 15 margin units each, leaving five lines a page,
    // so 25 lines need five pages.
    d.setPageMarginT(1440 + 93 * 15 * 5); // five lines less on a page
    EXPECT_EQ(d.CurrentPages(), 5);
}


TEST(WpDocument, PreviewAndPdfShowTheSamePage)
{
    const QString file = testenv::tempFolder() + "/gleich.pdf";
    Document d;
    fillSample(d);
    QTextCursor c(d.textDocument());
    QTextCharFormat big;
    big.setFontPointSize(40);
    // The 40 point heading at the very start puts large glyphs on page 1 only, which makes page 1
    // and page 2 look clearly different.
    c.insertText(QStringLiteral("GROSSE ÜBERSCHRIFT\n"), big);
    ASSERT_TRUE(d.ExportFile(file).ok());
    // pdftoppm renders only page 1 at 96 dpi, the preview's scale, and names its output
    // gleich-1.png.
    run("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", file, testenv::tempFolder() + "/gleich"});
    QImage pdf(testenv::tempFolder() + "/gleich-1.png");
    ASSERT_FALSE(pdf.isNull());

    // the preview draws at its print zoom on a page box of the page's size at 96 dpi
    QImage preview(qRound(d.pageSize().width()), qRound(d.pageSize().height()), QImage::Format_RGB32);
    preview.fill(Qt::gray);
    {
        QPainter p(&preview);
        // The painter must finish before the image is compared, hence the enclosing block.
        d.drawPage(&p, 1, 1.0);
    }
    // the second page, drawn the same way, tells how far apart two different pages are
    QImage zweite(preview.size(), QImage::Format_RGB32);
    {
        QPainter p(&zweite);
        d.drawPage(&p, 2, 1.0);
    }
    // The preview of page 1 must be at least four times closer to the PDF's first page than the
    // drawing of page 2 is.
    const double same = difference(thumb(preview), thumb(pdf));
    const double other = difference(thumb(zweite), thumb(pdf));
    EXPECT_LT(same * 4, other) << same << " " << other;
}
