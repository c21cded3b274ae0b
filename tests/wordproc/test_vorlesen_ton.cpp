// Started as a new user would, on the test display and the test sound server: a document typed in
// the word processor is heard on the null sink after "Lesen", and "&Text zu Tormand" puts it into
// the reading window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include "platform/agent/AgentControl.h"
#include "platform/agent/DesktopAgent.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/richtext/TextField.h"
#include "reading/frmLesen.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

using agent::createDesktopAgentControl;
using agent::setAgentControl;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::frmLesen;

using wp::DocControl;

namespace {
using testton::ersterLaut;
using testton::Rate;
using testton::stillWerden;
using testton::warten;

// The exact sentence typed into the document; the parent expects it back after "TEXT:" from the
// reading window.
const QString Brief = QStringLiteral("Guten Tag. Dies ist ein Brief aus der Textverarbeitung.");
} // namespace

// The program side, run in a child process on the test display.
TEST(TextverarbeitungTon, Programm)
{
    // The child runs only when the parent has set TP_WP_KIND to 1 through kindStarten; in a normal
    // test run it is skipped.
    if (qEnvironmentVariable("TP_WP_KIND") != QLatin1String("1"))
        GTEST_SKIP() << "only as the child of TextverarbeitungTon.LesenWirdGehoert";
    setAgentControl(createDesktopAgentControl(qApp));
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    // Waits until the opening speech has gone quiet, so that the greeting is not taken for the
    // document's speech.
    ASSERT_TRUE(stillWerden(800, 40000)) << "the greeting ends";
    wp::frmMDIParent *frame = wp::frmMDIParent::zeigen(w);
    ASSERT_NE(frame->ActiveForm(), nullptr);
    DocControl *tx = frame->ActiveForm()->TXTextControl1;
    tx->setFocus();
    QTest::keyClicks(tx, Brief);
    warten(300);
    // BEREIT, LESEN and ENDE on stdout are the signals the parent waits for; each is flushed so
    // that it reaches the pipe at once.
    std::printf("BEREIT\n");
    std::fflush(stdout);
    warten(1500);   // the listener hears silence first
    std::printf("LESEN\n");
    std::fflush(stdout);
    frame->Toolbar1_ButtonClick(QStringLiteral("Lesen"));
    warten(1000);
    // Lets the reading finish before the menu action; the result is not checked, so a long reading
    // only delays the test.
    stillWerden(800, 30000);
    frame->ActiveForm()->punkt(QStringLiteral("mnuText_zu_Tormand"))->trigger();
    // The reading window's text is printed after "TEXT:" so the parent can compare it with Brief.
    std::printf("TEXT:%s\n", w->txtAnzeige().Text().toUtf8().constData());
    std::printf("ENDE\n");
    std::fflush(stdout);
}

TEST(TextverarbeitungTon, LesenWirdGehoert)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty() || qEnvironmentVariable("TP_PULSE") != QLatin1String("1"))
        GTEST_SKIP() << "no test display or sound server (source scripts/test-env.sh)";
    if (QStandardPaths::findExecutable("parec").isEmpty())
        GTEST_SKIP() << "parec missing";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testton::NeuerNutzer nutzer(dir.path(), "xcb");
    ASSERT_TRUE(nutzer.ok);

    QProcess programm;
    ASSERT_TRUE(nutzer.kindStarten(programm, display, "TP_WP_KIND", "TextverarbeitungTon.Programm"));
    QByteArray ausgabe;
    // Collects the child's stdout until the marker appears, the time runs out or the child exits,
    // and pumps the recorder on each pass so it keeps up while waiting.
    auto lesenBis = [&](const QByteArray &marke, int ms, testton::Mikro *mikro) {
        QElapsedTimer u;
        u.start();
        while (!ausgabe.contains(marke) && u.elapsed() < ms && programm.state() == QProcess::Running) {
            programm.waitForReadyRead(20);
            ausgabe += programm.readAllStandardOutput();
            if (mikro)
                mikro->pumpen();
        }
        return ausgabe.contains(marke);
    };
    // The recorder starts only after BEREIT, so the recording begins in the silence before
    // "Lesen".
    ASSERT_TRUE(lesenBis("BEREIT", 60000, nullptr)) << ausgabe.toStdString() << programm.readAllStandardError().toStdString();

    testton::Mikro mikro;
    ASSERT_TRUE(mikro.starten("tp_mic")) << "the recorder delivers";
    ASSERT_TRUE(lesenBis("LESEN", 10000, &mikro)) << ausgabe.toStdString();
    // The sample count at the moment "Lesen" is clicked, with two bytes per sample, as the later
    // lesen * 2 and / Rate show.
    const qsizetype lesen = mikro.roh().size() / 2;
    ASSERT_TRUE(lesenBis("ENDE", 60000, &mikro)) << ausgabe.toStdString() << programm.readAllStandardError().toStdString();
    // the recorder runs behind the speech under load: take in what it still holds
    QElapsedTimer nachlauf;
    nachlauf.start();
    while (nachlauf.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
        mikro.pumpen();
    }
    const QByteArray roh = mikro.stoppen();
    // The child is killed if it has not exited within 10 s, so the test cannot hang on it.
    if (!programm.waitForFinished(10000))
        programm.kill();

    // ersterLaut returns -1 when it finds no sound, so nothing may be heard before the LESEN
    // offset.
    EXPECT_EQ(ersterLaut(roh.left(int(lesen * 2)), 0, 300), -1) << "silence before \"Lesen\"";
    const qsizetype laut = ersterLaut(roh, lesen, 300);
    ASSERT_GE(laut, 0) << "the document is heard";
    // Samples after the first sound, divided by Rate, in milliseconds: with Rate 16000 and 24000
    // samples left, this is 1500, which passes.
    EXPECT_GT((roh.size() / 2 - laut) * 1000 / Rate, 1000) << "more than a second of speech";
    EXPECT_TRUE(QString::fromUtf8(ausgabe).contains("TEXT:" + Brief + "\n")) << ausgabe.toStdString();
}
