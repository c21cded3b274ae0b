// Editing in a document window: tables and their menu, selections in tables, lists, page breaks,
// colours, pictures and the page dialog.
#include "WordProcFixture.h"
#include "Seitenbild.h"

#include "wordproc/Bearbeiten.h"
#include "wordproc/frmAbsatzDlg.h"
#include "wordproc/frmPageDlg.h"
#include "wordproc/frmTabelleEinstellungen.h"
#include "wordproc/frmTableDlg.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QTest>

using namespace wp;

using ui::Schrift;

using wp::DocControl;

TEST_F(WordProcFixture, TableDialogInsertsWithinLimits)
{
    tippen("vor");
    {
        frmTableDlg d(tx());
        EXPECT_EQ(d.windowTitle(), "Tabelle einfügen");
        // The lists offer 100 rows and 12 columns, but typed values beyond them are still
        // accepted, as the cases below show.
        EXPECT_EQ(d.cboRows->count(), 100);
        EXPECT_EQ(d.cboColumns->count(), 12);
        EXPECT_EQ(d.cboRows->currentText(), "2");
        EXPECT_EQ(d.cboColumns->currentText(), "2");
        d.ok();   // confirmed at once: 2 x 2
    }
    // The caret is now in the new table, so TableAtInputPos reports 1 and TableRows and
    // TableColumns read its size.
    EXPECT_EQ(tx().TableAtInputPos(), 1);
    EXPECT_EQ(tx().TableRows(), 2);
    EXPECT_EQ(tx().TableColumns(), 2);
    EXPECT_TRUE(aktiv()->DirtyFlag);

    tx().moveCursor(QTextCursor::End);
    struct Fall { const char *zeilen, *spalten; bool eingefuegt; int z, s; };
    // Accepted: up to 1000 rows and 63 columns. Rejected: 1001 rows, 64 columns, 0, and text that
    // is no number, each leaving the block count unchanged.
    const Fall faelle[] = {{"150", "3", true, 150, 3}, {"1000", "63", true, 1000, 63}, {"1001", "2", false, 0, 0},
                           {"2", "64", false, 0, 0},   {"0", "2", false, 0, 0},       {"abc", "2", false, 0, 0}};
    for (const auto &f : faelle) {
        // Each case starts at the document end, so a new table goes after the earlier ones and the
        // caret lies in it for the size checks.
        tx().moveCursor(QTextCursor::End);
        const int vorher = tx().document()->blockCount();
        frmTableDlg d(tx());
        d.cboRows->setEditText(QString::fromUtf8(f.zeilen));
        d.cboColumns->setEditText(QString::fromUtf8(f.spalten));
        d.ok();
        if (f.eingefuegt) {
            EXPECT_EQ(tx().TableRows(), f.z) << f.zeilen;
            EXPECT_EQ(tx().TableColumns(), f.s) << f.zeilen;
        } else {
            // A rejected size inserts no block at all.
            EXPECT_EQ(tx().document()->blockCount(), vorher) << f.zeilen << " x " << f.spalten;
        }
    }
    // "Abbrechen" inserts nothing
    tx().moveCursor(QTextCursor::End);
    const int vorher = tx().document()->blockCount();
    frmTableDlg d(tx());
    // Cancel through the button instead of ok(); nothing is inserted.
    d.btnCancel->click();
    EXPECT_EQ(tx().document()->blockCount(), vorher);
}

