// Paragraph lines and pictures beside the text of a document: the style bits of a selection, the
// round trip through RTF and the own format, the lines in the PDF, and where a picture goes.
#include "platform/doccontrol/Bilder.h"
#include "platform/doccontrol/Document.h"
#include "platform/ui/Twips.h"
#include "support/TestEnv.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

using wp::Document;

using richtext::RichTextError;

using ui::pixelAusTwips;

namespace {

// Three paragraphs; the cursor selects from paragraph von to paragraph bis (0-based).
QTextCursor absaetze(Document &d, int von, int bis)
{
    d.setText(QStringLiteral("Erster Absatz\r\nZweiter Absatz mit etwas Text\r\nDritter Absatz"));
    QTextCursor c(d.textDocument()->findBlockByNumber(von));
    c.setPosition(d.textDocument()->findBlockByNumber(bis).position() + 1, QTextCursor::KeepAnchor);
    return c;
}

QTextCursor absatz(Document &d, int n) { return QTextCursor(d.textDocument()->findBlockByNumber(n)); }

constexpr int AlleAus = 256 | 512 | 1024 | 2048 | 4096;

} // namespace

TEST(WpParagraphLines, StyleBitsOfTheSelectedParagraphs)
{
    Document d;
    QTextCursor zwei = absaetze(d, 1, 1);
    EXPECT_EQ(d.FrameStyle(zwei), 32 | AlleAus);
    EXPECT_EQ(d.FrameLineWidth(zwei), 20);
    EXPECT_EQ(d.FrameDistance(zwei), 0);

    // only a bottom line, set as the dialog sets it: read back with every other part off
    d.setFrameStyle(zwei, 8 + 256 + 512 + 1024 + 4096 + 32);
    EXPECT_EQ(d.FrameStyle(zwei), 5928);
    // a part without either bit stays; 64 makes the lines double
    d.setFrameStyle(zwei, 1 | 64);
    EXPECT_EQ(d.FrameStyle(zwei), 1 | 8 | 64 | 512 | 1024 | 4096);
    d.setFrameStyle(zwei, 256 | 32 | 128);
    EXPECT_EQ(d.FrameStyle(zwei), 8 | 32 | 128 | 256 | 512 | 1024 | 4096);

    // over paragraphs that differ: only what they share, -1 for what differs
    const QTextCursor alle = absaetze(d, 0, 2);
    d.setFrameStyle(absatz(d, 1), 8 | 32);
    d.setFrameLineWidth(absatz(d, 1), 40);
    EXPECT_EQ(d.FrameStyle(alle), 32 | 256 | 512 | 1024 | 4096);
    EXPECT_EQ(d.FrameLineWidth(alle), -1);
    EXPECT_EQ(d.FrameDistance(alle), 0);
    d.setFrameLineWidth(alle, 60);
    d.setFrameDistance(alle, -5); // ignored
    EXPECT_EQ(d.FrameLineWidth(alle), 60);
    EXPECT_EQ(d.FrameDistance(alle), 0);

    // each setting is one step of formatting on the undo stack
    d.setFrameStyle(alle, 15 | 64);
    EXPECT_EQ(d.UndoKind(), 3);
    d.Undo();
    EXPECT_EQ(d.FrameStyle(absatz(d, 0)), 32 | AlleAus);
    EXPECT_EQ(d.FrameLineWidth(absatz(d, 0)), 60);
}

