// Paragraph lines, the picture dialog, moving pictures and table grid lines in a document window.
#include "WordProcFixture.h"

#include "platform/doccontrol/Bilder.h"
#include "platform/doccontrol/PageView.h"
#include "platform/ui/Twips.h"
#include "wordproc/Bearbeiten.h"
#include "wordproc/frmFramesDlg.h"
#include "wordproc/frmImageDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>

using namespace wp;

using ui::pixelAusTwips;

namespace {
// Fixture for the frame, picture and grid tests: it adds a picture file on disk, the selection of
// one picture character, and a document long enough to run over several pages.
class WpRahmenBild : public WordProcFixture
{
protected:
    // A picture file of 60 x 40.
    QString bildDatei()
    {
        // Each call writes the same file again. A failed save marks the test as failed, but the
        // path is still returned, so the caller's insert assertion reports the follow-on error.
        QImage bild(60, 40, QImage::Format_RGB32);
        bild.fill(Qt::darkGreen);
        EXPECT_TRUE(bild.save(pfad("bild.png")));
        return pfad("bild.png");
    }
    // The picture before the input position, selected.
    void bildWaehlen(int pos)
    {
        // The anchor sits at pos and the selection reaches one position further. That one
        // character is the picture, and the tests then expect ObjectSelected() to be true.
        QTextCursor c = tx().textCursor();
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        tx().setTextCursor(c);
    }
    // Forty paragraphs, laid out in pages.
    void langerText()
    {
        // Each paragraph is longer than a line. The paragraphs are joined with "\r\n", the
        // separator setText is given here, so forty of them fill several pages.
        QStringList zeilen;
        for (int i = 0; i < 40; ++i)
            zeilen << QStringLiteral("Absatz %1 mit so viel Text, dass er über eine ganze Zeile reicht und weiter geht.").arg(i);
        tx().setText(zeilen.join("\r\n"));
        // Runs the pending events, so callers read scroll positions and page counts only after
        // those events are handled.
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(WpRahmenBild, FrameDialogReadsAndWritesTheLines)
{
    tippen("Nur unten eine Linie");
    // Bit 8 alone shows as the bottom line in the dialog. Bit 32 belongs to none of the checked
    // boxes and stays set until the double-lines box replaces it with 64, as the loop below shows.
    tx().setFrameStyle(8 | 32);
    // 20 twips are one point, so the dialog shows "1 pt".
    tx().setFrameLineWidth(20);
    {
        frmFramesDlg d(tx());
        EXPECT_EQ(d.windowTitle(), "  Absatzrahmen");
        EXPECT_TRUE(d.chkBottom->isChecked());
        for (QCheckBox *c : {d.chkLeft, d.chkRight, d.chkTop, d.chkTabLines, d.chkConnectedFrames, d.chkDoubleLines})
            EXPECT_FALSE(c->isChecked()) << c->text().toStdString();
        // The list entries carry a leading space, while the current value is written without it.
        // There are 12 widths (1..12 pt) and 13 distances (0..12 pt).
        EXPECT_EQ(d.cboLineWidth->currentText(), "1 pt");
        EXPECT_EQ(d.cboLineWidth->itemText(0), " 1 pt");
        EXPECT_EQ(d.cboLineWidth->count(), 12);
        EXPECT_EQ(d.cboTextDistance->itemText(0), " 0 pt");
        EXPECT_EQ(d.cboTextDistance->count(), 13);
        EXPECT_EQ(d.btnOK->text(), "&OK");
        EXPECT_EQ(d.btnCancel->text(), "&Abbrechen");
        d.ok();
    }
    // 5928 = 8 | 32 | 256 | 512 | 1024 | 4096: OK keeps the two bits it read and also sets 256,
    // 512, 1024 and 4096.
    EXPECT_EQ(tx().FrameStyle(), 5928);
    EXPECT_EQ(tx().FrameLineWidth(), 20);

    // typed values: cut to 1..12 and 0..12 whole points; "1,5" in German is 1.5, rounded to even;
    // a box without a number keeps its value
    Deutsch de;
    // Traced cases: "25 pt" is cut to 12 pt = 240 twips and "-3" to 0. "1,5" and "2,5 pt" round to
    // even, to 2 pt = 40. "abc" and "" keep the previous 40. "0" rises to the minimum of 1 pt =
    // 20, and "12" gives 240.
    struct Fall { const char *breite, *abstand; int twipsBreite, twipsAbstand; };
    const Fall faelle[] = {{"25 pt", "-3", 240, 0}, {"1,5", "2,5 pt", 40, 40}, {"abc", "", 40, 40}, {"0", "12", 20, 240}};
    for (const Fall &f : faelle) {
        frmFramesDlg d(tx());
        // The double-lines box is checked in every case, which is why the style after the loop has
        // 64 instead of 32.
        d.chkDoubleLines->setChecked(true);
        d.cboLineWidth->setEditText(QString::fromUtf8(f.breite));
        d.cboTextDistance->setEditText(QString::fromUtf8(f.abstand));
        d.ok();
        EXPECT_EQ(tx().FrameLineWidth(), f.twipsBreite) << f.breite;
        EXPECT_EQ(tx().FrameDistance(), f.twipsAbstand) << f.abstand;
    }
    // Equals 5960, the earlier 5928 with bit 32 replaced by 64.
    EXPECT_EQ(tx().FrameStyle(), 8 | 64 | 256 | 512 | 1024 | 4096);
    {
        // a width with a fraction shows in the locale
        tx().setFrameLineWidth(30);
        frmFramesDlg d(tx());
        // 30 twips are 1.5 pt, shown with the German decimal comma while the Deutsch object is
        // alive.
        EXPECT_EQ(d.cboLineWidth->currentText(), "1,5 pt");
        d.chkTop->setChecked(true);
        d.reject(); // "&Abbrechen" changes nothing
    }
    // The top box was checked before reject, so bit 4 staying clear shows that cancelling wrote
    // nothing back.
    EXPECT_EQ(tx().FrameStyle() & 4, 0);

    // the menu item opens the dialog on the window's control
    QString titel;
    // The zero timer is queued before the menu item fires. If the item opens a modal dialog, that
    // dialog's event loop runs the timer, which reads the title and rejects the dialog so that
    // trigger() returns. Without it the test would block in the dialog.
    QTimer::singleShot(0, [&titel] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            titel = d->windowTitle();
            d->reject();
        }
    });
    aktiv()->punkt("mnuRahmen")->trigger();
    EXPECT_EQ(titel, "  Absatzrahmen");
}

TEST_F(WpRahmenBild, ImageDialogOnPicturesAsCharacterAndBesideTheText)
{
    Deutsch de;
    tippen("Bild: ");
    // The last argument true inserts the picture as a character. "Bild: " has six characters, so
    // the picture sits at position 6, which is the position selected next.
    ASSERT_TRUE(InsertImageFile(tx(), bildDatei(), true));
    bildWaehlen(6);
    ASSERT_TRUE(tx().ObjectSelected());
    // 0 marks a picture whose distances do not apply. The picture beside the text below reports 1.
    EXPECT_EQ(tx().ImageDistancesApply(), 0);
    {
        // a picture as a character has no distances: greyed, and "Ok" leaves it alone
        frmImageDlg d(tx());
        EXPECT_EQ(d.windowTitle(), "  Grafik Optionen");
        EXPECT_FALSE(d.fraBildraender->isEnabled());
        EXPECT_FALSE(d.txtLeftBorder->isEnabled());
        EXPECT_TRUE(d.txtLeftBorder->text().isEmpty());
        for (QLabel *l : d.lblUnits)
            EXPECT_EQ(l->text(), "cm");
        // pictures are kept in the document; that cannot be chosen
        EXPECT_TRUE(d.optSaveToFile->isChecked());
        EXPECT_FALSE(d.optSaveToFile->isEnabled());
        EXPECT_FALSE(d.optEmbed->isEnabled());
        EXPECT_EQ(d.cboFileFormats->currentIndex(), -1);
        EXPECT_TRUE(d.cboFileFormats->findText("PNG-Bild (*.png)|*.png") >= 0);
        // Text is typed into the greyed field to show that OK ignores it: every distance and the
        // export format stay 0.
        d.txtLeftBorder->setText("1,00");
        d.ok();
    }
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(tx().ImageDistance(i), 0);
    EXPECT_EQ(tx().ImageExportFormat(), 0);

    // beside the text: the distances in centimetres
    tx().moveCursor(QTextCursor::End);
    // false puts the picture beside the text. The insert leaves it selected, so no bildWaehlen
    // call is needed.
    ASSERT_TRUE(InsertImageFile(tx(), bildDatei(), false));
    ASSERT_TRUE(tx().ObjectSelected());
    EXPECT_EQ(tx().ImageDistancesApply(), 1);
    {
        frmImageDlg d(tx());
        EXPECT_TRUE(d.fraBildraender->isEnabled());
        EXPECT_EQ(d.txtTopBorder->text(), "0,00");
        // One centimetre is 567 twips, so 0.5 cm = 283.5. Rounding to even gives 284.
        d.txtLeftBorder->setText("0,5");    // 283.5 twips, to even
        d.txtTopBorder->setText("abc");     // left as it is
        // 100 cm = 56700 twips, more than a signed 16-bit value holds, so it is cut to 32767.
        d.txtRightBorder->setText("100");   // beyond the 16 bits: cut
        d.txtBottomBorder->setText("-1");   // no distance below 0
        d.cboFileFormats->setCurrentIndex(1);
        d.ok();
    }
    EXPECT_EQ(tx().ImageDistance(1), 284);
    EXPECT_EQ(tx().ImageDistance(2), 0);
    EXPECT_EQ(tx().ImageDistance(3), 32767);
    EXPECT_EQ(tx().ImageDistance(4), 0);
    // Combo index 1 is stored as export format 2; the index and the stored value differ.
    EXPECT_EQ(tx().ImageExportFormat(), 2);
    {
        frmImageDlg d(tx());
        // 284 twips / 567 ≈ 0.5009 cm, shown with two decimals as "0,50".
        EXPECT_EQ(d.txtLeftBorder->text(), "0,50");
        EXPECT_EQ(d.cboFileFormats->currentIndex(), 1);
    }

    // the right mouse button on the selected picture opens the dialog
    QString titel;
    // The same zero-timer pattern as in the frame test catches the dialog opened by the mouse
    // event.
    QTimer::singleShot(0, [&titel] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            titel = d->windowTitle();
            d->reject();
        }
    });
    // The first argument 2 stands for the right button, as the comment above names it.
    emit tx().MouseDown(2, 0, 1, 1);
    EXPECT_EQ(titel, "  Grafik Optionen");
}

