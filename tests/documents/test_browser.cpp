#include "documents/DateiBrowser.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dokumente;

TEST(DateiBrowser, ListsPatternFilesHiddenOnesAndFolders)
{
    const QString o = testenv::tempFolder() + "/Browser";
    QDir(o).removeRecursively();
    QDir().mkpath(o + "/Unterordner");
    for (const char *n : {"b.txt", "A.RTF", ".versteckt.txt", "bild.png", "seite.html", "mail.eml", "x.docx"}) {
        QFile f(o + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DateiBrowser b;
    ASSERT_TRUE(b.setPfad(o));
    EXPECT_EQ(b.Dateien(), QStringList({".versteckt.txt", "A.RTF", "b.txt", "mail.eml", "seite.html", "x.docx"}));
    EXPECT_EQ(b.Muster(), DateiBrowser::StandardMuster());
    EXPECT_TRUE(DateiBrowser::Laufwerke().contains("/"));
    EXPECT_FALSE(b.Laufwerk().isEmpty());
    // The folder list shows the path down to the folder and then its subfolders.
    QStringList ordner;
    for (int i = 0; i < b.dirVerzeichnis()->count(); ++i)
        ordner << b.dirVerzeichnis()->item(i)->text().trimmed();
    EXPECT_EQ(ordner.first(), "/");
    EXPECT_EQ(ordner.last(), "Unterordner");
    EXPECT_FALSE(b.setPfad(o + "/fehlt"));
    EXPECT_EQ(b.Pfad(), QDir::cleanPath(o));

    // Tab into the file list selects the first file; Enter and a double-click report the file.
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(b.filDatei(), &tab);
    EXPECT_EQ(b.DateiName(), ".versteckt.txt");
    QSignalSpy enter(&b, &DateiBrowser::dateiEnter);
    QSignalSpy doppel(&b, &DateiBrowser::dateiDoppelklick);
    ASSERT_TRUE(b.waehleDatei("A.RTF"));
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(b.filDatei(), &taste);
    ASSERT_EQ(enter.count(), 1);
    EXPECT_EQ(enter[0][0].toString(), QDir::cleanPath(o) + "/A.RTF");
    emit b.filDatei()->itemDoubleClicked(b.filDatei()->currentItem());
    EXPECT_EQ(doppel.count(), 1);

    // A file of another folder: the browser moves there and selects it.
    EXPECT_TRUE(b.setDateiPfad(o + "/Unterordner/../b.txt"));
    EXPECT_EQ(b.DateiName(), "b.txt");
}

#include "documents/DokumentHistorie.h"
#include "documents/DokumentMenue.h"
#include "platform/settings/SettingsStore.h"

#include <QAction>
#include <QMenu>

using einstellungsspeicher::SettingsStore;

TEST(DokumentMenue, EntriesMoveTheBrowserAndClearing)
{
    testenv::clearSettings();
    const QString o = testenv::tempFolder() + "/Menue Ordner";
    QDir(o).removeRecursively();
    QDir().mkpath(o);
    QFile f(o + "/Bericht & Co.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DokumentHistorie h;
    h.Dokument_Verlauf();
    DateiBrowser b;
    QMenu menue;
    DokumentMenue m(&menue, h, &b);
    EXPECT_EQ(m.mnuPlatzi()->text(), "&Dokumentenspeicher ist leer!");
    EXPECT_FALSE(m.trenner()->isVisible());
    h.Eintrag_hinzufuegen(o + "/Bericht & Co.TXT");
    ASSERT_EQ(m.mnuPlatz().size(), 1);
    EXPECT_EQ(m.mnuPlatz()[0]->text(), (o + "/bericht && co.txt").toLower());
    EXPECT_EQ(m.mnuPlatzi()->text(), "&Dokumentenspeicher leeren!");
    EXPECT_TRUE(m.trenner()->isVisible());
    // The stored path is in lower case; the browser finds the real file.
    m.mnuPlatz()[0]->trigger();
    EXPECT_EQ(b.DateiName(), "Bericht & Co.TXT");
    m.mnuPlatzi()->trigger();
    EXPECT_EQ(h.AnzahlDokumente(), 0);
    EXPECT_TRUE(m.mnuPlatz().isEmpty());
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "lastDOC", "1"));
}

// An entry whose document has gone still takes the browser to its folder; only a folder that has
// gone too leaves the browser where it is.
TEST(DokumentMenue, EntryOfADocumentThatHasGone)
{
    testenv::clearSettings();
    const QString o = testenv::tempFolder() + "/Verlauf Weg";
    QDir(o).removeRecursively();
    QDir().mkpath(o + "/Alte Briefe");
    QDir().mkpath(o + "/Leer");
    for (const char *n : {"/Alte Briefe/Brief.txt", "/Alte Briefe/Rest.txt", "/Leer/weg.txt"}) {
        QFile f(o + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DokumentHistorie h;
    h.Dokument_Verlauf();
    h.Eintrag_hinzufuegen(o + "/Alte Briefe/Brief.txt");
    h.Eintrag_hinzufuegen(o + "/Leer/weg.txt");
    DateiBrowser b;
    QMenu menue;
    DokumentMenue m(&menue, h, &b);
    ASSERT_TRUE(QFile::remove(o + "/Alte Briefe/Brief.txt"));
    ASSERT_TRUE(QDir(o + "/Leer").removeRecursively());

    const QString start = QDir::tempPath();
    b.setPfad(start);
    b.setMuster("*.csv");
    EXPECT_TRUE(m.Eintrag_waehlen(1));
    EXPECT_EQ(b.Pfad(), o + "/Alte Briefe");   // its real case, found from the stored lower case
    EXPECT_EQ(b.Muster(), DateiBrowser::StandardMuster());
    EXPECT_EQ(b.Dateien(), QStringList{"Rest.txt"});
    EXPECT_EQ(b.DateiName(), QString());

    b.setPfad(start);
    EXPECT_FALSE(m.Eintrag_waehlen(2));
    EXPECT_EQ(b.Pfad(), QDir(start).absolutePath());
    QDir(o).removeRecursively();
}