TEST(WpParagraphLines, RoundTripThroughRtfAndTheOwnFormat)
{
    struct Fall { const char *name; int stil, breite, abstand; bool tabs; };
    const Fall faelle[] = {
        {"unten", 8 | 32, 20, 0, false},
        {"kasten doppelt verbunden", 15 | 64 | 128, 40, 60, false},
        {"kasten einzeln getrennt", 15 | 32, 30, 100, false},
        {"links und tab linien", 1 | 16 | 32 | 128, 20, 0, true},
    };
    for (const char *endung : {".rtf", ".txm"}) {
        for (const Fall &f : faelle) {
            SCOPED_TRACE(std::string(f.name) + endung);
            Document d;
            absaetze(d, 0, 0);
            for (int n : {1, 2}) {
                QTextCursor c = absatz(d, n);
                if (f.tabs) {
                    QTextBlockFormat bf;
                    bf.setTabPositions({QTextOption::Tab(pixelAusTwips(1440), QTextOption::LeftTab),
                                        QTextOption::Tab(pixelAusTwips(2880), QTextOption::LeftTab)});
                    c.mergeBlockFormat(bf);
                }
                d.setFrameStyle(c, f.stil | (~f.stil & 15) << 8 | (~f.stil & 16) << 8);
                d.setFrameLineWidth(c, f.breite);
                d.setFrameDistance(c, f.abstand);
            }
            const QString datei = testenv::tempFolder() + QStringLiteral("/linien") + QString::fromLatin1(endung);
            ASSERT_TRUE(d.SaveFile(datei).ok());
            Document e;
            ASSERT_TRUE(e.LoadFile(datei).ok());
            ASSERT_EQ(e.textDocument()->blockCount(), 3);
            EXPECT_EQ(e.FrameStyle(absatz(e, 0)), 32 | AlleAus);
            for (int n : {1, 2}) {
                EXPECT_EQ(e.FrameStyle(absatz(e, n)), d.FrameStyle(absatz(d, n))) << n;
                EXPECT_EQ(e.FrameLineWidth(absatz(e, n)), f.breite);
                EXPECT_EQ(e.FrameDistance(absatz(e, n)), f.abstand);
                EXPECT_EQ(e.textDocument()->findBlockByNumber(n).blockFormat().tabPositions().size(), f.tabs ? 2 : 0);
            }
        }
    }
    // the lines as other programs read them
    Document d;
    d.setFrameStyle(absaetze(d, 1, 1), 8 | 32 | 128);
    RichTextError err;
    const QByteArray rtf = d.bytes(wp::stRTF, err);
    EXPECT_TRUE(rtf.contains("\\brdrb\\brdrs\\brdrw20\\brsp0")) << rtf.constData();
    // a file with a box from elsewhere: \box and a width per side
    const QString fremd = testenv::tempFolder() + QStringLiteral("/fremd.rtf");
    ASSERT_TRUE(testenv::writeFile(fremd, "{\\rtf1\\ansi \\pard\\box\\brdrdb\\brdrw15\\brsp40 Kasten\\par}"));
    Document e;
    ASSERT_TRUE(e.LoadFile(fremd).ok());
    EXPECT_EQ(e.FrameStyle(absatz(e, 0)), 15 | 64 | 128 | 4096);
    EXPECT_EQ(e.FrameLineWidth(absatz(e, 0)), 15);
    EXPECT_EQ(e.FrameDistance(absatz(e, 0)), 40);
    // a cell's border after the paragraph's is not the paragraph's
    ASSERT_TRUE(testenv::writeFile(fremd, "{\\rtf1\\ansi \\pard\\brdrb\\brdrs Unten\\clbrdrl\\brdrs\\brdrw30 \\par}"));
    Document z;
    ASSERT_TRUE(z.LoadFile(fremd).ok());
    EXPECT_EQ(z.FrameStyle(absatz(z, 0)), 8 | 32 | 128 | 256 | 512 | 1024 | 4096);
    EXPECT_EQ(z.FrameLineWidth(absatz(z, 0)), 20);
}

TEST(WpParagraphLines, ThePdfShowsTheBox)
{
    // the same page with and without a box of 2 pt lines around the second paragraph
    auto seite = [](bool kasten) {
        Document d;
        const QTextCursor zwei = absaetze(d, 1, 1);
        if (kasten) {
            d.setFrameStyle(zwei, 15 | 32);
            d.setFrameLineWidth(zwei, 40);
        }
        d.needPages();
        const QTextBlock b = d.textDocument()->findBlockByNumber(1);
        const QRectF text = d.textDocument()->documentLayout()->blockBoundingRect(b);
        const QString pdf = testenv::tempFolder() + (kasten ? QStringLiteral("/kasten") : QStringLiteral("/ohne"));
        EXPECT_TRUE(d.ExportFile(pdf + ".pdf").ok());
        QProcess p;
        p.start("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", pdf + ".pdf", pdf});
        p.waitForFinished(30000);
        return std::make_pair(QImage(pdf + "-1.png"), text);
    };
    const auto [mit, text] = seite(true);
    const auto [ohne, text2] = seite(false);
    ASSERT_FALSE(mit.isNull());
    ASSERT_FALSE(ohne.isNull());
    // dark pixels on the left edge of the paragraph's text (the line lies just outside it) and
    // across its top, none there without the box
    auto dunkel = [](const QImage &bild, QPointF von, QPointF bis) {
        int n = 0, alle = 0;
        for (double t = 0; t <= 1; t += 0.05, ++alle) {
            const QPointF p = von + (bis - von) * t;
            n += qGray(bild.pixel(p.toPoint())) < 128 ? 1 : 0;
        }
        return double(n) / alle;
    };
    const QPointF links(text.left() - 1.5, 0), oben(0, text.top() - 1.5);
    EXPECT_GT(dunkel(mit, QPointF(links.x(), text.top()), QPointF(links.x(), text.bottom())), 0.9);
    EXPECT_GT(dunkel(mit, QPointF(text.left() + 20, oben.y()), QPointF(text.left() + 200, oben.y())), 0.9);
    EXPECT_EQ(dunkel(ohne, QPointF(links.x(), text.top()), QPointF(links.x(), text.bottom())), 0);
    EXPECT_EQ(dunkel(ohne, QPointF(text.left() + 20, oben.y()), QPointF(text.left() + 200, oben.y())), 0);
}

