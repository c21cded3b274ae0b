/*
 * Tests the colour dialog `frmFarben` over a `FakeFenster`. The samples show the window's colours.
 * Each button asks the fake's colour dialog and applies the answer to both window and sample. OK
 * and Standard close the dialog. `Timer1` closes it after the user leaves, but not while a colour
 * dialog is open.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FakeFenster.h"
#include "settings/OptionenKeys.h"
#include "settings/frmFarben.h"
#include "support/TestEnv.h"

using optionen::FarbText;
namespace Optionen = optionen::Optionen;
using optionen::frmFarben;

using ui::FarbeAusWert;

class FrmFarbenTest : public ::testing::Test
{
protected:
    FakeFenster fenster;
    void SetUp() override
    {
        testenv::clearSettings();
        frmFarben::entladen();
    }
    void TearDown() override
    {
        frmFarben::entladen();
        // Runs the pending deferred deletions, so an unloaded dialog is gone before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The dialog over the fake window.
    frmFarben &farben()
    {
        frmFarben &f = frmFarben::instanz();
        // The dialog is a single shared instance, so it is pointed at this test's window on each
        // call.
        f.setZiel(&fenster);
        return f;
    }
};

TEST_F(FrmFarbenTest, SamplesShowTheWindowAndOkStoresThem)
{
    frmFarben &f = farben();
    EXPECT_EQ(frmFarben::hintergrund(f.lblDateiauswahl), fenster.dh);
    EXPECT_EQ(frmFarben::vordergrund(f.lblLaufwerkauswahl), fenster.lv);
    // Consumed by the `farbDialog` that the button click calls.
    fenster.farbAntworten.push_back(QColor(0, 0, 64));
    f.cmdHintergrundDateiauswahl->click();
    EXPECT_EQ(fenster.dh, QColor(0, 0, 64));
    EXPECT_EQ(frmFarben::hintergrund(f.lblDateiauswahl), QColor(0, 0, 64));
    f.cmdFertig->click();
    EXPECT_FALSE(frmFarben::geladen());
    // 4194304 = 64 << 16, the stored form of (0,0,64).
    EXPECT_EQ(Optionen::Lesen("3"), "4194304");
    EXPECT_EQ(Optionen::Lesen("1"), FarbText(fenster.vh));
    EXPECT_EQ(Optionen::Lesen("2"), FarbText(fenster.vv));
    EXPECT_EQ(Optionen::Lesen("4"), FarbText(fenster.dv));
    EXPECT_EQ(Optionen::Lesen("5"), FarbText(fenster.th));
    EXPECT_EQ(Optionen::Lesen("12"), FarbText(fenster.lv));
    EXPECT_EQ(Optionen::Lesen("13"), FarbText(fenster.lh));
}

TEST_F(FrmFarbenTest, CancelledColourDialogChangesNothing)
{
    frmFarben &f = farben();
    const QColor vorher = fenster.th;
    // The answer queue is empty, so the dialog returns `nullopt`.
    f.cmdBackcolorTextfeld->click();               // no answer: cancelled
    EXPECT_EQ(fenster.th, vorher);
    EXPECT_EQ(frmFarben::hintergrund(f.lblTextfeld), vorher);
}

TEST_F(FrmFarbenTest, StandardColoursInTheMidiWindow)
{
    fenster.maxi = false;
    // Standard applies the midi defaults to the window, writes key 27 and closes the dialog, but
    // writes no colour key.
    farben().cmdStandard->click();
    EXPECT_FALSE(frmFarben::geladen());
    EXPECT_EQ(Optionen::Lesen("27"), "0");
    EXPECT_EQ(fenster.lh, QColor(Qt::white));
    EXPECT_EQ(fenster.dh, FarbeAusWert(0x400000));
    EXPECT_EQ(fenster.vv, FarbeAusWert(0xFFFF));
    EXPECT_EQ(fenster.th, FarbeAusWert(0x80FFFF));
    EXPECT_EQ(fenster.schrift.family(), "Times New Roman");
    EXPECT_EQ(fenster.schrift.pointSizeF(), 14);
    EXPECT_EQ(fenster.textFarbe, QColor(Qt::black));
    EXPECT_EQ(fenster.pos, 0);
    EXPECT_EQ(Optionen::Lesen("3", ""), "");       // colour keys are not written
}

TEST_F(FrmFarbenTest, TimedCloseWaitsForAnOpenColourDialog)
{
    frmFarben &f = farben();
    // A 10 ms interval lets the timer fire while the hook is still waiting inside the colour
    // dialog.
    f.Timer1->setInterval(10);
    bool nochDa = false;
    fenster.imFarbDialog = [&] {
        f.Timer1->start();
        // `qWait` runs the event loop, so the timer fires here. The dialog must still be loaded
        // afterwards.
        QTest::qWait(60);
        nochDa = frmFarben::geladen();
    };
    f.cmdFontColorDateiauswahl->click();
    EXPECT_TRUE(nochDa);
    // Once the colour dialog returns, the close should follow. The loop waits up to 2 s for it.
    for (int i = 0; i < 200 && frmFarben::geladen(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(frmFarben::geladen());
}

TEST_F(FrmFarbenTest, LeavingStartsTheTimerComingBackStopsIt)
{
    frmFarben &f = farben();
    f.show();
    f.activateWindow();
    for (int i = 0; i < 50 && !f.isActiveWindow(); ++i)
        QTest::qWait(10);
    // Skipped when the platform never activates the window, since the timer follows activation.
    if (!f.isActiveWindow())
        GTEST_SKIP() << "no window activation on this platform";
    EXPECT_FALSE(f.Timer1->isActive());
    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    for (int i = 0; i < 50 && !f.Timer1->isActive(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(f.Timer1->isActive());
    // Leaving the dialog starts `Timer1` with a 60000 ms interval.
    EXPECT_EQ(f.Timer1->interval(), 60000);
    f.activateWindow();
    for (int i = 0; i < 50 && f.Timer1->isActive(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_TRUE(frmFarben::geladen());
}
