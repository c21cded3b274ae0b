// Typing in the document window: after every key the pages (their lines and how they are drawn)
// must be exactly what a fresh layout of the whole document makes of the same text.
#include "WordProcFixture.h"

#include "platform/doccontrol/SeitenLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

namespace {

const QString kSatz = QStringLiteral("Ein Satz, der die Zeile füllt und weiter geht, als sie reicht. ");

// Every line of the document: where it starts, how long it is, where it lies on its page.
struct Zeile
{
    int anfang, laenge;
    double y;
    bool operator==(const Zeile &o) const
    {
        return anfang == o.anfang && laenge == o.laenge && qAbs(y - o.y) < 0.01;
    }
};

QList<Zeile> zeilen(QTextDocument &doc)
{
    doc.documentLayout()->pageCount(); // the layout finished
    QList<Zeile> z;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        for (int i = 0; tl && i < tl->lineCount(); ++i)
            z.append({b.position() + tl->lineAt(i).textStart(), tl->lineAt(i).textLength(), r.top() + tl->lineAt(i).y()});
    }
    return z;
}

} // namespace

class Umbruch : public WordProcFixture
{
protected:
    void SetUp() override
    {
        WordProcFixture::SetUp();
        QTextDocument &doc = *tx().document();
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bild1")), QImage(90, 60, QImage::Format_RGB32));
        QTextCursor c(&doc);
        for (int i = 0; i < 40; ++i) {
            if (i > 0)
                c.insertBlock();
            c.insertText(QString::number(i) + QStringLiteral(". ") + kSatz.repeated(2 + i % 5));
            if (i == 6) {
                QTextImageFormat bild;
                bild.setName(QStringLiteral("bild1"));
                c.insertImage(bild);
                c.insertText(QStringLiteral(" nach dem Bild."));
            }
            if (i == 12) {
                QTextTable *t = c.insertTable(2, 2);
                t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Zelle"));
                c.movePosition(QTextCursor::End);
            }
            if (i == 20) {
                QTextBlockFormat f;
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(f);
                c.insertText(QStringLiteral("Nach dem Umbruch."));
                c.insertBlock(QTextBlockFormat());
            }
        }
        // paragraph formats the layout must follow: a list, alignment, indents, line spacing,
        // margins, tab stops
        auto format = [&](int n, const std::function<void(QTextBlockFormat &)> &f) {
            QTextCursor k(doc.findBlockByNumber(n));
            QTextBlockFormat bf = k.blockFormat();
            f(bf);
            k.setBlockFormat(bf);
        };
        QTextCursor liste(doc.findBlockByNumber(2));
        liste.setPosition(doc.findBlockByNumber(4).position(), QTextCursor::KeepAnchor);
        liste.createList(QTextListFormat::ListDecimal);
        format(9, [](QTextBlockFormat &f) { f.setAlignment(Qt::AlignHCenter); });
        format(10, [](QTextBlockFormat &f) { f.setAlignment(Qt::AlignJustify); });
        format(11, [](QTextBlockFormat &f) { f.setTextIndent(40); f.setLeftMargin(30); f.setRightMargin(50); });
        format(15, [](QTextBlockFormat &f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); });
        format(16, [](QTextBlockFormat &f) { f.setTopMargin(24); f.setBottomMargin(12); });
        format(17, [](QTextBlockFormat &f) { f.setIndent(2); f.setTabPositions({QTextOption::Tab(200, QTextOption::RightTab)}); });
        ASSERT_GE(tx().CurrentPages(), 4);
        zeilen(doc);
    }

    void taste(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyClick(&tx(), Qt::Key(key), mod);
        QCoreApplication::processEvents();
    }

    // The caret to pos, by the document's own cursor (as a click would place it).
    void hin(int pos)
    {
        QTextCursor c(tx().document());
        c.setPosition(pos);
        tx().setTextCursor(c);
    }

    // Every page as the page painter draws it.
    QList<QImage> seitenBilder()
    {
        QList<QImage> b;
        for (int n = 1; n <= tx().CurrentPages(); ++n) {
            QImage bild(tx().dokument().pageSize().toSize(), QImage::Format_RGB32);
            QPainter p(&bild);
            tx().dokument().drawPage(&p, n, 1.0);
            b.append(bild);
        }
        return b;
    }

    // The lines and pages as they are now, against a fresh layout of the whole document.
    // Where a click lands: a point in every few lines (found by the layout's resting points).
    QList<int> treffer(const QList<Zeile> &z)
    {
        QList<int> t;
        QAbstractTextDocumentLayout *l = tx().document()->documentLayout();
        for (int i = 0; i < z.size(); i += 3)
            t.append(l->hitTest(QPointF(150, z[i].y + 4), Qt::FuzzyHit));
        t.append(l->hitTest(QPointF(150, l->documentSize().height() - 2), Qt::FuzzyHit));
        return t;
    }

    void vergleichen(const char *wo)
    {
        QTextDocument &doc = *tx().document();
        const QList<Zeile> jetzt = zeilen(doc);
        const int seiten = doc.pageCount();
        const QSizeF groesse = doc.documentLayout()->documentSize();
        const QList<QImage> bilder = seitenBilder();
        const QList<int> klicks = treffer(jetzt);
        doc.setPageSize(doc.pageSize()); // everything laid out anew
        const QList<QImage> frischeBilder = seitenBilder();
        const QList<Zeile> frisch = zeilen(doc);
        EXPECT_EQ(groesse, doc.documentLayout()->documentSize()) << wo;
        EXPECT_EQ(klicks, treffer(frisch)) << wo << ": a click lands elsewhere";
        ASSERT_EQ(jetzt.size(), frisch.size()) << wo;
        for (int i = 0; i < jetzt.size(); ++i)
            ASSERT_TRUE(jetzt[i] == frisch[i]) << wo << ": line " << i << " at " << jetzt[i].anfang << " y "
                                               << jetzt[i].y << ", fresh " << frisch[i].anfang << " y " << frisch[i].y;
        EXPECT_EQ(seiten, doc.pageCount()) << wo;
        ASSERT_EQ(bilder.size(), frischeBilder.size()) << wo;
        for (int i = 0; i < bilder.size(); ++i)
            ASSERT_TRUE(bilder[i] == frischeBilder[i]) << wo << ": page " << i + 1 << " drawn otherwise";
    }

    wp::SeitenLayout *layout() { return qobject_cast<wp::SeitenLayout *>(tx().document()->documentLayout()); }

    // The first paragraph whose lines run over the end of a page.
    int ueberSeitenende()
    {
        QTextDocument &doc = *tx().document();
        const qreal h = doc.pageSize().height();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QRectF r = doc.documentLayout()->blockBoundingRect(b);
            if (b.layout()->lineCount() > 1 && int(r.top() / h) != int(r.bottom() / h))
                return b.position() + b.length() / 2;
        }
        return -1;
    }
};

