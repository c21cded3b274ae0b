// Headers and footers in the document window: the dialog, the view item, the four toolbar
// buttons and how the control's events enable them.
#include "WordProcFixture.h"

#include "platform/doccontrol/Kopfzeilen.h"
#include "wordproc/frmHeaderProperties.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTextCursor>

using namespace wp;

namespace {

// Texts of all QLabel descendants in findChildren order, compared as one list against the dialog's
// expected captions.
QStringList labels(const QWidget &w)
{
    QStringList t;
    for (const QLabel *l : w.findChildren<QLabel *>())
        t << l->text();
    return t;
}
} // namespace

TEST_F(WordProcFixture, HeaderDialogShowsMillimetresAndSetsTwips)
{
    Deutsch de;
    // 567 and 1134 twips must show as "10" and "20" mm, which is 56.7 twips per mm. DirtyFlag is
    // reset so that only the dialog's own change can set it.
    tx().setHeaderFooterPosition(1, 567);
    tx().setHeaderFooterPosition(4, 1134);
    aktiv()->DirtyFlag = false;
    frmHeaderProperties d(tx());
    EXPECT_EQ(d.windowTitle(), " Einstellungen der Kopf und Fußleisten");
    EXPECT_EQ(labels(d), QStringList({"Kopfzeile", "mm (von oben)", "Fußzeile", "mm (von unten)"}));
    EXPECT_EQ(d.chkFirstPageDifferent->text(), "Erste Seite spezielle Einstellung ");
    EXPECT_EQ(d.btnOK->text(), "OK");
    EXPECT_TRUE(d.btnOK->isDefault());
    EXPECT_EQ(d.btnCancel->text(), "&Abbrechen");
    EXPECT_EQ(d.txtHeader->text(), "10");
    EXPECT_EQ(d.txtFooter->text(), "20");
    EXPECT_FALSE(d.chkFirstPageDifferent->isChecked());

    // text that is no number turns "OK" off; "OK" then changes nothing
    for (const char *schlecht : {"abc", "", "-1", "1e30", "12 mm"}) {
        d.txtHeader->setText(QString::fromUtf8(schlecht));
        EXPECT_FALSE(d.btnOK->isEnabled()) << schlecht;
        // ok() is called directly although the button is disabled. The stored position and the
        // DirtyFlag must stay as they were.
        d.ok();
        EXPECT_EQ(tx().HeaderFooterPosition(1), 567) << schlecht;
        EXPECT_FALSE(aktiv()->DirtyFlag) << schlecht;
    }
    d.txtHeader->setText("14");
    // schritt(1) adds one millimetre, 14 → 15. Decimal commas are accepted, as in "0,5" and "2,5".
    d.updownHeader->schritt(1);
    EXPECT_EQ(d.txtHeader->text(), "15");
    d.txtFooter->setText("0,5");
    d.updownFooter->schritt(-1); // not below 0
    EXPECT_EQ(d.txtFooter->text(), "0");
    d.txtFooter->setText("2,5");
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.ok();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The footer's 2,5 mm is 2.5 × 56.7 = 141.75, which rounds to 142. After OK with the checkbox
    // unchecked, HeaderFooter reads 5.
    EXPECT_EQ(tx().HeaderFooterPosition(1), 850); // 850,5 to the even neighbour
    EXPECT_EQ(tx().HeaderFooterPosition(4), 142);
    EXPECT_EQ(tx().HeaderFooter(), 5);
    EXPECT_TRUE(aktiv()->DirtyFlag);
}

TEST_F(WordProcFixture, UncheckingTheFirstPageHidesItsPartsAndKeepsTheirText)
{
    // A first page of its own with text in its header part. DirtyFlag is reset so that the dialogs
    // alone decide it.
    tx().setHeaderFooter(15);
    QTextDocument *erste = tx().dokument().kopfzeilen().teil(kfKopfErste);
    erste->setPlainText("Briefkopf");
    aktiv()->DirtyFlag = false;
    {
        frmHeaderProperties d(tx());
        EXPECT_TRUE(d.chkFirstPageDifferent->isChecked());
        d.ok(); // unchanged: no change
        EXPECT_FALSE(aktiv()->DirtyFlag);
    }
    frmHeaderProperties d(tx());
    // Unchecking gives 5 and rechecking gives 15. The test keeps reading through the same erste
    // pointer, so that part's document, with "Briefkopf" in it, is expected to stay alive through
    // both steps.
    d.chkFirstPageDifferent->setChecked(false);
    d.ok();
    EXPECT_EQ(tx().HeaderFooter(), 5);
    EXPECT_EQ(erste->toPlainText(), "Briefkopf");
    EXPECT_TRUE(aktiv()->DirtyFlag);
    frmHeaderProperties wieder(tx());
    EXPECT_FALSE(wieder.chkFirstPageDifferent->isChecked());
    wieder.chkFirstPageDifferent->setChecked(true);
    wieder.ok();
    EXPECT_EQ(tx().HeaderFooter(), 15);
    EXPECT_EQ(erste->toPlainText(), "Briefkopf");
}

