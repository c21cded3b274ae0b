// A slow conversion in the real reading window: the window goes on while the converter runs, and
// closing, Esc and another import end the converter before anything is saved or shown.
#include "documents/DokumentImport.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using agent::FakeAgentControl;

using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::frmLesen;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;

namespace {

const QString kText = QString::fromUtf8("Mein Brief an Anna, noch nicht gesichert.");

class LesefensterImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::lesefensterVorbereiten(agent, dialoge);
        testenv::lesefensterMenues();
        ordner = QDir::cleanPath(testenv::tempFolder() + "/Lesefenster Import");
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
        ASSERT_TRUE(testenv::writeFile(ordner + "/bericht.pdf", "%PDF-1.4\n"));   // the stand-in does not read it
        ASSERT_TRUE(testenv::writeFile(ordner + "/zweiter.txt", "Der zweite Text."));
        SettingsStore::Write("TormandPRO", "Options", "10", ordner);
        ids = ordner + "/ids";
        konverter = testenv::standInConverter(ordner + "/pdftotext", ids, 30);
    }
    void TearDown() override
    {
        testenv::lesefensterAufraeumen(fenster.data());
        QDir(ordner).removeRecursively();
    }

    // The window as the program opens it, holding a text the user has not saved.
    void oeffnen()
    {
        fenster = new frmLesen(Fenstergroesse::Midi);
        fenster->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_TRUE(fenster->laden());
        fenster->show();
        fenster->activateWindow();   // the window's shortcuts (Esc, F3, Ctrl+F4) need it active
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
        fenster->Timer5.stop();
        fenster->txtAnzeige().setText(kText);
        Lesefenster_Menues *m = Lesefenster_Menues::von(*fenster);
        ASSERT_NE(m, nullptr);
        import = &m->dokumentImport();
        import->setPdfKonverter(konverter);
    }
    // Enter on the PDF in the file list: the converter starts and the window goes on.
    void umwandlungStarten()
    {
        const auto treffer = fenster->filDatei->findItems("bericht.pdf", Qt::MatchExactly);
        ASSERT_FALSE(treffer.isEmpty());
        fenster->filDatei->setCurrentItem(treffer.first());
        QTest::keyClick(fenster->filDatei, Qt::Key_Return);
        ASSERT_TRUE(import->laeuft());
        pids = testenv::notedIds(ids);
        ASSERT_EQ(pids.size(), 2);
        tempOrdner = import->letzterTempOrdner();
        ASSERT_TRUE(QFileInfo::exists(tempOrdner));
        EXPECT_EQ(fenster->txtAnzeige().Text(), kText);
        EXPECT_FALSE(fenster->filDatei->isEnabled());
    }
    bool geschlossenAbwarten(int ms = 5000)
    {
        QElapsedTimer uhr;
        uhr.start();
        while (fenster && uhr.elapsed() < ms) {
            QTest::qWait(20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return fenster.isNull();
    }
    void nichtsBleibt()
    {
        for (qint64 pid : pids)
            EXPECT_TRUE(testenv::waitEnded(pid)) << pid;
        EXPECT_FALSE(QFileInfo::exists(tempOrdner));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dialoge.meldungsTexte().isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();
    }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    QPointer<frmLesen> fenster;
    dokumente::DokumentImport *import = nullptr;
    QString ordner, ids, konverter, tempOrdner;
    QList<qint64> pids;
};

} // namespace

TEST_F(LesefensterImport, ClosingDuringAConversionSavesTheTextAsItWas)
{
    // What the window saves for the text without any import.
    oeffnen();
    fenster->close();
    ASSERT_TRUE(geschlossenAbwarten());
    const QByteArray vorher = testenv::readFile(testenv::programFolder() + "DuvoDUV.bin");
    ASSERT_FALSE(vorher.isEmpty());

    enum class Weg { Titelleiste, Menue, Knopf };
    const struct {
        Weg weg;
        const char *name;
    } faelle[] = {{Weg::Titelleiste, "title bar"}, {Weg::Menue, "Ctrl+F4"}, {Weg::Knopf, "end button"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(testenv::programFolder() + "DuvoDUV.bin");
        oeffnen();
        umwandlungStarten();
        switch (f.weg) {
        case Weg::Titelleiste:
            fenster->close();
            break;
        case Weg::Menue:
            QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_F4, Qt::ControlModifier);
            break;
        case Weg::Knopf:
            QTest::mouseClick(fenster->cmdEnde, Qt::LeftButton);
            break;
        }
        ASSERT_TRUE(geschlossenAbwarten());
        EXPECT_EQ(testenv::readFile(testenv::programFolder() + "DuvoDUV.bin"), vorher);
        nichtsBleibt();
    }
}

