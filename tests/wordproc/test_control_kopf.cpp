// Editing headers and footers in the page view: the part's editor over its place on the page,
// the caret and typing in it, the events, back to the body.
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/PageView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using wp::DocControl;

namespace {
// A page view on the screen with its control.
class WpControlKopf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        v.resize(900, 700);
        v.show();
    }
    wp::PageView v;
    DocControl &d = v.control();
};
} // namespace

TEST_F(WpControlKopf, APartBecomesEditableOnItsPage)
{
    d.setText(QStringLiteral("Text"));
    wp::Kopfzeilen &k = d.dokument().kopfzeilen();
    QSignalSpy an(&d, &DocControl::HeaderFooterActivated);
    QSignalSpy aus(&d, &DocControl::HeaderFooterDeactivated);

    for (const int falsch : {0, 3, 5, 32, -1})
        EXPECT_FALSE(d.HeaderFooterActivate(falsch)) << falsch;
    EXPECT_EQ(d.HeaderFooterEditor(), nullptr);
    EXPECT_TRUE(d.HeaderFooterActivate(16)); // the body already: nothing happens
    EXPECT_EQ(aus.size(), 0);

    ASSERT_TRUE(d.HeaderFooterActivate(1));
    EXPECT_EQ(d.HeaderFooter(), 1); // a part that was off is switched on
    EXPECT_EQ(d.HeaderFooterActivePart(), 1);
    QTextEdit *e = d.HeaderFooterEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    ASSERT_EQ(an.size(), 1);
    EXPECT_EQ(an[0][0].toInt(), 1);
    v.activateWindow();
    if (QTest::qWaitForWindowActive(&v)) {
        // the view taking the focus hands it to the part, not to the body
        d.setFocus();
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(&v, &in);
        EXPECT_TRUE(e->hasFocus());
    }
    QTest::keyClicks(e, QStringLiteral("Kopfzeile"));
    EXPECT_EQ(k.teil(1)->toPlainText(), QStringLiteral("Kopfzeile"));
    EXPECT_EQ(d.Text(), QStringLiteral("Text"));
    const QSizeF page = d.dokument().pageSize();
    const QRectF kopf = k.bereich(1, page, d.PageMarginL());
    EXPECT_TRUE(e->geometry().contains(kopf.center().toPoint()));

    // another part: the first goes, the other comes, at the foot of the page
    ASSERT_TRUE(d.HeaderFooterActivate(4));
    EXPECT_EQ(aus.size(), 1);
    ASSERT_EQ(an.size(), 2);
    EXPECT_EQ(an[1][0].toInt(), 4);
    EXPECT_EQ(d.HeaderFooter(), 5);
    EXPECT_GT(d.HeaderFooterEditor()->geometry().top(), page.height() * 0.8);
    EXPECT_LT(d.HeaderFooterEditor()->geometry().bottom(), page.height());

    // a click into the body returns to it
    QTest::mouseClick(d.viewport(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(d.HeaderFooterActivePart(), 0);
    EXPECT_EQ(d.HeaderFooterEditor(), nullptr);
    EXPECT_EQ(aus.size(), 2);
    EXPECT_FALSE(e->isVisible());
    // a double click on the header edits it again
    QTest::mouseDClick(d.viewport(), Qt::LeftButton, {}, kopf.center().toPoint());
    EXPECT_EQ(d.HeaderFooterActivePart(), 1);
    EXPECT_TRUE(d.HeaderFooterActivate(16));
    EXPECT_EQ(d.HeaderFooterActivePart(), 0);

    // a part switched off, or gone with a new document, is no longer edited
    d.setHeaderFooter(15);
    ASSERT_TRUE(d.HeaderFooterActivate(2));
    d.setHeaderFooter(5);
    EXPECT_EQ(d.HeaderFooterActivePart(), 0);
    EXPECT_EQ(aus.size(), 4);
    ASSERT_TRUE(d.HeaderFooterActivate(4));
    d.ResetContents();
    EXPECT_EQ(d.HeaderFooterActivePart(), 0);
    EXPECT_EQ(d.HeaderFooterEditor(), nullptr);
    EXPECT_EQ(aus.size(), 5);
}

TEST_F(WpControlKopf, TheOtherPagesPartStandsOnPageTwo)
{
    d.setText(QStringLiteral("eins"));
    d.moveCursor(QTextCursor::End);
    d.InsertPageBreak();
    d.insertPlainText(QStringLiteral("zwei"));
    ASSERT_EQ(d.CurrentPages(), 2);
    d.setSelStart(0);
    d.setHeaderFooter(15);
    const double seite = d.dokument().pageSize().height();
    ASSERT_TRUE(d.HeaderFooterActivate(2));
    EXPECT_LT(d.HeaderFooterEditor()->geometry().top(), seite);
    // the caret on page 1, which has a header of its own: the other one is edited on page 2
    ASSERT_TRUE(d.HeaderFooterActivate(1));
    EXPECT_GT(d.HeaderFooterEditor()->geometry().top(), seite);
    EXPECT_LT(d.HeaderFooterEditor()->geometry().top(), seite * 1.2);
    // the editor grows with its text
    const int hoehe = d.HeaderFooterEditor()->height();
    QTest::keyClicks(d.HeaderFooterEditor(), QStringLiteral("a"));
    QTest::keyClick(d.HeaderFooterEditor(), Qt::Key_Return);
    QTest::keyClicks(d.HeaderFooterEditor(), QStringLiteral("b"));
    EXPECT_GT(d.HeaderFooterEditor()->height(), hoehe);
    EXPECT_EQ(d.dokument().kopfzeilen().teil(1)->toPlainText(), QStringLiteral("a\nb"));
}
