// Find and replace, the list attributes, tabs and style dialogs, the list indents and the page
// break in the document window's text.
#include "WordProcFixture.h"

#include "platform/doccontrol/PageView.h"
#include "wordproc/Bearbeiten.h"
#include "wordproc/frmListenAttribute.h"
#include "wordproc/frmStyle.h"
#include "wordproc/frmSuchen.h"
#include "wordproc/frmTabs.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace wp;

using wp::DocControl;

TEST_F(WordProcFixture, FindSelectsByCaseWordAndDirection)
{
    tippen("Haus haus Hausboot HAUS");
    // The flag is cleared here so the check after the loop shows that searching never marks the
    // document as changed.
    aktiv()->DirtyFlag = false;
    aktiv()->punkt("mnuSuchen")->trigger();
    auto *d = frame->findChild<frmSuchen *>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->windowTitle(), "Suchen");
    EXPECT_FALSE(d->btnErsetzen->isVisible());
    EXPECT_FALSE(d->btnWeitersuchen->isEnabled()); // nothing to look for yet
    d->txtSuchen->setText("haus");

    // Whole word, match case, upward, start position and expected hit, or -1 for none. "Haus" is
    // at 0, "haus" at 5, "Hausboot" at 10 and "HAUS" at 19. For example, a whole-word search down
    // from 6 skips Hausboot and finds 19, and a case-sensitive search up from 5 finds nothing,
    // because the only "haus" starts at 5.
    struct Fall { bool wort, gross, auf; int von; int start; };
    const Fall faelle[] = {
        {false, false, false, 0, 0},  {false, false, false, 1, 5},  {false, true, false, 0, 5},
        {false, false, false, 6, 10}, {true, false, false, 6, 19}, {true, true, false, 6, -1},
        {false, false, true, 23, 19}, {true, false, true, 19, 5},   {false, true, true, 5, -1},
    };
    for (const Fall &f : faelle) {
        tx().setSelStart(f.von);
        d->chkGanzesWort->setChecked(f.wort);
        d->chkGrossKlein->setChecked(f.gross);
        (f.auf ? d->optAufwaerts : d->optAbwaerts)->setChecked(true);
        // The number of message boxes is remembered so that a miss adds exactly one.
        const int boxen = dialoge.boxen.size();
        EXPECT_EQ(d->weitersuchen(), f.start >= 0) << f.von << f.wort << f.gross << f.auf;
        if (f.start >= 0) {
            EXPECT_EQ(tx().SelStart(), f.start) << f.von << f.wort << f.gross << f.auf;
            EXPECT_EQ(tx().SelLength(), 4);
        } else {
            EXPECT_EQ(tx().SelStart(), f.von); // the selection stays
            ASSERT_EQ(dialoge.boxen.size(), boxen + 1);
            EXPECT_EQ(dialoge.boxen.last().text, "Der Suchbegriff \"haus\" wurde nicht gefunden.");
            EXPECT_EQ(dialoge.boxen.last().titel, "Suchen");
        }
    }
    EXPECT_FALSE(aktiv()->DirtyFlag);

    // the toolbar's button and "&Ersetzen..." use the same window
    frame->Toolbar1_ButtonClick("Suchen");
    EXPECT_EQ(frame->findChildren<frmSuchen *>().size(), 1);
    aktiv()->punkt("mnuErsetzen")->trigger();
    EXPECT_EQ(frame->findChildren<frmSuchen *>().size(), 1);
    EXPECT_EQ(d->windowTitle(), "Ersetzen");
    EXPECT_TRUE(d->btnAlleErsetzen->isVisible());
    EXPECT_TRUE(d->txtErsetzen->isVisible());
}

TEST_F(WordProcFixture, FoundTextIsShownOnItsPage)
{
    // 150 lines of "Zeile" push "Ziel" to the third page or later, so finding it must scroll the
    // page view down.
    tx().setText(QString("Zeile\r\n").repeated(150) + "Ziel");
    tx().setSelStart(0);
    PageView *seiten = aktiv()->seiten();
    QApplication::processEvents();
    const int oben = seiten->verticalScrollBar()->value();
    frmSuchen *d = EditFindReplace(*frame, 1);
    d->txtSuchen->setText("Ziel");
    ASSERT_TRUE(d->weitersuchen());
    EXPECT_EQ(tx().SelText(), "Ziel");
    EXPECT_GE(tx().CurrentPages(), 3);
    EXPECT_GT(seiten->verticalScrollBar()->value(), oben);
    // the found word lies in the visible part of the pages
    const QRectF sichtbar = seiten->mapToScene(seiten->viewport()->rect()).boundingRect();
    // The cursor rectangle is shifted by 20 in each direction, the desk margin around the pages,
    // to reach scene coordinates.
    const QRectF wort = QRectF(tx().cursorRect()).translated(20, 20); // the desk around the pages
    EXPECT_TRUE(sichtbar.contains(wort.center())) << sichtbar.top() << " " << sichtbar.bottom() << " " << wort.top();
}

