/*
 * Exercises the document control and its page view through their public calls and simulated keys:
 * the zoom range, how view modes align the pages, the page view's size against the page count,
 * overwrite switching, clipboard and undo state with their signals, which actions emit Change,
 * shown control characters, screen pixels against the page painter, and the layout of a document
 * taller than 8.4 million pixels.
 */
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/PageView.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsProxyWidget>
#include <QSignalSpy>
#include <QTest>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <cmath>
#include <QTextDocument>
#include <gtest/gtest.h>

using wp::DocControl;

TEST(WpControl, ZoomTakesTenToFourHundredPercent)
{
    wp::PageView v;
    DocControl &d = v.control();
    EXPECT_EQ(d.ZoomFactor(), 100);
    struct Fall { int percent; bool taken; };
    // Refused values leave the previous zoom. After 400 is taken, 9, 401, 0 and -100 are all
    // refused, so the factor stays 400 until 96 is taken.
    for (const Fall f : {Fall{150, true}, Fall{10, true}, Fall{400, true}, Fall{9, false}, Fall{401, false},
                         Fall{0, false}, Fall{-100, false}, Fall{96, true}}) {
        const int before = d.ZoomFactor();
        EXPECT_EQ(d.setZoomFactor(f.percent), f.taken) << f.percent;
        const int now = f.taken ? f.percent : before;
        EXPECT_EQ(d.ZoomFactor(), now) << f.percent;
        // The view's horizontal scale follows the zoom, e.g. 150 % gives m11 = 1.5.
        EXPECT_DOUBLE_EQ(v.transform().m11(), now / 100.0) << f.percent;
    }
}

TEST(WpControl, ViewModesPlaceThePages)
{
    wp::PageView v;
    v.resize(1200, 800);
    DocControl &d = v.control();
    EXPECT_EQ(d.ViewMode(), DocControl::vmCentred);
    EXPECT_TRUE(v.alignment() & Qt::AlignHCenter);
    d.setViewMode(DocControl::vmLayout);
    EXPECT_EQ(d.ViewMode(), 1);
    EXPECT_TRUE(v.alignment() & Qt::AlignLeft);
    d.setViewMode(DocControl::vmNormal);
    EXPECT_EQ(d.ViewMode(), 0);
    // Only 0, 1 and the centred default are taken; 3 and -1 keep mode 0.
    d.setViewMode(3); // ignored
    EXPECT_EQ(d.ViewMode(), 0);
    d.setViewMode(-1);
    EXPECT_EQ(d.ViewMode(), 0);
}

TEST(WpControl, ThePageViewGrowsWithThePages)
{
    wp::PageView v;
    DocControl &d = v.control();
    const double pageHeight = d.dokument().pageSize().height();
    QString text;
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("Zeile %1 mit Text\r\n").arg(i);
    d.setText(text);
    ASSERT_GT(d.CurrentPages(), 1);
    // The page sheet is the first item in the scene, a proxy widget; without one the test stops
    // here.
    auto *proxy = qobject_cast<QGraphicsProxyWidget *>(v.scene()->items().isEmpty() ? nullptr
                                                       : v.scene()->items().first()->toGraphicsObject());
    ASSERT_NE(proxy, nullptr);
    // The sheet is exactly the page height times the page count tall, so it grows with every page
    // the text fills.
    EXPECT_DOUBLE_EQ(proxy->size().height(), pageHeight * d.CurrentPages());
    // landscape: wider sheets
    d.setPageWidth(16838);
    d.setPageHeight(11906);
    EXPECT_DOUBLE_EQ(proxy->size().width(), d.dokument().pageSize().width());
}

TEST(WpControl, InsertKeySwitchesOverwriting)
{
    DocControl d;
    d.setText(QStringLiteral("abc"));
    d.setSelStart(0);
    EXPECT_FALSE(d.InsertionMode());
    QTest::keyClick(&d, Qt::Key_Insert);
    // With InsertionMode true, typing at 0 replaces "a", so true means overwriting.
    EXPECT_TRUE(d.InsertionMode());
    QTest::keyClicks(&d, QStringLiteral("X"));
    EXPECT_EQ(d.Text(), QStringLiteral("Xbc"));
    // Shift+Insert leaves the mode unchanged; only plain Insert switches it.
    QTest::keyClick(&d, Qt::Key_Insert, Qt::ShiftModifier); // not with Shift
    EXPECT_TRUE(d.InsertionMode());
    QTest::keyClick(&d, Qt::Key_Insert);
    EXPECT_FALSE(d.InsertionMode());
    QTest::keyClicks(&d, QStringLiteral("Y"));
    EXPECT_EQ(d.Text(), QStringLiteral("XYbc"));
}

