/*
 * Tests saving a text field: Speichername picks the extension from the filter entry, where 1 gives
 * .txt and 2 gives .rtf. Datei_speichern runs the scripted save dialog, writes the file and keeps
 * the chosen entry in a SpeicherDialogZustand. It reports a save, a cancel, or an error message
 * shown in a box. On a full disk the old file survives. A final test checks that Druckvorschau
 * copies the field's plain text into a document and shows it in the print preview.
 */
#include "documents/Speichern.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace dokumente;

using richtext::TextField;

using ui::ScriptedDialoge;
using ui::vbExclamation;

namespace {
// A missing file reads as the marker "<fehlt>", so it never equals expected content, not even
// empty content.
QByteArray lesen(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}
} // namespace

TEST(Speichern, NameByFilterEntry)
{
    EXPECT_EQ(Speichername("/a/brief.rtf", 1), "/a/brief.txt");
    EXPECT_EQ(Speichername("/a/brief.txt", 2), "/a/brief.rtf");
    // Only a lowercase extension is swapped; uppercase .RTF is kept.
    EXPECT_EQ(Speichername("/a/BRIEF.RTF", 1), "/a/BRIEF.RTF");
    // Only the file name's extension changes, not a folder name that looks like one.
    EXPECT_EQ(Speichername("/x.rtf/brief.rtf", 1), "/x.rtf/brief.txt");
    EXPECT_EQ(Speichername("/a/brief.txt", 1), "/a/brief.txt");
}

TEST(Speichern, TextAndRtfCancelAndFailure)
{
    ScriptedDialoge dlg;
    // Boxes that have no scripted answer are accepted silently instead of failing the test.
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    const QString o = testenv::tempFolder() + "/speichern";
    // Starts from an empty folder each run, so files left by earlier runs cannot affect the
    // results.
    QDir(o).removeRecursively();
    QDir().mkpath(o);
    TextField feld;
    feld.setText(QString::fromUtf8("Grüße\r\nZeile zwei"));
    SpeicherDialogZustand z;

    // Text entry with an .rtf name: plain text into brief.txt, overwriting what was there.
    QFile alt(o + "/brief.txt");
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    // Longer than the new text, so an exact match below proves that the file was truncated, not
    // just overwritten at its start.
    alt.write("alter Inhalt, viel laenger als der neue Text");
    alt.close();
    ScriptedDialoge::Antwort a;
    a.text = o + "/brief.rtf";
    a.filterIndex = 1;
    dlg.antworte(a);
    auto e = Datei_speichern(feld, z);
    EXPECT_TRUE(e.gespeichert);
    EXPECT_EQ(e.pfad, o + "/brief.txt");
    // UTF-8 bytes of ü and ß, with the CRLF line ending kept.
    EXPECT_EQ(lesen(o + "/brief.txt"), QByteArray("Gr\xc3\xbc\xc3\x9f" "e\r\nZeile zwei"));
    EXPECT_FALSE(QFile::exists(o + "/brief.rtf"));
    EXPECT_EQ(dlg.boxen[0].datei.titel, "TormandPRO - Datei speichern");
    EXPECT_EQ(dlg.boxen[0].datei.standardEndung, "txt");

    // RTF entry with a .txt name: RTF into brief.rtf; the dialog remembers name and entry.
    a.text = o + "/brief.txt";
    a.filterIndex = 2;
    dlg.antworte(a);
    e = Datei_speichern(feld, z);
    EXPECT_EQ(e.pfad, o + "/brief.rtf");
    EXPECT_TRUE(lesen(o + "/brief.rtf").startsWith("{\\rtf"));
    // The state keeps the last chosen filter entry for the next dialog.
    EXPECT_EQ(z.filterIndex, 2);

    dlg.antworteAbbrechen();
    e = Datei_speichern(feld, z);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_FALSE(e.gespeichert);

    // A folder that does not exist: a message, nothing written.
    a.text = o + "/fehlt/brief.txt";
    a.filterIndex = 1;
    dlg.antworte(a);
    e = Datei_speichern(feld, z);
    EXPECT_FALSE(e.gespeichert);
    // A missing folder gives exactly one message box, and nothing is saved.
    EXPECT_TRUE(e.meldung.startsWith("Die Datei ")) << e.meldung.toStdString();
    EXPECT_EQ(dlg.meldungsTexte().size(), 1);
}

// F4 over an existing file on a full disk: the error box gives the reason, the old file stays.
TEST(Speichern, FullDiskShowsTheReasonAndKeepsTheOldFile)
{
    TP_VOLLER_DATENTRAEGER(disk);
    ASSERT_TRUE(disk.anlegen("brief.txt", "alter Brief"));
    // Fills the remaining space, so any new write fails.
    disk.fuellen();
    ScriptedDialoge dlg;
    dlg.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    TextField feld;
    feld.setText(QString::fromUtf8("Ein neuer, längerer Brief"));
    SpeicherDialogZustand z;
    for (int eintrag : {1, 2}) {
        ScriptedDialoge::Antwort a;
        a.text = disk.pfad(eintrag == 1 ? "brief.txt" : "brief.rtf");
        a.filterIndex = eintrag;
        dlg.antworte(a);
        const auto e = Datei_speichern(feld, z);
        EXPECT_FALSE(e.gespeichert);
        // Both text and RTF saves fail with the same message, which names the path and the reason.
        EXPECT_EQ(e.meldung, "Die Datei " + a.text + " konnte nicht gespeichert werden. Grund: Der Datenträger ist voll.");
    }
    EXPECT_EQ(dlg.meldungsTexte().size(), 2);
    EXPECT_EQ(dlg.boxen.last().symbol, vbExclamation);
    EXPECT_EQ(disk.lesen("brief.txt"), "alter Brief");
    // Neither save left a partial or temporary file beside the old one and the filler.
    EXPECT_EQ(disk.dateien(), QStringList({"brief.txt", "fuellung"}));
}

#include "documents/preview/frmPrintPreview.h"
#include "platform/doccontrol/Document.h"

#include <QApplication>
#include <QLabel>
#include <QTextCursor>
#include <QTimer>

TEST(Speichern, PrintPreviewShowsTheWindowTextWithoutItsFormatting)
{
    TextField feld;
    feld.setText("Erste Zeile\r\nZweite Zeile");
    feld.setSelStart(0);
    feld.setSelLength(5);
    // Bolds "Erste", so the test can check that formatting is not carried over.
    feld.setSelBold(true);
    wp::Document doc;
    doc.setText("alter Inhalt");
    QString gesehen;
    // A zero timer fires only once an event loop runs; it finds the visible preview, reads its
    // label and rejects it so Druckvorschau can return.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<frmPrintPreview *>(w); v && v->isVisible()) {
                gesehen = v->seitenText();
                v->reject();
            }
    });
    Druckvorschau(feld, doc);
    EXPECT_EQ(gesehen, "Seite 1 von 1");
    EXPECT_EQ(doc.Text(), "Erste Zeile\r\nZweite Zeile");
    QTextCursor c(doc.textDocument());
    c.setPosition(2);
    // Position 2 lies inside the bolded range, yet the copied text is not bold.
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}