TEST_F(WordProcFixture, ReplaceOneAndAllAsOneUndoStep)
{
    tippen("Haus haus Hausboot HAUS");
    // This test uses mode 2 for replacing, and the test above uses mode 1 for finding.
    frmSuchen *d = EditFindReplace(*frame, 2);
    d->txtSuchen->setText("haus");
    d->txtErsetzen->setText("Hof");
    d->chkGanzesWort->setChecked(true);
    aktiv()->DirtyFlag = false;

    // "Ersetzen" without a found text first finds it; then replaces it and finds the next
    tx().setSelStart(0);
    // No match is selected yet, so the first call only selects "Haus" at 0 (whole word, any case)
    // and changes nothing.
    EXPECT_TRUE(d->ersetzen());
    EXPECT_EQ(tx().Text(), "Haus haus Hausboot HAUS");
    EXPECT_EQ(tx().SelStart(), 0);
    // The second call replaces the selection with "Hof" and selects the next match. "haus" moves
    // from 5 to 4 because "Hof" is one character shorter.
    EXPECT_TRUE(d->ersetzen());
    EXPECT_EQ(tx().Text(), "Hof haus Hausboot HAUS");
    EXPECT_EQ(tx().SelStart(), 4);
    EXPECT_TRUE(aktiv()->DirtyFlag);

    // "haus" and "HAUS" are replaced; "Hausboot" is no whole word. A single undo reverts both, and
    // redo brings both back.
    EXPECT_EQ(d->alleErsetzen(), 2);
    EXPECT_EQ(tx().Text(), "Hof Hof Hausboot Hof");
    EXPECT_EQ(dialoge.boxen.last().text, "Es wurden 2 Stellen ersetzt.");
    tx().Undo();
    EXPECT_EQ(tx().Text(), "Hof haus Hausboot HAUS");
    tx().Redo();
    EXPECT_EQ(tx().Text(), "Hof Hof Hausboot Hof");

    // nothing left to replace
    EXPECT_EQ(d->alleErsetzen(), 0);
    // A replace-all that finds nothing shows the same not-found message as searching.
    EXPECT_EQ(dialoge.boxen.last().text, "Der Suchbegriff \"haus\" wurde nicht gefunden.");
    EXPECT_EQ(tx().Text(), "Hof Hof Hausboot Hof");
}

TEST_F(WordProcFixture, TabStopsAreSetAndDeleted)
{
    Deutsch de;
    tippen("a\tb");
    aktiv()->DirtyFlag = false;
    {
        frmTabs d(tx());
        EXPECT_EQ(d.windowTitle(), "Tabulatoren");
        EXPECT_EQ(d.lstTabs->count(), 0);
        // 2.5 cm × 567 = 1417.5 twips, which rounds to 1418; 5 cm gives 2835.
        d.txtPosition->setText("2,5");
        d.grpAusrichtung->button(DocControl::tabRight)->setChecked(true);
        EXPECT_TRUE(d.setzen());
        d.txtPosition->setText("5");
        d.grpAusrichtung->button(DocControl::tabDecimal)->setChecked(true);
        EXPECT_TRUE(d.setzen());
        // the same place again takes the new alignment
        d.txtPosition->setText("2,50");
        d.grpAusrichtung->button(DocControl::tabCentre)->setChecked(true);
        EXPECT_TRUE(d.setzen());
        // Text, zero, negative and 40 cm are all refused, each with the same prompt for a
        // position.
        for (const char *falsch : {"abc", "0", "-1", "40"}) {
            d.txtPosition->setText(falsch);
            EXPECT_FALSE(d.setzen()) << falsch;
            EXPECT_TRUE(dialoge.boxen.last().text.startsWith("Bitte geben Sie die Position")) << falsch;
        }
        ASSERT_EQ(d.lstTabs->count(), 2);
        EXPECT_EQ(d.lstTabs->item(0)->text(), "2,50 cm  Zentriert");
        EXPECT_EQ(d.lstTabs->item(1)->text(), "5,00 cm  Dezimal");
        // The stops reach the control only on OK, which also marks the document as changed.
        d.ok();
    }
    const QList<DocControl::TabStop> gesetzt = {{1418, DocControl::tabCentre}, {2835, DocControl::tabDecimal}};
    EXPECT_EQ(tx().Tabs(), gesetzt);
    EXPECT_TRUE(aktiv()->DirtyFlag);
    {
        frmTabs d(tx());
        // Selecting a row fills in the position field, and loeschen removes that stop.
        d.lstTabs->setCurrentRow(0);
        EXPECT_EQ(d.txtPosition->text(), "2,50");
        d.loeschen();
        d.ok();
    }
    ASSERT_EQ(tx().Tabs().size(), 1);
    EXPECT_EQ(tx().Tabs()[0].position, 2835);
    {
        frmTabs d(tx());
        // With no stops left, the delete-all button is disabled.
        d.alleLoeschen();
        EXPECT_FALSE(d.btnAlleLoeschen->isEnabled());
        d.ok();
    }
    EXPECT_TRUE(tx().Tabs().isEmpty());
}

