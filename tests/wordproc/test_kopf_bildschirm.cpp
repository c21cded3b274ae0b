// A letter on the test display (Xvfb), made as a user makes it: text, a table through "Tabelle
// einfügen", a picture as a character, a header and footer with a first page of its own, "Letter"
// in the page dialog. The page view and the print preview show the same pages; both are kept as
// pictures (in TP_SHOTS_DIR when set) to be looked at.
#include "Seitenbild.h"

#include "documents/preview/frmPrintPreview.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/PageView.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"
#include "wordproc/frmHeaderProperties.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"
#include "wordproc/frmPageDlg.h"
#include "wordproc/frmTableDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace wp;

using ui::ScriptedDialoge;

using wp::DocControl;

namespace {

QString bilderOrdner()
{
    const QString o = qEnvironmentVariableIsEmpty("TP_SHOTS_DIR") ? testenv::tempFolder() + "/bilder"
                                                                  : qEnvironmentVariable("TP_SHOTS_DIR");
    QDir().mkpath(o);
    return o + "/";
}

// Each character as a key press with its text (umlauts included).
void tippen(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u'\n' ? int(Qt::Key_Return) : c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        const QString t = c == u'\n' ? QStringLiteral("\r") : QString(c);
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &los);
    }
}

// Runs `schritt` on the modal dialog of type T as soon as it is open (from its own loop).
template <class T>
void imDialog(std::function<void(T *)> schritt)
{
    auto *takt = new QTimer;
    takt->setInterval(30);
    QObject::connect(takt, &QTimer::timeout, [takt, schritt] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            takt->stop();
            takt->deleteLater();
            (void)QTest::qWaitForWindowExposed(d);
            schritt(d);
        }
    });
    takt->start();
}

QImage bildschirm(QWidget *w)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const QImage b = w->screen()->grabWindow(0).toImage();
    return b.isNull() ? w->grab().toImage() : b;
}

} // namespace

TEST(KopfAufDemBildschirm, SeitenansichtUndVorschauGleich)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no test display (TP_XVFB_DISPLAY unset; scripts/test.sh starts one)";
    const testenv::KindLauf l =
        testenv::imKindAufDisplay(display, "KopfAufDemBildschirmKind.*", "TP_WP_KOPF_KIND", 120000);
    EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    EXPECT_TRUE(l.ausgabe.contains("[  PASSED  ] 1 test")) << l.ausgabe.toStdString();
}