TEST_F(Umbruch, TypingDeletingAndPastingKeepThePagesOfAFreshLayout)
{
    QTextDocument &doc = *tx().document();
    const QTextBlock tabelleDanach = doc.findBlock(tx().document()->rootFrame()->childFrames().first()->lastPosition() + 1);
    const QTextBlock umbruch = [&] {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                return b;
        return QTextBlock();
    }();
    ASSERT_TRUE(umbruch.isValid());
    const QTextBlock bild = doc.findBlock(doc.toPlainText().indexOf(QStringLiteral(" nach dem Bild.")));

    // where it is typed, and whether a typed character there lays out its paragraph alone
    struct Ort { const char *name; std::function<int()> pos; bool kurz = true; };
    const QList<Ort> orte = {
        {"start", [] { return 0; }},
        {"middle", [&] { return doc.characterCount() / 2; }},
        {"end", [&] { return doc.characterCount() - 1; }},
        {"over a page end", [&] { return ueberSeitenende(); }},
        {"after the table", [&] { return tabelleDanach.position(); }},
        {"in the table", [&] { return tx().document()->rootFrame()->childFrames().first()->firstPosition(); }, false},
        {"at the page break", [&] { return umbruch.position(); }},
        {"before the page break", [&] { return umbruch.position() - 1; }},
        {"beside the picture", [&] { return bild.position() + 3; }},
        {"in the list", [&] { return doc.findBlockByNumber(3).position() + 4; }},
        {"centred, justified, indented", [&] { return doc.findBlockByNumber(10).position() + 8; }},
        {"wide lines, margins, tabs", [&] { return doc.findBlockByNumber(16).position() + 8; }},
    };
    QApplication::clipboard()->setText(QStringLiteral("Eingefügt.\nZweiter Absatz, eingefügt."));
    for (const Ort &o : orte) {
        const int pos = o.pos();
        ASSERT_GE(pos, 0) << o.name;
        hin(pos);
        const int kurz = layout()->kurzeWege();
        tippen(QStringLiteral("xyz"));
        if (o.kurz) {
            EXPECT_GE(layout()->kurzeWege(), kurz + 2) << o.name;
        }
        vergleichen(o.name);
        hin(pos);
        tippen(kSatz); // enough to take a new line
        vergleichen(o.name);
        taste(Qt::Key_Backspace);
        taste(Qt::Key_Backspace);
        vergleichen(o.name);
        hin(pos);
        taste(Qt::Key_Delete);
        vergleichen(o.name);
        for (int i = 0; i < int(kSatz.size()); ++i)
            taste(Qt::Key_Backspace);
        vergleichen(o.name);
        taste(Qt::Key_Return);
        vergleichen(o.name);
        taste(Qt::Key_V, Qt::ControlModifier);
        vergleichen(o.name);
        // and back and forth without a fresh layout in between
        hin(pos);
        tippen(QStringLiteral("ab"));
        taste(Qt::Key_Backspace);
        hin(std::min(pos + 200, doc.characterCount() - 1));
        tippen(QStringLiteral("cd"));
        taste(Qt::Key_Return);
        tippen(QStringLiteral("ef"));
        vergleichen(o.name);
    }

    // typed at the start, then a new paragraph pages further on
    for (const int hinten : {doc.characterCount() - 2, doc.characterCount() / 2, int(umbruch.position()) + 5}) {
        hin(3);
        tippen(QStringLiteral("ab"));
        hin(hinten);
        taste(Qt::Key_Return);
        tippen(QStringLiteral("c"));
        vergleichen("start, then further on");
    }
}