TEST_F(WordProcFixture, StyleDialogAppliesAHeading)
{
    tippen("Kapitel");
    aktiv()->DirtyFlag = false;
    {
        frmStyle d(tx());
        EXPECT_EQ(d.windowTitle(), "Formatvorlage");
        // The dialog preselects the style of the paragraph at the cursor.
        EXPECT_EQ(d.lstStyles->currentItem()->text(), "Standard");
        ASSERT_GE(d.lstStyles->count(), 3);
        EXPECT_EQ(d.lstStyles->item(1)->text(), "Überschrift 1");
        d.lstStyles->setCurrentRow(1);
        d.ok();
    }
    EXPECT_TRUE(aktiv()->DirtyFlag);
    EXPECT_EQ(tx().Style(), "Überschrift 1");
    QTextCursor c(tx().document());
    c.setPosition(2);
    // Heading 1 sets heading level 1 on the paragraph and bold 16 pt on its characters. Position 2
    // is inside the typed word.
    EXPECT_EQ(c.blockFormat().headingLevel(), 1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(c.charFormat().fontPointSize(), 16);
    {
        frmStyle d(tx());
        EXPECT_EQ(d.lstStyles->currentItem()->text(), "Überschrift 1");
        d.lstStyles->setCurrentRow(0);
        d.ok();
    }
    c.setPosition(2);
    // Going back to "Standard" removes both the heading level and the bold.
    EXPECT_EQ(c.blockFormat().headingLevel(), 0);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
    // An unknown style name is refused with false.
    EXPECT_FALSE(tx().setStyle("Gibt es nicht"));
}

TEST_F(WordProcFixture, ListAttributesDialogChangesTheList)
{
    Deutsch de;
    tippen("Punkt");
    // "A, B, C" makes a numbered list of kind 4
    aktiv()->punkt("mnuListe4")->trigger();
    EXPECT_EQ(tx().ListType(), 4);
    // Attribute 1 holds the numbering kind: 4 for "A, B, C" here, and 6 after combo index 3 below,
    // so the combo index and the stored value differ.
    EXPECT_EQ(tx().ListAttribute(4, 1), 4);
    aktiv()->DirtyFlag = false;
    {
        frmListenAttribute d(tx());
        EXPECT_EQ(d.cboArt->currentText(), "Nummerierung");
        EXPECT_EQ(d.cboNummerierung->currentText(), "A, B, C");
        EXPECT_EQ(d.spnEbene->value(), 1);
        d.cboNummerierung->setCurrentIndex(3); // "I, II, III, IV"
        d.spnEbene->setValue(3);
        d.txtEinzugText->setText("3");
        d.txtEinzugZeichen->setText("2");
        // A non-numeric indent disables OK until a number is entered again.
        d.txtEinzugZeichen->setText("zwei");
        EXPECT_FALSE(d.btnOK->isEnabled());
        d.txtEinzugZeichen->setText("2");
        EXPECT_TRUE(d.btnOK->isEnabled());
        d.ok();
    }
    EXPECT_TRUE(aktiv()->DirtyFlag);
    EXPECT_EQ(tx().ListType(), 4);
    EXPECT_EQ(tx().ListAttribute(4, 1), 6);
    EXPECT_EQ(tx().textCursor().currentList()->format().style(), QTextListFormat::ListUpperRoman);
    // The indents are stored in twips: 3 cm = 1701 in attribute 4, and 2 cm = 1134 in attribute 9.
    EXPECT_EQ(tx().ListAttribute(4, 3), 3);
    EXPECT_EQ(tx().ListAttribute(4, 4), 1701);
    EXPECT_EQ(tx().ListAttribute(4, 9), 1134);
    // the whole change is one step back
    tx().Undo();
    // One undo restores both the level and the numbering style, so the dialog's changes form a
    // single step.
    EXPECT_EQ(tx().ListAttribute(4, 3), 1);
    EXPECT_EQ(tx().textCursor().currentList()->format().style(), QTextListFormat::ListUpperAlpha);
    tx().Redo();
    {
        frmListenAttribute d(tx());
        // Kind "Keine" disables the level, and OK removes the list (list type 0).
        d.cboArt->setCurrentIndex(0); // "Keine"
        EXPECT_FALSE(d.spnEbene->isEnabled());
        d.ok();
    }
    EXPECT_EQ(tx().ListType(), 0);
}

TEST_F(WordProcFixture, IndentMovesListLevelAndIndents)
{
    tippen("Eins");
    for (const char *liste : {"mnuListe2", "mnuListe3"}) {
        aktiv()->punkt(liste)->trigger();
        const int typ = tx().ListType();
        // The attribute indices differ by list type: for type 2 they are level 2, text indent 3
        // and character indent 5; for the other type they are 3, 4 and 9.
        const int ebene = typ == 2 ? 2 : 3, text = typ == 2 ? 3 : 4, zeichen = typ == 2 ? 5 : 9;
        const int t0 = tx().ListAttribute(typ, text), z0 = tx().ListAttribute(typ, zeichen);
        // The step is the distance between the text indent and the character indent. Each larger
        // indent raises the level by one and shifts both indents by this step.
        const int schritt = t0 - z0;
        ASSERT_GT(schritt, 0);
        aktiv()->punkt("mnuEinzugGroesser")->trigger();
        EXPECT_EQ(tx().ListType(), typ) << liste;
        EXPECT_EQ(tx().ListAttribute(typ, ebene), 2) << liste;
        EXPECT_EQ(tx().ListAttribute(typ, text), t0 + schritt) << liste;
        EXPECT_EQ(tx().ListAttribute(typ, zeichen), z0 + schritt) << liste;
        aktiv()->punkt("mnuEinzugGroesser")->trigger();
        EXPECT_EQ(tx().ListAttribute(typ, ebene), 3) << liste;
        // Two smaller indents undo the two larger ones, returning to level 1 and the original text
        // indent.
        aktiv()->punkt("mnuEinzugKleiner")->trigger();
        aktiv()->punkt("mnuEinzugKleiner")->trigger();
        EXPECT_EQ(tx().ListAttribute(typ, ebene), 1) << liste;
        EXPECT_EQ(tx().ListAttribute(typ, text), t0) << liste;
        // not below the first level
        aktiv()->punkt("mnuEinzugKleiner")->trigger();
        EXPECT_EQ(tx().ListAttribute(typ, ebene), 1) << liste;
        EXPECT_EQ(tx().ListAttribute(typ, text), t0) << liste;
    }
    // a paragraph without a list stays one
    tx().setListType(0);
    const QTextBlockFormat vorher = tx().textCursor().blockFormat();
    // Without a list, a larger indent neither creates a list nor changes the left margin.
    aktiv()->punkt("mnuEinzugGroesser")->trigger();
    EXPECT_EQ(tx().ListType(), 0);
    EXPECT_EQ(tx().textCursor().blockFormat().leftMargin(), vorher.leftMargin());
}

TEST_F(WordProcFixture, PageBreakItemPutsAFormFeedIntoTheText)
{
    tippen("vorn");
    aktiv()->punkt("mnuSeitenumbruch")->trigger();
    tippen("hinten");
    // The page break is stored in the text as a form feed, "\f", which starts a second page.
    EXPECT_EQ(tx().Text(), "vorn\fhinten");
    EXPECT_EQ(tx().CurrentPages(), 2);
    // and the other way round: a form feed typed in as the selection's text
    tx().setSelStart(2);
    // With the cursor at 2 and nothing selected, the form feed is inserted there, so "vorn" is
    // split and a third page begins.
    tx().setSelText("\f");
    EXPECT_EQ(tx().Text(), "vo\frn\fhinten");
    EXPECT_EQ(tx().CurrentPages(), 3);
}