TEST_F(WpRahmenBild, MovablePictureLandsBelowTheVisibleTopAndMovesWithAlt)
{
    langerText();
    PageView *seiten = aktiv()->seiten();
    // Scrolling to a third of the range puts the visible top well below the start of the document;
    // the next assertion requires more than 3000 twips.
    seiten->verticalScrollBar()->setValue(seiten->verticalScrollBar()->maximum() / 3);
    QCoreApplication::processEvents();
    const int oben = tx().ScrollPosY();
    ASSERT_GT(oben, 3000);
    ASSERT_TRUE(InsertImageFile(tx(), bildDatei(), false));
    ASSERT_TRUE(tx().ObjectSelected());
    const int pos = tx().textCursor().selectionStart();
    QRectF r = wp::bilder::rechteck(tx().document(), pos);
    // A new free picture lands 1000 twips below the visible top and 1000 twips right of the left
    // margin. Both are compared in pixels, with one pixel of tolerance for rounding.
    EXPECT_NEAR(r.top(), pixelAusTwips(oben + 1000), 1);
    EXPECT_NEAR(r.left(), pixelAusTwips(tx().PageMarginL() + 1000), 1);

    // Alt and the left button take it 100 to the right and 150 down
    auto maus = [this](QEvent::Type art, QPointF wo, Qt::KeyboardModifiers tasten) {
        // The button state is LeftButton while pressing and moving and NoButton on release. The
        // event goes straight to the viewport, so no window has to be shown.
        QMouseEvent e(art, wo, wo, Qt::LeftButton, art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      tasten);
        QApplication::sendEvent(tx().viewport(), &e);
    };
    const QPointF griff = r.center();
    maus(QEvent::MouseButtonPress, griff, Qt::AltModifier);
    // The move stops halfway. The final offset of (100, 150) comes from the release point alone.
    maus(QEvent::MouseMove, griff + QPointF(50, 70), Qt::AltModifier);
    maus(QEvent::MouseButtonRelease, griff + QPointF(100, 150), Qt::AltModifier);
    ASSERT_TRUE(tx().ObjectSelected());
    const QRectF neu = wp::bilder::rechteck(tx().document(), tx().textCursor().selectionStart());
    EXPECT_NEAR(neu.left(), r.left() + 100, 1);
    EXPECT_NEAR(neu.top(), r.top() + 150, 1);
    // without Alt the button only selects
    tx().moveCursor(QTextCursor::Start);
    maus(QEvent::MouseButtonPress, neu.center(), Qt::NoModifier);
    maus(QEvent::MouseButtonRelease, neu.center(), Qt::NoModifier);
    EXPECT_TRUE(tx().ObjectSelected());
    // An exactly equal rectangle shows that a press and release without Alt do not move the
    // picture.
    EXPECT_EQ(wp::bilder::rechteck(tx().document(), tx().textCursor().selectionStart()), neu);
}

