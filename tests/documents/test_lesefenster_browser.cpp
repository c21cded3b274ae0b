// The file browser of the real reading window: its lists, Enter and double-click in the file list
// and the "Do&kumente" history.
#include "documents/DateiBrowser.h"
#include "documents/DokumentHistorie.h"
#include "documents/DokumentImport.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "settings/Einstellungen.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using agent::FakeAgentControl;

using optionen::Speichern_der_Einstellungen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::frmLesen;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;
using ui::vbExclamation;

namespace {

void opt(const char *key, const QString &wert) { SettingsStore::Write("TormandPRO", "Options", key, wert); }

void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

QStringList zeilen(const QListWidget *liste)
{
    QStringList r;
    for (int i = 0; i < liste->count(); ++i)
        r << liste->item(i)->text();
    return r;
}

class LesefensterBrowser : public ::testing::TestWithParam<Fenstergroesse>
{
protected:
    void SetUp() override
    {
        testenv::lesefensterVorbereiten(agent, dialoge);
        testenv::lesefensterMenues();

        // A folder with capitals in its name: the documents open by their real path.
        ordner = QDir::cleanPath(testenv::tempFolder() + "/Lesefenster Browser");
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner + "/Unterordner");
        schreibe(ordner + "/Brief.TXT", "Sehr geehrte Frau Beispiel,\r\nvielen Dank.");
        schreibe(ordner + "/notiz.txt", "Eine kurze Notiz.");
        schreibe(ordner + "/.versteckt.txt", "Versteckt.");
        schreibe(ordner + "/kaputt.rtf", "Das ist kein RTF.");
        schreibe(ordner + "/seite.html", "<html><body><p>Hallo Welt</p></body></html>");
        schreibe(ordner + "/bild.png", "PNG");
        schreibe(ordner + "/liste.csv", "a;b");
        opt("10", ordner);
    }
    void TearDown() override
    {
        testenv::lesefensterAufraeumen(fenster.data());
        QDir(ordner).removeRecursively();
    }
    void oeffnen()
    {
        fenster = new frmLesen(GetParam());
        ASSERT_TRUE(fenster->laden());
        fenster->show();
        menues = Lesefenster_Menues::von(*fenster);
        ASSERT_NE(menues, nullptr);
        dialoge.boxen.clear();
    }
    QListWidgetItem *datei(const QString &name) const
    {
        const auto treffer = fenster->filDatei->findItems(name, Qt::MatchExactly);
        return treffer.isEmpty() ? nullptr : treffer.first();
    }
    // Enter on a file of the list, as the user does it.
    void enter(const QString &name)
    {
        QListWidgetItem *item = datei(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        fenster->filDatei->setCurrentItem(item);
        QTest::keyClick(fenster->filDatei, Qt::Key_Return);
    }
    // A double-click with the mouse on a file of the list.
    void doppelklick(const QString &name)
    {
        QListWidgetItem *item = datei(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        fenster->filDatei->scrollToItem(item);
        const QPoint p = fenster->filDatei->visualItemRect(item).center();
        // what the window system delivers: press, release, double-click, release
        QWidget *flaeche = fenster->filDatei->viewport();
        QTest::mousePress(flaeche, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(flaeche, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(flaeche, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(flaeche, Qt::LeftButton, Qt::NoModifier, p);
    }
    QStringList dokumentMenue() const
    {
        QStringList r;
        emit menues->menue("mnuDatei")->aboutToShow();
        for (QAction *a : menues->menue("mnuDokumente")->actions())
            if (a->objectName().startsWith("mnuPlatz") && a->objectName() != "mnuPlatz"
                && a->objectName() != "mnuPlatzi")
                r << a->text();
        return r;
    }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    QPointer<frmLesen> fenster;
    Lesefenster_Menues *menues = nullptr;
    QString ordner;
};

} // namespace

TEST_P(LesefensterBrowser, ListsTheStoredFolderByThePatternAndSavesFolderAndDrive)
{
    oeffnen();
    // the parts of the browser sit where the layout table puts them
    EXPECT_EQ(fenster->drvLaufwerk, fenster->browser().drvLaufwerk());
    EXPECT_EQ(fenster->dirVerzeichnis, fenster->browser().dirVerzeichnis());
    EXPECT_EQ(fenster->filDatei, fenster->browser().filDatei());
    EXPECT_EQ(fenster->drvLaufwerk->parentWidget(), static_cast<QWidget *>(fenster->Toolbar1));
    EXPECT_EQ(fenster->filDatei->parentWidget(), fenster->flaeche);
    EXPECT_TRUE(fenster->filDatei->isVisible());
    EXPECT_TRUE(fenster->dirVerzeichnis->isVisible());
    EXPECT_EQ(fenster->dirVerzeichnis->pos(),
              QPoint(startup::Twips(fenster->layout().verzeichnis.x(), fenster), startup::Twips(fenster->layout().verzeichnis.y(), fenster)));

    // key "10" brought the folder back; the list shows its documents, hidden ones included
    EXPECT_EQ(fenster->verzeichnis(), ordner);
    EXPECT_EQ(zeilen(fenster->filDatei),
              QStringList({".versteckt.txt", "Brief.TXT", "kaputt.rtf", "notiz.txt", "seite.html"}));
    EXPECT_EQ(zeilen(fenster->dirVerzeichnis).last().trimmed(), "Unterordner");
    EXPECT_FALSE(fenster->laufwerk().isEmpty());
    EXPECT_EQ(fenster->drvLaufwerk->currentText(), fenster->laufwerk());

    // Enter in the folder list moves both lists; the pattern stays the standard one
    fenster->browser().setMuster("*.csv");
    EXPECT_EQ(zeilen(fenster->filDatei), QStringList({"liste.csv"}));
    fenster->dirVerzeichnis->setCurrentRow(fenster->dirVerzeichnis->count() - 1);
    QTest::keyClick(fenster->dirVerzeichnis, Qt::Key_Return);
    EXPECT_EQ(fenster->verzeichnis(), ordner + "/Unterordner");
    EXPECT_EQ(fenster->browser().Muster(), dokumente::DateiBrowser::StandardMuster());
    EXPECT_TRUE(zeilen(fenster->filDatei).isEmpty());

    // the colours of the three lists are the settings' colours
    fenster->setDateiHintergrund(QColor(0, 0, 64));
    fenster->setVerzeichnisVordergrund(QColor(255, 255, 0));
    fenster->setLaufwerkHintergrund(QColor(Qt::white));
    EXPECT_EQ(fenster->dateiHintergrund(), QColor(0, 0, 64));
    EXPECT_EQ(fenster->filDatei->palette().color(QPalette::Base), QColor(0, 0, 64));
    EXPECT_EQ(fenster->verzeichnisVordergrund(), QColor(255, 255, 0));
    EXPECT_EQ(fenster->laufwerkHintergrund(), QColor(Qt::white));

    // the close writes folder and drive; a folder that is gone keeps the browser where it was
    EXPECT_FALSE(fenster->setVerzeichnis(ordner + "/gibt es nicht"));
    dialoge.antworteAbbrechen();
    Speichern_der_Einstellungen(*fenster);
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "10", ""), ordner + "/Unterordner");
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "11", ""), fenster->laufwerk());
}

