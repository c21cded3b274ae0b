/*
 * Tests for the instant-reading window, which watches the clipboard and reads each new text aloud
 * about a second after it changes. The fixture shows the reading window so that minimising and
 * restoring can be observed. TearDown closes any reader still open and processes deferred
 * deletions before the base teardown runs. Most tests call Timer1's handler directly instead of
 * waiting, and one test waits for the real timer. Further tests check the manual menu items, the
 * modal options dialog owned by the reader, and on-screen placement at several screen sizes.
 */
#include "Fixture.h"

#include "reading/clipboard/frmSofortlesen.h"

#include <QFontMetrics>
#include "settings/frmOptionen.h"

#include <QAction>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

using optionen::frmOptionen;

using sprache::Auswahltext;
using sprache::Sprachtags_Peedy;

namespace Ablage = lesen::Ablage;
using lesen::frmSofortlesen;

using systemnah::setBildschirmgroesse;

class Sofortlesen : public ClipFixture
{
protected:
    void SetUp() override
    {
        ClipFixture::SetUp();
        // Shown so that isMinimized reflects what the reader does to the window.
        ziel.fenster_.show();
    }
    void TearDown() override
    {
        // A reader left open would carry into the next test through the window that offen()
        // returns.
        if (frmSofortlesen *f = frmSofortlesen::offen())
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClipFixture::TearDown();
    }
    QStringList gesprochen() const { return agent.requests("peedy", "Speak:"); }
    static QString gesagt(const QString &t) { return QStringLiteral("Speak:") + Sprachtags_Peedy() + t; }
};

TEST_F(Sofortlesen, ReadsANewClipboardTextOnceAndRestoresTheWindow)
{
    Ablage::setText(QStringLiteral("Was der Benutzer kopiert hatte"));
    frmSofortlesen *f = frmSofortlesen::oeffnen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sofort Lesen "));
    {
        // room for the whole caption beside the title bar's icon and buttons
        QFont titel = f->font();
        titel.setBold(true);
        // The window must be wider than the bold title by at least 120 pixels.
        EXPECT_GE(f->width(), QFontMetrics(titel).horizontalAdvance(f->windowTitle()) + 120);
    }
    EXPECT_EQ(f->mnuStop->text(), QStringLiteral("&Stop   "));
    EXPECT_TRUE(f->mnuLies_sofort->isChecked());
    EXPECT_TRUE(ziel.fenster_.isMinimized()) << "the reading window goes out of the way";
    // Opening replaces the earlier clipboard text with the start text.
    EXPECT_EQ(clip(), frmSofortlesen::Starttext(true)) << "the start text is on the clipboard";
    EXPECT_TRUE(modi.aufrufe.contains(QStringLiteral("cmdRedim"))) << "everything stopped on opening";

    // A second later the start text, once.
    ASSERT_TRUE(f->Timer1.isActive());
    // Calling the handler directly stands in for the timer firing one second later.
    f->Timer1_Timer();
    EXPECT_EQ(gesprochen(), QStringList{gesagt(frmSofortlesen::Starttext(true))});
    EXPECT_EQ(clip(), frmSofortlesen::Starttext(true)) << "and stays there";

    // A new text is read a second after the change, once; the same text again is not.
    agent.clearRequests();
    Ablage::setText(QStringLiteral("Ein kopierter Satz."));
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Timer1.isActive());
    f->Timer1_Timer();
    EXPECT_EQ(gesprochen(), QStringList{gesagt(QStringLiteral("Ein kopierter Satz."))});
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll")) << "running speech makes way";
    EXPECT_TRUE(Auswahltext.isEmpty());
    agent.clearRequests();
    Ablage::setText(QStringLiteral("Ein kopierter Satz."));
    QCoreApplication::processEvents();
    // Copying the same text again does not start the timer, so that text is not read a second
    // time.
    EXPECT_FALSE(f->Timer1.isActive());

    // Pictures or files read nothing; blanks do not stop running speech.
    auto *d = new QMimeData;
    // A file URL together with its path as text still starts no timer, so files are never read as
    // text.
    d->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/datei.txt"))});
    d->setText(QStringLiteral("/tmp/datei.txt"));
    QGuiApplication::clipboard()->setMimeData(d);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->Timer1.isActive());
    Ablage::setText(QStringLiteral("    "));
    QCoreApplication::processEvents();
    // Blank text reaches the handler but makes no request at all, not even a StopAll.
    f->Timer1_Timer();
    EXPECT_TRUE(agent.requests("peedy").isEmpty());

    // Closing restores the reading window.
    f->mnuBeenden->trigger();
    EXPECT_FALSE(ziel.fenster_.isMinimized());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSofortlesen::offen(), nullptr);
    Ablage::setText(QStringLiteral("Nach dem Schließen"));
    QCoreApplication::processEvents();
    // After closing, clipboard changes lead to no reading.
    EXPECT_TRUE(agent.requests("peedy").isEmpty());
}