TEST(KopfAufDemBildschirmKind, DISABLED_Brief)
{
    if (qEnvironmentVariable("TP_WP_KOPF_KIND") != "1")
        GTEST_SKIP();
    ScriptedDialoge dialoge;
    auto *frame = new frmMDIParent(nullptr);
    frame->laden(QString());
    frame->resize(1200, 960);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frmMDIChild *w = frame->ActiveForm();
    ASSERT_NE(w, nullptr);
    DocControl &tx = *w->TXTextControl1;

    tippen(&tx, QStringLiteral("Sehr geehrte Damen und Herren,\nanbei die Übersicht:\n"));
    // the table through the toolbar's "Tabelle einfügen"
    imDialog<frmTableDlg>([](frmTableDlg *d) {
        d->cboRows->setCurrentText("3");
        d->cboColumns->setCurrentText("3");
        d->btnOK->click();
    });
    frame->Toolbar1_ButtonClick("Tabelle");
    ASSERT_EQ(tx.TableAtInputPos(), 1);
    tippen(&tx, QStringLiteral("Monat"));
    tx.moveCursor(QTextCursor::End);
    tippen(&tx, QStringLiteral("Mit freundlichen Grüßen "));
    // a picture as a character
    QImage bild(90, 60, QImage::Format_RGB32);
    bild.fill(QColor(30, 90, 200));
    {
        QPainter p(&bild);
        p.fillRect(20, 15, 50, 30, QColor(250, 200, 0));
    }
    const QString bildDatei = testenv::tempFolder() + "/logo.png";
    ASSERT_TRUE(bild.save(bildDatei));
    dialoge.antworteText(bildDatei);
    w->punkt("mnuGrafikFixieren")->trigger();
    tx.moveCursor(QTextCursor::End);
    tippen(&tx, QStringLiteral("\nIhr Team"));
    tx.InsertPageBreak();
    tippen(&tx, QStringLiteral("Anlage: die zweite Seite"));

    // header and footer, the first page with parts of its own
    imDialog<frmHeaderProperties>([](frmHeaderProperties *d) {
        d->chkFirstPageDifferent->setChecked(true);
        d->grab().save(bilderOrdner() + "kopf_dialog.png");
        d->btnOK->click();
    });
    frame->Toolbar1_ButtonClick("HeaderProperties");
    EXPECT_EQ(tx.HeaderFooter(), 15);
    w->punkt("mnuKopfFuss")->trigger();
    ASSERT_EQ(tx.HeaderFooterActivePart(), kfKopfErste);
    tippen(tx.HeaderFooterEditor(), QStringLiteral("Briefkopf Muster GmbH – Deckblatt"));
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    ASSERT_EQ(tx.HeaderFooterActivePart(), kfFussErste);
    tippen(tx.HeaderFooterEditor(), QStringLiteral("Fuß der ersten Seite"));
    frame->Toolbar1_ButtonClick("GoToDefault");
    ASSERT_EQ(tx.HeaderFooterActivePart(), kfFuss);
    tippen(tx.HeaderFooterEditor(), QStringLiteral("Fußzeile jeder weiteren Seite"));
    frame->Toolbar1_ButtonClick("SwitchBetweenHeaderAndFooter");
    ASSERT_EQ(tx.HeaderFooterActivePart(), kfKopf);
    tippen(tx.HeaderFooterEditor(), QStringLiteral("Laufende Kopfzeile"));
    w->setZoom(50);
    QImage beimSchreiben = bildschirm(frame);
    EXPECT_TRUE(beimSchreiben.save(bilderOrdner() + "kopf_bearbeiten.png"));
    w->punkt("mnuKopfFuss")->trigger();
    ASSERT_EQ(tx.HeaderFooterActivePart(), 0);

    // "Letter" in the page dialog
    imDialog<frmPageDlg>([](frmPageDlg *d) {
        const int i = d->cboPaperSize->findText("Letter");
        d->cboPaperSize->setCurrentIndex(i);
        emit d->cboPaperSize->activated(i);
        d->btnOK->click();
    });
    w->punkt("mnuSeiteEinrichten")->trigger();
    EXPECT_NEAR(tx.PageWidth(), 12240, 5); // 21,59 cm x 27,94 cm
    EXPECT_NEAR(tx.PageHeight(), 15840, 5);
    ASSERT_EQ(tx.CurrentPages(), 2);

    // the page view: both pages at 50 %
    w->setZoom(50);
    w->seiten()->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(bildschirm(frame).save(bilderOrdner() + "seitenansicht.png"));
    // what it shows of page 1 is what the painter draws for preview, printer and PDF
    const QSizeF seite = tx.dokument().pageSize();
    QImage schirm(seite.toSize(), QImage::Format_RGB32);
    schirm.fill(Qt::white);
    tx.viewport()->render(&schirm, QPoint(), QRegion(QRect(QPoint(0, 0), seite.toSize())));
    QImage gemalt(schirm.size(), QImage::Format_RGB32);
    gemalt.fill(Qt::white);
    {
        QPainter p(&gemalt);
        tx.drawPage(&p, 1, 1.0);
    }
    EXPECT_LT(difference(thumb(schirm), thumb(gemalt)), 1.5);
    schirm.save(bilderOrdner() + "seite1_bildschirm.png");
    gemalt.save(bilderOrdner() + "seite1_gemalt.png");

    // the print preview, two pages side by side
    bool vorschauGesehen = false;
    imDialog<dokumente::frmPrintPreview>([&](dokumente::frmPrintPreview *v) {
        vorschauGesehen = v->gemalteSeite(1) == 1;
        v->showMaximized();
        bildschirm(v).save(bilderOrdner() + "druckvorschau.png");
        v->btnNext_Click();
        bildschirm(v).save(bilderOrdner() + "druckvorschau_seite2.png");
        v->reject();
    });
    w->punkt("mnuDruckvorschau")->trigger();
    EXPECT_TRUE(vorschauGesehen);
    w->DirtyFlag = false;
    delete frame;
}
