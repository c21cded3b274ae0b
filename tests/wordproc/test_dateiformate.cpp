// Files as users bring them to the word processor and take them away: letters from an office suite
// (.docx, RTF with a table and a numbered list), tables saved and opened again, text files.
#include "WordProcFixture.h"

#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/WordImport.h"
#include "wordproc/Datei.h"
#include "wordproc/frmPageDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace wp;

using ui::ScriptedDialoge;

namespace {
QString fixture(const QString &name) { return QStringLiteral(TP_FIXTURES_DIR "/wordproc/") + name; }

QTextTable *ersteTabelle(QTextDocument *doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable())
            return t;
    return nullptr;
}

// The list items of the document: their text and the mark they show.
QList<QPair<QString, QString>> listenpunkte(QTextDocument *doc)
{
    QList<QPair<QString, QString>> l;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (QTextList *list = b.textList())
            l.append({b.text(), list->itemText(b)});
    return l;
}

// The widths of the table's columns as the page shows them, in layout units: from the left edge
// of one column's first cell to the next, the last to the table's right edge.
QList<double> spaltenbreiten(QTextDocument *doc, QTextTable *t)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QRectF tabelle = layout->frameBoundingRect(t);
    QList<double> x;
    for (int c = 0; c < t->columns(); ++c)
        x.append(layout->blockBoundingRect(t->cellAt(0, c).firstCursorPosition().block()).x());
    x.append(x.first() + tabelle.width() - 2 * t->format().border()); // the table's own lines outside
    QList<double> w;
    for (int c = 0; c < t->columns(); ++c)
        w.append(x[c + 1] - x[c]);
    return w;
}
} // namespace

TEST_F(WordProcFixture, OfficeDocxOpensAsLetterWithItsTable)
{
    QString p = fixture("angebot.docx");
    FileOpen(*frame, p);
    EXPECT_TRUE(dialoge.boxen.isEmpty()) << qPrintable(dialoge.boxen.value(0).text);
    ASSERT_EQ(frame->dokumente().size(), 2);
    const QString text = tx().toPlainText();
    EXPECT_TRUE(text.startsWith("Angebot Nr. 17\nSehr geehrte Damen und Herren")) << qPrintable(text.left(80));
    EXPECT_FALSE(text.contains("PK")) << "not the zip's bytes";
    EXPECT_TRUE(text.endsWith("Zahlung in 30 Tagen")) << "no empty paragraph behind the list";
    const QList<QPair<QString, QString>> punkte = {{"Lieferung frei Haus", "1."}, {"Zahlung in 30 Tagen", "2."}};
    EXPECT_EQ(listenpunkte(tx().document()), punkte);
    QTextTable *t = ersteTabelle(tx().document());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), "240,00 EUR");
    EXPECT_GT(t->format().border(), 0) << "the table keeps its lines";
    EXPECT_EQ(aktiv()->caption(), p.toUpper());
}

// The format of the first paragraph whose text begins so, and of its text.
struct Absatzformat
{
    QTextBlockFormat absatz;
    QTextCharFormat zeichen;
    QTextList *liste = nullptr;
};
Absatzformat absatzformat(QTextDocument *doc, const QString &anfang, int zeichen = 1)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(anfang)) {
            QTextCursor c(b);
            c.setPosition(b.position() + zeichen);
            return {b.blockFormat(), c.charFormat(), b.textList()};
        }
    ADD_FAILURE() << "no paragraph " << anfang.toStdString();
    return {};
}

double pixelAusCm(double cm) { return cm / 2.54 * 96; }

