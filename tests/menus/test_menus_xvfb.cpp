// The reading window's menus on a real X display (Xvfb): F1 opens the help, F6 starts the
// recorder, and a picture of each window size shows the menu bar and the toolbar.
#include "menus/MenueFixture.h"

#include "common/windows/HilfeFenster.h"
#include "platform/richtext/TextField.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QMenuBar>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <csignal>

using lesen::Fenstergroesse;
using lesen::Recorder_Pfad;

using gemeinsam::HilfeFenster;

namespace {
// Prefix for the picture files in the build folder; for example the size Midi is saved as
// menus-midi.png there.
const QString kBilder = QStringLiteral(TP_BUILD_DIR "/menus-");

// Process ids of running programs with this executable.
QList<qint64> laufendeProgramme(const QString &pfad)
{
    QList<qint64> l;
    // Both sides are resolved through symlinks, so a recorder started through the link in the
    // program folder still matches its /proc exe entry.
    const QString ziel = QFileInfo(pfad).canonicalFilePath();
    for (const QString &d : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        // Entries of /proc that are not numbers, such as self, fail the conversion and are
        // skipped.
        const qint64 pid = d.toLongLong(&ok);
        if (ok && QFileInfo("/proc/" + d + "/exe").canonicalFilePath() == ziel)
            l << pid;
    }
    return l;
}
} // namespace

using MenuesX11 = MenueFixture;

// Runs in a child process on the X display (see below).
TEST_F(MenuesX11, DISABLED_Child)
{
    // The test is disabled and skips without this variable, so it only runs as the child that the
    // test below starts.
    if (qEnvironmentVariableIsEmpty("TP_MENUES_CHILD"))
        GTEST_SKIP();
    // each size with its full menu bar and toolbar
    for (Fenstergroesse g : {Fenstergroesse::Maxi, Fenstergroesse::Midi, Fenstergroesse::Mini}) {
        oeffnen(g);
        fenster->txtAnzeige().setText("Herzlich Willkommen zu TormandPRO!");
        if (g == Fenstergroesse::Maxi)
            fenster->showMaximized();
        else
            fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
        // Gives the window time to lay out and paint before it is grabbed.
        QTest::qWait(400);
        const QString name = g == Fenstergroesse::Maxi ? "maxi" : g == Fenstergroesse::Midi ? "midi" : "mini";
        const QPixmap bild = QGuiApplication::primaryScreen()->grabWindow(fenster->winId());
        ASSERT_TRUE(bild.save(kBilder + name + ".png"));
        // every top menu and every key lies inside the window
        const QRect innen = fenster->rect();
        // actionGeometry is in menu bar coordinates; moving it by the menu bar's position gives
        // window coordinates to compare with the window's own rect, whose origin is 0,0.
        for (QAction *a : fenster->menuBar()->actions())
            EXPECT_TRUE(innen.contains(fenster->menuBar()->actionGeometry(a).translated(fenster->menuBar()->pos())))
                << a->text().toStdString();
        for (QAction *a : fenster->Toolbar1->actions()) {
            QWidget *k = fenster->Toolbar1->widgetForAction(a);
            // Actions without a widget and separators have no key to check.
            if (!k || a->isSeparator())
                continue;
            EXPECT_TRUE(k->isVisible()) << name.toStdString() << " " << a->data().toString().toStdString();
            // The key's rectangle mapped into window coordinates, so it can be compared with innen
            // and with the other widgets.
            const QRect r(k->mapTo(fenster, QPoint(0, 0)), k->size());
            EXPECT_TRUE(innen.contains(r)) << name.toStdString() << " " << a->data().toString().toStdString();
            // and none is covered by the end button or the web address on the toolbar
            for (QWidget *andere : QList<QWidget *>{fenster->cmdEnde, fenster->fraWebsite}) {
                // The end button and the web address are only checked while visible and placed
                // directly on the toolbar.
                if (andere->isVisible() && andere->parentWidget() == fenster->Toolbar1) {
                    EXPECT_FALSE(r.intersects(QRect(andere->mapTo(fenster, QPoint(0, 0)), andere->size())))
                        << name.toStdString() << " " << a->data().toString().toStdString() << " under "
                        << andere->objectName().toStdString();
                }
            }
        }
        // Hidden before the next size is opened.
        fenster->hide();
    }

    // F1: the help with its contents
    oeffnen(Fenstergroesse::Midi);
    fenster->show();
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    fenster->txtAnzeige().setFocus();
    // F1 is sent to the text field that has the focus.
    QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_F1);
    HilfeFenster *h = nullptr;
    QElapsedTimer uhr;
    uhr.start();
    // Polls the top-level widgets every 20 ms for up to 5 seconds until a visible help window
    // appears.
    while (!h && uhr.elapsed() < 5000) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<HilfeFenster *>(w); x && x->isVisible())
                h = x;
        QTest::qWait(20);
    }
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->istBereit());
    QHelpContentModel *inhalt = h->engine()->contentModel();
    uhr.restart();
    // The contents may appear after the window does, so the row count is polled for up to 5
    // seconds.
    while (inhalt->rowCount() == 0 && uhr.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_GT(inhalt->rowCount(), 0);
    EXPECT_FALSE(h->browser()->toPlainText().trimmed().isEmpty());
    QTest::qWait(300);
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(h->winId()).save(kBilder + "hilfe.png"));
    h->close();

    // F6: the recorder from the program folder
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    const QString recorder = Recorder_Pfad();
    // The parent test links the recorder into the program folder only when one was built.
    if (QFileInfo(recorder).isExecutable()) {
        // Recorder processes already running before F6 are recorded so that only those started by
        // the key press count as new.
        const QList<qint64> vorher = laufendeProgramme(recorder);
        // Every box left in the list after F6 fails the test, so earlier boxes are cleared first.
        dialoge.boxen.clear();
        QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_F6);
        QList<qint64> neu;
        uhr.restart();
        while (neu.isEmpty() && uhr.elapsed() < 5000) {
            for (qint64 p : laufendeProgramme(recorder))
                if (!vorher.contains(p))
                    neu << p;
            QTest::qWait(20);
        }
        // Exactly one new recorder process is expected.
        EXPECT_EQ(neu.size(), 1) << "F6 starts TormandPRO-Recorder";
        for (const auto &b : dialoge.boxen)
            ADD_FAILURE() << "box " << int(b.art) << ": " << b.titel.toStdString() << " | " << b.text.toStdString();
        // the recorder started here ends here
        for (qint64 p : neu)
            ::kill(pid_t(p), SIGTERM);
        // Waits up to 3 seconds for the recorders to exit after SIGTERM.
        uhr.restart();
        while (uhr.elapsed() < 3000 && !laufendeProgramme(recorder).isEmpty())
            QTest::qWait(50);
        // Only processes started by this test are killed; recorders that ran before are left
        // alone.
        for (qint64 p : laufendeProgramme(recorder))
            if (neu.contains(p))
                ::kill(pid_t(p), SIGKILL);
    } else {
        // Printed instead of failing, so the test still passes without a recorder.
        std::puts("no recorder built: F6 not tried");
    }
    fenster->hide();
}

