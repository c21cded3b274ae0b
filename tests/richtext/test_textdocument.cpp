// The text without a view: the model over a bare document, documents built whole, and the text
// field taking such a document.
#include "platform/richtext/LineIndex.h"
#include "platform/richtext/TextDocument.h"
#include "platform/richtext/TextField.h"
#include "platform/richtext/TextModel.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

using richtext::LineIndex;
using richtext::RichTextError;
using richtext::TextField;
using richtext::TextModel;

namespace {

// Every character of the document in the given format (font family and weight, colour).
bool ueberallIn(const QTextDocument &doc, const QString &familie, bool fett)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.fontFamilies().toStringList().value(0) != familie || (f.fontWeight() >= QFont::Bold) != fett
                || f.hasProperty(QTextFormat::ForegroundBrush) || f.fontItalic())
                return false;
        }
    return true;
}

} // namespace

TEST(TextModelOhneAnsicht, SelectionAndSignalsWithItsOwnCaret)
{
    QTextDocument doc;
    TextModel m(&doc);
    QSignalSpy changed(&m, &TextModel::changed);
    QSignalSpy sel(&m, &TextModel::selectionChanged);
    m.setText(QStringLiteral("Erste\r\nZweite\nweich"));
    EXPECT_EQ(m.text(), QStringLiteral("Erste\r\nZweite\nweich"));
    EXPECT_EQ(changed.count(), 1);
    m.setText(QStringLiteral("Erste\rZweite\nweich"));   // the same text in another form
    EXPECT_EQ(changed.count(), 1);
    // A position between CR and LF is kept exactly.
    m.setSelection(6, 3);
    EXPECT_EQ(m.selStart(), 6);
    EXPECT_EQ(m.selText(), QStringLiteral("\nZw"));
    EXPECT_GE(sel.count(), 1);
    m.setSelText(QStringLiteral("X"));
    EXPECT_EQ(m.text(), QStringLiteral("Erste\r\nXeite\nweich"));
    EXPECT_EQ(m.selStart(), 8);

    // Another document: the text counts as changed.
    QTextDocument zweites;
    zweites.setPlainText(QStringLiteral("neu"));
    m.setDocument(&zweites);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(m.text(), QStringLiteral("neu"));
    EXPECT_EQ(m.selStart(), 0);
}

TEST(TextDocument, FileTextInPlace)
{
    const QChar P = QChar::ParagraphSeparator, L = QChar::LineSeparator;
    const struct {
        QString ein;
        bool lfAbsatz, ohneVt;
        QString aus;
    } faelle[] = {
        {"a\r\nb\rc\nd", true, false, QString("a") + P + "b" + P + "c" + P + "d"},
        {"a\r\nb\rc\nd", false, false, QString("a") + P + "b" + P + "c" + L + "d"},
        {"a\r\n\r\n", true, false, QString("a") + P + P},
        {"\r", true, false, QString(P)},
        {"x\x0by", true, true, "xy"},
        {"x\x0by", true, false, "x\x0by"},
        {QString("a") + QChar(0xFDD0) + "b" + QChar(0xFDD1), true, false, "a b "},
        {"", true, false, ""},
    };
    for (const auto &f : faelle) {
        QString t = f.ein;
        textdocument::fromFileText(t, f.lfAbsatz, f.ohneVt);
        EXPECT_EQ(t, f.aus) << f.ein.toStdString();
    }
}

TEST(TextDocument, MadeWholeInOneFormatAndStoppable)
{
    const QFont schrift(QStringLiteral("DejaVu Sans"), 13);
    QString text;
    for (int i = 0; i < 60000; ++i)
        text += QStringLiteral("Absatz %1 mit etwas Text").arg(i) + QChar::ParagraphSeparator;
    textdocument::Progress p;
    auto doc = textdocument::make(text, schrift, textdocument::fontFormat(schrift), &p);
    EXPECT_EQ(doc->toRawText(), text);
    EXPECT_EQ(p.done.load(), text.size());
    EXPECT_FALSE(doc->isUndoRedoEnabled());
    EXPECT_EQ(doc->defaultFont().family(), schrift.family());
    EXPECT_TRUE(ueberallIn(*doc, "DejaVu Sans", false));

    textdocument::Progress halt;
    halt.cancel = true;
    EXPECT_TRUE(textdocument::make(text, schrift, {}, &halt)->isEmpty());
}