// The office letter as .docx: its headings carry the outline numbering without labels, its
// fonts and sizes are the styles' and the document's defaults, its paragraphs have the room
// after them the file gives; as the same letter saved as RTF has them.
TEST_F(WordProcFixture, OfficeDocxLetterHasTheFontsAndSpacingOfTheFileAsItsRtf)
{
    QList<int> seiten;
    QList<qreal> hoehen;
    for (const char *name : {"buero_brief.docx", "buero_brief.rtf"}) {
        SCOPED_TRACE(name);
        QString p = fixture(name);
        FileOpen(*frame, p);
        ASSERT_EQ(aktiv()->pfad(), p);
        QTextDocument *doc = tx().document();
        const Absatzformat kopf = absatzformat(doc, "Abschnitt 1");
        EXPECT_EQ(kopf.liste, nullptr) << "a heading shows no label";
        EXPECT_EQ(kopf.absatz.leftMargin(), 0);
        EXPECT_EQ(kopf.absatz.textIndent(), 0);
        EXPECT_EQ(kopf.zeichen.fontPointSize(), 16);
        EXPECT_EQ(kopf.zeichen.fontWeight(), QFont::Bold);
        EXPECT_NEAR(kopf.absatz.topMargin(), pixelAusCm(0.42), 0.1);
        EXPECT_NEAR(kopf.absatz.bottomMargin(), pixelAusCm(0.21), 0.1);

        const Absatzformat text = absatzformat(doc, "1. Der Sprecher");
        EXPECT_EQ(text.zeichen.fontFamilies().toStringList().value(0), "Liberation Serif");
        EXPECT_EQ(text.zeichen.fontPointSize(), 12);
        EXPECT_NE(text.zeichen.fontWeight(), QFont::Bold);
        EXPECT_NEAR(text.absatz.bottomMargin(), pixelAusCm(0.21), 0.1);
        EXPECT_EQ(text.absatz.topMargin(), 0);
        EXPECT_EQ(text.absatz.alignment(), Qt::AlignLeft);

        // the numbered list keeps its labels and the indents of its level (start 720, hanging 360)
        const Absatzformat punkt = absatzformat(doc, "Punkt 2");
        ASSERT_NE(punkt.liste, nullptr);
        EXPECT_EQ(punkt.liste->format().style(), QTextListFormat::ListDecimal);
        EXPECT_EQ(punkt.liste->format().indent(), 1);
        EXPECT_EQ(punkt.liste->format().intProperty(rtf::ListGapProperty), 360);
        EXPECT_NEAR(punkt.absatz.leftMargin(), 120 / 15.0, 0.1);
        EXPECT_EQ(punkt.zeichen.fontFamilies().toStringList().value(0), "Liberation Serif");
        EXPECT_EQ(listenpunkte(doc).value(1), qMakePair(QStringLiteral("Punkt 2: am Dienstag auf dem Markt."),
                                                        QStringLiteral("2.")));
        // the tables' cells have the file's padding (57 twips)
        QTextTable *tabelle = nullptr;
        for (QTextFrame *f : doc->rootFrame()->childFrames())
            if ((tabelle = qobject_cast<QTextTable *>(f)))
                break;
        ASSERT_NE(tabelle, nullptr);
        EXPECT_NEAR(tabelle->format().cellPadding(), 57 / 15.0, 0.01);
        hoehen.append(doc->documentLayout()->frameBoundingRect(tabelle).height());
        seiten.append(tx().CurrentPages());
    }
    EXPECT_EQ(seiten[0], seiten[1]) << "the .docx and the RTF have as many pages";
    EXPECT_EQ(hoehen[0], hoehen[1]) << "and tables as tall";
}

