// The characters stand above all windows, but never above a dialog of the program: checked on an
// X display with a window manager (openbox), where "above all windows" is real.
#include "agent/AgentTestSupport.h"
#include "platform/ui/InteraktiveDialoge.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using agent::SpeechEngine;

using ui::InteraktiveDialoge;
using ui::vbQuestion;
using ui::vbYesNo;

namespace {

// The program's windows from bottom to top, as the window manager stacks them.
QList<WId> stapel()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(3000);
    const QString aus = QString::fromLatin1(p.readAllStandardOutput());
    QList<WId> ids;
    for (const QString &t : aus.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << WId(t.trimmed().toULongLong(nullptr, 16));
    return ids;
}

bool ueber(const QWidget *oben, const QWidget *unten)
{
    const QList<WId> s = stapel();
    const qsizetype a = s.indexOf(oben->winId()), b = s.indexOf(unten->winId());
    return a >= 0 && b >= 0 && a > b;
}

bool stehtObenAuf(const QWidget *w)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")});
    p.waitForFinished(3000);
    return p.readAllStandardOutput().contains("_NET_WM_STATE_ABOVE");
}

} // namespace

// Runs in a child process on the display with the window manager (see below).
TEST(AgentDialogs, DISABLED_Kind)
{
    if (qEnvironmentVariableIsEmpty("TP_DIALOG_CHILD"))
        GTEST_SKIP();
    SpeechEngine::setTimeScale(1);
    SpeechEngine::setDeviceAllowed(false);
    QWidget fenster; // the reading window
    fenster.setWindowTitle(QStringLiteral("Lesefenster"));
    fenster.setGeometry(100, 100, 700, 500);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    DesktopAgents a;
    a.peedy->setLeft(300);
    a.peedy->setTop(250);
    a.girl->setLeft(420);
    a.girl->setTop(250);
    a.peedy->Show();
    ASSERT_TRUE(waitFor([&] { return ueber(a.peedy->window(), &fenster); }, 5000));
    ASSERT_TRUE(stehtObenAuf(a.peedy->window()));
    fenster.activateWindow();
    fenster.raise();
    QTest::qWait(300);
    EXPECT_TRUE(ueber(a.peedy->window(), &fenster)) << "a character stays above the window";

    // a dialog opened while Peedy stands: above him, and Peedy is no longer above everything
    QDialog optionen(&fenster);
    optionen.setWindowTitle(QStringLiteral("Optionen"));
    optionen.setGeometry(250, 200, 400, 300);
    optionen.show();
    EXPECT_TRUE(waitFor([&] { return ueber(&optionen, a.peedy->window()); }, 5000));
    EXPECT_TRUE(waitFor([&] { return !stehtObenAuf(a.peedy->window()); }, 3000));

    // what a character does while the dialog is open does not bring it above the dialog: coming
    // up (Girl after "Frau"), being activated, speaking with a balloon
    a.girl->Show();
    a.peedy->Activate();
    a.peedy->Speak(defaultPrefix() + QStringLiteral("Ich rede, während der Dialog offen ist."));
    ASSERT_TRUE(waitFor([&] { return a.peedy->balloon()->isVisible(); }, 5000));
    QTest::qWait(500);
    EXPECT_TRUE(ueber(&optionen, a.girl->window()));
    EXPECT_TRUE(ueber(&optionen, a.peedy->window()));
    EXPECT_TRUE(a.peedy->balloon()->isVisible());
    EXPECT_TRUE(ueber(&optionen, a.peedy->balloon()));
    EXPECT_FALSE(stehtObenAuf(a.girl->window()));

    // a message box of the dialog service, over the dialog and the characters
    bool geprueft = false;
    QTimer::singleShot(300, [&] {
        QWidget *box = QApplication::activeModalWidget();
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_TRUE(waitFor([&] { return ueber(box, &optionen) && ueber(box, a.peedy->window()); }, 5000));
            a.girl->Activate();
            QTest::qWait(300);
            EXPECT_TRUE(ueber(box, a.girl->window()));
            box->close();
        }
        geprueft = true;
    });
    InteraktiveDialoge().meldung(QStringLiteral("Wirklich?"), vbYesNo | vbQuestion, QStringLiteral("TormandPRO"), &optionen);
    EXPECT_TRUE(geprueft);
    EXPECT_TRUE(ueber(&optionen, a.peedy->window())) << "the dialog stays above after the box";

    // the dialog closed: the characters are above all windows again
    optionen.close();
    EXPECT_TRUE(waitFor([&] { return stehtObenAuf(a.peedy->window()) && stehtObenAuf(a.girl->window()); }, 3000));
    fenster.activateWindow();
    fenster.raise();
    QTest::qWait(300);
    EXPECT_TRUE(ueber(a.peedy->window(), &fenster));
    EXPECT_TRUE(ueber(a.girl->window(), &fenster));
    a.peedy->StopAll();
}

TEST(AgentDialogs, ADialogStandsAboveTheCharacters)
{
    const QString display = qEnvironmentVariable("TP_XVFB_WM_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no display with a window manager (TP_XVFB_WM_DISPLAY not set; run with scripts/test-env.sh)";
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("TP_DIALOG_CHILD"), QStringLiteral("1"));
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=AgentDialogs.DISABLED_Kind"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(kind.waitForFinished(60000));
    const QString aus = QString::fromLocal8Bit(kind.readAll());
    EXPECT_EQ(kind.exitCode(), 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains(QLatin1String("[  PASSED  ] 1 test"))) << aus.toStdString();
}