namespace {
// A red picture of 60 x 40 as a character at the start of paragraph n.
int bildEinfuegen(Document &d, int n)
{
    QImage bild(60, 40, QImage::Format_RGB32);
    bild.fill(Qt::red);
    d.textDocument()->addResource(QTextDocument::ImageResource, QUrl("rot.png"), bild);
    QTextImageFormat f;
    f.setName("rot.png");
    f.setWidth(60);
    f.setHeight(40);
    QTextCursor c = absatz(d, n);
    const int pos = c.position();
    c.insertImage(f);
    return pos;
}

// Twenty paragraphs of text.
void langerText(Document &d)
{
    QStringList zeilen;
    for (int i = 0; i < 20; ++i)
        zeilen << QStringLiteral("Absatz %1 mit so viel Text, dass er über eine ganze Zeile reicht und weiter geht.").arg(i);
    d.setText(zeilen.join("\r\n"));
    d.needPages();
}
} // namespace

TEST(WpPictures, PlacedBesideTheTextWhereTheyAreWanted)
{
    using namespace wp::bilder;
    Document d;
    langerText(d);
    QTextDocument *doc = d.textDocument();
    int pos = bildEinfuegen(d, 3);

    EXPECT_FALSE(nebenText(doc, pos));
    const qreal links = pixelAusTwips(d.PageMarginL());
    // a target near the left edge and one near the right edge, each in the middle of a line
    struct Fall { QPointF ziel; int lage; };
    const Fall faelle[] = {{{links + 30, 250.5}, bildlage::Links}, {{links + 500, 400}, bildlage::Rechts},
                           {{links, 133}, bildlage::Links}};
    for (const Fall &f : faelle) {
        pos = platzieren(doc, pos, f.ziel);
        ASSERT_TRUE(nebenText(doc, pos));
        EXPECT_EQ(lage(doc, pos).lage, f.lage);
        const QRectF r = rechteck(doc, pos);
        EXPECT_NEAR(r.left(), f.ziel.x(), 1) << f.ziel.x();
        EXPECT_NEAR(r.top(), f.ziel.y(), 1) << f.ziel.y();
        EXPECT_EQ(r.size(), QSizeF(60, 40));
        EXPECT_EQ(an(doc, r.center()), pos);
    }
    // the text where the picture was flows back over the whole width
    const double breite = pixelAusTwips(d.PageWidth() - d.PageMarginL() - d.PageMarginR());
    auto zeileBei = [&](QTextDocument *in, double y) {
        const int p = in->documentLayout()->hitTest(QPointF(links + 300, y), Qt::FuzzyHit);
        const QTextBlock b = in->findBlock(p);
        return b.layout()->lineForTextPosition(p - b.position());
    };
    EXPECT_NEAR(zeileBei(doc, 400).width(), breite, 1);
    EXPECT_NEAR(zeileBei(doc, 252).x(), 0, 1);
    EXPECT_NEAR(zeileBei(doc, 136).width(), breite - 60, 1);
    // distances push the text away, the picture stays
    const QRectF vorher = rechteck(doc, pos);
    bildlage::Bildlage b = lage(doc, pos);
    b.rand[0] = b.rand[1] = b.rand[2] = b.rand[3] = 300;
    setzeLage(doc, pos, b);
    EXPECT_EQ(lage(doc, pos).rand[2], 300);
    const QRectF nachher = rechteck(doc, pos);
    EXPECT_NEAR(nachher.left(), vorher.left() + 20, 1);

    // the place and distances come back from RTF
    const QString datei = testenv::tempFolder() + QStringLiteral("/bild.rtf");
    ASSERT_TRUE(d.SaveFile(datei).ok());
    Document e;
    ASSERT_TRUE(e.LoadFile(datei).ok());
    e.needPages();
    const int wieder = an(e.textDocument(), nachher.center());
    ASSERT_GE(wieder, 0);
    EXPECT_TRUE(nebenText(e.textDocument(), wieder));
    EXPECT_EQ(lage(e.textDocument(), wieder), lage(doc, pos));
    EXPECT_EQ(rechteck(e.textDocument(), wieder), nachher);
    // deleted, it leaves the whole width to the text
    QTextCursor weg(e.textDocument());
    weg.setPosition(wieder);
    weg.deleteChar();
    EXPECT_NEAR(zeileBei(e.textDocument(), nachher.center().y()).width(), breite, 1);
}