TEST_F(Sofortlesen, TheRealSecondAndTheStartTextInOtherLanguages)
{
    zustand.setSprache(QStringLiteral("ENGLISCH"));
    EXPECT_EQ(frmSofortlesen::Starttext(false).size(), 8);
    frmSofortlesen *f = frmSofortlesen::oeffnen();
    Ablage::setText(QStringLiteral("Copied text"));
    EXPECT_TRUE(gesprochen().isEmpty()) << "not at once";
    // This waits up to 2.5 seconds for the real one-second timer to read the copy.
    QTRY_COMPARE_WITH_TIMEOUT(gesprochen().size(), 1, 2500);
    EXPECT_EQ(gesprochen()[0], gesagt(QStringLiteral("Copied text"))) << "the newest copy wins over the start text";
    f->close();
}

TEST_F(Sofortlesen, ManualReadingAndTheSendItems)
{
    frmSofortlesen *f = frmSofortlesen::oeffnen();
    f->Timer1_Timer();
    agent.clearRequests();

    // With automatic reading off, copies are collected silently until mnuLesen reads them.
    f->mnuLies_sofort->trigger();
    EXPECT_FALSE(f->mnuLies_sofort->isChecked());
    Ablage::setText(QStringLiteral("Gesammelt"));
    QCoreApplication::processEvents();
    f->Timer1_Timer();
    EXPECT_TRUE(gesprochen().isEmpty()) << "collected silently";
    f->mnuLesen->trigger();
    EXPECT_EQ(gesprochen(), QStringList{gesagt(QStringLiteral("Gesammelt"))});

    Ablage::leeren();
    // Reading with an empty clipboard disables the three items that need text, and a later read
    // with text turns them on again.
    f->mnuLesen->trigger();
    EXPECT_FALSE(f->mnuText_zu_Tormand->isEnabled());
    EXPECT_FALSE(f->mnuHinzufuegen_zu_Tormand->isEnabled());
    EXPECT_FALSE(f->mnuLies_sofort->isEnabled());

    Ablage::setText(QStringLiteral("Zitat"));
    f->mnuLesen->trigger();
    EXPECT_TRUE(f->mnuHinzufuegen_zu_Tormand->isEnabled());
    text(QStringLiteral("Text"));
    modi.aufrufe.clear();
    f->mnuHinzufuegen_zu_Tormand->trigger();
    // Adding a quote stops only the countdown and makes no other mode call.
    EXPECT_EQ(modi.aufrufe, QStringList{"Countdown_Stop"}) << "countdown reading deletes nothing of the new text";
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Text\r\n......Zitat NR. 1......\r\n\r\nZitat\r\n\r\n"));
    f->mnuText_zu_Tormand->trigger();
    EXPECT_EQ(ziel.feld->Text(), QStringLiteral("Zitat"));

    f->mnuMaximieren->trigger();
    EXPECT_FALSE(ziel.fenster_.isMinimized());
    f->mnuMinimieren->trigger();
    EXPECT_TRUE(ziel.fenster_.isMinimized());
    f->close();
    EXPECT_FALSE(ziel.fenster_.isMinimized());
}