// A letter whose formats come from its styles: a heading style with the outline numbering
// without labels, bold and 18 pt, body text with 115 % line spacing and room after it, a
// character style, an exact and an at-least line height.
TEST_F(WordProcFixture, OfficeDocxStylesGiveTheirFormats)
{
    QString p = fixture("formate.docx");
    FileOpen(*frame, p);
    ASSERT_EQ(aktiv()->pfad(), p);
    QTextDocument *doc = tx().document();
    for (const char *kopf : {"Angebot", "Lieferung"}) {
        const Absatzformat f = absatzformat(doc, kopf);
        EXPECT_EQ(f.liste, nullptr) << kopf;
        EXPECT_EQ(f.zeichen.fontPointSize(), 18) << kopf;
        EXPECT_EQ(f.zeichen.fontWeight(), QFont::Bold) << kopf;
    }
    const Absatzformat text = absatzformat(doc, "Sehr geehrte");
    EXPECT_EQ(text.zeichen.fontFamilies().toStringList().value(0), "Liberation Serif");
    EXPECT_EQ(text.zeichen.fontPointSize(), 12);
    EXPECT_NE(text.zeichen.fontWeight(), QFont::Bold);
    EXPECT_NEAR(text.absatz.bottomMargin(), 140 / 15.0, 0.01);
    EXPECT_EQ(text.absatz.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_NEAR(text.absatz.lineHeight(), 115, 0.1);
    const int tische = QStringLiteral("Sehr geehrte Damen und Herren, wir bieten Ihnen z").size();
    const Absatzformat stark = absatzformat(doc, "Sehr geehrte", tische);
    EXPECT_EQ(stark.zeichen.fontWeight(), QFont::Bold) << "the character style";
    EXPECT_EQ(stark.zeichen.fontPointSize(), 12);

    const Absatzformat mindestens = absatzformat(doc, "Mindestens");
    EXPECT_EQ(mindestens.absatz.lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_NEAR(mindestens.absatz.lineHeight(), 340 / 15.0, 0.01);
    const Absatzformat genau = absatzformat(doc, "Genau");
    EXPECT_EQ(genau.absatz.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_NEAR(genau.absatz.lineHeight(), 454 / 15.0, 0.01);
    EXPECT_NEAR(genau.absatz.bottomMargin(), 140 / 15.0, 0.01) << "the style's room after, not named again";
}

TEST_F(WordProcFixture, SavingUnderDocxNameIsRefusedWithReason)
{
    tippen("Ein Brief");
    const QString datei = pfad("brief.docx");
    dialoge.antworteText(datei);
    FileSaveAs(*frame);
    ASSERT_EQ(dialoge.boxen.size(), 2);
    EXPECT_EQ(dialoge.boxen[1].art, ScriptedDialoge::Art::Meldung);
    EXPECT_TRUE(dialoge.boxen[1].text.contains("brief.docx")) << qPrintable(dialoge.boxen[1].text);
    EXPECT_TRUE(dialoge.boxen[1].text.contains(".rtf")) << "names what can be written";
    EXPECT_FALSE(QFile::exists(datei)) << "no text file under a Word name";
    EXPECT_EQ(aktiv()->caption(), "Namenlos");
    EXPECT_TRUE(aktiv()->DirtyFlag);
    EXPECT_TRUE(LastSaveAsName().isEmpty());
}

TEST_F(WordProcFixture, OfficeRtfWithTableAndListOpensAndInsertsWithoutExtraItem)
{
    QString p = fixture("angebot.rtf");
    FileOpen(*frame, p);
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    ASSERT_EQ(frame->dokumente().size(), 2);
    const QList<QPair<QString, QString>> punkte = {{"Lieferung frei Haus", "1."}, {"Zahlung in 30 Tagen", "2."}};
    EXPECT_EQ(listenpunkte(tx().document()), punkte);
    EXPECT_EQ(tx().document()->lastBlock().text(), "Zahlung in 30 Tagen");
    QTextTable *t = ersteTabelle(tx().document());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().block().text(), "Artikel");
    EXPECT_EQ(t->cellAt(1, 1).firstCursorPosition().block().text(), "240,00 EUR");
    EXPECT_GT(t->format().border(), 0);
    EXPECT_EQ(t->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    // both columns half of the text width (9638 twips between the margins)
    tx().dokument().needPages();
    const QList<double> w = spaltenbreiten(tx().document(), t);
    ASSERT_EQ(w.size(), 2);
    EXPECT_NEAR(w[0] * 15, 4819, 15);
    EXPECT_NEAR(w[1] * 15, 4819, 15);

    // "Einfügen" / "Text..." into a new document, behind a line of its own
    frame->zeigeDokument(frame->neuesDokument());
    tippen("Vorweg");
    dialoge.antworteText(p);
    InsertTextFile(*frame);
    EXPECT_EQ(listenpunkte(tx().document()), punkte);
    EXPECT_EQ(tx().document()->lastBlock().text(), "Zahlung in 30 Tagen");
}

// A full-width table with lines, 3 rows of 4 columns, on a landscape page: saved and opened again
// it has the same columns and its lines, in each format that keeps tables.
TEST_F(WordProcFixture, FullWidthBorderedTableKeepsWidthsAndLines)
{
    for (const QString endung : {"rtf", "txm", "doc"}) {
        SCOPED_TRACE(endung.toStdString());
        frame->zeigeDokument(frame->neuesDokument());
        tx().setPageWidth(16838);
        tx().setPageHeight(11906);
        ASSERT_TRUE(tx().TableInsert(3, 4));
        const char *zellen[3][4] = {{"Artikel", "Menge", "Preis", "Summe"},
                                    {"Tisch", "2", "120", "240"},
                                    {"Stuhl", "4", "30", "120"}};
        QTextTable *t = ersteTabelle(tx().document());
        ASSERT_NE(t, nullptr);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                tx().setTextCursor(t->cellAt(r, c).firstCursorPosition());
                tippen(zellen[r][c]);
            }
        tx().dokument().needPages();
        const QList<double> vorher = spaltenbreiten(tx().document(), t);
        double summe = 0;
        for (double w : vorher)
            summe += w;
        const double textbreite = (16838 - 2 * 1440) / 15.0;
        ASSERT_NEAR(summe, textbreite, textbreite * 0.02) << "the table fills the line";

        const QString datei = pfad("tabelle." + endung);
        dialoge.antworteText(datei);
        FileSaveAs(*frame);
        ASSERT_FALSE(aktiv()->DirtyFlag);
        if (endung == "rtf") {
            const QByteArray rtf = testenv::readFile(datei);
            EXPECT_TRUE(rtf.contains("\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15"
                                     "\\clbrdrr\\brdrs\\brdrw15\\cellx"));
            const QRegularExpressionMatch m = QRegularExpression("cellx(\\d+)\n").match(QString::fromLatin1(rtf));
            ASSERT_TRUE(m.hasMatch());
            EXPECT_NEAR(m.captured(1).toInt(), 13958, 13958 * 0.01) << "the last cell ends at the right margin";
        }

        QString p = datei;
        FileOpen(*frame, p);
        ASSERT_EQ(aktiv()->caption(), datei.toUpper());
        QTextTable *neu = ersteTabelle(tx().document());
        ASSERT_NE(neu, nullptr);
        EXPECT_EQ(neu->rows(), 3);
        EXPECT_EQ(neu->columns(), 4);
        EXPECT_EQ(neu->cellAt(2, 3).firstCursorPosition().block().text(), "120");
        EXPECT_EQ(neu->format().border(), 1);
        EXPECT_EQ(neu->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
        EXPECT_EQ(tx().PageWidth(), 16838);
        tx().dokument().needPages();
        const QList<double> nachher = spaltenbreiten(tx().document(), neu);
        ASSERT_EQ(nachher.size(), 4);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(nachher[c], vorher[c], vorher[c] * 0.01) << "column " << c;
    }
}

// A table without lines stays without them (the grid on screen is the view's, not the file's).
TEST_F(WordProcFixture, TableWithoutLinesStaysWithoutLines)
{
    ASSERT_TRUE(tx().TableInsert(2, 2));
    QTextTable *t = ersteTabelle(tx().document());
    QTextTableFormat f = t->format();
    f.setBorder(0);
    t->setFormat(f);
    const QString datei = pfad("ohne.rtf");
    dialoge.antworteText(datei);
    FileSaveAs(*frame);
    EXPECT_TRUE(testenv::readFile(datei).contains("\\clbrdrt\\brdrnone"));
    QString p = datei;
    FileOpen(*frame, p);
    QTextTable *neu = ersteTabelle(tx().document());
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(neu->format().border(), 0);
}

// A text file holds what the page shows: list marks, no picture stand-ins, CR LF everywhere.
TEST_F(WordProcFixture, PlainTextSaveKeepsMarksAndLineEnds)
{
    const QString html = pfad("seite.htm");
    testenv::writeFile(html, "<html><body><p>Erste Zeile<br>zweite Zeile</p>"
                             "<ul><li>Apfel</li><li>Birne</li></ul>"
                             "<ol><li>eins</li><li>zwei</li></ol>"
                             "<p>Bild: <img src=\"fehlt.png\" width=\"10\" height=\"10\"> Ende</p></body></html>");
    QString p = html;
    FileOpen(*frame, p);
    ASSERT_TRUE(dialoge.boxen.isEmpty());
    const QString datei = pfad("seite.txt");
    dialoge.antworteText(datei);
    FileSaveAs(*frame);
    const QString text = QString::fromUtf8(testenv::readFile(datei));
    EXPECT_EQ(text, QString::fromUtf8("Erste Zeile\r\nzweite Zeile\r\n\u2022\tApfel\r\n\u2022\tBirne\r\n1.\teins\r\n"
                                      "2.\tzwei\r\nBild:  Ende"));
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(text.count('\n'), text.count("\r\n")) << "no line ends in LF alone";
}

// The page dialog's HTML options: the style file is written (2 only when it is not there yet, 3
// every time) and linked, and the page comes back from it.
TEST_F(WordProcFixture, HtmlStyleOptionsOfThePageDialogWriteTheStyleFile)
{
    tippen("Seite mit Stil");
    {
        frmPageDlg d(tx());
        d.optStylesheetOptions[3]->setChecked(true);
        d.txtStylesheetFile->setText("seite.css");
        d.ok();
    }
    tx().setPageWidth(12240);
    tx().setPageHeight(15840);
    const QString html = pfad("brief.htm");
    const QString css = pfad("seite.css");
    dialoge.antworteText(html);
    FileSaveAs(*frame);
    ASSERT_TRUE(QFile::exists(css));
    EXPECT_TRUE(testenv::readFile(html).contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"seite.css\""));
    EXPECT_FALSE(testenv::readFile(html).contains("@page")) << "the page rule is in the style file";
    EXPECT_TRUE(testenv::readFile(css).contains("@page { size: 612pt 792pt;"));

    QString p = html;
    FileOpen(*frame, p);
    EXPECT_EQ(tx().PageWidth(), 12240) << "the page comes from the linked style file";
    EXPECT_TRUE(tx().toPlainText().contains("Seite mit Stil"));

    // "Speichern aber nicht überschreiben": a style file that is there stays as it is
    testenv::writeFile(css, "/* eigene Regeln */\n");
    {
        frmPageDlg d(tx());
        d.optStylesheetOptions[2]->setChecked(true);
        d.txtStylesheetFile->setText("seite.css");
        d.ok();
    }
    FileSave(*frame);
    EXPECT_EQ(testenv::readFile(css), "/* eigene Regeln */\n");
    EXPECT_TRUE(testenv::readFile(html).contains("href=\"seite.css\""));
    // "Style speichern in extra Datei" writes it anew
    {
        frmPageDlg d(tx());
        d.optStylesheetOptions[3]->setChecked(true);
        d.ok();
    }
    FileSave(*frame);
    EXPECT_TRUE(testenv::readFile(css).contains("@page"));
    // "Inline Style": the page rule in the page itself, no link
    {
        frmPageDlg d(tx());
        d.optStylesheetOptions[1]->setChecked(true);
        d.ok();
    }
    FileSave(*frame);
    EXPECT_TRUE(testenv::readFile(html).contains("@page"));
    EXPECT_FALSE(testenv::readFile(html).contains("<link"));
}

// A click into a field of an RTF letter shows what the field holds; the field stays a field when
// saved.
TEST_F(WordProcFixture, ClickIntoFieldShowsFieldInformation)
{
    QString p = fixture("angebot.rtf");
    FileOpen(*frame, p);
    ASSERT_TRUE(dialoge.boxen.isEmpty());
    const int feld = tx().toPlainText().indexOf("14.12.2026");
    ASSERT_GT(feld, 0);
    QTextCursor c(tx().document());
    c.setPosition(feld + 3);
    EXPECT_EQ(tx().FieldAtPosition(feld + 3), 1);
    EXPECT_EQ(tx().FieldAtPosition(feld - 2), 0) << "\"Datum: \" is no field";
    QSignalSpy geklickt(&tx(), &DocControl::FieldClicked);
    const QRect r = tx().cursorRect(c);
    QTest::mouseClick(tx().viewport(), Qt::LeftButton, {}, r.center() + QPoint(2, 0));
    ASSERT_EQ(geklickt.size(), 1);
    EXPECT_EQ(geklickt[0][0].toInt(), 1);
    EXPECT_EQ(tx().FieldCurrent(), 1);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].titel, "Feldinformationen");
    EXPECT_EQ(dialoge.boxen[0].text, "Feld Nr.: 1 Text ist: 14.12.2026");

    // a click beside it is no field
    c.setPosition(tx().toPlainText().indexOf("Sehr geehrte") + 3);
    QTest::mouseClick(tx().viewport(), Qt::LeftButton, {}, tx().cursorRect(c).center());
    EXPECT_EQ(geklickt.size(), 1);

    // the line ends with the field: a click into the empty space right of it puts the caret at
    // the line's end and is no click into the field
    c.setPosition(feld + 10);
    ASSERT_TRUE(c.atBlockEnd());
    const QRect ende = tx().cursorRect(c);
    QTest::mouseClick(tx().viewport(), Qt::LeftButton, {}, ende.center() + QPoint(60, 0));
    EXPECT_EQ(tx().textCursor().position(), feld + 10);
    EXPECT_EQ(geklickt.size(), 1);
    EXPECT_EQ(dialoge.boxen.size(), 1) << "no \"Feldinformationen\" for the empty space";
    // on the field's last letter it is one
    QTest::mouseClick(tx().viewport(), Qt::LeftButton, {}, ende.center() - QPoint(2, 0));
    EXPECT_EQ(geklickt.size(), 2);
    dialoge.boxen.clear();

    const QString datei = pfad("mit_feld.rtf");
    dialoge.antworteText(datei);
    FileSaveAs(*frame);
    EXPECT_TRUE(testenv::readFile(datei).contains("{\\field{\\*\\fldinst DATE \\\\@\"dd.MM.yyyy\"}{\\fldrslt "));
    p = datei;
    FileOpen(*frame, p);
    EXPECT_EQ(tx().FieldAtPosition(tx().toPlainText().indexOf("14.12.2026") + 1), 1);
    EXPECT_EQ(tx().FieldText(1), "14.12.2026");
}

