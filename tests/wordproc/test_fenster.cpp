// The frame and its document windows: toolbar, menus, keys, zoom on resize, the close question.
#include "WordProcFixture.h"

#include "platform/doccontrol/DocControl.h"
#include "support/TestEnv.h"
#include "wordproc/Global.h"
#include "wordproc/Lineal.h"
#include "platform/doccontrol/PageView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QKeyEvent>
#include <QTest>
#include <QToolBar>

using namespace wp;

using ui::vbCancel;
using ui::vbExclamation;
using ui::vbNo;
using ui::vbYes;
using ui::vbYesNoCancel;

namespace {
// Gathers the text of each top-level menu in bar order, mnemonic ampersands included, so the menu
// bar can be compared with literal lists such as "&Datei".
QStringList menuTitel(QMenuBar *mb)
{
    QStringList t;
    for (QAction *a : mb->actions())
        t << a->text();
    return t;
}
// A menu's items as "text" (separators "-", submenus "[text]").
QStringList punkte(QMenu *m)
{
    QStringList l;
    for (QAction *a : m->actions())
        l << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? "[" + a->text() + "]" : a->text());
    return l;
}
} // namespace

// After the fixture's load there is exactly one document, captioned "Namenlos". Only the first 17
// characters of the frame title are compared: a leading space plus "Textverarbeitung". Anything
// after them is not checked.
TEST_F(WordProcFixture, LoadGivesOneUntitledDocumentAndItsMenus)
{
    EXPECT_EQ(frame->windowTitle().left(17), " Textverarbeitung");
    ASSERT_EQ(frame->dokumente().size(), 1);
    EXPECT_EQ(aktiv()->caption(), "Namenlos");
    EXPECT_TRUE(IsDocumentActive(*frame));
    // With a document open the bar holds nine menus. With none it shrinks to "&Datei" alone, as
    // the test without a document shows.
    EXPECT_EQ(menuTitel(frame->menuBar()), QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Einfügen", "F&ormat",
                                                        "&Tabelle", "E&xtras", "&Fenster", "&?"}));
    // Entries are compared as punkte renders them, so separators appear as "-" and the "&Grafik"
    // submenu as "[&Grafik]". The double space inside the import entry belongs to the caption.
    EXPECT_EQ(punkte(aktiv()->menue("mnuDatei")),
              QStringList({"&Neu", "&Öffnen...", "&Speichern", "Speichern &unter", "&Export...", "-",
                           "Import E-&Mail  \"*.eml\"", "-", "Seite einrichten", "Druck&vorschau", "&Drucken", "-",
                           "&Beenden"}));
    EXPECT_EQ(punkte(aktiv()->menue("mnuEinfuegenMenue")),
              QStringList({"&Text...", "[&Grafik]", "-", "&Seitenumbruch"}));
    // Shortcuts are compared as QKeySequence values, so "Ctrl+S" and Qt::Key_Delete match by key,
    // not by displayed text.
    EXPECT_EQ(aktiv()->punkt("mnuSpeichern")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(aktiv()->punkt("mnuLoeschen")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(aktiv()->punkt("mnuHilfe")->shortcut(), QKeySequence(Qt::Key_F1));
    // Centred alignment and 100 % zoom are the checked defaults after the load. The caption of
    // mnuZentriert keeps its trailing space.
    EXPECT_TRUE(aktiv()->punkt("mnuZentriert")->isChecked());
    EXPECT_TRUE(aktiv()->punkt("mnuZoom100")->isChecked());
    EXPECT_EQ(aktiv()->punkt("mnuZentriert")->text(), "&Zentriert ");
    // the orientation buttons after the load: "Querformat" shown, "Hochformat" hidden
    EXPECT_TRUE(frame->tasteAn(23)->isVisible());
    EXPECT_FALSE(frame->tasteAn(24)->isVisible());
}

TEST_F(WordProcFixture, ToolbarByKeyAndPosition)
{
    // Pairs a toolbar position with its objectName. tasteAn looks a button up by position, taste
    // by objectName. Position 33 gives nullptr, so 32 is the last position on the bar.
    const QList<QPair<int, QString>> tasten = {{1, "Neu"},       {3, "Speichern"},  {6, "Druckvorschau"},
                                               {12, "Rückgängig"}, {16, "HeaderProperties"}, {23, "Querformat"},
                                               {24, "Hochformat"}, {26, "Tabelle"},  {31, "Optionen"},
                                               {32, "Ende"}};
    for (const auto &[pos, key] : tasten)
        EXPECT_EQ(frame->tasteAn(pos)->objectName(), key) << pos;
    // The positions between the named buttons that are separators.
    for (int sep : {4, 7, 11, 15, 20, 22, 25, 27, 30})
        EXPECT_TRUE(frame->tasteAn(sep)->isSeparator()) << sep;
    // Tooltips differ from objectNames, so a button found by key can still show a longer German
    // tip.
    EXPECT_EQ(frame->taste("Optionen")->toolTip(), "Optionen zur Sprachausgabe");
    EXPECT_EQ(frame->taste("SwitchBetweenHeaderAndFooter")->toolTip(), "Umschalten zwischen Kopf und Fußzeile");
    EXPECT_EQ(frame->tasteAn(33), nullptr);

    // the nine document buttons follow the document
    EXPECT_TRUE(frame->taste("Speichern")->isEnabled());
    // Copy stays off while nothing is selected, and Undo while nothing has been typed. Typing
    // "Hallo" turns Undo on, and selectAll turns Copy on.
    EXPECT_FALSE(frame->taste("Kopieren")->isEnabled());
    EXPECT_FALSE(frame->taste("Rückgängig")->isEnabled());
    tippen("Hallo");
    EXPECT_TRUE(frame->taste("Rückgängig")->isEnabled());
    tx().selectAll();
    EXPECT_TRUE(frame->taste("Kopieren")->isEnabled());

    // landscape and back; the button leading away from the orientation is shown
    frame->Toolbar1_ButtonClick("Querformat");
    // A page wider than high is how the test recognises landscape. The visibility of the two
    // orientation buttons is then the reverse of the state after the load.
    EXPECT_GT(tx().PageWidth(), tx().PageHeight());
    EXPECT_TRUE(frame->taste("Hochformat")->isVisible());
    EXPECT_FALSE(frame->taste("Querformat")->isVisible());
}

TEST_F(WordProcFixture, WithoutDocumentShortMenuAndButtonsOff)
{
    // Closes the only document. sendPostedEvents with DeferredDelete runs the pending deleteLater
    // deletions, so dokumente() no longer lists the window.
    aktiv()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->dokumente().isEmpty());
    // Without a document the bar keeps only "&Datei", and its own menu offers just "&Neu" and
    // "&Öffnen...".
    EXPECT_EQ(menuTitel(frame->menuBar()), QStringList({"&Datei"}));
    EXPECT_EQ(punkte(frame->eigenesMenue()), QStringList({"&Neu", "&Öffnen..."}));
    for (const char *k : {"Speichern", "Drucken", "Druckvorschau", "Ausschneiden", "Kopieren", "Einfügen",
                          "Rückgängig", "Wiederherstellen", "Suchen"})
        EXPECT_FALSE(frame->taste(k)->isEnabled()) << k;
    // buttons that act on the document find none and do nothing
    for (const char *k : {"Lesen", "Tabelle", "HeaderProperties", "Querformat", "Hochformat", "Speichern",
                          "Rückgängig", "Drucken"})
        frame->Toolbar1_ButtonClick(k);
    // No message box was recorded, so none of the clicks above asked the user anything.
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    // "&Neu" of the short menu brings a document and its menus back
    frame->eigenesMenue()->actions().first()->trigger();
    ASSERT_NE(aktiv(), nullptr);
    // Nine top-level menus again, the same count as after the load.
    EXPECT_EQ(frame->menuBar()->actions().size(), 9);
}