// Changes that move the paragraphs behind them: the changed paragraphs are laid out, the ones
// behind only move until one begins where it began. Pages, lines, clicks and the document's
// height must be those of a fresh layout, and none of these goes Qt's whole way.
TEST_F(Umbruch, ChangesThatMoveLaterPagesKeepThePagesOfAFreshLayout)
{
    QTextDocument &doc = *tx().document();
    auto absatz = [&](int n) { return doc.findBlockByNumber(n); };
    auto umbruch = [&] {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                return b;
        return QTextBlock();
    };
    // the end of the paragraph whose last line is the last one on page 1
    auto seitenEnde = [&] {
        const qreal h = doc.pageSize().height();
        QTextBlock letzter;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (doc.documentLayout()->blockBoundingRect(b).bottom() < h && doc.frameAt(b.position()) == doc.rootFrame())
                letzter = b;
        return letzter.position() + letzter.length() - 1;
    };
    QApplication::clipboard()->setText(QStringLiteral("Eingefügt.\nZweiter Absatz, eingefügt."));

    struct Fall { const char *name; std::function<void()> tun; };
    const QList<Fall> faelle = {
        {"Return at the start", [&] { hin(0); taste(Qt::Key_Return); }},
        {"paragraphs joined", [&] { hin(absatz(5).position()); taste(Qt::Key_Backspace); }},
        {"Return at a page end", [&] { hin(seitenEnde()); taste(Qt::Key_Return); }},
        {"a line gained over a page end", [&] { hin(ueberSeitenende()); tippen(kSatz); }},
        {"a line lost over a page end", [&] {
            hin(ueberSeitenende());
            for (int i = 0; i < int(kSatz.size()); ++i)
                taste(Qt::Key_Delete);
        }},
        {"two paragraphs pasted at the start", [&] { hin(1); taste(Qt::Key_V, Qt::ControlModifier); }},
        {"in front of the hard page break", [&] { hin(umbruch().position() - 1); taste(Qt::Key_Return); tippen(QStringLiteral("x")); }},
        {"on the last page", [&] {
            hin(doc.characterCount() - 1);
            taste(Qt::Key_Return);
            tippen(QStringLiteral("Ende"));
            hin(doc.lastBlock().position());
            taste(Qt::Key_Backspace);
        }},
        {"many characters at the start", [&] { hin(2); tippen(kSatz + kSatz); }},
        {"in a table cell", [&] {
            hin(doc.rootFrame()->childFrames().first()->firstPosition());
            tippen(kSatz);
            taste(Qt::Key_Return);
        }},
    };
    for (const Fall &f : faelle) {
        const int ganz = layout()->ganzeWege();
        f.tun();
        EXPECT_EQ(layout()->ganzeWege(), ganz) << f.name;
        vergleichen(f.name);
    }

    // the page break takes the shift: the walk stops there; on the last page it reaches the end
    const int bisEnde = layout()->wegeBisZumEnde();
    hin(umbruch().position() - 1);
    taste(Qt::Key_Return);
    EXPECT_EQ(layout()->wegeBisZumEnde(), bisEnde);
    hin(doc.characterCount() - 1);
    taste(Qt::Key_Return);
    EXPECT_EQ(layout()->wegeBisZumEnde(), bisEnde + 1);
    vergleichen("page break, last page");

    // Return at the start moves every page behind it; the paragraph in front of the page break
    // takes the shift and the walk stops there (the pages behind the break stay as they were)
    const int schieben = layout()->schiebeWege();
    hin(0);
    taste(Qt::Key_Return);
    EXPECT_GT(layout()->schiebeWege(), schieben);
    vergleichen("Return at the start, again");
}