TEST_F(WordProcFixture, TableMenuFollowsTheInputPosition)
{
    frmMDIChild *w = aktiv();
    // Reads whether the named item is enabled; the test calls Tabelle_oeffnen first so the states
    // match the caret, as opening the menu would.
    auto an = [w](const char *p) { return w->punkt(p)->isEnabled(); };
    tippen("Text");
    w->Tabelle_oeffnen();
    EXPECT_TRUE(an("mnuTabelleEinfuegen_Tabelle"));
    for (const char *p : {"mnuTabelleEinfuegen_Spalten Links", "mnuTabelleEinfuegen_Spalten Rechts",
                          "mnuTabelleEinfuegen_Zeilen oben", "mnuTabelleEinfuegen_Zeilen unten",
                          "mnuTabelleEinstellungen"})
        EXPECT_FALSE(an(p)) << p;
    // Outside a table, the delete and select submenus are off as a whole.
    EXPECT_FALSE(w->menue("mnuTabelleLoeschen")->isEnabled());
    EXPECT_FALSE(w->menue("mnuTabelleMarkieren")->isEnabled());

    tx().moveCursor(QTextCursor::End);
    ASSERT_TRUE(tx().TableInsert(2, 3));
    w->Tabelle_oeffnen();
    // With the caret in the new 2 x 3 table the states turn around: insert table is off, and the
    // table items and the delete submenu are on.
    EXPECT_FALSE(an("mnuTabelleEinfuegen_Tabelle"));
    for (const char *p : {"mnuTabelleEinfuegen_Spalten Links", "mnuTabelleEinfuegen_Zeilen unten",
                          "mnuTabelleLoeschen_Tabelle", "mnuTabelleLoeschen_Zeilen", "mnuTabelleLoeschen_Spalten",
                          "mnuTabelleMarkieren_Zelle", "mnuTabelleEinstellungen"})
        EXPECT_TRUE(an(p)) << p;
    EXPECT_TRUE(w->menue("mnuTabelleLoeschen")->isEnabled());

    // the items change the table
    w->punkt("mnuTabelleEinfuegen_Spalten Rechts")->trigger();
    // Each item acts at the caret: 3 columns plus one to the right make 4, 2 rows plus one above
    // make 3, and the two deletions bring them back to 3 columns and 2 rows.
    EXPECT_EQ(tx().TableColumns(), 4);
    w->punkt("mnuTabelleEinfuegen_Zeilen oben")->trigger();
    EXPECT_EQ(tx().TableRows(), 3);
    w->punkt("mnuTabelleLoeschen_Spalten")->trigger();
    EXPECT_EQ(tx().TableColumns(), 3);
    w->punkt("mnuTabelleLoeschen_Zeilen")->trigger();
    EXPECT_EQ(tx().TableRows(), 2);
    // grid lines switch, the check mark follows at the next opening
    const bool linien = tx().TableGridLines();
    // The item flips TableGridLines; the check mark is only refreshed by the next Tabelle_oeffnen.
    w->punkt("mnuTabelleLinien")->trigger();
    w->Tabelle_oeffnen();
    EXPECT_EQ(w->punkt("mnuTabelleLinien")->isChecked(), !linien);
    // the whole table goes
    w->punkt("mnuTabelleLoeschen_Tabelle")->trigger();
    EXPECT_EQ(tx().TableAtInputPos(), 0);
    // The deleted table leaves nothing in Text(), which is back to the typed word.
    EXPECT_EQ(tx().Text(), "Text");
}

