// The program itself on a display of this test's own (Xvfb), driven by keys as a user does: F3,
// a PDF typed into the open dialog, a converter that takes its time (a stand-in first on PATH),
// and then a logout's SIGTERM or closing the window. The saved text stays what it was before the
// import, the program ends with 0, and no converter process and no converter folder is left.
#include "support/EigeneAnzeige.h"
#include "support/ProgrammStart.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ImportImProgramm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty() || QStandardPaths::findExecutable("Xvfb").isEmpty())
            GTEST_SKIP() << "xdotool or Xvfb missing (scripts/setup.sh installs them)";
        if (anzeige.name.isEmpty())
            GTEST_SKIP() << "Xvfb did not start";
        ordner = testenv::tempFolder() + "/programm";
        QDir(ordner).removeRecursively();
        nutzer = std::make_unique<testton::NeuerNutzer>(ordner, "xcb");
        ASSERT_TRUE(nutzer->ok);
        for (const char *d : {"/bin", "/tmp", "/cfg/TormandPRO"})
            QDir().mkpath(ordner + d);
        ASSERT_TRUE(testenv::writeFile(ordner + "/cfg/TormandPRO/TormandPRO.ini",
                                       "[Options]\nShow Tips at Startup=0\n20=0\n"));
        ASSERT_TRUE(testenv::writeFile(
            nutzer->prog + "DuvoDUV.bin",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Mein Brief an Anna, noch nicht gesichert.\\par}"));
        ASSERT_TRUE(testenv::writeFile(ordner + "/bericht.pdf", "%PDF-1.4\n"));   // the stand-in does not read it
        ids = ordner + "/ids";
        testenv::standInConverter(ordner + "/bin/pdftotext", ids, 60);

        QProcessEnvironment &env = nutzer->umgebung;
        env.remove("TP_TEST");   // the program's own dialogs, as a user sees them
        env.insert("DISPLAY", anzeige.name);
        env.insert("PATH", ordner + "/bin:" + env.value("PATH"));
        env.insert("TMPDIR", ordner + "/tmp");
        env.insert("PULSE_SERVER", "unix:" + ordner + "/kein-ton");   // silent: no sound server
    }
    void TearDown() override { programmBeenden(programm); }

    // Starts the program and waits for its reading window and its restored text (it comes back
    // one second after the window).
    QString starten() { return programmStarten(programm, anzeige, nutzer->umgebung, 2000); }
    // F3, the PDF typed into the open dialog: the stand-in converter runs.
    void umwandlungStarten(const QString &w)
    {
        const QString dialog = dialogMit(w, "F3", QString::fromUtf8("Datei öffnen"));
        ASSERT_FALSE(dialog.isEmpty()) << "open dialog\n" << programm.readAll().toStdString();
        anzeige.tippen(dialog, ordner + "/bericht.pdf");
        anzeige.tasten(dialog, {"Return"});
        pids = testenv::notedIds(ids, 10000);
        ASSERT_EQ(pids.size(), 2) << "the converter started";
    }
    // A key that opens a dialog; tried again while the window is not yet taking keys (it becomes
    // active only a moment after it got the focus).
    QString dialogMit(const QString &w, const QString &taste, const QString &titel)
    {
        QString dialog;
        for (int versuch = 0; versuch < 5 && dialog.isEmpty(); ++versuch) {
            anzeige.tasten(w, {taste});
            dialog = anzeige.fenster(titel, 3000);
        }
        return dialog;
    }
    void endeAbwarten()
    {
        ASSERT_TRUE(programm.waitForFinished(20000)) << programm.readAll().toStdString();
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programm.exitCode(), 0) << programm.readAll().toStdString();
    }
    void nichtsBleibt()
    {
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
        EXPECT_TRUE(QDir(ordner + "/tmp").entryList({"tormandpro-pdf-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    QByteArray gespeichert() const { return testenv::readFile(nutzer->prog + "DuvoDUV.bin"); }

    EigeneAnzeige anzeige;
    std::unique_ptr<testton::NeuerNutzer> nutzer;
    QProcess programm;
    QString ordner, ids;
    QList<qint64> pids;
};

} // namespace

TEST_F(ImportImProgramm, SigtermOrClosingDuringASlowConversionKeepTheSavedText)
{
    // What the program itself saves for the text when nothing is imported.
    ASSERT_FALSE(starten().isEmpty()) << "reading window";
    programm.terminate();
    endeAbwarten();
    const QByteArray vorher = gespeichert();
    ASSERT_TRUE(vorher.contains("Mein Brief an Anna")) << vorher.toStdString();

    // A logout's SIGTERM while the converter runs.
    {
        SCOPED_TRACE("SIGTERM");
        const QString w = starten();
        ASSERT_FALSE(w.isEmpty()) << "reading window";
        umwandlungStarten(w);
        programm.terminate();
        endeAbwarten();
        EXPECT_EQ(gespeichert(), vorher);
        nichtsBleibt();
    }
    // Closing the window (Ctrl+F4) while the converter runs: the converter has ended before the
    // save dialog asks where the text goes.
    {
        SCOPED_TRACE("Ctrl+F4");
        const QString w = starten();
        ASSERT_FALSE(w.isEmpty()) << "reading window";
        umwandlungStarten(w);
        const QString speichern = dialogMit(w, "ctrl+F4", "Datei speichern");
        ASSERT_FALSE(speichern.isEmpty()) << "save dialog\n" << programm.readAll().toStdString();
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid, 500)) << pid;
        anzeige.tasten(speichern, {"Escape"});   // cancelled: the text goes to DuvoDUV.bin
        endeAbwarten();
        EXPECT_EQ(gespeichert(), vorher);
        nichtsBleibt();
    }
}
