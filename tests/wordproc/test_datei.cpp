// The file commands on the frame's active document: open, save, save as, export, insert.
#include "WordProcFixture.h"

#include "support/VollerDatentraeger.h"
#include "wordproc/Datei.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtEndian>

using namespace wp;

using ui::DruckDialog;
using ui::ScriptedDialoge;
using ui::vbYes;

// Typed text carries umlauts and ß, so the reopened text at the end also shows that non-ASCII
// characters come back unchanged from the own format.
TEST_F(WordProcFixture, SaveOwnFormatThenReopen)
{
    tippen("Sehr geehrte Damen und Herren, schöne Grüße");
    const QString datei = pfad("brief.txm");
    // The scripted dialogs answer the next file dialog with this path; a document without a name
    // is saved through "Speichern unter", so exactly one box is recorded.
    dialoge.antworteText(datei);
    FileSave(*frame);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].titel, "Speichern unter");
    EXPECT_EQ(dialoge.boxen[0].datei.standardEndung, "txm");
    // The caption holds the path in capitals while pfad() keeps its real case; the second save
    // below must write to pfad(), not to the caption.
    EXPECT_EQ(aktiv()->caption(), datei.toUpper());
    EXPECT_EQ(aktiv()->pfad(), datei);
    EXPECT_FALSE(aktiv()->DirtyFlag);

    // The written file is checked byte by byte at fixed offsets, its numbers read as little-endian
    // 32-bit values.
    const QByteArray roh = testenv::readFile(datei);
    ASSERT_GT(roh.size(), 30);
    EXPECT_EQ(roh.left(4), QByteArray("\x17\0\0\0", 4));
    EXPECT_EQ(qFromLittleEndian<qint32>(roh.constData() + 20), 16837);   // height before width
    EXPECT_EQ(qFromLittleEndian<qint32>(roh.constData() + 24), 11906);

    // Ctrl+S again writes the real file, not one named after the caption in capitals
    tippen("!");
    // A document that already has a path is saved without any dialog, so the count of boxes stays
    // at one.
    FileSave(*frame);
    EXPECT_EQ(dialoge.boxen.size(), 1);
    EXPECT_FALSE(QFile::exists(datei.toUpper()));
    EXPECT_FALSE(aktiv()->DirtyFlag);

    // The quotes around the path are removed before opening; two documents in the frame show that
    // it opened in a window of its own beside the untitled one.
    QString p = "\"" + datei + "\"";   // as a command line may give it
    FileOpen(*frame, p);
    ASSERT_EQ(frame->dokumente().size(), 2);
    EXPECT_EQ(tx().toPlainText(), "Sehr geehrte Damen und Herren, schöne Grüße!");
    EXPECT_EQ(aktiv()->caption(), datei.toUpper());
    EXPECT_FALSE(aktiv()->DirtyFlag) << "loading is no change";
    EXPECT_EQ(tx().PageWidth(), 11906);
}

TEST_F(WordProcFixture, FailedSaveKeepsFileCaptionAndFlag)
{
    // From here on, writes into this folder are expected to fail; the checks below show that a
    // failed save changes neither the file nor the window's caption or flag.
    TP_VOLLER_DATENTRAEGER(disk);
    ASSERT_TRUE(disk.anlegen("alt.txt", "alter Inhalt"));
    const QString datei = disk.pfad("alt.txt");
    QString p = datei;
    FileOpen(*frame, p);
    tippen("neu ");
    ASSERT_TRUE(aktiv()->DirtyFlag);
    ASSERT_TRUE(disk.nurLesen());

    FileSave(*frame);
    ASSERT_EQ(dialoge.boxen.size(), 1);   // the error, nothing else
    EXPECT_EQ(dialoge.boxen[0].art, ScriptedDialoge::Art::Meldung);
    EXPECT_FALSE(dialoge.boxen[0].text.isEmpty());
    EXPECT_EQ(disk.lesen("alt.txt"), "alter Inhalt");
    EXPECT_EQ(aktiv()->caption(), datei.toUpper());
    EXPECT_TRUE(aktiv()->DirtyFlag);
    // "Speichern unter" into that folder fails the same way and names no file for the mail
    dialoge.antworteText(disk.pfad("neu.txm"));
    FileSaveAs(*frame);
    // A failed "Speichern unter" records no name, and no new file appears in the folder.
    EXPECT_TRUE(LastSaveAsName().isEmpty());
    EXPECT_TRUE(aktiv()->DirtyFlag);
    EXPECT_EQ(disk.dateien(), QStringList({"alt.txt"}));
    // the close question's "Ja" with a failed save keeps the window open
    dialoge.antworte(vbYes);
    dialoge.antworteText(disk.pfad("neu.txt"));
    EXPECT_FALSE(aktiv()->close());
    EXPECT_EQ(frame->dokumente().size(), 2);
}