TEST_F(WordProcFixture, TheViewItemSwitchesHeaderEditingOnAndOff)
{
    frmMDIChild *w = aktiv();
    QAction *punkt = w->punkt("mnuKopfFuss");
    EXPECT_TRUE(punkt->isCheckable());
    EXPECT_FALSE(punkt->isChecked());
    // With setAnsicht(0) and Ansicht_oeffnen the header item is disabled; with 1 it is enabled
    // again.
    w->setAnsicht(0);
    w->Ansicht_oeffnen();
    EXPECT_FALSE(punkt->isEnabled());
    w->setAnsicht(1);
    w->Ansicht_oeffnen();
    EXPECT_TRUE(punkt->isEnabled());

    // The first trigger, on a document without header or footer, makes HeaderFooter 5 and style 1.
    // The window and the control both report part 1. An editor exists, and typing into it lands in
    // the kfKopf part and marks the document changed.
    punkt->trigger();
    EXPECT_TRUE(punkt->isChecked());
    EXPECT_EQ(tx().HeaderFooter(), 5); // none yet: header and footer
    EXPECT_EQ(tx().HeaderFooterStyle(), 1);
    EXPECT_EQ(w->HeaderFooterActive, 1);
    EXPECT_EQ(tx().HeaderFooterActivePart(), 1);
    ASSERT_NE(tx().HeaderFooterEditor(), nullptr);
    QTest::keyClicks(tx().HeaderFooterEditor(), "Kopf");
    EXPECT_EQ(tx().dokument().kopfzeilen().teil(kfKopf)->toPlainText(), "Kopf");
    EXPECT_TRUE(w->DirtyFlag);

    // The second trigger ends editing: the window and the control both report 0, and the editor is
    // gone.
    punkt->trigger();
    EXPECT_FALSE(punkt->isChecked());
    EXPECT_EQ(w->HeaderFooterActive, 0);
    EXPECT_EQ(tx().HeaderFooterActivePart(), 0);
    EXPECT_EQ(tx().HeaderFooterEditor(), nullptr);

    // with a first page of its own, its header comes first
    tx().setHeaderFooter(15);
    punkt->trigger();
    EXPECT_EQ(w->HeaderFooterActive, 2);
    EXPECT_EQ(tx().HeaderFooterActivePart(), 2);
    // Turns header editing off again before the test ends.
    punkt->trigger();
}