TEST(TextDocument, RtfInOneFormatTablesAndPicturesAsParagraphs)
{
    const QFont schrift(QStringLiteral("DejaVu Sans"), 13);
    const QTextCharFormat format = textdocument::fontFormat(schrift);
    const QByteArray kopf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}";
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    const struct {
        const char *name;
        QByteArray rtf;
        QString text;
    } faelle[] = {
        {"runs and paragraphs", kopf + "\\qc\\li720\\b Fett\\b0  {\\i\\cf1\\f1 rot}\\par Zwei\\line weich}",
         QString("Fett rot") + QChar::ParagraphSeparator + "Zwei" + QChar::LineSeparator + "weich"},
        {"a table", kopf + "Vor\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\b a\\cell b\\cell\\row\\pard Nach}",
         QString("Vor") + QChar::ParagraphSeparator + "a" + QChar::ParagraphSeparator
             + "b" + QChar::ParagraphSeparator + "Nach"},
        {"a picture", kopf + "Bild {\\pict\\pngblip " + png.toHex() + "} da}", "Bild  da"},
    };
    for (const auto &f : faelle) {
        RichTextError fehler;
        auto doc = textdocument::fromRtf(f.rtf, schrift, format, &fehler);
        ASSERT_TRUE(doc) << f.name;
        EXPECT_TRUE(fehler.ok()) << f.name;
        EXPECT_EQ(doc->toRawText(), f.text) << f.name;
        EXPECT_TRUE(doc->rootFrame()->childFrames().isEmpty()) << f.name;
        EXPECT_TRUE(ueberallIn(*doc, "DejaVu Sans", false)) << f.name;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            EXPECT_FALSE(b.blockFormat().hasProperty(QTextFormat::BlockAlignment)) << f.name;
    }
    RichTextError fehler;
    EXPECT_FALSE(textdocument::fromRtf("kein RTF", schrift, format, &fehler));
    EXPECT_TRUE(fehler.failed());
}

TEST(LineIndex, CountsTheLinesOfABareDocument)
{
    QTextDocument doc;
    doc.setTextWidth(120);
    doc.setPlainText(QStringLiteral("kurz\nein langer Absatz, der über mehrere Zeilen umbrechen muss, "
                                    "weil er breiter ist als die Seite\nEnde"));
    LineIndex lines(&doc);
    const QTextBlock mitte = doc.findBlockByNumber(1);
    doc.documentLayout()->blockBoundingRect(mitte);
    const int zeilen = mitte.layout()->lineCount();
    ASSERT_GT(zeilen, 1);
    EXPECT_EQ(lines.lineOf(0), 0);
    EXPECT_EQ(lines.lineOf(doc.findBlockByNumber(2).position()), 1 + zeilen);
    // Narrower: counted again.
    doc.setTextWidth(60);
    EXPECT_GT(lines.lineOf(doc.findBlockByNumber(2).position()), 1 + zeilen);
}