TEST_P(LesefensterBrowser, EnterImportsWithoutHistoryAndDoubleClickRecordsTheDocument)
{
    oeffnen();
    ASSERT_EQ(menues->historie().AnzahlDokumente(), 0);

    // Enter: the document is in the window, the history stays empty
    enter("Brief.TXT");
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Sehr geehrte Frau Beispiel,\r\nvielen Dank.");
    EXPECT_EQ(menues->historie().AnzahlDokumente(), 0);
    EXPECT_TRUE(dokumentMenue().isEmpty());
    EXPECT_TRUE(dialoge.boxen.isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();
    EXPECT_TRUE(fenster->filDatei->isEnabled());

    // a double-click: imported, and recorded in lower case in the history and its submenu
    doppelklick("seite.html");
    EXPECT_EQ(fenster->txtAnzeige().Text().trimmed(), "Hallo Welt");
    ASSERT_EQ(menues->historie().AnzahlDokumente(), 1);
    EXPECT_EQ(menues->historie().eintrag(1), (ordner + "/seite.html").toLower());
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "lastDOC", "1", ""), (ordner + "/seite.html").toLower());

    doppelklick("Brief.TXT");
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Sehr geehrte Frau Beispiel,\r\nvielen Dank.");
    EXPECT_EQ(dokumentMenue(), QStringList({(ordner + "/seite.html").toLower(), (ordner + "/brief.txt").toLower()}));
    // the same document again leaves the history as it is; Enter still records nothing
    doppelklick("seite.html");
    enter("notiz.txt");
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");
    EXPECT_EQ(menues->historie().AnzahlDokumente(), 2);
    EXPECT_TRUE(dialoge.boxen.isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();

    // choosing a history entry moves the browser to the document without importing it
    fenster->setVerzeichnis(ordner + "/Unterordner");
    for (QAction *a : menues->menue("mnuDokumente")->actions())
        if (a->objectName() == "mnuPlatz2")
            a->trigger();
    EXPECT_EQ(fenster->verzeichnis(), ordner);
    EXPECT_EQ(fenster->browser().DateiName(), "Brief.TXT");
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");
}