TEST_F(Sofortlesen, ClosingTheReadingWindowClosesTheReader)
{
    frmSofortlesen::oeffnen();
    ziel.fenster_.close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSofortlesen::offen(), nullptr);
}

TEST_F(Sofortlesen, SpeakerAndLanguageOptionsAreModalAndOwnedByTheReader)
{
    frmSofortlesen *f = frmSofortlesen::oeffnen();
    frmOptionen &o = frmOptionen::instanz();
    // The options window is already open modeless before the reader asks for it.
    o.show();   // open modeless already, as the reading window's toolbar leaves it

    // "&Sprache/Sprecher wechseln": modal, owned by the reader, until the user leaves it
    struct Gesehen {
        bool sichtbar = false, modal = false;
        QWidget *eigner = nullptr;
    } g;
    // A zero-delay shot runs inside the modal loop started by trigger. It records the dialog's
    // state while open and then closes it, which ends the loop.
    QTimer::singleShot(0, [&] {
        g = {o.isVisible(), QApplication::activeModalWidget() == &o, o.parentWidget()};
        o.close();   // only hides the options window
    });
    f->mnuOptionen->trigger();
    EXPECT_TRUE(g.sichtbar);
    EXPECT_TRUE(g.modal);
    EXPECT_EQ(g.eigner, f);
    // afterwards it belongs to the program again, modeless as the reading window shows it
    EXPECT_FALSE(o.isVisible());
    EXPECT_EQ(o.parentWidget(), nullptr);
    EXPECT_EQ(o.windowModality(), Qt::NonModal);

    // the reader closing while the options are open takes them down with it, not away
    QTimer::singleShot(0, [&] { f->close(); });
    f->mnuOptionen->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSofortlesen::offen(), nullptr);
    // The options window outlives the reader: it is still loaded, with no parent, and hidden.
    ASSERT_TRUE(frmOptionen::geladen());
    EXPECT_EQ(frmOptionen::instanz().parentWidget(), nullptr);
    EXPECT_FALSE(frmOptionen::instanz().isVisible());
}

TEST(SofortlesenPlatz, FullyOnScreenAtEverySize)
{
    // The reader's frame is 170x62 in every case.
    const QSize rahmen(170, 62);
    for (QSize s : {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1200)}) {
        const QRect b(QPoint(0, 0), s);
        const QPoint p = frmSofortlesen::Position(b, rahmen);
        EXPECT_TRUE(b.contains(QRect(p, rahmen))) << s.width() << "x" << s.height();
    }
    // At 1280x1024 the frame spans to 1010,781. At 800x600, 630 + 170 = 800 and 538 + 62 = 600, so
    // the frame ends exactly at the bottom-right corner.
    EXPECT_EQ(frmSofortlesen::Position(QRect(0, 0, 1280, 1024), rahmen), QPoint(840, 719)) << "the old place where it fits";
    EXPECT_EQ(frmSofortlesen::Position(QRect(0, 0, 800, 600), rahmen), QPoint(630, 538));
}

TEST_F(Sofortlesen, PlacedOnScreenWhenShown)
{
    setBildschirmgroesse(QSize(800, 600));
    frmSofortlesen *f = frmSofortlesen::oeffnen();
    QCoreApplication::processEvents();
    // On the 800x600 screen set above, the frame's last pixel column and row must stay within 799
    // and 599.
    EXPECT_LE(f->frameGeometry().right(), 799);
    EXPECT_LE(f->frameGeometry().bottom(), 599);
    EXPECT_GE(f->x(), 0);
    f->close();
}