// Lists with their kind and level, a picture and a header come back from RTF and .txm as the page
// showed them.
TEST_F(WordProcFixture, ListsPictureAndHeaderComeBackAsShown)
{
    DocControl &d = tx();
    d.setText("Punkt eins\r\nPunkt zwei\r\nUnterpunkt\r\nText\r\nErst\r\nZweit");
    auto waehle = [&](int von, int bis) {
        QTextCursor c(d.document()->findBlockByNumber(von));
        c.setPosition(d.document()->findBlockByNumber(bis).position(), QTextCursor::KeepAnchor);
        d.setTextCursor(c);
    };
    waehle(0, 2);
    d.setListType(2);
    waehle(2, 2);
    d.setListAttribute(2, 2, 2); // the third item one level down
    waehle(4, 5);
    d.setNumberingKind(5);       // a, b, c
    d.setListType(4);
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::red);
    d.document()->addResource(QTextDocument::ImageResource, QUrl("rot.png"), bild);
    QTextCursor c(d.document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock);
    QTextImageFormat f;
    f.setName("rot.png");
    f.setWidth(60);
    f.setHeight(30);
    c.insertImage(f);
    d.dokument().kopfzeilen().setBits(kfKopf);
    QTextCursor(d.dokument().kopfzeilen().teil(kfKopf)).insertText("Kopf der Seite");

    // what the page shows: each paragraph's place, its list's kind and level and its mark
    auto ansicht = [](DocControl &t) {
        t.dokument().needPages();
        QStringList l;
        QAbstractTextDocumentLayout *layout = t.document()->documentLayout();
        for (QTextBlock b = t.document()->begin(); b.isValid(); b = b.next()) {
            QString z = b.text() + " x=" + QString::number(qRound(layout->blockBoundingRect(b).x()));
            if (const QTextList *l = b.textList())
                z += QString(" list %1/%2 %3").arg(int(l->format().style())).arg(l->format().indent()).arg(l->itemText(b));
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat i = it.fragment().charFormat().toImageFormat();
                    z += QString(" Bild %1x%2").arg(i.width()).arg(i.height());
                }
            l.append(z);
        }
        return l;
    };
    const QStringList vorher = ansicht(d);
    ASSERT_EQ(vorher.size(), 6);
    ASSERT_TRUE(vorher[3].contains("Bild 60x30")) << qPrintable(vorher.join('\n'));
    for (const QString endung : {"rtf", "txm"}) {
        SCOPED_TRACE(endung.toStdString());
        const QString datei = pfad("listen." + endung);
        dialoge.antworteText(datei);
        FileSaveAs(*frame);
        QString p = datei;
        FileOpen(*frame, p);
        ASSERT_EQ(aktiv()->caption(), datei.toUpper());
        EXPECT_EQ(ansicht(tx()), vorher);
        EXPECT_EQ(tx().dokument().kopfzeilen().bits(), int(kfKopf));
        EXPECT_EQ(tx().dokument().kopfzeilen().teil(kfKopf)->toPlainText(), "Kopf der Seite");
        QString name;
        const QTextBlock b = tx().document()->findBlockByNumber(3);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                name = it.fragment().charFormat().toImageFormat().name();
        const QVariant r = tx().document()->resource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_TRUE(r.isValid()) << "the picture itself came along";
        frame->zeigeDokument(frame->dokumente().first()); // the written document again
    }
}

// A Word table whose lines are all named as none has none; one with lines keeps them.
TEST(WordTabellenLinien, NoneStaysNone)
{
    const char *ohne = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:tbl><w:tblPr><w:tblBorders><w:top w:val="nil"/><w:left w:val="nil"/><w:bottom w:val="nil"/><w:right w:val="nil"/>
<w:insideH w:val="none"/><w:insideV w:val="none"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid>
<w:tr><w:tc><w:p><w:r><w:t>ohne</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:body></w:document>)";
    for (const auto &[xml, linie] : {std::pair{QByteArray(ohne), 0},
                                     std::pair{QByteArray(ohne).replace("w:top w:val=\"nil\"", "w:top w:val=\"single\""), 1}}) {
        QTextDocument doc;
        ASSERT_TRUE(wordimport::readDocumentXml(xml, &doc, nullptr).ok());
        QTextTable *t = ersteTabelle(&doc);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->format().border(), linie);
    }
}