TEST(TextField, TakesAFinishedDocument)
{
    TextField f;
    f.setText(QStringLiteral("alt\r\nText"));
    f.setSelStart(4);
    QPointer<QTextDocument> alt = f.document();
    QSignalSpy change(&f, &TextField::Change);
    QSignalSpy sel(&f, &TextField::SelChange);
    auto doc = std::make_unique<QTextDocument>();
    doc->setPlainText(QStringLiteral("neu\nzwei\ndrei"));
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 17));
    QTextDocument *neu = doc.get();
    f.setTextDocument(std::move(doc));
    EXPECT_EQ(f.document(), neu);
    EXPECT_EQ(f.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.FontSize(), 17);
    EXPECT_TRUE(alt.isNull());
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(sel.count(), 1);
    EXPECT_EQ(f.Text(), QStringLiteral("neu\r\nzwei\r\ndrei"));
    EXPECT_EQ(f.SelStart(), 0);
    EXPECT_EQ(f.GetLineFromChar(11), 2);
    // Edits and selections work on the new document.
    f.setSelStart(5);
    f.setSelText(QStringLiteral("X"));
    EXPECT_EQ(f.Text(), QStringLiteral("neu\r\nXzwei\r\ndrei"));
    EXPECT_EQ(change.count(), 2);
}

TEST(TextField, ALargeDocumentIsLaidOutFromTheTopAtTheFieldsWidth)
{
    TextField f;
    f.resize(400, 300);
    f.show();
    QString text;
    for (int i = 0; i < 8000; ++i)
        text += QStringLiteral("Absatz %1 mit so viel Text, dass er in dem schmalen Feld umbrechen muss.\n").arg(i);
    auto doc = std::make_unique<QTextDocument>();
    doc->setPlainText(text);
    doc->setTextWidth(5000);   // whatever width it came with, the field's counts
    QTextDocument *neu = doc.get();
    f.setTextDocument(std::move(doc));
    const qreal breite = f.viewport()->width();
    EXPECT_EQ(neu->pageSize().width(), breite);
    // The top is there to be seen at once, wrapped at the field's width.
    const QTextBlock erster = neu->firstBlock();
    ASSERT_NE(erster.layout(), nullptr);
    EXPECT_GT(erster.layout()->lineCount(), 1);
    // The end follows, and the line count finds it.
    const int letzteZeile = f.GetLineFromChar(f.TextLength() - 1);
    EXPECT_GT(letzteZeile, 8000);
    EXPECT_LE(neu->lastBlock().layout()->boundingRect().width(), breite);
}

TEST(TextField, WholeTextFormatOfALargeDocument)
{
    TextField f;
    f.resize(400, 300);
    f.show();
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Zeile %1 mit etwas Text zum Umbrechen\r\n").arg(i);
    f.setText(text);
    f.setSelStart(0);
    f.setSelLength(f.TextLength());
    f.setSelColor(Qt::red);
    f.setFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.Text(), text);
    const QTextBlock letzter = f.document()->lastBlock().previous();
    QTextCursor c(letzter);
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    // The layout is still whole: the last line has its place below the first.
    EXPECT_GT(f.document()->documentLayout()->blockBoundingRect(letzter).top(), 0);
    EXPECT_GT(f.GetLineFromChar(f.TextLength()), 19000);

    // A small change in the large document keeps the layout (up to its last line) and the place shown.
    QScrollBar *leiste = f.verticalScrollBar();
    QTRY_COMPARE_WITH_TIMEOUT(f.document()->documentLayout()->documentSize().height() > 20000, true, 20000);
    // The large changes are laid out in steps, and the scroll bar's coming narrows the text once
    // more, whenever the window system gets to it; the lines of the last blocks may still be those
    // of an earlier layout until the steps reach them. Once the field has its final width, asking
    // for the last block's place lays out the rest now.
    QTRY_COMPARE_WITH_TIMEOUT(leiste->isVisible() && f.document()->pageSize().width() == f.viewport()->width(),
                              true, 20000);
    QTest::qWait(200);
    f.document()->documentLayout()->blockBoundingRect(f.document()->lastBlock());
    ASSERT_GT(f.document()->lastBlock().previous().layout()->lineCount(), 0);
    f.setSelStart(f.TextLength() / 2);   // shown from here on
    f.setSelLength(5);
    const int stelle = leiste->value();
    ASSERT_GT(stelle, 0);
    f.setSelBold(true);
    EXPECT_NEAR(leiste->value(), stelle, 50);
    EXPECT_GT(f.document()->lastBlock().previous().layout()->lineCount(), 0) << "laid out anew";
}
