#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include "common/Beenden.h"

using gemeinsam::Beenden_bei_Signal;
using gemeinsam::Beenden_durch_Signal;
using gemeinsam::Beenden_zuerst;

namespace {
// Runs one test of this program in a child process of its own (the signal handling is set up
// once per process); its exit code (-1 when it did not end) and output.
struct Kind { int code = -1; QString ausgabe; };
Kind imKind(const char *test)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TP_BEENDEN_KIND"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + QLatin1String(test), QStringLiteral("--gtest_also_run_disabled_tests")});
    Kind k;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        k.code = p.exitCode();
    else
        p.kill(), p.waitForFinished(3000);
    k.ausgabe = QString::fromLocal8Bit(p.readAll());
    return k;
}
bool istKind() { return qEnvironmentVariable("TP_BEENDEN_KIND") == QLatin1String("1"); }

const char *const kNotausgang = "ohne geordnetes Schließen";
} // namespace

// A SIGTERM is noted, so that closing asks the user nothing on the way out.
TEST(Beenden, SignalWirdVermerkt)
{
    if (istKind())
        GTEST_SKIP();
    Beenden_bei_Signal();
    EXPECT_FALSE(Beenden_durch_Signal());
    ::raise(SIGTERM);
    QElapsedTimer uhr;
    uhr.start();
    while (!Beenden_durch_Signal() && uhr.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_TRUE(Beenden_durch_Signal());
}

// In a child: the window's thread stays busy after the signal and never looks at its events
// again (it would go on for 20 s and then end well).
TEST(Beenden, DISABLED_FensterfadenHaengt)
{
    if (!istKind())
        GTEST_SKIP();
    Beenden_bei_Signal(300);
    ::raise(SIGTERM);
    QElapsedTimer uhr;
    uhr.start();
    volatile unsigned long n = 0;
    while (uhr.elapsed() < 20000)
        n = n + 1;
}

// The forced end is kept by a thread of its own: it ends the process although the window's
// thread hangs, with its message and exit code 1.
TEST(Beenden, ForcedEndFiresWhileTheWindowThreadHangs)
{
    if (istKind())
        GTEST_SKIP();
    const Kind k = imKind("Beenden.DISABLED_FensterfadenHaengt");
    EXPECT_EQ(k.code, 1) << k.ausgabe.toStdString();
    EXPECT_TRUE(k.ausgabe.contains(QString::fromUtf8(kNotausgang))) << k.ausgabe.toStdString();
    EXPECT_FALSE(k.ausgabe.contains("PASSED")) << "the hanging thread ran to its end";
}

// In a child: a window that asks a question when it closes (as a changed document does), and a
// first step that must come before any window closes.
TEST(Beenden, DISABLED_OrdentlichOhneFrage)
{
    if (!istKind())
        GTEST_SKIP();
    Beenden_bei_Signal(60000);
    QStringList ablauf;
    struct Fenster : QWidget
    {
        QStringList &ablauf;
        explicit Fenster(QStringList &a) : ablauf(a) {}
        void closeEvent(QCloseEvent *e) override
        {
            ablauf << QStringLiteral("schliessen");
            QMessageBox frage(QMessageBox::Warning, QStringLiteral("Frage"), QStringLiteral("Speichern?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
            const int r = frage.exec();
            ablauf << (r == QMessageBox::Yes ? QStringLiteral("ja") : QStringLiteral("ohne Antwort"));
            e->accept();
        }
    } fenster(ablauf);
    fenster.show();
    Beenden_zuerst([&] { ablauf << QStringLiteral("zuerst:") + (fenster.isVisible() ? "offen" : "zu"); });
    QTimer::singleShot(200, [] { ::raise(SIGTERM); });
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Beenden_durch_Signal());
    EXPECT_EQ(ablauf, QStringList({"zuerst:offen", "schliessen", "ohne Antwort"}));
    EXPECT_FALSE(fenster.isVisible());
}

// After a signal the program's own first step runs while every window is still open, and a
// question that a closing window puts returns unanswered: the main loop ends normally, long
// before the forced end.
TEST(Beenden, SignalEndsTheLoopWithoutWaitingForAnAnswer)
{
    if (istKind())
        GTEST_SKIP();
    const Kind k = imKind("Beenden.DISABLED_OrdentlichOhneFrage");
    EXPECT_EQ(k.code, 0) << k.ausgabe.toStdString();
    EXPECT_TRUE(k.ausgabe.contains("[  PASSED  ] 1 test")) << k.ausgabe.toStdString();
    EXPECT_FALSE(k.ausgabe.contains(QString::fromUtf8(kNotausgang)));
}
