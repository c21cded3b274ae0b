// The word processor as users meet it: lists of some selected items, Tab in tables, a failed
// open, the toolbar's pictures, the page view's zoom, and the menu commands no other test drives
// (page dialog, view menu, window menu, printing pages and copies).
#include "WordProcFixture.h"

#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/PageView.h"
#include "support/TestEnv.h"
#include "wordproc/Datei.h"
#include "wordproc/Global.h"
#include "wordproc/Lineal.h"
#include "wordproc/Regeln.h"
#include "wordproc/frmPageDlg.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWidgetAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

using namespace wp;

namespace {
QTextBlock absatz(const DocControl &tx, int n) { return tx.document()->findBlockByNumber(n); }
} // namespace

TEST_F(WordProcFixture, NumberingForSomeSelectedItemsLeavesTheOthersBulleted)
{
    tippen("A");
    for (const char *t : {"B", "C", "D"}) {
        QTest::keyClick(&tx(), Qt::Key_Return);
        tippen(t);
    }
    aktiv()->punkt("mnuAllesMarkieren")->trigger();
    aktiv()->punkt("mnuListe2")->trigger();   // "Bullets"
    ASSERT_NE(absatz(tx(), 0).textList(), nullptr);
    ASSERT_EQ(absatz(tx(), 0).textList(), absatz(tx(), 3).textList());

    // C and D selected with the keys, then "1, 2, 3"
    tx().moveCursor(QTextCursor::Start);
    QTest::keyClick(&tx(), Qt::Key_Down);
    QTest::keyClick(&tx(), Qt::Key_Down);
    QTest::keyClick(&tx(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&tx(), Qt::Key_End, Qt::ShiftModifier);
    aktiv()->punkt("mnuListe3")->trigger();

    for (int i : {0, 1}) {
        ASSERT_NE(absatz(tx(), i).textList(), nullptr) << i;
        EXPECT_EQ(absatz(tx(), i).textList()->format().style(), QTextListFormat::ListDisc) << i;
    }
    for (int i : {2, 3}) {
        ASSERT_NE(absatz(tx(), i).textList(), nullptr) << i;
        EXPECT_EQ(absatz(tx(), i).textList()->format().style(), QTextListFormat::ListDecimal) << i;
    }
    // the numbered items count from 1, and the list keeps its level and indents
    QTextList *nummern = absatz(tx(), 2).textList();
    EXPECT_EQ(nummern->itemText(absatz(tx(), 2)), QStringLiteral("1."));
    EXPECT_EQ(nummern->itemText(absatz(tx(), 3)), QStringLiteral("2."));
    EXPECT_EQ(nummern->format().indent(), absatz(tx(), 0).textList()->format().indent());
    EXPECT_EQ(absatz(tx(), 2).blockFormat().leftMargin(), absatz(tx(), 0).blockFormat().leftMargin());

    // one undo (Ctrl+Z) brings the bullets back; the whole list selected changes as one
    QTest::keyClick(&tx(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(absatz(tx(), 3).textList()->format().style(), QTextListFormat::ListDisc);
    aktiv()->punkt("mnuAllesMarkieren")->trigger();
    aktiv()->punkt("mnuListe4")->trigger();   // "A, B, C"
    EXPECT_EQ(absatz(tx(), 0).textList(), absatz(tx(), 3).textList());
    EXPECT_EQ(absatz(tx(), 0).textList()->format().style(), QTextListFormat::ListUpperAlpha);
}

TEST_F(WordProcFixture, TabMovesThroughTheCellsAndColumnsKeepTheirWidth)
{
    tippen("vorher");
    ASSERT_TRUE(tx().TableInsert(2, 3));
    const QTextTable *t = tx().textCursor().currentTable();
    ASSERT_NE(t, nullptr);
    auto zelleLinks = [&](int zeile, int spalte) {
        return tx().cursorRect(t->cellAt(zeile, spalte).firstCursorPosition()).left();
    };
    const int spalte2 = zelleLinks(0, 1), spalte3 = zelleLinks(0, 2);

    // a long word in the first cell: the columns stay where they were
    tippen("Donaudampfschifffahrtsgesellschaft");
    EXPECT_EQ(zelleLinks(0, 1), spalte2);
    EXPECT_EQ(zelleLinks(0, 2), spalte3);

    // Tab goes to the next cell, no tab character in the text
    QTest::keyClick(&tx(), Qt::Key_Tab);
    tippen("b");
    EXPECT_EQ(t->cellAt(tx().textCursor()).column(), 1);
    EXPECT_FALSE(tx().Text().contains(QChar('\t')));
    QTest::keyClick(&tx(), Qt::Key_Tab);
    QTest::keyClick(&tx(), Qt::Key_Tab);   // end of the row: first cell of the next
    EXPECT_EQ(t->cellAt(tx().textCursor()).row(), 1);
    EXPECT_EQ(t->cellAt(tx().textCursor()).column(), 0);
    tippen("x");

    // Shift+Tab goes back and selects the cell's text
    QTest::keyClick(&tx(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&tx(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(t->cellAt(tx().textCursor()).column(), 1);
    EXPECT_EQ(tx().textCursor().selectedText(), QStringLiteral("b"));
    // Tab selects the next cell's text too: typing replaces it
    tx().setTextCursor(t->cellAt(1, 1).firstCursorPosition());
    QTest::keyClick(&tx(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(tx().textCursor().selectedText(), QStringLiteral("x"));
    tippen("y");
    EXPECT_EQ(tx().TableCellLength(2, 1), 1);

    // Tab in the last cell adds a row
    tx().setTextCursor(t->cellAt(1, 2).firstCursorPosition());
    QTest::keyClick(&tx(), Qt::Key_Tab);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->cellAt(tx().textCursor()).row(), 2);
    EXPECT_EQ(t->cellAt(tx().textCursor()).column(), 0);
    // Shift+Tab in the first cell stays
    tx().setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    QTest::keyClick(&tx(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(t->cellAt(tx().textCursor()).row(), 0);
    EXPECT_EQ(t->cellAt(tx().textCursor()).column(), 0);

    // outside a table Tab is a tab character
    tx().moveCursor(QTextCursor::Start);
    QTest::keyClick(&tx(), Qt::Key_Tab);
    EXPECT_TRUE(tx().Text().startsWith(QStringLiteral("\tvorher")));

    // a column inserted through the menu: the widths still fill the table
    tx().setTextCursor(t->cellAt(0, 0).firstCursorPosition());
    aktiv()->punkt("mnuTabelleEinfuegen_Spalten Rechts")->trigger();
    double summe = 0;
    for (const QTextLength &l : t->format().columnWidthConstraints()) {
        EXPECT_EQ(l.type(), QTextLength::PercentageLength);
        summe += l.rawValue();
    }
    EXPECT_EQ(t->format().columnWidthConstraints().size(), 4);
    EXPECT_NEAR(summe, 100.0, 0.01);
}

namespace {
// Runs f on the modal dialog of type D as soon as it is open (the caller then opens it).
template <class D, class F>
void imDialog(F f)
{
    auto *t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            f(d);
        }
    });
    t->start();
}

QString ausfuehren(const QString &programm, const QStringList &argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST_F(WordProcFixture, FailedOpenKeepsTheUsersWindowInFrontAndNamesTheFile)
{
    // two windows: the empty one from the start and a document the user works in
    tippen("Brief");
    const QString brief = pfad("brief.rtf");
    ASSERT_TRUE(SaveDocument(*aktiv(), brief));
    QString p = brief;
    FileOpen(*frame, p);
    ASSERT_EQ(frame->dokumente().size(), 2);
    frmMDIChild *arbeit = aktiv();
    ASSERT_EQ(arbeit->caption(), brief.toUpper());

    testenv::writeFile(pfad("kaputt.rtf"), QByteArray("kein RTF, nur Text\x01\x02", 20));
    dialoge.boxen.clear();
    QString kaputt = pfad("kaputt.rtf");
    FileOpen(*frame, kaputt);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].text.contains("kaputt.rtf")) << qPrintable(dialoge.boxen[0].text);
    EXPECT_EQ(dialoge.boxen[0].titel, frmMDIParent::Titel);
    EXPECT_EQ(frame->dokumente().size(), 2);
    EXPECT_EQ(aktiv(), arbeit);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame->rahmen(arbeit));
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frame->rahmen(arbeit));
}

TEST_F(WordProcFixture, EveryToolbarButtonShowsOneOfOurPictures)
{
    // our pictures, as the frame's resources hold them
    QList<QImage> unsere;
    for (const QFileInfo &f : QDir(":/tormandpro/textverarbeitung").entryInfoList())
        unsere.append(QIcon(f.filePath()).pixmap(24, 24).toImage());
    ASSERT_GE(unsere.size(), 20);
    auto istUnseres = [&](const QIcon &i) {
        return !i.isNull() && unsere.contains(i.pixmap(24, 24).toImage());
    };
    for (QToolBar *leiste : {frame->Toolbar1, frame->TXButtonBar1})
        for (QAction *a : leiste->actions()) {
            if (a->isSeparator() || qobject_cast<QWidgetAction *>(a))
                continue;   // the font and size boxes
            EXPECT_TRUE(istUnseres(a->icon())) << qPrintable(a->toolTip());
        }
    // the frame's picture, also in the corner of a maximised document window
    EXPECT_TRUE(istUnseres(frame->windowIcon()));
    EXPECT_TRUE(istUnseres(frame->rahmen(aktiv())->windowIcon()));
}

TEST_F(WordProcFixture, LandscapePageFitsTheWindowAtTheZoomByWidth)
{
    frame->resize(1100, 800);
    frmMDIChild *w = aktiv();
    PageView *v = w->seiten();
    QApplication::processEvents();
    ASSERT_GT(w->width(), 900);
    // the whole page's width in the view: no horizontal scrolling
    auto ganzeBreite = [&] {
        QApplication::processEvents();
        const QRectF seite = v->mapFromScene(v->sceneRect()).boundingRect();
        return v->horizontalScrollBar()->maximum() == 0 && seite.width() <= v->viewport()->width();
    };
    const int hochZoom = w->zoom();

    frame->taste("Querformat")->trigger();
    ASSERT_GT(tx().PageWidth(), tx().PageHeight());
    EXPECT_LT(w->zoom(), hochZoom);
    EXPECT_TRUE(ganzeBreite()) << w->zoom();
    // the window made narrower: still the whole width
    frame->resize(900, 700);
    QApplication::processEvents();
    EXPECT_TRUE(ganzeBreite()) << w->zoom();
    // back to portrait: the zoom by width again
    frame->taste("Hochformat")->trigger();
    EXPECT_EQ(w->zoom(), zoomFuerBreite(w->width()));
}

TEST_F(WordProcFixture, PageDialogThroughTheMenuSetsTheOrientationButtons)
{
    Deutsch de;
    QAction *quer = frame->tasteAn(23), *hoch = frame->tasteAn(24);
    auto seite = [&](const char *breite, const char *hoehe) {
        imDialog<frmPageDlg>([=](frmPageDlg *d) {
            d->cboPaperSize->setCurrentIndex(5);   // "Benutzer definiert"
            d->txtPaperWidth->setText(QString::fromUtf8(breite));
            d->txtPaperHeight->setText(QString::fromUtf8(hoehe));
            d->txtLeftMargin->setText("1");
            d->txtRightMargin->setText("1");
            d->txtTopMargin->setText("1");
            d->txtBottomMargin->setText("1");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        aktiv()->punkt("mnuSeiteEinrichten")->trigger();
    };
    seite("12", "9");
    EXPECT_EQ(tx().PageWidth(), 6804);
    EXPECT_EQ(tx().PageHeight(), 5103);
    EXPECT_TRUE(hoch->isVisible());
    EXPECT_FALSE(quer->isVisible());
    seite("9", "12");
    EXPECT_EQ(tx().PageWidth(), 5103);
    EXPECT_TRUE(quer->isVisible());
    EXPECT_FALSE(hoch->isVisible());

    // "Abbrechen" leaves the page as it was
    imDialog<frmPageDlg>([](frmPageDlg *d) {
        d->txtPaperWidth->setText("20");
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    aktiv()->punkt("mnuSeiteEinrichten")->trigger();
    EXPECT_EQ(tx().PageWidth(), 5103);
}

TEST_F(WordProcFixture, ViewMenuItems)
{
    frmMDIChild *w = aktiv();
    QMenu *ansicht = w->menue("mnuAnsicht");
    auto oeffnen = [&] {
        emit ansicht->aboutToShow();
    };
    // the view modes: each checks itself alone; "Normal" turns the header item off
    const struct { const char *punkt; int modus; } modi[] = {{"mnuNormal", 0}, {"mnuLayout", 1}, {"mnuZentriert", 2}};
    for (const auto &m : modi) {
        w->punkt(m.punkt)->trigger();
        EXPECT_EQ(tx().ViewMode(), m.modus) << m.punkt;
        for (const auto &n : modi)
            EXPECT_EQ(w->punkt(n.punkt)->isChecked(), n.modus == m.modus) << m.punkt << " " << n.punkt;
        oeffnen();
        EXPECT_EQ(w->punkt("mnuKopfFuss")->isEnabled(), m.modus != 0) << m.punkt;
    }
    // the bars: hidden and shown again, the check mark follows
    const struct { const char *punkt; QWidget *leiste; } leisten[] = {
        {"mnuSymbolleiste", frame->Toolbar1}, {"mnuFormatierungsleiste", frame->TXButtonBar1},
        {"mnuStatusZeile", frame->TXStatusBar1}, {"mnuLineal", w->TXRuler1}};
    for (const auto &l : leisten) {
        ASSERT_TRUE(l.leiste->isVisible()) << l.punkt;
        w->punkt(l.punkt)->trigger();
        EXPECT_FALSE(l.leiste->isVisible()) << l.punkt;
        EXPECT_FALSE(w->punkt(l.punkt)->isChecked()) << l.punkt;
        w->punkt(l.punkt)->trigger();
        EXPECT_TRUE(l.leiste->isVisible()) << l.punkt;
        EXPECT_TRUE(w->punkt(l.punkt)->isChecked()) << l.punkt;
    }
    // control characters
    w->punkt("mnuSteuerzeichen")->trigger();
    EXPECT_TRUE(tx().ControlChars());
    EXPECT_TRUE(tx().document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    w->punkt("mnuSteuerzeichen")->trigger();
    EXPECT_FALSE(tx().ControlChars());
    // every zoom item sets its number; the menu then checks it alone
    for (int p : {10, 20, 25, 50, 75, 100, 150, 200, 250, 300, 400}) {
        w->punkt("mnuZoom" + QString::number(p))->trigger();
        EXPECT_EQ(tx().ZoomFactor(), p);
        oeffnen();
        for (QAction *a : w->menue("mnuZoom")->actions())
            EXPECT_EQ(a->isChecked(), a->text() == QString::number(p) + "%") << p;
    }
}

TEST_F(WordProcFixture, WindowMenuListsActivatesCascadesAndArrangesIcons)
{
    tippen("eins");
    FileNew(*frame);
    frmMDIChild *zwei = aktiv();
    QMenu *fenster = zwei->menue("mnuFenster");
    emit fenster->aboutToShow();
    QStringList liste;
    QList<QAction *> eintraege;
    for (QAction *a : fenster->actions())
        if (a->property("fensterliste").toBool() && !a->isSeparator()) {
            liste << a->text();
            eintraege << a;
        }
    EXPECT_EQ(liste, QStringList({"&1 Namenlos", "&2 Namenlos"}));
    EXPECT_TRUE(eintraege[1]->isChecked());
    eintraege[0]->trigger();
    ASSERT_NE(aktiv(), zwei);
    EXPECT_EQ(aktiv()->TXTextControl1->Text(), "eins");

    // cascade: the windows step down and right
    aktiv()->punkt("mnuUeberlappend")->trigger();
    const QList<QMdiSubWindow *> l = frame->mdiArea()->subWindowList();
    EXPECT_FALSE(l[0]->isMaximized());
    EXPECT_GT(l[1]->geometry().top(), l[0]->geometry().top());
    EXPECT_GT(l[1]->geometry().left(), l[0]->geometry().left());

    // minimised windows in a row at the bottom of the area
    for (QMdiSubWindow *sw : l)
        sw->showMinimized();
    l[0]->move(300, 40);
    zwei->punkt("mnuSymboleAnordnen")->trigger();
    const int unten = frame->mdiArea()->viewport()->height();
    EXPECT_EQ(l[0]->geometry().bottom(), unten - 1);
    EXPECT_EQ(l[1]->geometry().bottom(), unten - 1);
    EXPECT_EQ(l[0]->geometry().left(), 0);
    EXPECT_EQ(l[1]->geometry().left(), l[0]->geometry().right() + 1);
}

TEST_F(WordProcFixture, PrintsAPageRangeAndCopiesIntoAPdf)
{
    tippen("Seite eins");
    for (const char *t : {"Seite zwei", "Seite drei"}) {
        aktiv()->punkt("mnuSeitenumbruch")->trigger();
        tippen(QString::fromUtf8(t));
    }
    ASSERT_EQ(tx().CurrentPages(), 3);
    const QString pdf = pfad("druck.pdf");
    dialoge.antworteDruckenInDatei(pdf, 2, 3, 2);
    aktiv()->punkt("mnuDrucken")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(ausfuehren("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+4\\n")));
    const QStringList erwartet = {"Seite zwei", "Seite drei", "Seite zwei", "Seite drei"};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(ausfuehren("pdftotext", {"-f", QString::number(s), "-l", QString::number(s), pdf, "-"}).trimmed(),
                  erwartet[s - 1]) << s;
}

TEST_F(WordProcFixture, HeaderOnPageTwoShowsItsWholeEditBox)
{
    tippen("Seite eins");
    aktiv()->punkt("mnuSeitenumbruch")->trigger();
    tippen("Seite zwei");
    tx().setHeaderFooter(kfKopf | kfKopfErste | kfFuss | kfFussErste);
    aktiv()->punkt("mnuKopfFuss")->trigger();
    frame->taste("GoToDefault")->trigger();
    ASSERT_EQ(tx().HeaderFooterActivePart(), kfKopf);
    QTextEdit *kopf = tx().HeaderFooterEditor();
    ASSERT_NE(kopf, nullptr);
    const QRect box = kopf->geometry();
    ASSERT_GT(box.top(), tx().dokument().pageSize().height());   // on page 2

    PageView *v = aktiv()->seiten();
    for (int zoom : {50, 75, 84, 96, 100, 120, 150}) {
        ASSERT_TRUE(aktiv()->setZoom(zoom));
        v->ensureVisible(QRectF(box).translated(20, 20), 10, 10);
        QApplication::processEvents();
        const QImage bild = v->viewport()->grab().toImage();
        // the four edges: a dark line at most four screen pixels outside each, along its middle
        auto punkt = [&](double x, double y) { return v->mapFromScene(QPointF(20 + x, 20 + y)); };
        auto dunkel = [&](QPoint p, QPoint nachAussen) {
            for (int d = 0; d <= 4; ++d)
                if (const QPoint q = p + d * nachAussen; bild.rect().contains(q) && qGray(bild.pixel(q)) < 140)
                    return true;
            return false;
        };
        int fehlend[4] = {0, 0, 0, 0};
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            const double x = box.left() + box.width() * (0.25 + 0.5 * i / n);
            const double y = box.top() + box.height() * (0.25 + 0.5 * i / n);
            fehlend[0] += !dunkel(punkt(x, box.top()), QPoint(0, -1));
            fehlend[1] += !dunkel(punkt(x, box.bottom() + 1), QPoint(0, 1));
            fehlend[2] += !dunkel(punkt(box.left(), y), QPoint(-1, 0));
            fehlend[3] += !dunkel(punkt(box.right() + 1, y), QPoint(1, 0));
        }
        if (qEnvironmentVariableIsSet("TP_SHOTS_DIR"))
            bild.save(qEnvironmentVariable("TP_SHOTS_DIR") + QStringLiteral("/kopf_seite2_%1.png").arg(zoom));
        EXPECT_EQ(fehlend[0], 0) << "top, zoom " << zoom;
        EXPECT_EQ(fehlend[1], 0) << "bottom, zoom " << zoom;
        EXPECT_EQ(fehlend[2], 0) << "left, zoom " << zoom;
        EXPECT_EQ(fehlend[3], 0) << "right, zoom " << zoom;
    }
}