// New paragraphs in front of the table push it down until it no longer fits at the bottom of its
// page: Qt's layout lays out that stretch, the walk goes on behind it.
TEST_F(Umbruch, ATablePushedOverAPageEndKeepsThePagesOfAFreshLayout)
{
    QTextDocument &doc = *tx().document();
    QTextFrame *tabelle = doc.rootFrame()->childFrames().first();
    const int uebergaben = layout()->uebergaben(), ganz = layout()->ganzeWege();
    const int vorne = doc.findBlock(tabelle->firstPosition() - 1).previous().position() + 2;
    for (int i = 0; i < 80 && layout()->uebergaben() == uebergaben; ++i) {
        hin(vorne);
        taste(Qt::Key_Return);
    }
    EXPECT_GT(layout()->uebergaben(), uebergaben);
    EXPECT_EQ(layout()->ganzeWege(), ganz);
    vergleichen("table over a page end");
    for (int i = 0; i < 5; ++i) {
        hin(vorne);
        taste(Qt::Key_Return);
        vergleichen("table over a page end, pushed on");
    }
    for (int i = 0; i < 12; ++i) {
        hin(vorne);
        taste(Qt::Key_Delete);
    }
    vergleichen("table pulled back");
}

// A walk that reaches far lays out the rest in steps on the event loop (here: after every
// paragraph). Until then the document keeps its height; then the pages, the height and the
// clicks are those of a fresh layout. A change while it waits, in front of or behind the place
// where it waits, and a look at the pages in the middle of it, keep them right too.
TEST_F(Umbruch, AWalkInStepsKeepsThePagesOfAFreshLayout)
{
    QTextDocument &doc = *tx().document();
    layout()->stufenFuerTests(0, 0, 0);
    const int gestuft = layout()->gestufteWege(), ganz = layout()->ganzeWege();
    hin(0);
    QTest::keyClick(&tx(), Qt::Key_Return);
    ASSERT_TRUE(layout()->wartet());
    QTRY_VERIFY_WITH_TIMEOUT(!layout()->wartet(), 10000);
    EXPECT_GT(layout()->gestufteWege(), gestuft);
    EXPECT_EQ(layout()->ganzeWege(), ganz);
    vergleichen("in steps");

    struct Fall { const char *name; std::function<void()> tun; };
    const QList<Fall> faelle = {
        {"text put in behind it by the program", [&] {
            QTextCursor c(&doc);
            c.setPosition(doc.characterCount() - 1);
            c.insertText(QStringLiteral("x"));
        }},
        {"the caret put behind it and typed", [&] { hin(doc.characterCount() - 1); QTest::keyClick(&tx(), Qt::Key_X); }},
        {"typed in front of it", [&] { hin(1); QTest::keyClick(&tx(), Qt::Key_X); }},
        {"Return in front of it", [&] { hin(2); QTest::keyClick(&tx(), Qt::Key_Return); }},
        {"pages drawn", [&] { seitenBilder(); }},
        {"Return in an empty paragraph in front of it", [&] {
            hin(0);
            QTest::keyClick(&tx(), Qt::Key_Return);
            hin(0);
            QTest::keyClick(&tx(), Qt::Key_Return);
        }},
    };
    int ganzeWege = 0;
    for (const Fall &f : faelle) {
        const int vorher = layout()->ganzeWege();
        hin(doc.begin().next().position() + 3);
        QTest::keyClick(&tx(), Qt::Key_Return);
        ASSERT_TRUE(layout()->wartet()) << f.name;
        f.tun();
        ganzeWege += layout()->ganzeWege() - vorher;
        vergleichen(f.name);
        QTRY_VERIFY_WITH_TIMEOUT(!layout()->wartet(), 10000);
    }
    // only a change behind the place where the walk waits (made without asking where the caret
    // lies, which finishes the walk) goes Qt's whole way
    EXPECT_EQ(ganzeWege, 1);
}

