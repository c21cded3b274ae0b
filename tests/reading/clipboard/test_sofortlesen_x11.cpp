// Started as a new user would, on the test display and the test sound server: the reading window
// with the instant clipboard reader open; a text copied by another program (xclip) is heard on the
// null sink within two seconds.
#include <gtest/gtest.h>

#include "platform/agent/AgentControl.h"
#include "platform/agent/DesktopAgent.h"
#include "reading/clipboard/frmSofortlesen.h"
#include "reading/frmLesen.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>

using agent::agentControl;
using agent::createDesktopAgentControl;
using agent::setAgentControl;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::frmLesen;
using lesen::frmSofortlesen;
using lesen::mnuSofortlesen;

namespace {
using testton::ersterLaut;
using testton::Rate;
using testton::stillWerden;
using testton::warten;

} // namespace

// The program side, run in a child process on the test display.
TEST(SofortlesenX11, Programm)
{
    // Runs only as the child that KopieWirdGehoert starts with TP_SOFORT_KIND set to 1; in a plain
    // test run it skips, so no window opens.
    if (qEnvironmentVariable("TP_SOFORT_KIND") != QLatin1String("1"))
        GTEST_SKIP() << "only as the child of SofortlesenX11.KopieWirdGehoert";
    // the program's characters, for the whole run
    setAgentControl(createDesktopAgentControl(qApp));
    // dauer starts before the window opens, so the times printed to stderr count the whole
    // start-up; the parent shows this stderr once BEREIT arrives.
    QElapsedTimer dauer;
    dauer.start();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    // The greeting must be silent before the instant reader opens, so its sound cannot be taken
    // for the copied text in the parent's recording.
    ASSERT_TRUE(stillWerden(800, 40000)) << "the greeting ends";
    std::fprintf(stderr, "greeting over after %lld ms\n", (long long)dauer.elapsed());
    // Opens the instant reader as the menu does; offen() must then return the open form.
    mnuSofortlesen();
    ASSERT_NE(frmSofortlesen::offen(), nullptr);
    warten(1300);
    ASSERT_TRUE(stillWerden(800, 30000)) << "the start text ends";
    std::fprintf(stderr, "start text over after %lld ms\n", (long long)dauer.elapsed());
    // Logs every clipboard change with its mode and text to stderr; the parent attaches this log
    // when the copied text is not heard.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, [](QClipboard::Mode m) {
        std::fprintf(stderr, "clipboard changed (%d): %s\n", int(m), qPrintable(QGuiApplication::clipboard()->text(m)));
    });
    // BEREIT on stdout is the handshake the parent polls for; the flush is needed because stdout
    // to a pipe is buffered, and without it the parent would wait out its 60 s.
    std::printf("BEREIT\n");
    std::fflush(stdout);
    // The parent terminates this process during the wait, so the close below runs only if the 20 s
    // pass first.
    warten(20000);   // the test ends it sooner
    if (frmSofortlesen *f = frmSofortlesen::offen())
        f->close();
    agentControl()->Characters().Contains("peedy");
}

TEST(SofortlesenX11, KopieWirdGehoert)
{
    // Both the test display and the test sound server come from the environment script; without
    // them the test skips instead of failing.
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty() || qEnvironmentVariable("TP_PULSE") != QLatin1String("1"))
        GTEST_SKIP() << "no test display or sound server (source scripts/test-env.sh)";
    if (QStandardPaths::findExecutable("xclip").isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
        GTEST_SKIP() << "xclip or parec missing";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir, so it is destroyed before the temporary directory is removed.
    testton::NeuerNutzer nutzer(dir.path(), "xcb");
    ASSERT_TRUE(nutzer.ok);

    QProcess programm;
    // Starts the child test SofortlesenX11.Programm on the test display, marked by TP_SOFORT_KIND.
    ASSERT_TRUE(nutzer.kindStarten(programm, display, "TP_SOFORT_KIND", "SofortlesenX11.Programm"));
    QByteArray ausgabe;
    QElapsedTimer u;
    u.start();
    // Reads stdout in 200 ms slices into one buffer until BEREIT appears, 60 s pass or the child
    // exits; the whole buffer is searched because the marker may arrive split over two reads.
    while (!ausgabe.contains("BEREIT") && u.elapsed() < 60000 && programm.state() == QProcess::Running) {
        programm.waitForReadyRead(200);
        ausgabe += programm.readAllStandardOutput();
    }
    ASSERT_TRUE(ausgabe.contains("BEREIT")) << ausgabe.toStdString() << programm.readAllStandardError().toStdString();
    std::fprintf(stderr, "%s", programm.readAllStandardError().constData());

    // F8 left its start text on the desktop's clipboard, for every program to see
    QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
    // xclip must talk to the test display, not to the display of the running session.
    xenv.insert("DISPLAY", display);
    {
        QProcess lesen;
        lesen.setProcessEnvironment(xenv);
        lesen.start("xclip", {"-selection", "clipboard", "-o"});
        ASSERT_TRUE(lesen.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(lesen.readAllStandardOutput()), frmSofortlesen::Starttext(true))
            << "the start text stays on the clipboard";
    }

    // Recording: the copy's moment is taken as the number of samples received by then.
    testton::Mikro mikro;
    ASSERT_TRUE(mikro.starten("tp_mic")) << "the recorder delivers";
    mikro.aufnehmen(300);

    QProcess xclip;
    xclip.setProcessEnvironment(xenv);
    // roh holds two bytes per sample, so kopie is the sample index at the moment of the copy: 9600
    // bytes recorded by then give sample 4800.
    const qsizetype kopie = mikro.roh().size() / 2;
    // With -quiet xclip stays in the foreground and keeps owning the clipboard until it is
    // terminated after the recording.
    xclip.start("xclip", {"-selection", "clipboard", "-quiet"});
    ASSERT_TRUE(xclip.waitForStarted(3000));
    xclip.write("Guten Tag. Dieser Satz wurde gerade kopiert.");
    xclip.waitForBytesWritten(2000);
    // Closing stdin ends the text; only then does xclip take the selection.
    xclip.closeWriteChannel();

    mikro.aufnehmen(3000);
    const QByteArray roh = mikro.stoppen();
    xclip.terminate();
    if (!xclip.waitForFinished(3000))
        xclip.kill();
    programm.terminate();
    if (!programm.waitForFinished(10000))
        programm.kill();
    const QByteArray protokoll = programm.readAllStandardError();

    // At least two seconds of samples must follow the copy, enough for the 2000 ms limit below.
    ASSERT_GT(roh.size() / 2, kopie + 2 * Rate) << "recorded";
    // left() takes bytes, hence kopie * 2; -1 means no sound was found before the copy.
    EXPECT_EQ(ersterLaut(roh.left(int(kopie * 2)), 0, 300), -1) << "silence before the copy";
    const qsizetype laut = ersterLaut(roh, kopie, 300);
    ASSERT_GE(laut, 0) << "the copied text is heard\n" << protokoll.toStdString() << xclip.readAllStandardError().toStdString();
    // Sample distance to milliseconds: a distance of Rate samples gives 1000 ms.
    const qint64 verzug = (laut - kopie) * 1000 / Rate;
    std::fprintf(stderr, "heard %lld ms after the copy\n", (long long)verzug);
    EXPECT_LE(verzug, 2000) << "heard " << verzug << " ms after the copy";
    // Together with the check above, the speech must start between 500 and 2000 ms after the copy.
    EXPECT_GE(verzug, 500) << "read about a second after the change, not at once";
}