TEST_F(WpRahmenBild, TableGridLinesOnlyOnScreenWhileSwitchedOn)
{
    tippen("Tabelle ohne Rahmen");
    ASSERT_TRUE(tx().TableInsert(3, 3));
    QTextTable *t = tx().textCursor().currentTable();
    QTextTableFormat f = t->format();
    // With the border at 0, grey pixels inside the table can only come from the grid lines.
    f.setBorder(0);
    t->setFormat(f);
    QCoreApplication::processEvents();
    const QRectF tabelle = tx().document()->documentLayout()->frameBoundingRect(t);
    // grey pixels of the dotted lines inside the table
    auto grau = [&](const QImage &bild) {
        int n = 0;
        for (int y = int(tabelle.top()); y < int(tabelle.bottom()); ++y)
            for (int x = int(tabelle.left()); x < int(tabelle.right()); ++x) {
                const QRgb p = bild.pixel(x, y);
                // Only mid greys (grey value 61..199) whose red and blue differ by less than 16
                // are counted. This leaves out white, near-black text and coloured pixels.
                n += qGray(p) > 60 && qGray(p) < 200 && std::abs(qRed(p) - qBlue(p)) < 16 ? 1 : 0;
            }
        return n;
    };
    auto aufDemSchirm = [&] { return tx().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QMenu *menue = aktiv()->menue("mnuTabelle");
    // Emitting aboutToShow makes the menu update the item's check mark from the control. The check
    // mark is then compared with TableGridLines().
    emit menue->aboutToShow();
    const bool anfangs = aktiv()->punkt("mnuTabelleLinien")->isChecked();
    EXPECT_EQ(anfangs, tx().TableGridLines());
    if (!anfangs)
        aktiv()->punkt("mnuTabelleLinien")->trigger();
    const int an = grau(aufDemSchirm());
    aktiv()->punkt("mnuTabelleLinien")->trigger();
    emit menue->aboutToShow();
    EXPECT_FALSE(aktiv()->punkt("mnuTabelleLinien")->isChecked());
    const int aus = grau(aufDemSchirm());
    // At least half of width plus height in grey pixels shows real lines. Switched off, fewer than
    // a tenth of that count must remain.
    EXPECT_GT(an, (tabelle.width() + tabelle.height()) * 0.5) << an << " " << aus;
    EXPECT_LT(aus * 10, an) << an << " " << aus;
    // not on the printed page
    QImage seite(qRound(tx().dokument().pageSize().width()), qRound(tx().dokument().pageSize().height()),
                 QImage::Format_RGB32);
    // The lines are switched back on before the page is drawn, so their absence on the page comes
    // from drawPage itself and not from the switch.
    aktiv()->punkt("mnuTabelleLinien")->trigger();
    {
        QPainter p(&seite);
        tx().drawPage(&p, 1, 1.0);
    }
    EXPECT_LT(grau(seite) * 10, an);
}