TEST_F(WordProcFixture, OpenFailuresLeaveNoWindow)
{
    // Each case pairs a path with a word its error message must contain; an empty word matches any
    // message, since QString::contains of an empty string is true.
    const QList<QPair<QString, QString>> faelle = {
        {pfad("fehlt.rtf"), ""},
        {"\"" + pfad("fehlt.txt"), ""},            // a leading quote alone stays and fails
        {pfad("dokument.pdf"), "PDF-Dokument"},
    };
    testenv::writeFile(pfad("dokument.pdf"), "%PDF-1.4\n");
    for (const auto &[datei, wort] : faelle) {
        // Boxes are cleared per case, so each failed open must raise exactly one message of its
        // own.
        dialoge.boxen.clear();
        QString p = datei;
        FileOpen(*frame, p);
        EXPECT_EQ(frame->dokumente().size(), 1) << qPrintable(datei);
        ASSERT_EQ(dialoge.boxen.size(), 1) << qPrintable(datei);
        EXPECT_TRUE(dialoge.boxen[0].text.contains(wort)) << qPrintable(dialoge.boxen[0].text);
        // Only the untitled document's subwindow remains, so no failed open leaves a half-built
        // window behind.
        EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    }
    EXPECT_EQ(aktiv()->caption(), "Namenlos");

    // the open dialog: its title, the four types and the own documents and every file
    dialoge.antworteAbbrechen();
    // An empty path makes FileOpen show its dialog; the cancel answer means nothing opens and only
    // the dialog's settings are checked.
    QString leer;
    FileOpen(*frame, leer);
    ASSERT_EQ(dialoge.boxen.last().titel, "Öffnen");
    EXPECT_TRUE(dialoge.boxen.last().datei.filter.startsWith("Microsoft Word (*.doc)|*.doc;*.docx|Rich Text Format"))
        << "Word documents of both kinds";
    EXPECT_TRUE(dialoge.boxen.last().datei.filter.contains("(*.txm)|*.txm"));
    EXPECT_TRUE(dialoge.boxen.last().datei.filter.contains("alle Dateien (*.*)"));
}

TEST_F(WordProcFixture, UntitledSaveCancelledAndExportLeavesDocumentUnsaved)
{
    tippen("Text");
    // Cancelling the save dialog of an untitled document keeps it untitled and changed, and shows
    // no message.
    dialoge.antworteAbbrechen();
    FileSave(*frame);
    EXPECT_EQ(aktiv()->caption(), "Namenlos");
    EXPECT_TRUE(aktiv()->DirtyFlag);
    EXPECT_EQ(dialoge.boxen.size(), 1);   // the dialog only, no message

    dialoge.antworteText(pfad("text.pdf"));
    // Export writes a PDF but neither names the document nor clears its flag.
    FileExport(*frame);
    EXPECT_EQ(dialoge.boxen.last().titel, "Export");
    EXPECT_TRUE(testenv::readFile(pfad("text.pdf")).startsWith("%PDF"));
    EXPECT_EQ(aktiv()->caption(), "Namenlos");
    EXPECT_TRUE(aktiv()->DirtyFlag);
}