TEST_F(WordProcFixture, HeaderButtonsFollowThePartBeingEdited)
{
    frmMDIChild *w = aktiv();
    const QStringList tasten = {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"};
    // Lists the enabled buttons in the order of tasten, so the result can be compared with a
    // literal list.
    auto an = [&] {
        QStringList t;
        for (const QString &k : tasten)
            if (frame->taste(k)->isEnabled())
                t << k;
        return t;
    };
    EXPECT_EQ(an(), tasten); // enabled from the start

    // the body being edited: switching activates nothing
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    frame->Toolbar1_ButtonClick("GoToFirstPage");
    frame->Toolbar1_ButtonClick("GoToDefault");
    EXPECT_EQ(tx().HeaderFooterActivePart(), 0);
    EXPECT_EQ(w->HeaderFooterActive, 0);
    // HeaderFooter stays 0: clicks while the body is edited create no header or footer.
    EXPECT_EQ(tx().HeaderFooter(), 0);

    // With HeaderFooter 5 and kfKopf active, only properties and switching are enabled. Switching
    // toggles between kfKopf and kfFuss, and the window's HeaderFooterActive follows the control.
    tx().setHeaderFooter(5);
    tx().HeaderFooterActivate(kfKopf);
    EXPECT_EQ(an(), QStringList({"HeaderProperties", "SwitchBetweenHeaderAndFooter"})); // no first page of its own
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    EXPECT_EQ(tx().HeaderFooterActivePart(), kfFuss);
    EXPECT_EQ(w->HeaderFooterActive, kfFuss);
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    EXPECT_EQ(w->HeaderFooterActive, kfKopf);

    // With 15 and kfFuss active, GoToFirstPage is enabled. It moves to kfFussErste, which enables
    // GoToDefault in its place. Switching from kfFussErste gives kfKopfErste, and GoToDefault from
    // there gives kfKopf.
    tx().setHeaderFooter(15);
    tx().HeaderFooterActivate(kfFuss);
    EXPECT_EQ(an(), QStringList({"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage"}));
    frame->Toolbar1_ButtonClick("GoToFirstPage");
    EXPECT_EQ(w->HeaderFooterActive, kfFussErste);
    EXPECT_EQ(an(), QStringList({"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToDefault"}));
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    EXPECT_EQ(w->HeaderFooterActive, kfKopfErste);
    frame->Toolbar1_ButtonClick("GoToDefault");
    EXPECT_EQ(w->HeaderFooterActive, kfKopf);
    EXPECT_EQ(tx().HeaderFooterActivePart(), kfKopf);

    // a click into the body: all four off, the part last edited stays
    QTest::mouseClick(tx().viewport(), Qt::LeftButton, {}, QPoint(150, 300));
    EXPECT_EQ(an(), QStringList());
    EXPECT_EQ(w->HeaderFooterActive, kfKopf);
    EXPECT_EQ(tx().HeaderFooterActivePart(), 0);

    // "HeaderProperties" opens the dialog on the active document
    QString titel;
    // The zero-delay timer fires once events are processed, which the test expects to happen
    // inside the dialog's modal loop. It records the title and rejects the dialog so the button
    // call can return.
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<frmHeaderProperties *>(QApplication::activeModalWidget())) {
            titel = d->windowTitle();
            d->reject();
        }
    });
    frame->Toolbar1_ButtonClick("HeaderProperties");
    EXPECT_EQ(titel, " Einstellungen der Kopf und Fußleisten");
}

TEST_F(WordProcFixture, FormatBarAndUndoWorkOnThePartBeingEdited)
{
    tippen("Brief");
    aktiv()->punkt("mnuKopfFuss")->trigger();
    QTextEdit *kopf = tx().HeaderFooterEditor();
    ASSERT_NE(kopf, nullptr);
    QTest::keyClicks(kopf, "Kopf");
    kopf->selectAll();
    // The bold action is found by its tooltip "Fett" on TXButtonBar1. It acts on the header
    // editor's selection: position 1 reads the first character, bold in the header and not bold in
    // the body.
    QAction *fett = nullptr;
    for (QAction *a : frame->TXButtonBar1->actions())
        if (a->toolTip() == "Fett")
            fett = a;
    ASSERT_NE(fett, nullptr);
    fett->trigger();
    QTextCursor c(kopf->document());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c = QTextCursor(tx().document());
    c.setPosition(1);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    // undo from the toolbar takes back the header's last step, the body stays
    EXPECT_TRUE(tx().CanUndo());
    frame->Toolbar1_ButtonClick("Rückgängig");
    c = QTextCursor(kopf->document());
    c.setPosition(1);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(kopf->toPlainText(), "Kopf");
    EXPECT_EQ(tx().Text(), "Brief");
    // the toolbar's paste too
    QApplication::clipboard()->setText("zeile");
    kopf->moveCursor(QTextCursor::End);
    frame->Toolbar1_ButtonClick("Einfügen");
    // The pasted "zeile" is appended at the end of "Kopf", and the body text is untouched.
    EXPECT_EQ(kopf->toPlainText(), "Kopfzeile");
    EXPECT_EQ(tx().Text(), "Brief");
    // Once header editing is off, the toolbar's undo acts on the body again, so its text is no
    // longer "Brief".
    aktiv()->punkt("mnuKopfFuss")->trigger();
    frame->Toolbar1_ButtonClick("Rückgängig"); // the body again
    EXPECT_NE(tx().Text(), "Brief");
}
