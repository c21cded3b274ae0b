// The word processor in the program itself, on a display of this test's own, driven by keys as a
// user does: Ctrl+T in the reading window opens the frame with "Namenlos"; German text typed in
// is saved, opened again and printed to a PDF file whose text is what was typed.
#include "support/EigeneAnzeige.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class TextverarbeitungImProgramm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *p : {"xdotool", "Xvfb", "pdftotext", "setxkbmap"})
            if (QStandardPaths::findExecutable(p).isEmpty())
                GTEST_SKIP() << p << " missing (scripts/setup.sh installs it)";
        if (anzeige.name.isEmpty())
            GTEST_SKIP() << "Xvfb did not start";
        ASSERT_TRUE(anzeige.tastatur("de")) << "a German keyboard for the umlauts";
        ordner = testenv::tempFolder() + "/textverarbeitung";
        QDir(ordner).removeRecursively();
        nutzer = std::make_unique<testton::NeuerNutzer>(ordner, "xcb");
        ASSERT_TRUE(nutzer->ok);
        QDir().mkpath(ordner + "/cfg/TormandPRO");
        ASSERT_TRUE(testenv::writeFile(ordner + "/cfg/TormandPRO/TormandPRO.ini",
                                       "[Options]\nShow Tips at Startup=0\n20=0\n"));
        QProcessEnvironment &env = nutzer->umgebung;
        env.remove("TP_TEST");   // the program's own dialogs, as a user sees them
        env.insert("DISPLAY", anzeige.name);
        env.insert("HOME", ordner);
        env.insert("PULSE_SERVER", "unix:" + ordner + "/kein-ton");   // silent: no sound server
    }
    void TearDown() override
    {
        if (programm.state() != QProcess::NotRunning) {
            programm.kill();
            programm.waitForFinished(3000);
        }
    }
    // A key that opens a window; tried again while the window is not yet taking keys.
    QString fensterMit(const QString &w, const QStringList &tasten, const QString &titel)
    {
        QString neu;
        for (int versuch = 0; versuch < 5 && neu.isEmpty(); ++versuch) {
            anzeige.tasten(w, tasten);
            neu = anzeige.fenster(titel, 3000);
        }
        return neu;
    }
    // A file name typed into a file dialog and confirmed.
    void dateiWaehlen(const QString &dialog, const QString &pfad)
    {
        anzeige.tippen(dialog, pfad);
        anzeige.tasten(dialog, {"Return"});
    }
    bool wartenAufDatei(const QString &pfad, int ms = 15000)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < ms) {
            if (QFileInfo(pfad).size() > 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    std::string ausgabe() { return programm.readAll().toStdString(); }

    EigeneAnzeige anzeige;
    std::unique_ptr<testton::NeuerNutzer> nutzer;
    QProcess programm;
    QString ordner;
};

} // namespace

TEST_F(TextverarbeitungImProgramm, TypeSaveReopenAndPrintToPdf)
{
    programm.setProcessEnvironment(nutzer->umgebung);
    programm.setWorkingDirectory(ordner);
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral(TP_BIN_DIR "/TormandPRO"), {});
    ASSERT_TRUE(programm.waitForStarted(5000));
    const QString lesen = anzeige.fenster("TormandPRO v");
    ASSERT_FALSE(lesen.isEmpty()) << "reading window\n" << ausgabe();
    QThread::msleep(1500);

    // "&Textverarbeitung" (Ctrl+T): the frame with an empty document
    const QString frame = fensterMit(lesen, {"ctrl+t"}, " Textverarbeitung");
    ASSERT_FALSE(frame.isEmpty()) << "word processor\n" << ausgabe();
    QThread::msleep(500);
    EXPECT_TRUE(anzeige.xdo({"getwindowname", frame}).contains("Namenlos"))
        << anzeige.xdo({"getwindowname", frame}).toStdString();

    const QString text = QString::fromUtf8("Grüße aus Köln an die Straße");
    anzeige.xdo({"windowfocus", "--sync", frame, "type", "--delay", "120", text});
    const QString brief = ordner + "/brief.txt";
    const QString speichern = fensterMit(frame, {"ctrl+s"}, "Speichern unter");
    ASSERT_FALSE(speichern.isEmpty()) << "save dialog\n" << ausgabe();
    dateiWaehlen(speichern, brief);
    ASSERT_TRUE(wartenAufDatei(brief)) << ausgabe();
    EXPECT_EQ(QString::fromUtf8(testenv::readFile(brief)).trimmed(), text);

    // opened again: a second window with the file's name in capitals
    const QString oeffnen = fensterMit(frame, {"ctrl+o"}, QString::fromUtf8("Öffnen"));
    ASSERT_FALSE(oeffnen.isEmpty()) << "open dialog\n" << ausgabe();
    dateiWaehlen(oeffnen, brief);
    ASSERT_FALSE(anzeige.fenster("BRIEF.TXT", 10000).isEmpty()) << ausgabe();

    // printed: the print dialog offers a PDF file named after the document
    const QString drucken = fensterMit(frame, {"ctrl+p"}, "Drucken|Print");
    ASSERT_FALSE(drucken.isEmpty()) << "print dialog\n" << ausgabe();
    QThread::msleep(500);
    anzeige.tasten(drucken, {"Return"});
    // in the working folder, which the program sets to its own
    const QString pdf = nutzer->prog + "BRIEF.pdf";
    ASSERT_TRUE(wartenAufDatei(pdf)) << ausgabe();
    QThread::msleep(300);
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).simplified().contains(text));
}
