// From the reading window on a real X display (Xvfb): "&E-Mail Programm" shows the mail panel at
// the window's lower-right corner and disables the window; closing the panel enables it again.
#include "menus/MenueFixture.h"

#include "mail/frm_eMail.h"

#include <QPushButton>
#include <QTest>

using lesen::Fenstergroesse;

using MailpanelX11 = MenueFixture;

// Runs in a child process on the X display (see below).
TEST_F(MailpanelX11, DISABLED_Child)
{
    if (qEnvironmentVariableIsEmpty("TP_MAILPANEL_CHILD"))
        GTEST_SKIP();
    opt("25", "0");   // another test's dial-up connection must not bring the hang-up dialog
    for (Fenstergroesse g : {Fenstergroesse::Midi, Fenstergroesse::Mini}) {
        oeffnen(g);
        fenster->move(60, 40);
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
        dialoge.boxen.clear();
        menues->punkt("mnuEMail")->trigger();
        mail::frm_eMail *panel = mail::frm_eMail::offen();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QTest::qWait(200);
        EXPECT_FALSE(fenster->isEnabled());
        EXPECT_EQ(panel->frameGeometry().bottomRight(), fenster->frameGeometry().bottomRight());
        for (const auto &b : dialoge.boxen)
            ADD_FAILURE() << int(b.art) << " " << b.titel.toStdString() << ": " << b.text.toStdString();
        QTest::mouseClick(panel->cmdExit, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mail::frm_eMail::offen(), nullptr);
        EXPECT_TRUE(fenster->isEnabled());
        fenster->hide();
    }
}

TEST(MailpanelXvfb, PanelAmLesefensterUndZurueck)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no X display (TP_XVFB_DISPLAY not set; run with scripts/test-env.sh)";
    const testenv::KindLauf l =
        testenv::imKindAufDisplay(display, QStringLiteral("MailpanelX11.DISABLED_Child"), "TP_MAILPANEL_CHILD", 120000);
    EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    EXPECT_TRUE(l.ausgabe.contains(QStringLiteral("[  PASSED  ] 1 test"))) << l.ausgabe.toStdString();
}