// Many keys at places picked by a fixed seed (in and around the table, the list, the page break
// and the picture), once with every walk done at once and once with walks left waiting between the
// keys: the pages stay those of a fresh layout.
TEST_F(Umbruch, KeysAtManyPlacesKeepThePagesOfAFreshLayout)
{
    QTextDocument &doc = *tx().document();
    QRandomGenerator zufall(29);
    for (const bool stufen : {false, true}) {
        if (stufen)
            layout()->stufenFuerTests(0, 0, 0);
        for (int runde = 0; runde < 8; ++runde) {
            for (int i = 0; i < 12; ++i) {
                const int pos = int(zufall.bounded(doc.characterCount() - 1));
                QTextCursor c(&doc);
                c.setPosition(pos);
                tx().setTextCursor(c);
                switch (zufall.bounded(5)) {
                case 0: QTest::keyClick(&tx(), Qt::Key_Return); break;
                case 1: QTest::keyClick(&tx(), Qt::Key_Backspace); break;
                case 2: QTest::keyClick(&tx(), Qt::Key_Delete); break;
                case 3: tippen(kSatz.left(int(zufall.bounded(1, int(kSatz.size()))))); break;
                default: QTest::keyClick(&tx(), Qt::Key_X); break;
                }
            }
            vergleichen(stufen ? "keys, walks waiting" : "keys");
        }
    }
}

// Single keys in the table, with the table and the paragraphs below it in sight: a character,
// one that gives the cell a line more (the paragraphs behind the table move down as far as the page
// break, which takes the shift), the Backspace that takes it back, the first cell emptied and
// filled again. After each key the window shows what a whole repaint shows, and the pages are
// those of a fresh layout.
TEST_F(Umbruch, KeysInATableShowWhatAWholeRepaintShows)
{
    const int blinken = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret stays on
    frame->activateWindow();
    tx().setFocus();
    QTextDocument &doc = *tx().document();
    QAbstractTextDocumentLayout *l = doc.documentLayout();
    auto *tabelle = qobject_cast<QTextTable *>(doc.rootFrame()->childFrames().first());
    ASSERT_TRUE(tabelle);
    auto bild = [&] { return fensterBild(); };
    auto ganz = [&] { return ganzNeuGemalt(); };
    // the caret into a cell, the view showing the table and the lines below it
    auto inZelle = [&](int zeile, int spalte) {
        QTextCursor unten(&doc);
        unten.setPosition(l->hitTest(QPointF(100, l->frameBoundingRect(tabelle).bottom() + 250), Qt::FuzzyHit));
        tx().setTextCursor(unten);
        tx().ensureCursorVisible();
        QCoreApplication::processEvents();
        tx().setTextCursor(tabelle->cellAt(zeile, spalte).lastCursorPosition());
        tx().ensureCursorVisible();
    };
    auto zeilenDerZelle = [&] { return doc.findBlock(tabelle->cellAt(0, 0).firstPosition()).layout()->lineCount(); };
    struct Schritt { const char *name; std::function<void()> vorher; int taste; };
    const QList<Schritt> schritte = {
        {"character", [&] { inZelle(0, 0); }, Qt::Key_X},
        {"a line more in the cell", [&] {
             // words typed until one more letter wraps the last one
             inZelle(0, 0);
             const int zeilen = zeilenDerZelle();
             for (int i = 0; i < 400 && zeilenDerZelle() == zeilen; ++i)
                 QTest::keyClick(&tx(), i % 6 == 5 ? Qt::Key_Space : Qt::Key_X);
             QTest::keyClick(&tx(), Qt::Key_Backspace);
             ASSERT_EQ(zeilenDerZelle(), zeilen);
         }, Qt::Key_X},
        {"and back", [] {}, Qt::Key_Backspace},
        {"the first cell emptied", [&] {
             inZelle(0, 0);
             QTextCursor c = tx().textCursor();
             c.setPosition(tabelle->cellAt(0, 0).firstPosition() + 1, QTextCursor::KeepAnchor);
             c.removeSelectedText();
             tx().setTextCursor(c);
         }, Qt::Key_Backspace},
        {"filled again", [] {}, Qt::Key_Z},
    };
    for (const Schritt &s : schritte) {
        s.vorher();
        const QImage davor = ganz();
        QTest::keyClick(&tx(), Qt::Key(s.taste));
        const QImage nachTaste = bild();
        ASSERT_FALSE(nachTaste.isNull());
        EXPECT_FALSE(nachTaste == davor) << s.name << ": the key shows nothing";
        EXPECT_TRUE(nachTaste == ganz()) << s.name << ": the window shows what a whole repaint does not";
        vergleichen(s.name);
    }
    QApplication::setCursorFlashTime(blinken);
}