// Builds a program folder of its own, runs the child test on the X display and checks the four
// pictures it saves.
TEST(MenuesXvfb, HelpRecorderAndThePicturesOfTheThreeSizes)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no X display (TP_XVFB_DISPLAY not set; run with scripts/test-env.sh)";
    // a program folder of its own with the help and the recorder
    const QString ordner = testenv::tempFolder() + "/menues-x11/";
    // Emptying the folder first keeps files from an earlier run out of it.
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);
    for (const char *d : {"TormandPRO.qch", "TormandPRO.qhc", "TIPOFDAY.TXT"})
        QFile::copy(QString(TP_BIN_DIR "/") + d, ordner + d);
    if (QFileInfo(TP_BIN_DIR "/TormandPRO-Recorder").isExecutable())
        QFile::link(TP_BIN_DIR "/TormandPRO-Recorder", ordner + "TormandPRO-Recorder");
    // Old pictures are removed so the checks at the end only see pictures from this run.
    for (const char *n : {"maxi", "midi", "mini", "hilfe"})
        QFile::remove(kBilder + n + ".png");

    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child uses the X11 platform on the given display, runs the child test and takes its
    // program folder from TORMANDPRO_HOME.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.insert("TP_MENUES_CHILD", "1");
    env.insert("TORMANDPRO_HOME", ordner);
    kind.setProcessEnvironment(env);
    // Merged output lets the failure message show everything the child printed.
    kind.setProcessChannelMode(QProcess::MergedChannels);
    // The same test program runs again with only the disabled child test.
    kind.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=MenuesX11.DISABLED_Child", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(kind.waitForFinished(90000));
    const QString aus = QString::fromLocal8Bit(kind.readAll());
    // The child exits nonzero when any of its checks fails; its output is shown then.
    ASSERT_EQ(kind.exitCode(), 0) << aus.toStdString();
    for (const char *n : {"maxi", "midi", "mini", "hilfe"}) {
        const QImage bild(kBilder + n + ".png");
        EXPECT_FALSE(bild.isNull()) << n;
        // A picture of 300 pixels width or less counts as too small.
        EXPECT_GT(bild.width(), 300) << n;
    }
}
