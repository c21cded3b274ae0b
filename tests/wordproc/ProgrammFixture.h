#pragma once
// The program itself as a new user starts it, on a display of the test's own (Xvfb), driven by
// keys through xdotool: the program's own dialogs, settings of its own, no sound server unless a
// test gives one.
#include "support/EigeneAnzeige.h"
#include "support/ProgrammStart.h"
#include "support/TestEnv.h"
#include "support/TestTon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TextverarbeitungImProgramm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *p : {"xdotool", "Xvfb", "pdftotext", "setxkbmap", "xclip"})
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
    void TearDown() override { programmBeenden(programm); }
    // Starts the program; the id of its reading window, empty when it does not come up.
    QString starten()
    {
        programm.setWorkingDirectory(ordner);
        return programmStarten(programm, anzeige, nutzer->umgebung, 1500);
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
    // The text on the display's clipboard (xclip); empty while nobody holds one.
    QString zwischenablage() const
    {
        QProcess p;
        p.start(QStringLiteral("xclip"), {QStringLiteral("-display"), anzeige.name, QStringLiteral("-selection"),
                                         QStringLiteral("clipboard"), QStringLiteral("-o")});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(3000);
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Puts `text` on the display's clipboard (xclip holds it until another program copies).
    bool zwischenablageSetzen(const QString &text) const
    {
        QProcess p;
        p.start(QStringLiteral("xclip"), {QStringLiteral("-display"), anzeige.name, QStringLiteral("-selection"),
                                         QStringLiteral("clipboard"), QStringLiteral("-i")});
        if (!p.waitForStarted(5000))
            return false;
        p.write(text.toUtf8());
        p.closeWriteChannel();
        return p.waitForFinished(10000) && p.exitCode() == 0 && zwischenablage() == text;
    }
    // Types `text` into the field that has the keyboard in `fenster`, in place of what it holds,
    // until a copy of it (Ctrl+A, Ctrl+C) reads the same: under load a typed character is now and
    // then lost. The look at the clipboard also waits until the program has handled every key.
    bool eintippen(const QString &fenster, const QString &text, int verzoegerung = 40)
    {
        for (int versuch = 0; versuch < 4; ++versuch) {
            anzeige.tasten(fenster, {"ctrl+a", "BackSpace"});
            anzeige.xdo({"windowfocus", "--sync", fenster, "type", "--delay", QString::number(verzoegerung), text});
            anzeige.tasten(fenster, {"ctrl+a", "ctrl+c"});
            if (zwischenablage().trimmed() == text)
                return true;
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
