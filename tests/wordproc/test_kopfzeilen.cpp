// Headers and footers of the document: the four parts, bits and distances through RTF, .txm and
// Word files, files of other programs, and the pages of a PDF.
#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using wp::Document;
using wp::Kopfzeilen;

namespace {

// Reads one part back as plain text, so only the characters are compared here; formatting is
// checked separately through isBold and the cursor checks in PartsOfOtherProgramsFiles.
QString text(const Kopfzeilen &k, int art)
{
    return k.teil(art)->toPlainText();
}

// Selects the whole part and replaces it with t in a fresh character format, so any earlier
// formatting of the part is dropped; the text is bold only when fett is set.
void setText(Kopfzeilen &k, int art, const QString &t, bool fett = false)
{
    QTextCursor c(k.teil(art));
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    if (fett)
        f.setFontWeight(QFont::Bold);
    c.insertText(t, f);
}

// Four parts with their own texts, the first-page ones switched on, distances of their own.
void fillParts(Document &d)
{
    Kopfzeilen &k = d.kopfzeilen();
    // All four parts are switched on before any text is set, so the first-page parts are visible
    // as well as filled.
    k.setBits(15);
    setText(k, wp::kfKopf, QStringLiteral("Kopf für jede Seite"));
    // The braces and the trailing backslash are characters RTF has to escape, so the round trip
    // also tests escaping; this is the only bold part.
    setText(k, wp::kfKopfErste, QStringLiteral("Briefkopf {erste} Seite\\"), true);
    setText(k, wp::kfFuss, QStringLiteral("Fußzeile"));
    // The newline makes the part two paragraphs, and it has to come back as the same two lines.
    setText(k, wp::kfFussErste, QStringLiteral("Erster Fuß\nzweite Zeile"));
    // Only distances 1 and 4 get values of their own; index 2 is not a valid distance and reads
    // back as 0 (see ChangesAreChangesButLoadingIsNot).
    k.setAbstand(1, 500);
    k.setAbstand(4, 850);
}

QString pdfText(const QString &file, int page)
{
    QProcess p;
    // -f and -l limit the output to the one page, "-" sends the text to standard output, and
    // -layout keeps lines in their place on the page, so indexOf order follows top to bottom. If
    // the tool fails or times out after 30 s, the result is empty and the contains checks fail.
    p.start(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page), "-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool isBold(const Kopfzeilen &k, int art)
{
    QTextCursor c(k.teil(art));
    // charFormat gives the format of the character before the cursor, so position 1 reads the
    // format of the part's first character.
    c.setPosition(1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

TEST(WpKopfzeilen, RoundTripThroughRtfOwnAndWordFiles)
{
    // The same document and the same checks run once per file name; only the name's suffix differs
    // between runs.
    for (const char *name : {"kopf.rtf", "kopf.txm", "kopf.doc"}) {
        const QString file = testenv::tempFolder() + "/" + name;
        Document d;
        d.setText(QStringLiteral("Der Text"));
        fillParts(d);
        ASSERT_TRUE(d.SaveFile(file).ok()) << name;
        Document back;
        ASSERT_TRUE(back.LoadFile(file).ok()) << name;
        const Kopfzeilen &k = back.kopfzeilen();
        EXPECT_EQ(k.bits(), 15) << name;
        EXPECT_EQ(k.abstand(1), 500) << name;
        EXPECT_EQ(k.abstand(4), 850) << name;
        EXPECT_EQ(text(k, wp::kfKopf), QStringLiteral("Kopf für jede Seite")) << name;
        EXPECT_EQ(text(k, wp::kfKopfErste), QStringLiteral("Briefkopf {erste} Seite\\")) << name;
        EXPECT_EQ(text(k, wp::kfFuss), QStringLiteral("Fußzeile")) << name;
        EXPECT_EQ(text(k, wp::kfFussErste), QStringLiteral("Erster Fuß\nzweite Zeile")) << name;
        EXPECT_TRUE(isBold(k, wp::kfKopfErste)) << name;
        EXPECT_FALSE(isBold(k, wp::kfKopf)) << name;
        EXPECT_EQ(back.Text(), QStringLiteral("Der Text")) << name; // the parts stay out of the body
    }
}

TEST(WpKopfzeilen, HiddenFirstPagePartsKeepTheirTextInTheFile)
{
    const QString file = testenv::tempFolder() + "/versteckt.rtf";
    Document d;
    fillParts(d);
    // Setting bits 5 after the texts switches parts off but keeps their text, and that hidden text
    // must still be written and read back.
    d.kopfzeilen().setBits(5);
    ASSERT_TRUE(d.SaveFile(file).ok());
    Document back;
    ASSERT_TRUE(back.LoadFile(file).ok());
    EXPECT_EQ(back.kopfzeilen().bits(), 5);
    EXPECT_EQ(text(back.kopfzeilen(), wp::kfKopfErste), QStringLiteral("Briefkopf {erste} Seite\\"));
    // an empty part that is switched on comes back switched on
    Document leer;
    // Only the header's bit is on, and its text is empty; the bit alone has to survive the file.
    leer.kopfzeilen().setBits(wp::kfKopf);
    ASSERT_TRUE(leer.SaveFile(file).ok());
    ASSERT_TRUE(back.LoadFile(file).ok());
    EXPECT_EQ(back.kopfzeilen().bits(), wp::kfKopf);
    EXPECT_TRUE(back.kopfzeilen().teil(wp::kfKopf)->isEmpty());
    // a document without parts writes none, and keeps its distances
    Document ohne;
    ohne.setText(QStringLiteral("nur Text"));
    ASSERT_TRUE(ohne.SaveFile(file).ok());
    // The C++ literal is the RTF control word \header, so this checks that no header group is
    // written at all.
    EXPECT_FALSE(testenv::readFile(file).contains("\\header"));
    ASSERT_TRUE(back.LoadFile(file).ok());
    EXPECT_EQ(back.kopfzeilen().abstand(1), Kopfzeilen::StandardAbstand);
    // A distance changed with no part switched on is still written, and it comes back without
    // turning any bits on.
    ohne.kopfzeilen().setAbstand(4, 1000);
    ASSERT_TRUE(ohne.SaveFile(file).ok());
    ASSERT_TRUE(back.LoadFile(file).ok());
    EXPECT_EQ(back.kopfzeilen().bits(), 0);
    EXPECT_EQ(back.kopfzeilen().abstand(1), Kopfzeilen::StandardAbstand);
    EXPECT_EQ(back.kopfzeilen().abstand(4), 1000);
}

TEST(WpKopfzeilen, PartsOfOtherProgramsFiles)
{
    // right-page parts stand in for missing ones; \titlepg without a first-page header leaves
    // the first page's empty; groups, escapes and binary data inside the parts do not confuse
    const QString file = testenv::tempFolder() + "/fremd.rtf";
    // The file sets \titlepg and \headery709 but gives no footer distance. It has a right-page
    // header with a bold group and escaped braces, a footer with a cp1252 escape and ignorable
    // bookmark groups, and a first-page footer, but no first-page header.
    ASSERT_TRUE(testenv::writeFile(
        file, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}"
              "{\\colortbl;\\red255\\green0\\blue0;}\\paperw11906\\paperh16838\\titlepg\\headery709"
              "{\\headerr \\pard\\plain\\f1\\cf1 Rechte {\\b Seite} \\{x\\}\\par}"
              "{\\footer \\pard\\plain Fu\\'df{\\*\\bkmkstart a}zeile{\\*\\bkmkend a}\\par}"
              "{\\footerf \\pard\\plain Deckblatt\\par}"
              "\\pard\\plain Inhalt}"));
    Document d;
    ASSERT_TRUE(d.LoadFile(file).ok());
    const Kopfzeilen &k = d.kopfzeilen();
    // All four bits are on even though the file has no first-page header; \titlepg switches the
    // first-page parts on, and the missing one stays empty.
    EXPECT_EQ(k.bits(), 15);
    EXPECT_EQ(text(k, wp::kfKopf), QStringLiteral("Rechte Seite {x}"));
    EXPECT_EQ(text(k, wp::kfKopfErste), QString());
    EXPECT_EQ(text(k, wp::kfFuss), QStringLiteral("Fußzeile"));
    EXPECT_EQ(text(k, wp::kfFussErste), QStringLiteral("Deckblatt"));
    EXPECT_EQ(k.abstand(1), 709);
    EXPECT_EQ(k.abstand(4), 720); // the file gives none: RTF's own
    QTextCursor c(k.teil(wp::kfKopf));
    c.setPosition(1);
    // \cf1 picks the first colour-table entry, red 255, and \f1 picks Times from the font table;
    // both must reach the part's characters.
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times"));
    EXPECT_EQ(d.Text(), QStringLiteral("Inhalt"));

    // a text file in its place takes the parts away
    const QString txt = testenv::tempFolder() + "/fremd.txt";
    ASSERT_TRUE(testenv::writeFile(txt, "nur Text"));
    // The same Document is loaded again and k still refers to its Kopfzeilen, so the object
    // outlives the load and is emptied rather than replaced.
    ASSERT_TRUE(d.LoadFile(txt).ok());
    EXPECT_EQ(k.bits(), 0);
    EXPECT_TRUE(k.teil(wp::kfKopf)->isEmpty());
}

TEST(WpKopfzeilen, ChangesAreChangesButLoadingIsNot)
{
    Document d;
    int changes = 0;
    // Counts every Change signal; the checks below step through which calls emit one and which do
    // not.
    QObject::connect(&d, &Document::Change, [&] { ++changes; });
    d.kopfzeilen().setBits(5);
    EXPECT_EQ(changes, 1);
    d.kopfzeilen().setBits(5);
    d.kopfzeilen().setAbstand(1, d.kopfzeilen().abstand(1));
    EXPECT_EQ(changes, 1); // the same values are no change
    d.kopfzeilen().setAbstand(4, 300);
    EXPECT_EQ(changes, 2);
    // Text edits may emit Change more than once, so only an increase is required.
    setText(d.kopfzeilen(), wp::kfFuss, QStringLiteral("neu"));
    EXPECT_GT(changes, 2);
    d.kopfzeilen().setBits(16); // no bits of a part: ignored
    d.kopfzeilen().setAbstand(2, 100);
    EXPECT_EQ(d.kopfzeilen().bits(), 5);
    // Index 2 has no distance, so setAbstand(2, …) is dropped and reads as 0.
    EXPECT_EQ(d.kopfzeilen().abstand(2), 0);

    const QString file = testenv::tempFolder() + "/aenderung.txm";
    fillParts(d);
    ASSERT_TRUE(d.SaveFile(file).ok());
    changes = 0;
    // Loading the file and then ResetContents must emit no Change. ResetContents also clears the
    // loaded bits and puts distance 1 back to its standard value.
    ASSERT_TRUE(d.LoadFile(file).ok());
    d.ResetContents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(d.kopfzeilen().bits(), 0);
    EXPECT_EQ(d.kopfzeilen().abstand(1), Kopfzeilen::StandardAbstand);
}

TEST(WpKopfzeilen, PdfPagesShowTheFirstPageAndTheOtherParts)
{
    const QString file = testenv::tempFolder() + "/kopf.pdf";
    Document d;
    QTextCursor c(d.textDocument());
    c.insertText(QStringLiteral("Seite eins"));
    QTextBlockFormat neueSeite;
    // PageBreak_AlwaysBefore on the second block forces "Seite zwei" onto page 2, which gives the
    // two pages the checks need.
    neueSeite.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(neueSeite);
    c.insertText(QStringLiteral("Seite zwei"));
    Kopfzeilen &k = d.kopfzeilen();
    setText(k, wp::kfKopf, QStringLiteral("Laufender Kopf"));
    setText(k, wp::kfKopfErste, QStringLiteral("Briefkopf Deckblatt"));
    setText(k, wp::kfFuss, QStringLiteral("Laufender Fuss"));
    // The first-page footer bit stays off, so page 1 has to fall back to the running footer.
    k.setBits(wp::kfKopf | wp::kfKopfErste | wp::kfFuss);
    ASSERT_TRUE(d.ExportFile(file).ok());
    const QString eins = pdfText(file, 1), zwei = pdfText(file, 2);
    EXPECT_TRUE(eins.contains("Briefkopf Deckblatt")) << qPrintable(eins);
    EXPECT_FALSE(eins.contains("Laufender Kopf")) << qPrintable(eins);
    EXPECT_TRUE(eins.contains("Laufender Fuss")) << qPrintable(eins); // no first-page footer: the other
    EXPECT_TRUE(zwei.contains("Laufender Kopf")) << qPrintable(zwei);
    EXPECT_FALSE(zwei.contains("Briefkopf")) << qPrintable(zwei);
    EXPECT_TRUE(zwei.contains("Laufender Fuss")) << qPrintable(zwei);
    // the header above the text, the footer below it
    EXPECT_LT(zwei.indexOf("Laufender Kopf"), zwei.indexOf("Seite zwei"));
    EXPECT_GT(zwei.indexOf("Laufender Fuss"), zwei.indexOf("Seite zwei"));

    // unchecking the first page's own parts: page 1 shows the others, the text stays
    k.setBits(wp::kfKopf | wp::kfFuss);
    ASSERT_TRUE(d.ExportFile(file).ok());
    EXPECT_TRUE(pdfText(file, 1).contains("Laufender Kopf"));
    EXPECT_EQ(text(k, wp::kfKopfErste), QStringLiteral("Briefkopf Deckblatt"));
}