TEST_F(WordProcFixture, InsertFileAtTheCaret)
{
    testenv::writeFile(pfad("utf8.txt"), "Grüße");
    testenv::writeFile(pfad("alt.txt"), QByteArray("Stra\xdf" "e"));       // Windows-1252
    testenv::writeFile(pfad("bild.txt"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    testenv::writeFile(pfad("fett.rtf"), "{\\rtf1\\ansi {\\b fett}}");
    tippen("A");
    // Expected texts grow with each insert; the binary file's row repeats the one before it,
    // because that file inserts nothing.
    const QList<QPair<QString, QString>> faelle = {
        {"utf8.txt", "AGrüße"}, {"alt.txt", "AGrüßeStraße"}, {"bild.txt", "AGrüßeStraße"}, {"fett.rtf", "AGrüßeStraßefett"}};
    for (const auto &[name, text] : faelle) {
        dialoge.antworteText(pfad(name));
        InsertTextFile(*frame);
        // The caret goes to the end after each insert so that the next file lands behind the text
        // inserted before.
        tx().moveCursor(QTextCursor::End);
        EXPECT_EQ(tx().toPlainText(), text) << qPrintable(name);
    }
    EXPECT_EQ(dialoge.boxen[0].titel, "Text einfügen");
    EXPECT_EQ(dialoge.boxen[0].datei.filter, "Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf");
    // The second dialog proposes the name of the file chosen before it.
    EXPECT_EQ(dialoge.boxen[1].datei.dateiname, "utf8.txt");   // the last name, without its folder
    // the binary file was refused with a message
    EXPECT_EQ(dialoge.boxen[3].art, ScriptedDialoge::Art::Meldung);
    EXPECT_TRUE(dialoge.boxen[3].text.contains("keine Textdatei"));
    // the RTF came with its formatting
    QTextCursor c(tx().document());
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(aktiv()->DirtyFlag);
}

TEST_F(WordProcFixture, PrintOffersAllPagesOnce)
{
    tippen("Seite");
    dialoge.antworteAbbrechen();
    FilePrint(*frame);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    // The print dialog offers every page, from 1 to the page count, and one copy.
    const DruckDialog &d = dialoge.boxen[0].druck;
    EXPECT_EQ(d.von, 1);
    EXPECT_EQ(d.bis, tx().CurrentPages());
    EXPECT_EQ(d.min, 1);
    EXPECT_EQ(d.max, tx().CurrentPages());
    EXPECT_EQ(d.kopien, 1);
}

TEST_F(WordProcFixture, CommandLineAndDroppedFiles)
{
    const QString a = pfad("a.txt"), b = pfad("b.txt"), c = pfad("c.txt");
    for (const QString &p : {a, b, c})
        testenv::writeFile(p, QFileInfo(p).baseName().toUtf8());

    // a frame loaded with a document on its command line opens it instead of "Namenlos"
    wp::frmMDIParent mitDatei;
    mitDatei.laden("\"" + a + "\"");
    ASSERT_EQ(mitDatei.dokumente().size(), 1);
    EXPECT_EQ(mitDatei.ActiveForm()->caption(), a.toUpper());
    EXPECT_TRUE(mitDatei.tasteAn(23)->isVisible());

    // three files dropped: only the first opens
    EXPECT_TRUE(frame->fallenGelassen({QUrl::fromLocalFile(b), QUrl::fromLocalFile(c), QUrl::fromLocalFile(a)}));
    ASSERT_EQ(frame->dokumente().size(), 2);
    EXPECT_EQ(aktiv()->caption(), b.toUpper());
    EXPECT_EQ(tx().toPlainText(), "b");
}

TEST_F(WordProcFixture, FrameGoesWithTheReadingWindow)
{
    auto *lesefenster = new QWidget;
    QPointer<wp::frmMDIParent> f = new wp::frmMDIParent(lesefenster);
    f->laden(QString());
    f->show();
    // Deleting the parent widget takes the frame with it; sending the posted DeferredDelete events
    // runs any pending deleteLater, so the QPointer can be checked as null.
    delete lesefenster;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}