TEST_P(LesefensterBrowser, AFileThatFailsGivesItsMessageAndTheWindowKeepsGoing)
{
    oeffnen();
    enter("notiz.txt");
    ASSERT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");

    // not RTF inside: the reason is shown, the text that was there stays
    enter("kaputt.rtf");
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].text.startsWith("Die Textdatei konnte nicht geladen werden. Grund: "))
        << dialoge.boxen[0].text.toStdString();
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");
    EXPECT_TRUE(fenster->filDatei->isEnabled());
    EXPECT_EQ(menues->historie().AnzahlDokumente(), 0);

    // a file deleted after the list showed it: M1 with the lower-cased path, the lists are read
    // again, and the double-click still records it
    ASSERT_TRUE(QFile::remove(ordner + "/Brief.TXT"));
    doppelklick("Brief.TXT");
    ASSERT_EQ(dialoge.boxen.size(), 2);
    EXPECT_EQ(dialoge.boxen[1].text, "Datei " + (ordner + "/brief.txt").toLower() + " kann nicht geöffnet werden!");
    EXPECT_EQ(dialoge.boxen[1].titel, "  Keine für Tormand verwendbare Textdatei!");
    EXPECT_EQ(dialoge.boxen[1].symbol, vbExclamation);
    EXPECT_EQ(datei("Brief.TXT"), nullptr);
    EXPECT_EQ(menues->historie().eintraege(), QStringList({(ordner + "/brief.txt").toLower()}));

    // and the next document opens as usual
    enter("seite.html");
    EXPECT_EQ(fenster->txtAnzeige().Text().trimmed(), "Hallo Welt");
    EXPECT_EQ(dialoge.boxen.size(), 2);
    EXPECT_TRUE(fenster->filDatei->isEnabled());
}

// The file list shows what has come into its folder after F4 and after a cancelled F3, by the
// menu and by the toolbar key.
TEST_P(LesefensterBrowser, SavingAndACancelledOpenDialogRefreshTheFileList)
{
    oeffnen();
    enter("notiz.txt");
    ASSERT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");

    dialoge.antworteText(ordner + "/gesichert.txt");
    menues->punkt("mnuSpeichern")->trigger();
    EXPECT_NE(datei("gesichert.txt"), nullptr) << "F4 saved into the shown folder";
    dialoge.antworteText(ordner + "/zweite.txt");
    menues->Toolbar1_ButtonClick("Speichern");
    EXPECT_NE(datei("zweite.txt"), nullptr) << "the toolbar key too";

    // a file that came in behind the browser's back shows after a cancelled open dialog, which
    // leaves the text and the history as they were
    schreibe(ordner + "/von_aussen.txt", "Neu.");
    ASSERT_EQ(datei("von_aussen.txt"), nullptr);
    dialoge.antworteAbbrechen();
    menues->punkt("mnuOeffnen")->trigger();
    EXPECT_NE(datei("von_aussen.txt"), nullptr);
    EXPECT_EQ(fenster->txtAnzeige().Text(), "Eine kurze Notiz.");
    EXPECT_EQ(menues->historie().AnzahlDokumente(), 0);
    EXPECT_EQ(fenster->verzeichnis(), ordner);
    EXPECT_TRUE(dialoge.meldungsTexte().isEmpty()) << dialoge.meldungsTexte().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groessen, LesefensterBrowser,
                         ::testing::Values(Fenstergroesse::Maxi, Fenstergroesse::Midi, Fenstergroesse::Mini),
                         [](const auto &info) {
                             return info.param == Fenstergroesse::Maxi   ? std::string("Maxi")
                                    : info.param == Fenstergroesse::Midi ? std::string("Midi")
                                                                         : std::string("Mini");
                         });
