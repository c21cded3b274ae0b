/*
 * Exercises the RTF reader and writer against fixture files and inline RTF, and checks the
 * plain-text codec. Most tests read RTF into a QTextDocument with rtf::read and inspect its text,
 * character and block formats, tables and images. Many then write the document with rtf::write,
 * read it again and expect the same result. Helpers in the anonymous namespace load fixtures,
 * flatten a document to model text, find blocks and character formats, and describe every run, so
 * two documents can be compared as string lists. One test runs a whole folder of cases against
 * expected structure and import text.
 */
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextDocument.h"
#include "platform/richtext/TextModel.h"
#include "richtext/DokumentAufbau.h"
#include "support/Faelle.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using richtext::RichTextError;
using richtext::TextModel;

namespace {
// Fixture folder, built from the TP_FIXTURES_DIR macro set at build time; fixture() appends each
// file name to it.
const QString kFix = QStringLiteral(TP_FIXTURES_DIR "/richtext/");

QByteArray fixture(const char *name)
{
    QFile f(kFix + QLatin1String(name));
    // A missing or unreadable fixture gives an empty array. rtf::read refuses that with
    // InvalidFormat (see NotRtfIsRefused), so the calling ASSERT fails rather than the test
    // reading nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString modelText(const QTextDocument &d)
{
    // The expected strings in these tests show the converted text with paragraph ends as CRLF and
    // line breaks inside a paragraph as a bare LF.
    return TextModel::toModelText(d.toRawText());
}

QTextBlock blockStartingWith(const QTextDocument &d, const QString &start)
{
    // Linear scan from the first block; returns an invalid block when no block text starts with
    // the prefix.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(start))
            return b;
    return {};
}

// Character format at the first occurrence of word.
QTextCharFormat formatAt(const QTextDocument &d, const QString &word)
{
    const QTextCursor found = d.find(word);
    // QTextCursor takes a non-const document; this cursor only reads.
    QTextCursor c(const_cast<QTextDocument *>(&d));
    // charFormat() gives the format of the character before the cursor. One past the match start
    // therefore yields the format of the word's first character, not of the text before it.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// A description of every run: text and the properties the writer keeps.
QStringList describe(const QTextDocument &d)
{
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Per block: the horizontal alignment bits, the left margin and first-line indent rounded
        // to whole pixels, only the count of tab stops, and whether a page break comes before.
        out << QStringLiteral("P align=%1 li=%2 fi=%3 tabs=%4 page=%5")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(qRound(bf.leftMargin()))
                   .arg(qRound(bf.textIndent()))
                   .arg(bf.tabPositions().size())
                   .arg(bool(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            // Colours are printed only when the brush property is set. An unset colour and an
            // explicit black therefore stay distinct when the original and read-back documents are
            // compared.
            out << QStringLiteral("  [%1] b=%2 i=%3 u=%4 s=%5 pt=%6 fam=%7 fg=%8 bg=%9")
                       .arg(it.fragment().text())
                       .arg(f.fontWeight() >= QFont::Bold)
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(f.fontStrikeOut())
                       .arg(f.fontPointSize())
                       .arg(fam.isEmpty() ? QString() : fam.first())
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString())
                       .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString());
        }
    }
    return out;
}
} // namespace