TEST_F(WordProcFixture, EditMenuCaptionsFollowTheNextUndo)
{
    // Menu_Beschriftung is called after every change, before the captions are read. The Undo
    // caption names the kind of the last step: "Eingabe" after typing, "Löschen" after Backspace,
    // "Formatierung" after bold.
    frmMDIChild *w = aktiv();
    w->Menu_Beschriftung();
    EXPECT_EQ(w->punkt("mnuUndo")->text(), "Rückgängig\tStrg+Z");
    EXPECT_FALSE(w->punkt("mnuUndo")->isEnabled());
    EXPECT_FALSE(w->punkt("mnuVorlesen")->isEnabled());   // empty document, nothing selected
    tippen("Grüße aus Köln");
    w->Menu_Beschriftung();
    EXPECT_EQ(w->punkt("mnuUndo")->text(), "Rückgängig Eingabe\tStrg+Z");
    EXPECT_TRUE(w->punkt("mnuUndo")->isEnabled());
    // mnuVorlesen says "Dokument" when nothing is selected and "Markierung" once a selection
    // exists.
    EXPECT_EQ(w->punkt("mnuVorlesen")->text(), "Dokument &Vorlesen\tStrg+L");
    EXPECT_TRUE(w->punkt("mnuVorlesen")->isEnabled());
    QTest::keyClick(w->TXTextControl1, Qt::Key_Backspace);
    w->Menu_Beschriftung();
    EXPECT_EQ(w->punkt("mnuUndo")->text(), "Rückgängig Löschen\tStrg+Z");
    tx().selectAll();
    tx().setFontWeight(QFont::Bold);
    w->Menu_Beschriftung();
    EXPECT_EQ(w->punkt("mnuUndo")->text(), "Rückgängig Formatierung\tStrg+Z");
    EXPECT_EQ(w->punkt("mnuVorlesen")->text(), "Markierung &Vorlesen\tStrg+L");
    EXPECT_TRUE(w->punkt("mnuKopieren")->isEnabled());
    // Once the bold step has been undone, the Redo item names that same step with "Wiederholen"
    // and Strg+Y.
    w->punkt("mnuUndo")->trigger();
    w->Menu_Beschriftung();
    EXPECT_EQ(w->punkt("mnuRedo")->text(), "Wiederholen Formatierung\tStrg+Y");
    EXPECT_TRUE(w->punkt("mnuRedo")->isEnabled());
}