TEST_F(LesefensterImport, StopOrAnotherImportEndsTheConversionAndTheWindowGoesOn)
{
    const QString zweiter = ordner + "/zweiter.txt";
    enum class Weg { Esc, StopTaste, ZweiterImport };
    const struct {
        Weg weg;
        const char *name;
        QString text;
    } faelle[] = {{Weg::Esc, "Esc", kText}, {Weg::StopTaste, "toolbar Stop", kText},
                  {Weg::ZweiterImport, "F3", "Der zweite Text."}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        oeffnen();
        umwandlungStarten();
        switch (f.weg) {
        case Weg::Esc:
            QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_Escape);
            break;
        case Weg::StopTaste:
            Lesefenster_Menues::von(*fenster)->Toolbar1_ButtonClick("Stop");
            break;
        case Weg::ZweiterImport:
            dialoge.antworteText(zweiter);
            QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_F3);
            break;
        }
        EXPECT_FALSE(import->laeuft());
        EXPECT_EQ(fenster->txtAnzeige().Text(), f.text);
        EXPECT_TRUE(fenster->filDatei->isEnabled());
        nichtsBleibt();
        delete fenster.data();
    }
}

// A box of the import runs an event loop of its own: a close that comes in through it (a logout)
// may take the window away while the import waits for the user. The import then just ends.
TEST_F(LesefensterImport, TheWindowMayGoWhileTheImportWaitsForTheUser)
{
    // the converter ends at once and writes nothing: the import reports it in a box
    konverter = testenv::standInConverter(ordner + "/pdftotext", ids, 0);
    const struct {
        const char *name;
        ScriptedDialoge::Art art;
    } faelle[] = {{"message box", ScriptedDialoge::Art::Meldung}, {"open dialog", ScriptedDialoge::Art::Oeffnen}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(testenv::programFolder() + "DuvoDUV.bin");
        oeffnen();
        bool geschlossen = false;
        dialoge.beiFehlenderAntwort = [&](const ScriptedDialoge::Box &b) {
            if (b.art != f.art || geschlossen)
                return;
            geschlossen = true;
            // what the box's own loop does with a close that arrives meanwhile
            QTimer::singleShot(0, fenster, [this] { fenster->close(); });
            QTest::qWait(100);
        };
        if (f.art == ScriptedDialoge::Art::Meldung) {
            const auto treffer = fenster->filDatei->findItems("bericht.pdf", Qt::MatchExactly);
            ASSERT_FALSE(treffer.isEmpty());
            fenster->filDatei->setCurrentItem(treffer.first());
            QTest::keyClick(fenster->filDatei, Qt::Key_Return);
        } else {
            QTest::keyClick(&fenster->txtAnzeige(), Qt::Key_F3);
        }
        ASSERT_TRUE(geschlossenAbwarten());
        EXPECT_TRUE(geschlossen);
        EXPECT_TRUE(testenv::readFile(testenv::programFolder() + "DuvoDUV.bin").contains("Mein Brief an Anna"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    }
}

// Saved mails as other mailers write them, opened with Enter in the reading window's file list: the
// window shows the mail's own text (an HTML mail whose head is never closed; an HTML mail with a
// forwarded mail attached; a Latin-1 body under a UTF-8 label).
TEST_F(LesefensterImport, MailsAsOtherMailersWriteThem)
{
    const struct {
        const char *datei;
        QString text;
    } faelle[] = {
        {"html_kopf_offen.eml", QString::fromUtf8("Guten Tag,\r\nbis morgen – Ihr Team © 2026\r\nViele Grüße\r\nAnna")},
        {"html_mit_weitergeleiteter.eml", "Hier die Mail von Bernd."},
        {"latin1_als_utf8.eml", QString::fromUtf8("Grüße aus Köln")},
    };
    for (const auto &f : faelle)
        ASSERT_TRUE(QFile::copy(QStringLiteral(TP_FIXTURES_DIR "/mail/") + f.datei, ordner + "/" + f.datei));
    oeffnen();
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei);
        fenster->txtAnzeige().setText(kText);
        const auto treffer = fenster->filDatei->findItems(f.datei, Qt::MatchExactly);
        ASSERT_FALSE(treffer.isEmpty());
        fenster->filDatei->setCurrentItem(treffer.first());
        QTest::keyClick(fenster->filDatei, Qt::Key_Return);
        QElapsedTimer uhr;
        uhr.start();
        while ((import->laeuft() || fenster->txtAnzeige().Text() == kText) && uhr.elapsed() < 20000)
            QTest::qWait(20);
        EXPECT_EQ(fenster->txtAnzeige().Text().trimmed(), f.text);
    }
    EXPECT_TRUE(dialoge.meldungsTexte().isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();
}