TEST(WpControl, CopyPasteUndoRedoAndTheirNotification)
{
    DocControl d;
    QSignalSpy notify(&d, &DocControl::Notify);
    EXPECT_FALSE(d.CanCopy());
    EXPECT_FALSE(d.CanUndo());
    d.setText(QStringLiteral("Hallo Welt"));
    d.setSelStart(0);
    d.setSelLength(5);
    EXPECT_TRUE(d.CanCopy());
    EXPECT_GT(notify.count(), 0);
    notify.clear();
    QApplication::clipboard()->setText(QStringLiteral("eingefügt"));
    EXPECT_TRUE(d.CanPaste());
    EXPECT_GT(notify.count(), 0);
    QApplication::clipboard()->clear();

    // The typed text replaces the 5-character selection "Hallo".
    QTest::keyClicks(&d, QStringLiteral("Tschuess"));
    EXPECT_EQ(d.Text(), QStringLiteral("Tschuess Welt"));
    EXPECT_TRUE(d.CanUndo());
    EXPECT_EQ(d.UndoKind(), 1);
    QTest::keyClick(&d, Qt::Key_Backspace);
    // The kind of the next undo changes from 1 after typing to 2 after Backspace, and undoing that
    // step makes the redo kind 11.
    EXPECT_EQ(d.UndoKind(), 2);
    d.Undo();
    EXPECT_EQ(d.RedoKind(), 11);
    EXPECT_TRUE(d.CanRedo());
    d.Redo();
    EXPECT_EQ(d.Text(), QStringLiteral("Tschues Welt"));
}

TEST(WpControl, ChangeComesFromEditsNotFromLoading)
{
    const QString file = testenv::tempFolder() + "/c.rtf";
    {
        DocControl a;
        a.setText(QStringLiteral("Inhalt"));
        ASSERT_TRUE(a.SaveFile(file).ok());
    }
    DocControl d;
    QSignalSpy change(&d, &DocControl::Change);
    ASSERT_TRUE(d.LoadFile(file).ok());
    ASSERT_TRUE(d.Load(file, 0, DocControl::stRTF).ok());
    d.ResetContents();
    // Neither of the two load calls nor ResetContents emits Change.
    EXPECT_EQ(change.count(), 0);
    QTest::keyClicks(&d, QStringLiteral("x"));
    EXPECT_GT(change.count(), 0);
    change.clear();
    d.setPageWidth(16838);
    // A page-size change counts as an edit and emits Change exactly once.
    EXPECT_EQ(change.count(), 1);
}

TEST(WpControl, ControlCharactersAreShownOnRequest)
{
    DocControl d;
    EXPECT_FALSE(d.ControlChars());
    d.setControlChars(true);
    EXPECT_TRUE(d.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    d.setControlChars(false);
    EXPECT_FALSE(d.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
}

TEST(WpControl, TheScreenShowsThePagePainted)
{
    // What the control shows of page 1 is what the page painter draws for the preview.
    DocControl d;
    d.setText(QStringLiteral("Erste Zeile\r\nZweite Zeile mit mehr Text"));
    const QSizeF page = d.dokument().pageSize();
    // The control is sized to one page so its viewport covers page 1 at scale 1.0, the scale
    // drawPage is given.
    d.resize(qRound(page.width()), qRound(page.height()));
    d.setViewMode(DocControl::vmLayout);
    QImage screen(d.viewport()->size(), QImage::Format_RGB32);
    d.viewport()->render(&screen);
    QImage painted(screen.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        d.drawPage(&p, 1, 1.0);
    }
    // The comparison is pixel for pixel against the painter's output on white.
    EXPECT_EQ(screen, painted);
}

// A document over 8.4 million pixels tall with hard page breaks (Qt's layout loops for good where
// a line reaches over that height in the text edit's "unlimited" page): the page view lays it out
// whole in its real pages, also after the control sat hidden with it first.
TEST(WpControl, ADocumentTallerThanEightMillionPixelsWithPageBreaksIsLaidOutWhole)
{
    wp::PageView v;
    v.resize(900, 700);
    DocControl &d = v.control();
    {
        QTextDocument *doc = d.document();
        QFont gross = doc->defaultFont();
        gross.setPixelSize(200);
        doc->setDefaultFont(gross);
        QTextCursor c(doc);
        c.beginEditBlock();
        for (int i = 0; i < 40000; ++i) {
            if (i > 0) {
                QTextBlockFormat f;
                // Blocks 5000, 10000 and so on up to 35000 start pages, seven hard breaks in
                // total.
                if (i % 5000 == 0)
                    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(f);
            }
            c.insertText(QStringLiteral("Zeile"));
        }
        c.endEditBlock();
    }
    // hidden for a while, as a document window before it is shown
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
    v.show();
    QTextDocument *doc = d.document();
    const auto ausgelegt = [&] {
        const QTextBlock b = doc->lastBlock();
        return b.layout() && b.layout()->lineCount() > 0;
    };
    // The last block only has lines once layout has reached the end, so the test waits up to 240 s
    // for it.
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 240000);
    const qreal hoehe = doc->documentLayout()->documentSize().height();
    EXPECT_GT(hoehe, 8400000);
    const qreal seite = d.dokument().pageSize().height();
    EXPECT_EQ(d.CurrentPages(), qRound(hoehe / seite));
    // each break begins a page
    const QTextBlock nachUmbruch = doc->findBlockByNumber(35000);
    const qreal oben = doc->documentLayout()->blockBoundingRect(nachUmbruch).top();
    EXPECT_GT(oben, 8400000);
    // Block 35000 has a break before it, so its top must lie within the first fifth of a page.
    EXPECT_LT(std::fmod(oben, seite), seite / 5);
}