TEST_F(WordProcFixture, WindowKeysUndoRedoAndRead)
{
    frmMDIChild *w = aktiv();
    tippen("abc");
    QTest::keyClick(w->TXTextControl1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tx().toPlainText(), "abc") << "Ctrl+Shift+Z is no undo";
    QTest::keyClick(w->TXTextControl1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tx().toPlainText(), "");
    EXPECT_FALSE(tx().toPlainText().contains('z'));   // the key went no further
    QTest::keyClick(w->TXTextControl1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tx().toPlainText(), "") << "Ctrl+Shift+Z is no redo either";
    QTest::keyClick(w->TXTextControl1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(tx().toPlainText(), "abc");
    // Ctrl+L reads the document (with no reading window open nobody speaks) and types nothing
    QTest::keyClick(w->TXTextControl1, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    EXPECT_EQ(tx().toPlainText(), "abc");
    // the right mouse button brings the edit menu with its captions
    QTest::mousePress(w->TXTextControl1->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(w->menue("mnuBearbeiten")->isVisible());
    EXPECT_EQ(w->punkt("mnuUndo")->text(), "Rückgängig Eingabe\tStrg+Z");
    w->menue("mnuBearbeiten")->hide();
    // Insert switches to overwriting
    tx().moveCursor(QTextCursor::Start);
    // Insert is sent as a single KeyPress event. Afterwards overwrite mode is on, so "X" typed at
    // the start replaces "a" instead of pushing it right.
    QKeyEvent einfg(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(w->TXTextControl1, &einfg);
    EXPECT_TRUE(tx().overwriteMode());
    QTest::keyClicks(w->TXTextControl1, "X");
    EXPECT_EQ(tx().toPlainText(), "Xbc");
}

TEST_F(WordProcFixture, ZoomFollowsWidthAndRulerGivesItsHeight)
{
    frmMDIChild *w = aktiv();
    // rahmen gives the QMdiSubWindow that holds the document window. It is shown normal before the
    // window is resized.
    QMdiSubWindow *sw = frame->rahmen(w);
    sw->showNormal();
    // The 150 set here does not survive the resize. At width 800 the test expects 96, so the zoom
    // follows the width and not the previous value. A width of 60 would call for a zoom the test
    // puts at 7 %, which is refused.
    w->setZoom(150);
    w->resize(800, 500);
    EXPECT_EQ(w->zoom(), 96);
    w->resize(60, 500);   // 7 %: refused, the zoom stays
    EXPECT_EQ(w->zoom(), 96);
    w->resize(800, 500);
    // The view menu is popped up and hidden before its check marks are read. 96 has no menu item,
    // so mnuZoom100, checked after the load, must be unchecked. Triggering mnuZoom150 then sets
    // 150 exactly.
    w->menue("mnuAnsicht")->popup(QPoint(0, 0));
    w->menue("mnuAnsicht")->hide();
    EXPECT_FALSE(w->punkt("mnuZoom100")->isChecked());   // no item for 96 %
    w->punkt("mnuZoom150")->trigger();
    EXPECT_EQ(w->zoom(), 150);

    // Page view height while the ruler is shown. Hiding the ruler through mnuLineal gives the page
    // view the whole window height, so it must grow.
    const int mitLineal = w->seiten()->height();
    w->punkt("mnuLineal")->trigger();
    EXPECT_FALSE(w->TXRuler1->isVisibleTo(w));
    EXPECT_EQ(w->seiten()->height(), w->height());
    EXPECT_GT(w->seiten()->height(), mitLineal);
    EXPECT_FALSE(w->punkt("mnuLineal")->isChecked());
}

TEST_F(WordProcFixture, WindowMenuArrangesWindows)
{
    // A second document is needed to arrange. Geometries are checked against the MDI area's
    // viewport. Side by side, the first window gets the left half at full height. Stacked, it gets
    // the top half at full width. The second window begins where the first ends.
    wp::FileNew(*frame);
    ASSERT_EQ(frame->dokumente().size(), 2);
    aktiv()->punkt("mnuNebeneinander")->trigger();
    const QRect vp = frame->mdiArea()->viewport()->rect();
    const QList<QMdiSubWindow *> l = frame->mdiArea()->subWindowList();
    EXPECT_EQ(l[0]->geometry(), QRect(0, 0, vp.width() / 2, vp.height()));
    EXPECT_EQ(l[1]->geometry().left(), vp.width() / 2);
    aktiv()->punkt("mnuUebereinander")->trigger();
    EXPECT_EQ(l[0]->geometry(), QRect(0, 0, vp.width(), vp.height() / 2));
    EXPECT_EQ(l[1]->geometry().top(), vp.height() / 2);
}

TEST_F(WordProcFixture, CloseQuestionEachYesSavesItsOwnDocument)
{
    // Two changed documents. Answers are queued before close() in the order the dialogs come: the
    // question for the first document, its file name, the question for the second, its file name.
    tippen("Erster Brief");
    frmMDIChild *zweiter = wp::FileNew(*frame);
    tippen("Zweiter Brief");
    ASSERT_TRUE(zweiter->DirtyFlag);

    // the frame closes: two questions, each naming its window, each "Ja" saves that document
    dialoge.antworte(vbYes);
    dialoge.antworteText(pfad("eins.txt"));
    dialoge.antworte(vbYes);
    dialoge.antworteText(pfad("zwei.txt"));
    EXPECT_TRUE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four recorded boxes, one question and one "Speichern unter" per window. The first question
    // is checked for the window caption in brackets, the frame title, the Yes/No/Cancel buttons
    // and the exclamation symbol.
    ASSERT_EQ(dialoge.boxen.size(), 4);
    EXPECT_EQ(dialoge.boxen[0].text, "Der Inhalt von [Namenlos] wurde verändert.\nWollen Sie die Änderungen speichern?");
    EXPECT_EQ(dialoge.boxen[0].titel, " Textverarbeitung");
    EXPECT_EQ(dialoge.boxen[0].knoepfe, vbYesNoCancel);
    EXPECT_EQ(dialoge.boxen[0].symbol, vbExclamation);
    EXPECT_EQ(dialoge.boxen[1].titel, "Speichern unter");
    // trimmed() ignores any whitespace around the saved text, so only the typed words are
    // compared.
    EXPECT_EQ(testenv::readFile(pfad("eins.txt")).trimmed(), "Erster Brief");
    EXPECT_EQ(testenv::readFile(pfad("zwei.txt")).trimmed(), "Zweiter Brief");
    // After the deferred deletions the frame pointer is expected to be null: the frame has gone
    // once both documents were saved.
    EXPECT_TRUE(frame.isNull());
}

TEST_F(WordProcFixture, CloseQuestionNoCancelAndCancelledName)
{
    tippen("Entwurf");
    frmMDIChild *w = aktiv();
    // "Abbrechen": the window and the frame stay
    dialoge.antworte(vbCancel);
    // Cancel on the frame's close keeps both the frame and its document.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(frame->dokumente().size(), 1);
    // "Ja", then the name dialog cancelled: still open and still changed
    dialoge.antworte(vbYes);
    dialoge.antworteAbbrechen();
    // Yes followed by a cancelled file name dialog makes close() return false. The DirtyFlag and
    // the unchanged caption show nothing was saved.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->DirtyFlag);
    EXPECT_EQ(w->caption(), "Namenlos");
    // "Nein": closes without saving
    dialoge.antworte(vbNo);
    EXPECT_TRUE(w->close());
    // offeneAntworten() being 0 shows every queued answer was used, so the "Nein" case asked
    // exactly one question.
    EXPECT_EQ(dialoge.offeneAntworten(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->dokumente().isEmpty());
    // an unchanged window closes without a question
    wp::FileNew(*frame);
    // Boxes are cleared after FileNew, so only boxes from the close below would be counted.
    dialoge.boxen.clear();
    EXPECT_TRUE(aktiv()->close());
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

TEST_F(WordProcFixture, MenuItemsAsTheyStand)
{
    frmMDIChild *w = aktiv();
    // Captions are compared literally, including the double space after "Als".
    EXPECT_EQ(w->punkt("mnuGrafikObjekt")->text(), "Als  bewegliches &Objekt... (verschieben mit ALT und linke Maus)");
    EXPECT_EQ(punkte(w->menue("mnuTabelle")),
              QStringList({"[&Einfügen]", "[&Löschen]", "[&Markieren]", "&Tabelle Linien", "&Einstellungen..."}));
    EXPECT_EQ(punkte(w->menue("mnuTabelleEinfuegen")),
              QStringList({"&Tabelle", "Spalten  &Links", "Spalten &Rechts", "Zeilen &oben", "Zeilen &unten"}));
}