TEST_F(WordProcFixture, CellRowAndTableSelections)
{
    tippen("A");
    ASSERT_TRUE(tx().TableInsert(2, 2));
    // fill the cells "a1 b1 / a2 b2"
    QTextTable *t = tx().textCursor().currentTable();
    ASSERT_NE(t, nullptr);
    // bb2 has three characters, so the cell length and the selection length stand apart from the
    // two-character cells.
    const char *texte[2][2] = {{"a1", "b1"}, {"a2", "bb2"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            t->cellAt(r, c).firstCursorPosition().insertText(QString::fromUtf8(texte[r][c]));
    // the caret in the empty... second row, second column
    QTextCursor c = t->cellAt(1, 1).firstCursorPosition();
    tx().setTextCursor(c);
    // TableRow and TableColumn count from 1: cellAt(1, 1) is row 2, column 2.
    EXPECT_EQ(tx().TableRow(), 2);
    EXPECT_EQ(tx().TableColumn(), 2);
    EXPECT_EQ(tx().TableCellLength(2, 2), 3);

    SelectTableCell(tx());
    // SelectTableCell selects the cell's text alone, and its SelStart is one below what
    // TableCellStart gives for the same cell.
    EXPECT_EQ(tx().SelStart(), tx().TableCellStart(2, 2) - 1);
    EXPECT_EQ(tx().SelLength(), 3);
    EXPECT_EQ(tx().SelText(), "bb2");

    // a row and the table: whole cells
    auto zellen = [this] {
        int r1, n, c1, m;
        tx().textCursor().selectedTableCells(&r1, &n, &c1, &m);
        return QList<int>{r1, n, c1, m};
    };
    tx().setTextCursor(c);
    SelectTableRow(tx());
    // A row selection covers row 1 only, across both columns; the table selection below covers 2
    // rows and 2 columns from 0.
    EXPECT_EQ(zellen(), QList<int>({1, 1, 0, 2}));
    tx().setTextCursor(c);
    SelectTable(tx());
    EXPECT_EQ(zellen(), QList<int>({0, 2, 0, 2}));
    // deleting the selected rows takes the table
    tx().TableDeleteRows();
    EXPECT_EQ(tx().TableAtInputPos(), 0);
    EXPECT_FALSE(tx().Text().contains("bb2"));

    // an empty cell: nothing but the caret
    QTextTable *t2 = nullptr;
    tx().moveCursor(QTextCursor::End);
    ASSERT_TRUE(tx().TableInsert(1, 1));
    t2 = tx().textCursor().currentTable();
    ASSERT_NE(t2, nullptr);
    // In an empty 1 x 1 cell the selection has length 0 and the caret stays in the table.
    SelectTableCell(tx());
    EXPECT_EQ(tx().SelLength(), 0);
    EXPECT_EQ(tx().TableAtInputPos(), 1);
    // outside a table nothing is selected
    tx().setSelStart(0);
    SelectTable(tx());
    EXPECT_EQ(tx().SelLength(), 0);
}

TEST_F(WordProcFixture, ListsPageBreakAndColours)
{
    tippen("eins");
    // Items 2 to 7 act on the same paragraph in turn: the first makes a bulleted list (type 2),
    // the rest make numbered lists (type 4) with the given styles, each replacing the one before.
    const struct { const char *punkt; int typ; QTextListFormat::Style stil; } faelle[] = {
        {"mnuListe2", 2, QTextListFormat::ListDisc},       {"mnuListe3", 4, QTextListFormat::ListDecimal},
        {"mnuListe4", 4, QTextListFormat::ListUpperAlpha}, {"mnuListe5", 4, QTextListFormat::ListLowerAlpha},
        {"mnuListe6", 4, QTextListFormat::ListUpperRoman}, {"mnuListe7", 4, QTextListFormat::ListLowerRoman},
    };
    for (const auto &f : faelle) {
        aktiv()->punkt(f.punkt)->trigger();
        EXPECT_EQ(tx().ListType(), f.typ) << f.punkt;
        ASSERT_NE(tx().textCursor().currentList(), nullptr);
        EXPECT_EQ(tx().textCursor().currentList()->format().style(), f.stil) << f.punkt;
    }
    // After the last item, lower roman, the numbering kind reads 7, the same kind that
    // setNumberingKind(7) turns into ListLowerRoman.
    EXPECT_EQ(tx().NumberingKind(), 7);

    // the page break starts a new page
    tx().moveCursor(QTextCursor::End);
    aktiv()->punkt("mnuSeitenumbruch")->trigger();
    tippen("zwei");
    EXPECT_EQ(tx().CurrentPages(), 2);
    // The break is stored on the paragraph after it, which holds the caret after zwei is typed.
    EXPECT_TRUE(tx().textCursor().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // the next paragraph stays on that page
    QTest::keyClick(&tx(), Qt::Key_Return);
    tippen("noch zwei");
    EXPECT_EQ(tx().CurrentPages(), 2);

    // colours: cancel changes nothing; a chosen colour applies
    tx().setSelStart(0);
    tx().setSelLength(4);
    aktiv()->DirtyFlag = false;
    // The next dialog is answered with cancel, so the item runs but the flag stays false.
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuTextFarbe")->trigger();
    EXPECT_FALSE(aktiv()->DirtyFlag);
    dialoge.antworteFarbe(Qt::red);
    aktiv()->punkt("mnuTextFarbe")->trigger();
    EXPECT_TRUE(aktiv()->DirtyFlag);
    QTextCursor p(tx().document());
    // Position 2 lies inside the first four characters that were selected.
    p.setPosition(tx().document()->begin().position() + 2);
    EXPECT_EQ(p.charFormat().foreground().color(), QColor(Qt::red));
    // several colours: the dialog starts at black, cancel still changes nothing
    tx().setSelStart(2);
    // A length of -1 selects from position 2 to the end, so the selection spans characters of
    // several colours.
    tx().setSelLength(-1);
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuTextFarbe")->trigger();
    // boxen records each dialog shown; with mixed colours, the last one was offered black.
    EXPECT_EQ(dialoge.boxen.last().farbe, QColor(Qt::black));
    EXPECT_EQ(p.charFormat().foreground().color(), QColor(Qt::red));
    dialoge.antworteFarbe(Qt::yellow);
    aktiv()->punkt("mnuHintergrundFarbe")->trigger();
    // Position 3 lies inside the selection that starts at 2, so it takes the yellow background.
    p.setPosition(tx().document()->begin().position() + 3);
    EXPECT_EQ(p.charFormat().background().color(), QColor(Qt::yellow));
}

TEST_F(WordProcFixture, PicturesGoInAsCharacterOrBesideTheText)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    // The picture is written to a file so that the file dialog can be answered with its path.
    ASSERT_TRUE(bild.save(pfad("bild.png")));
    tippen("Bild: ");
    dialoge.antworteText(pfad("bild.png"));
    aktiv()->punkt("mnuGrafikFixieren")->trigger();
    ASSERT_GE(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen.last().datei.titel, "Bild einfügen");
    // Bild: has six characters, so the picture sits at position 6 as a single character.
    tx().setSelStart(6);
    tx().setSelLength(1);
    EXPECT_TRUE(tx().ObjectSelected());

    // a file that is no picture is reported
    QFile f(pfad("kein.png"));
    // A file named .png whose bytes are no image.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Bild");
    f.close();
    tx().moveCursor(QTextCursor::End);
    dialoge.antworteText(pfad("kein.png"));
    aktiv()->punkt("mnuGrafikObjekt")->trigger();
    // The message names the path and then continues after Error with an error text that is not
    // compared.
    EXPECT_TRUE(dialoge.boxen.last().text.startsWith("Kann Bild nicht einfügen: " + pfad("kein.png") + ". Error "));
    // cancelled: silent
    const int boxen = dialoge.boxen.size();
    // The file dialog is answered with cancel.
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuGrafikObjekt")->trigger();
    EXPECT_EQ(dialoge.boxen.size(), boxen + 1);   // only the file dialog
}

TEST_F(WordProcFixture, PageDialogShowsAndSetsThePage)
{
    Deutsch de;
    {
        // The expected field texts use decimal commas and centimetres.
        frmPageDlg d(tx());
        EXPECT_EQ(d.windowTitle(), "Seite einrichten");
        EXPECT_EQ(d.cboPaperSize->currentText(), "A4");
        EXPECT_EQ(d.txtPaperWidth->text(), "21,00");
        EXPECT_EQ(d.txtPaperHeight->text(), "29,69");
        EXPECT_EQ(d.txtLeftMargin->text(), "2,54");
        EXPECT_EQ(d.lblMeasurement[5]->text(), "cm");
        EXPECT_TRUE(d.btnOK->isEnabled());
        // Option 0 is chosen at first, and of the options tried, only option 3 enables the style
        // file field.
        EXPECT_TRUE(d.optStylesheetOptions[0]->isChecked());
        EXPECT_FALSE(d.txtStylesheetFile->isEnabled());
        d.optStylesheetOptions[3]->setChecked(true);
        EXPECT_TRUE(d.txtStylesheetFile->isEnabled());
        d.optStylesheetOptions[1]->setChecked(true);
        EXPECT_FALSE(d.txtStylesheetFile->isEnabled());

        // entries write their sizes
        d.cboPaperSize->setCurrentIndex(3);
        // activated is emitted by hand because setCurrentIndex alone does not send it; the handler
        // writes the entry's width and height into the fields.
        emit d.cboPaperSize->activated(3);
        EXPECT_EQ(d.txtPaperWidth->text(), "21,59");
        EXPECT_EQ(d.txtPaperHeight->text(), "27,94");
        d.cboPaperSize->setCurrentIndex(4);
        emit d.cboPaperSize->activated(4);
        EXPECT_EQ(d.txtPaperHeight->text(), "35,56");
        // a typed size near A4 snaps when the box is left
        d.txtPaperWidth->setText("21,01");
        d.txtPaperHeight->setText("29,70");
        // Called directly, as leaving the field would: 21,01 x 29,70 lies near enough to A4 that
        // the A4 entry and the rounded 21,00 come back.
        d.SelectPaperSizeEntry();
        EXPECT_EQ(d.cboPaperSize->currentText(), "A4");
        EXPECT_EQ(d.txtPaperWidth->text(), "21,00");
        // bad input turns "Ok" off and never ends the program
        for (const char *schlecht : {"abc", "1e30", "", "0", "21,00"}) {
            d.txtLeftMargin->setText(QString::fromUtf8(schlecht));
            EXPECT_FALSE(d.btnOK->isEnabled()) << schlecht;
            const int breite = tx().PageWidth();
            d.ok();
            EXPECT_EQ(tx().PageWidth(), breite);
        }
        d.txtLeftMargin->setText("2,54");
        EXPECT_TRUE(d.btnOK->isEnabled());
        // Cancel after the valid margin: the page keeps its height and the style option stays 0.
        d.btnCancel->click();
    }
    EXPECT_EQ(tx().PageHeight(), 16837);
    EXPECT_EQ(tx().LoadSaveAttribute(9), 0);

    // "Letter" with the style file option
    aktiv()->DirtyFlag = false;
    frmPageDlg d(tx());
    d.cboPaperSize->setCurrentIndex(3);
    emit d.cboPaperSize->activated(3);
    d.txtLeftMargin->setText("2");
    d.optStylesheetOptions[3]->setChecked(true);
    d.txtStylesheetFile->setText("seite.css");
    d.ok();
    EXPECT_EQ(tx().PageWidth(), 12242);   // 21,59 cm
    EXPECT_EQ(tx().PageHeight(), 15842);
    // The 2 cm margin gives 1134, and LoadSaveAttribute(9) takes the chosen style option, 3.
    EXPECT_EQ(tx().PageMarginL(), 1134);
    EXPECT_EQ(tx().LoadSaveAttribute(9), 3);
    EXPECT_EQ(tx().StyleSheetFile(), "seite.css");
    EXPECT_TRUE(aktiv()->DirtyFlag);
    // a landscape page cannot be confirmed
    tx().setPageWidth(16837);
    tx().setPageHeight(11906);
    frmPageDlg quer(tx());
    EXPECT_EQ(quer.cboPaperSize->currentText(), "Benutzer definiert");
    EXPECT_FALSE(quer.btnOK->isEnabled());
}

namespace {
// What a document holds, compared across save and load: the text, each table's rows and columns in
// order, and the counts of page breaks, pictures and pages.
struct Inhalt {
    QString text;
    QList<QPair<int, int>> tabellen;
    int umbrueche = 0, bilder = 0, seiten = 0;
    bool operator==(const Inhalt &) const = default;
};
Inhalt inhalt(DocControl &d)
{
    Inhalt i;
    i.text = d.Text();
    for (QTextBlock b = d.document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            ++i.umbrueche;
        // Each cell is a block of the table, so a table is added only at the block that starts at
        // its first position; otherwise it would be added once per cell.
        if (QTextTable *t = QTextCursor(b).currentTable(); t && b.position() == t->firstPosition())
            i.tabellen.append({t->rows(), t->columns()});
        // Pictures are counted over the fragments of each block whose character format is an image
        // format.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++i.bilder;
    }
    i.seiten = d.CurrentPages();
    return i;
}
} // namespace

TEST_F(WordProcFixture, EveryElementSurvivesRtfTxmAndPdf)
{
    QImage bild(60, 40, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    ASSERT_TRUE(bild.save(pfad("gruen.png")));
    tippen("Anfang mit Bild ");
    ASSERT_TRUE(InsertImageFile(tx(), pfad("gruen.png"), true));
    // insertBlock on the control's own cursor starts a new paragraph after the picture.
    tx().textCursor().insertBlock();
    tippen("Tabelle:");
    QTextCursor c = tx().textCursor();
    // The table goes into a paragraph of its own, after Tabelle:.
    c.insertBlock();
    tx().setTextCursor(c);
    ASSERT_TRUE(tx().TableInsert(2, 2));
    QTextTable *t = tx().textCursor().currentTable();
    t->cellAt(0, 0).firstCursorPosition().insertText("Zelle Eins");
    t->cellAt(1, 1).firstCursorPosition().insertText("Zelle Vier");
    // End lies after the table, so the following text goes into a paragraph behind it.
    tx().moveCursor(QTextCursor::End);
    tippen("Nach der Tabelle");
    InsertPageBreak(tx());
    tippen("Zweite Seite");
    const Inhalt vorher = inhalt(tx());
    EXPECT_EQ(vorher.umbrueche, 1);
    EXPECT_EQ(vorher.bilder, 1);
    EXPECT_EQ(vorher.seiten, 2);

    // Each format is saved from the same control and loaded into a fresh one, and everything in
    // Inhalt must come back, including the page count.
    for (const char *name : {"alles.rtf", "alles.txm"}) {
        ASSERT_TRUE(tx().SaveFile(pfad(name)).ok()) << name;
        DocControl wieder;
        ASSERT_TRUE(wieder.LoadFile(pfad(name)).ok()) << name;
        const Inhalt nachher = inhalt(wieder);
        EXPECT_EQ(nachher.text, vorher.text) << name;
        EXPECT_EQ(nachher.tabellen, vorher.tabellen) << name;
        EXPECT_EQ(nachher.umbrueche, 1) << name;
        EXPECT_EQ(nachher.bilder, 1) << name;
        EXPECT_EQ(nachher.seiten, 2) << name;
    }

    ASSERT_TRUE(tx().SaveFile(pfad("alles.pdf")).ok());
    QProcess p;
    // pdftotext writes the text to standard output with a form feed between pages; the split drops
    // empty parts, so seiten[0] is the first page.
    p.start("pdftotext", {"-layout", pfad("alles.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList seiten = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(seiten.size(), 2);
    EXPECT_TRUE(seiten[0].contains("Zelle Eins"));
    EXPECT_TRUE(seiten[0].contains("Zelle Vier"));
    // The break comes after the table, so both cells are on page 1 and the later text is only on
    // page 2.
    EXPECT_FALSE(seiten[0].contains("Zweite Seite"));
    EXPECT_TRUE(seiten[1].contains("Zweite Seite"));

    // the PDF's first page looks like the preview's first page, not like its second
    p.start("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", pfad("alles.pdf"), pfad("alles")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage pdf(pfad("alles-1.png"));
    ASSERT_FALSE(pdf.isNull());
    const QSizeF groesse = tx().dokument().pageSize();
    // Draws preview page n at scale 1 onto a grey image of the page size, for comparison with the
    // PDF image.
    auto seite = [&](int n) {
        QImage bild(qRound(groesse.width()), qRound(groesse.height()), QImage::Format_RGB32);
        bild.fill(Qt::gray);
        QPainter maler(&bild);
        tx().drawPage(&maler, n, 1.0);
        return bild;
    };
    const double gleich = difference(thumb(seite(1)), thumb(pdf));
    const double andere = difference(thumb(seite(2)), thumb(pdf));
    // The PDF must be more than four times closer to preview page 1 than to preview page 2.
    EXPECT_LT(gleich * 4, andere) << gleich << " " << andere;
}

TEST_F(WordProcFixture, CharacterDialogFormatsTheSelection)
{
    tippen("fett");
    tx().setSelStart(0);
    // Length -1 selects from 0 to the end, which is the whole word.
    tx().setSelLength(-1);
    Schrift s;
    s.name = "DejaVu Serif";
    s.groesse = 18;
    s.fett = true;
    s.farbe = Qt::blue;
    // The next font dialog is answered with these settings; the font name is set, but only size,
    // weight and colour are checked.
    dialoge.antworteSchrift(s);
    aktiv()->DirtyFlag = false;
    aktiv()->punkt("mnuZeichen")->trigger();
    QTextCursor p(tx().document());
    p.setPosition(2);
    // Position 2 lies inside the formatted word.
    EXPECT_EQ(p.charFormat().fontPointSize(), 18);
    EXPECT_EQ(p.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(p.charFormat().foreground().color(), QColor(Qt::blue));
    EXPECT_TRUE(aktiv()->DirtyFlag);
    // cancelled: nothing changes
    aktiv()->DirtyFlag = false;
    dialoge.antworteAbbrechen();
    // A cancelled dialog leaves the flag false.
    aktiv()->punkt("mnuZeichen")->trigger();
    EXPECT_FALSE(aktiv()->DirtyFlag);
}

TEST_F(WordProcFixture, ParagraphDialogSetsAlignmentIndentsAndSpacing)
{
    Deutsch de;
    tippen("Absatz");
    frmAbsatzDlg d(tx());
    // The dialog opens with the paragraph's settings: left aligned, with no indent.
    EXPECT_EQ(d.cboAusrichtung->currentText(), "Links");
    EXPECT_EQ(d.txtEinzugLinks->text(), "0,00");
    // Text and an out-of-range number each turn OK off.
    d.txtEinzugLinks->setText("abc");
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.txtEinzugLinks->setText("1e30");
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.txtEinzugLinks->setText("2,54");
    // A negative first line is accepted and becomes a negative textIndent.
    d.txtErsteZeile->setText("-0,5");
    EXPECT_TRUE(d.btnOK->isEnabled());
    // Index 1 is centred, as the reopened dialog shows.
    d.cboAusrichtung->setCurrentIndex(1);
    aktiv()->DirtyFlag = false;
    d.ok();
    const QTextBlockFormat f = tx().textCursor().blockFormat();
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(f.leftMargin(), 96.0);   // one inch
    EXPECT_LT(f.textIndent(), 0);
    EXPECT_TRUE(aktiv()->DirtyFlag);
    // A second dialog reads the settings back from the paragraph, so the 96 px margin shows again
    // as 2,54 cm.
    frmAbsatzDlg wieder(tx());
    EXPECT_EQ(wieder.cboAusrichtung->currentText(), "Zentriert");
    EXPECT_EQ(wieder.txtEinzugLinks->text(), "2,54");
}

TEST_F(WordProcFixture, TableSettingsAndPictureItem)
{
    Deutsch de;
    ASSERT_TRUE(tx().TableInsert(2, 2));
    {
        frmTabelleEinstellungen d(tx());
        // The border field opens at 0,75 pt.
        EXPECT_EQ(d.cboRahmen->currentText(), "0,75 pt");
        d.cboRahmen->setEditText("3 pt");
        d.cboInnenabstand->setEditText("abc");   // left as it is
        d.cboZellabstand->setEditText("25");     // cut to 12 pt
        d.ok();
    }
    const QTextTableFormat f = tx().textCursor().currentTable()->format();
    // Points become pixels at 96/72, so 3 pt is 4.0 and the cut 12 pt is 16.0; the padding stays
    // at 2.0 because abc is ignored.
    EXPECT_DOUBLE_EQ(f.border(), 4.0);
    EXPECT_DOUBLE_EQ(f.cellPadding(), 2.0);
    EXPECT_DOUBLE_EQ(f.cellSpacing(), 16.0);

    // "&Grafik..." is on only while a picture is selected
    QMenu *format = aktiv()->menue("mnuFormat");
    // aboutToShow is emitted by hand to run the menu's update of its items.
    emit format->aboutToShow();
    EXPECT_FALSE(aktiv()->punkt("mnuGrafikFormat")->isEnabled());
    QImage bild(10, 10, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(pfad("rot.png")));
    tx().moveCursor(QTextCursor::End);
    ASSERT_TRUE(InsertImageFile(tx(), pfad("rot.png"), true));
    QTextCursor c = tx().textCursor();
    // Moving left with the anchor kept selects the picture just inserted before the caret.
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    tx().setTextCursor(c);
    emit format->aboutToShow();
    EXPECT_TRUE(aktiv()->punkt("mnuGrafikFormat")->isEnabled());
}