TEST(RtfRead, EveryFeatureOfTheFixture)
{
    QTextDocument d;
    rtf::PageSetup page;
    // The page pointer receives the paper size and margins read from the document, which are
    // checked below.
    ASSERT_TRUE(rtf::read(fixture("features.rtf"), &d, &page).ok());
    const QString want = QString::fromUtf8(
        "Normal fett kursiv unter durch.\r\n"
        "Rot zentriert\r\n"
        "Grün rechts\r\n"
        "Blau eingezogen\r\n"
        "A\tB\tC\r\n"
        "Umlaute: äöüÄÖÜß €\r\n"
        "Unicode: €–台Пü\r\n"
        "Zeile eins\nZeile zwei\r\n"
        "Привет und weiter\r\n"
        "Sonder: a\u00a0b\u00adc\u2011d —–•‘’“”\\ { }\r\n"
        "Verweis\r\n"
        "Neue Seite\r\n"
        "Ende");
    EXPECT_EQ(modelText(d), want);
    EXPECT_EQ(page, (rtf::PageSetup{11906, 16838, 1134, 1417, 1134, 1134}));

    EXPECT_TRUE(formatAt(d, "fett").fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatAt(d, "Normal").fontWeight() >= QFont::Bold);
    EXPECT_TRUE(formatAt(d, "kursiv").fontItalic());
    EXPECT_TRUE(formatAt(d, "unter").fontUnderline());
    EXPECT_TRUE(formatAt(d, "durch").fontStrikeOut());
    EXPECT_FALSE(formatAt(d, ".").fontStrikeOut());
    EXPECT_DOUBLE_EQ(formatAt(d, "Normal").fontPointSize(), 10);
    EXPECT_EQ(formatAt(d, "Normal").fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(formatAt(d, "Rot").fontPointSize(), 18);
    EXPECT_EQ(formatAt(d, "Rot").fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(formatAt(d, "Rot").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(d, "rechts").foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatAt(d, "Blau").foreground().color(), QColor(0, 0, 255));
    // \pard keeps the character format: the colour goes on.
    EXPECT_EQ(formatAt(d, "A\t").foreground().color(), QColor(0, 0, 255));

    EXPECT_EQ(blockStartingWith(d, "Rot").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(blockStartingWith(d, "Gr").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextBlockFormat blau = blockStartingWith(d, "Blau").blockFormat();
    EXPECT_EQ(blau.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(blau.leftMargin(), 48);  // 720 twips at 96 per inch
    EXPECT_DOUBLE_EQ(blau.rightMargin(), 24);
    // A negative indent is a hanging first line: with a left margin of 48, the first line starts
    // 24 px further left.
    EXPECT_DOUBLE_EQ(blau.textIndent(), -24);
    const QList<QTextOption::Tab> tabs = blockStartingWith(d, "A\t").blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    // At 1440 twips per inch and 96 px per inch, 96 and 192 px are the stops at 1440 and 2880
    // twips.
    EXPECT_DOUBLE_EQ(tabs[0].position, 96);
    EXPECT_DOUBLE_EQ(tabs[1].position, 192);
    EXPECT_TRUE(blockStartingWith(d, "Neue Seite").blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(blockStartingWith(d, "Ende").blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

TEST(RtfRead, CodePagesOfTheDocumentAndTheFontTable)
{
    QTextDocument d;
    ASSERT_TRUE(rtf::read(fixture("cp1251.rtf"), &d).ok());
    // The expected text mixes Cyrillic and Greek in one paragraph, so bytes from both code pages
    // must be mapped to the right characters.
    EXPECT_EQ(modelText(d), QString::fromUtf8("Привет αβγ\r\n"));
}

TEST(RtfRead, Tables)
{
    QTextDocument d;
    ASSERT_TRUE(rtf::read(fixture("tables.rtf"), &d).ok());
    QTextTable *table = nullptr;
    // Takes the first child frame that is a QTextTable; the assignment inside the condition is
    // intended.
    for (QTextFrame *f : d.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(f)))
            break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // Selects from the cell's first to last position. selectedText() reports paragraph breaks as
    // U+2029, which is why cell (1,1) expects that separator.
    auto cellText = [&](int r, int c) {
        const QTextTableCell cell = table->cellAt(r, c);
        QTextCursor cur(&d);
        cur.setPosition(cell.firstPosition());
        cur.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), QStringLiteral("A1"));
    EXPECT_EQ(cellText(0, 2), QStringLiteral("C1"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("B2\u2029zweite Zeile"));
    EXPECT_EQ(cellText(1, 2), QStringLiteral("C2"));
    // Text before and after the table must stay outside it, in blocks of the root frame.
    EXPECT_EQ(d.begin().text(), QStringLiteral("Vorher"));
    EXPECT_TRUE(d.toPlainText().contains(QStringLiteral("Nachher")));
    // Written and read back: the same table.
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&d), &back).ok());
    EXPECT_EQ(describe(back), describe(d));
    EXPECT_EQ(modelText(back), modelText(d));
}

// Tables are made with the rows counted ahead. Whatever the input looks like behind a row, the
// table must come out with exactly the rows the text begins: no empty rows left over, none lost,
// each cell with its text.
// One folder per case in fixtures/richtext/rtf-faelle: the RTF (input.rtf), the structure the
// reader builds (expected.txt: paragraphs as lines, tables as "[a|b / c|d]", "^" a paragraph end
// in a cell) and, where given, the text as an import shows it (import.txt: LF between paragraphs).
TEST(RtfRead, CaseFolders)
{
    const QList<Fall> faelle = faelleIn(kFix + QStringLiteral("rtf-faelle"));
    // A lower bound on the case count, so a wrong path or an empty folder cannot pass silently
    // with zero iterations.
    ASSERT_GE(faelle.size(), 24);
    const QFont schrift(QStringLiteral("DejaVu Sans"), 12);
    for (const Fall &f : faelle) {
        ASSERT_TRUE(f.hat("input.rtf") && f.hat("expected.txt")) << f.name.toStdString();
        const QByteArray rtf = f.datei("input.rtf");
        QTextDocument d;
        ASSERT_TRUE(rtf::read(rtf, &d).ok()) << f.name.toStdString();
        EXPECT_EQ(dokumentAufbau(d), QString::fromUtf8(f.datei("expected.txt"))) << f.name.toStdString();
        if (f.hat("import.txt")) {
            // The import path goes through textdocument::fromRtf with a fixed font and its format,
            // separately from the rtf::read check above.
            const auto text = textdocument::fromRtf(rtf, schrift, textdocument::fontFormat(schrift));
            ASSERT_TRUE(text) << f.name.toStdString();
            QString t = text->toRawText();
            // Both paragraph and line separators are folded to LF, matching the form of
            // import.txt.
            t.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            EXPECT_EQ(t, QString::fromUtf8(f.datei("import.txt"))) << f.name.toStdString();
        }
    }
}

TEST(RtfRead, PicturesPngAndJpeg)
{
    QTextDocument d;
    ASSERT_TRUE(rtf::read(fixture("pictures.rtf"), &d).ok());
    QList<QTextImageFormat> images;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
    // The PNG of \shppict and the JPEG; the metafiles are dropped.
    ASSERT_EQ(images.size(), 2);
    EXPECT_DOUBLE_EQ(images[0].width(), 40);  // \picwgoal600
    EXPECT_DOUBLE_EQ(images[0].height(), 30);
    // The image format's name is the resource URL under which the reader stored the decoded image.
    const QImage png = d.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    EXPECT_EQ(png.size(), QSize(4, 3));
    EXPECT_EQ(png.pixelColor(1, 1), QColor(255, 0, 0));
    const QImage jpg = d.resource(QTextDocument::ImageResource, QUrl(images[1].name())).value<QImage>();
    EXPECT_EQ(jpg.size(), QSize(4, 3));
    // Each image sits in the text as the object replacement character U+FFFC.
    EXPECT_EQ(modelText(d), QStringLiteral("Vor\uFFFCMitte\uFFFCEnde\r\n"));
    // Written (as PNG) and read back.
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&d), &back).ok());
    EXPECT_EQ(modelText(back), modelText(d));
    int n = 0;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_EQ(back.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().size(), QSize(4, 3));
                // The first image keeps its 40 px goal width after the round trip; the second is
                // expected to read back 4 wide, its pixel width.
                EXPECT_DOUBLE_EQ(f.width(), n == 0 ? 40 : 4);
                ++n;
            }
    EXPECT_EQ(n, 2);
}

TEST(RtfWrite, ReadBackEqual)
{
    QTextDocument d;
    ASSERT_TRUE(rtf::read(fixture("features.rtf"), &d).ok());
    rtf::WriteOptions o;
    // These margins differ from the fixture's, so the page check below shows that the writer emits
    // o.page and not what it read.
    o.page = {12240, 15840, 1440, 1440, 1440, 1440};
    const QByteArray out = rtf::write(&d, o);
    // Every byte must be below 0x80; characters outside that range have to go out as escapes.
    for (char c : out)
        ASSERT_LT(uchar(c), 0x80) << "RTF output is 7-bit";
    QTextDocument back;
    rtf::PageSetup page;
    ASSERT_TRUE(rtf::read(out, &back, &page).ok());
    EXPECT_EQ(modelText(back), modelText(d));
    EXPECT_EQ(describe(back), describe(d));
    EXPECT_EQ(page, o.page);
    // And once more: the writer is stable.
    EXPECT_EQ(rtf::write(&back, o), out);
}

TEST(RtfWrite, CharactersOutsideTheCodePage)
{
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText(QString::fromUtf8("€ Ä \\{x} 台 😀 ǅ"));
    const QByteArray out = rtf::write(&d);
    EXPECT_TRUE(out.contains("\\'80 \\'c4 \\\\\\{x\\} \\u21488?"));
    QTextDocument back;
    ASSERT_TRUE(rtf::read(out, &back).ok());
    EXPECT_EQ(back.toPlainText(), d.toPlainText());
}

// Text in a symbol font reads back as it stands: its bytes would be read as the font's signs
// ("\\'ae" is an arrow there, "a" an alpha), so its characters go as Unicode values.
TEST(RtfWrite, SymbolFontTextReadsBackAsItStands)
{
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat symbol;
    symbol.setFontFamilies({QStringLiteral("Symbol")});
    c.insertText(QString::fromUtf8("® ab → α \\{}"), symbol);
    c.insertText(QStringLiteral(" Arial"), QTextCharFormat());
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&d), &back).ok());
    EXPECT_EQ(back.toPlainText(), d.toPlainText());
}

TEST(RtfWrite, SelectionOnly)
{
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText(QStringLiteral("eins zwei drei"));
    rtf::WriteOptions o;
    // In "eins zwei drei", "zwei" occupies positions 5 to 8, so the range from 5 up to 9 selects
    // exactly that word.
    o.from = 5;
    o.to = 9;
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&d, o), &back).ok());
    EXPECT_EQ(back.toPlainText(), QStringLiteral("zwei"));
}

TEST(RtfRead, NotRtfIsRefused)
{
    QTextDocument d;
    // Both text that is not RTF and empty input are refused with the same error number.
    EXPECT_EQ(rtf::read("kein rtf", &d).number, RichTextError::InvalidFormat);
    EXPECT_EQ(rtf::read("", &d).number, RichTextError::InvalidFormat);
}

TEST(RtfRead, DeepNestingIsBounded)
{
    QByteArray deep = "{\\rtf1 ";
    // 200000 opening groups, later balanced by as many closers. Reading must still succeed, and
    // the inner text must keep its place before " flach".
    deep += QByteArray(200000, '{');
    deep += "\\b tief";
    deep += QByteArray(200000, '}');
    deep += " flach}";
    QTextDocument d;
    ASSERT_TRUE(rtf::read(deep, &d).ok());
    EXPECT_EQ(d.toPlainText(), QStringLiteral("tief flach"));
}

TEST(PlainText, Utf8OrWindows1252)
{
    // Valid UTF-8 is decoded as UTF-8.
    EXPECT_EQ(plaintext::decode("Gr\xc3\xbc\xc3\x9f" "e"), QString::fromUtf8("Grüße"));
    // A leading UTF-8 BOM is dropped from the result.
    EXPECT_EQ(plaintext::decode("\xEF\xBB\xBF" "\xc3\xa4"), QString::fromUtf8("ä"));
    // Not valid UTF-8, so it falls back to Windows-1252: 0xFC is ü, 0xDF ß, 0x80 € and 0x84 „.
    EXPECT_EQ(plaintext::decode("Gr\xfc\xdf" "e \x80\x84"), QString::fromUtf8("Grüße €„"));
    // written as UTF-8 without a BOM, whatever the characters
    EXPECT_EQ(plaintext::encode(QString::fromUtf8("Grüße €")), QByteArray("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"));
    EXPECT_EQ(plaintext::encode(QString::fromUtf8("台")), QByteArray("\xe5\x8f\xb0"));
}

// Line spacing as office suites write it: \sl with \slmult1 in 240ths of a line, else twips (at
// least, or exactly when below 0); single spacing (\sl240\slmult1, \sl0) sets nothing. Written
// back, each reads as it was.
TEST(RtfRead, LineSpacingReadAndWrittenBack)
{
    // One paragraph per case, in the same order as the expected list below.
    const QByteArray in = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}"
                          "\\pard\\sl360\\slmult1 anderthalb\\par"
                          "\\pard\\sl276\\slmult1 Word\\par"
                          "\\pard\\sl-300\\slmult0 genau\\par"
                          "\\pard\\sl400\\slmult0 mindestens\\par"
                          "\\pard\\sl240\\slmult1 einfach\\par"
                          "\\pard nichts\\par}";
    struct Fall { int typ; double wert; };
    // Traced: 360/240 gives 150 % and 276/240 gives 115 %. -300 twips is exact, and 300/15 gives
    // 20 px. 400 twips is a minimum of 400/15, about 26.67 px. \sl240\slmult1 and no \sl both give
    // single spacing.
    const Fall erwartet[] = {{QTextBlockFormat::ProportionalHeight, 150},
                             {QTextBlockFormat::ProportionalHeight, 115},
                             {QTextBlockFormat::FixedHeight, 20},
                             {QTextBlockFormat::MinimumHeight, 400 / 15.0},
                             {QTextBlockFormat::SingleHeight, 0},
                             {QTextBlockFormat::SingleHeight, 0}};
    QTextDocument d;
    ASSERT_TRUE(rtf::read(in, &d).ok());
    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(&d), &back).ok());
    // The original and the written-and-reread document must meet the same expectations.
    for (QTextDocument *doc : {&d, &back}) {
        QTextBlock b = doc->begin();
        for (const Fall &f : erwartet) {
            ASSERT_TRUE(b.isValid());
            EXPECT_EQ(b.blockFormat().lineHeightType(), f.typ) << b.text().toStdString();
            // Single spacing carries no meaningful height value, so only its type is compared.
            if (f.typ != QTextBlockFormat::SingleHeight) {
                EXPECT_NEAR(b.blockFormat().lineHeight(), f.wert, 0.01) << b.text().toStdString();
            }
            b = b.next();
        }
    }
}
