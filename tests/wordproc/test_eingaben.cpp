// The document window driven as a user drives it: a click on the page view, the menus with their
// dialogs, keys afterwards.
#include "WordProcFixture.h"

#include "platform/doccontrol/PageView.h"

#include <QAbstractTextDocumentLayout>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGraphicsProxyWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using ui::ScriptedDialoge;

namespace {

const QString kSatz = QStringLiteral("Ein Satz, der die Zeile füllt und weiter geht, als sie reicht. ");

// Until the layout's steps from the event loop are done.
void layoutFertig(wp::DocControl &tx)
{
    tx.dokument().needPages();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    tx.document()->documentLayout()->pageCount();
    QCoreApplication::processEvents();
}

} // namespace

// A click into the bottom margin of page 1 while the gap between the pages stands just above the
// window's bottom: the caret goes to the page's last line, nothing is selected, and the next key
// adds its character without replacing any text.
TEST_F(WordProcFixture, ClickIntoBottomMarginSelectsNothing)
{
    wp::PageView &ansicht = *aktiv()->seiten();
    // long paragraphs, so that one runs over from page 1 to page 2
    QStringList absaetze;
    for (int i = 0; i < 12; ++i)
        absaetze << QString::number(i) + QStringLiteral(". ") + kSatz.repeated(14);
    tx().setText(absaetze.join(QStringLiteral("\r\n")));
    layoutFertig(tx());
    ASSERT_GE(tx().CurrentPages(), 3);
    const qreal seite = tx().dokument().pageSize().height();
    {
        // the paragraph at the end of page 1 goes on on page 2
        QTextBlock b = tx().document()->begin();
        QAbstractTextDocumentLayout *lay = tx().document()->documentLayout();
        while (b.isValid() && lay->blockBoundingRect(b).bottom() < seite)
            b = b.next();
        ASSERT_TRUE(b.isValid());
        ASSERT_LT(lay->blockBoundingRect(b).top(), seite - 100);
    }
    const QString vorher = tx().toPlainText();
    QGraphicsProxyWidget *proxy = tx().graphicsProxyWidget();
    ASSERT_NE(proxy, nullptr);
    // where a point of the control stands in the window's viewport
    auto imFenster = [&](QPointF p) { return ansicht.mapFromScene(proxy->mapToScene(p)); };
    const qreal unterrand = tx().PageMarginB() / 15.0;
    const qreal x = tx().PageMarginL() / 15.0 + 200;
    int geprueft = 0;
    for (qreal abstand = 4; abstand < unterrand - 4; abstand += 6) {
        SCOPED_TRACE(abstand);
        tx().setSelStart(0);
        // the gap about 14 px above the window's bottom
        QScrollBar *leiste = ansicht.verticalScrollBar();
        leiste->setValue(0);
        const int luecke = imFenster(QPointF(x, seite)).y();
        leiste->setValue(luecke - (ansicht.viewport()->height() - 14));
        ASSERT_NEAR(imFenster(QPointF(x, seite)).y(), ansicht.viewport()->height() - 14, 1);
        const QPoint klick = imFenster(QPointF(x, seite - abstand));
        QTest::mousePress(ansicht.viewport(), Qt::LeftButton, {}, klick);
        QTest::mouseRelease(ansicht.viewport(), Qt::LeftButton, {}, klick);
        EXPECT_FALSE(tx().textCursor().hasSelection()) << tx().textCursor().selectedText().toStdString();
        // the caret stands on page 1, where the click was
        const QRect caret = tx().cursorRect();
        EXPECT_LT(caret.bottom(), seite - unterrand + 1);
        EXPECT_GT(caret.top(), seite - unterrand - 60);
        const int stelle = tx().textCursor().position();
        tippen(QStringLiteral("Q"));
        QString erwartet = vorher;
        erwartet.insert(stelle, QLatin1Char('Q'));
        ASSERT_TRUE(tx().toPlainText() == erwartet) << "the key replaced text (" << tx().toPlainText().size()
                                                    << " characters, " << erwartet.size() << " expected)";
        tx().Undo();
        ASSERT_TRUE(tx().toPlainText() == vorher);
        ++geprueft;
        QTest::qWait(QApplication::doubleClickInterval() + 50); // each click a click of its own
    }
    EXPECT_GE(geprueft, 8);
}

// "Einfügen" › "Text..." of an RTF that ends with a numbered list, at the start of a paragraph:
// the list comes in whole and the paragraph stays a paragraph of its own with its own format,
// whether the file ends its last item with \par or not.
TEST_F(WordProcFixture, InsertedListKeepsTheFollowingParagraph)
{
    const QByteArray kopf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\n"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
        "\\pard\\plain Vorspann\\par\n"
        "\\pard\\plain\\ls1\\fi-360\\li720{\\listtext 1.\\tab}Eins\\par\n"
        "{\\listtext 2.\\tab}Zwei\\par\n"
        "{\\listtext 3.\\tab}Drei";
    const QList<QPair<const char *, QByteArray>> dateien = {{"mit_par.rtf", kopf + "\\par\n}"},
                                                           {"ohne_par.rtf", kopf + "}"}};
    for (const auto &[name, inhalt] : dateien) {
        SCOPED_TRACE(name);
        frame->zeigeDokument(frame->neuesDokument());
        testenv::writeFile(pfad(name), inhalt);
        tx().setText(QStringLiteral("Davor\r\nNachher\r\nDanach"));
        {
            QTextCursor c(tx().document()->findBlockByNumber(1));
            QTextBlockFormat eigen;
            eigen.setAlignment(Qt::AlignHCenter);
            c.setBlockFormat(eigen);
            tx().setTextCursor(c);
        }
        dialoge.antworteText(pfad(name));
        aktiv()->punkt("mnuText")->trigger();
        ASSERT_EQ(dialoge.boxen.last().art, ScriptedDialoge::Art::Oeffnen);
        ASSERT_EQ(dialoge.ohneAntwort(), 0);
        QStringList absaetze;
        for (QTextBlock b = tx().document()->begin(); b.isValid(); b = b.next())
            absaetze << b.text();
        EXPECT_EQ(absaetze, QStringList({"Davor", "Vorspann", "Eins", "Zwei", "Drei", "Nachher", "Danach"}));
        const QTextBlock drei = tx().document()->findBlockByNumber(4);
        const QTextBlock nachher = drei.next();
        ASSERT_NE(drei.textList(), nullptr);
        EXPECT_EQ(drei.textList()->count(), 3);
        EXPECT_EQ(drei.textList()->itemText(drei), "3.");
        EXPECT_EQ(nachher.textList(), nullptr);
        EXPECT_EQ(nachher.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(tx().document()->findBlockByNumber(1).textList(), nullptr) << "\"Vorspann\" is no item";
        // the caret behind what came in, the next key goes in front of "Nachher"
        tippen(QStringLiteral("X"));
        EXPECT_EQ(tx().textCursor().block().text(), "XNachher");
        // one step undoes the whole insertion
        tx().Undo();
        tx().Undo();
        EXPECT_EQ(tx().toPlainText(), QStringLiteral("Davor\nNachher\nDanach"));
    }
}

// "Zeichen..." opens with the format at the caret, as the format bar shows it: the document's
// font where the text has none of its own, the installed family a font name stands for, and the
// text's own format where it has one.
TEST_F(WordProcFixture, CharacterDialogOpensWithTheFormatAtTheCaret)
{
    QFont grund(QStringLiteral("Nimbus Roman"));
    grund.setPointSizeF(13);
    tx().document()->setDefaultFont(grund);
    {
        // text as a reader leaves it: no font of its own where it has the document's
        QTextCursor c(tx().document());
        c.insertText(QStringLiteral("Schlicht "), QTextCharFormat());
        QTextCharFormat times;
        times.setFontFamilies({QStringLiteral("Times")});
        times.setFontPointSize(11);
        c.insertText(QStringLiteral("Times "), times);
        QTextCharFormat eigen;
        eigen.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
        eigen.setFontPointSize(9);
        eigen.setFontItalic(true);
        eigen.setFontUnderline(true);
        eigen.setForeground(QColor(Qt::red));
        c.insertText(QStringLiteral("eigen"), eigen);
    }
    struct Fall {
        int stelle;
        QString name;
        double groesse;
        bool kursiv, unterstrichen;
        QColor farbe;
    };
    const QList<Fall> faelle = {{3, "Nimbus Roman", 13, false, false, Qt::black},
                                {12, "Nimbus Roman", 11, false, false, Qt::black},
                                {18, "DejaVu Sans Mono", 9, true, true, Qt::red}};
    auto *leiste = frame->findChild<QFontComboBox *>();
    ASSERT_NE(leiste, nullptr);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.stelle);
        QTextCursor c(tx().document());
        c.setPosition(f.stelle);
        tx().setTextCursor(c);
        QCoreApplication::processEvents(); // the format bar follows the caret on the event loop
        const int zuvor = dialoge.boxen.size();
        dialoge.antworteAbbrechen();
        aktiv()->punkt("mnuZeichen")->trigger();
        ASSERT_EQ(dialoge.boxen.size(), zuvor + 1);
        const ui::Schrift s = dialoge.boxen.last().schrift;
        EXPECT_TRUE(s.name.startsWith(f.name)) << s.name.toStdString(); // the foundry may follow
        EXPECT_EQ(s.name, leiste->currentText()) << "as the format bar shows it";
        EXPECT_DOUBLE_EQ(s.groesse, f.groesse);
        EXPECT_FALSE(s.fett);
        EXPECT_EQ(s.kursiv, f.kursiv);
        EXPECT_EQ(s.unterstrichen, f.unterstrichen);
        EXPECT_EQ(s.farbe, f.farbe);
    }
}

// "Zeichen..." accepted as it opened changes nothing: the text keeps the font name the document
// gave it ("Times", not the installed family shown for it) and a selection its several sizes;
// what is changed in the dialog (bold) is all that changes.
TEST_F(WordProcFixture, CharacterDialogChangesOnlyWhatWasChanged)
{
    {
        QTextCursor c(tx().document());
        QTextCharFormat times;
        times.setFontFamilies({QStringLiteral("Times")});
        times.setFontPointSize(11);
        c.insertText(QStringLiteral("Times elf "), times);
        times.setFontPointSize(14);
        c.insertText(QStringLiteral("Times vierzehn"), times);
    }
    QTextCursor c(tx().document());
    c.setPosition(2);
    c.setPosition(20, QTextCursor::KeepAnchor); // over both sizes
    tx().setTextCursor(c);
    QCoreApplication::processEvents();
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuZeichen")->trigger();
    ui::Schrift wie = dialoge.boxen.last().schrift;
    ASSERT_NE(wie.name, QStringLiteral("Times")) << "the dialog shows the installed family";

    auto format = [&](int pos) {
        QTextCursor k(tx().document());
        k.setPosition(pos);
        return k.charFormat();
    };
    const int schritte = tx().document()->availableUndoSteps();
    dialoge.antworteSchrift(wie);
    aktiv()->punkt("mnuZeichen")->trigger();
    for (const auto &[pos, groesse] : {std::pair{3, 11.0}, std::pair{18, 14.0}}) {
        EXPECT_EQ(format(pos).fontFamilies().toStringList(), QStringList{QStringLiteral("Times")}) << pos;
        EXPECT_DOUBLE_EQ(format(pos).fontPointSize(), groesse) << pos;
        EXPECT_FALSE(format(pos).hasProperty(QTextFormat::FontWeight)) << pos;
    }
    EXPECT_EQ(tx().document()->availableUndoSteps(), schritte) << "accepting unchanged made an undo step";

    wie.fett = true;
    dialoge.antworteSchrift(wie);
    aktiv()->punkt("mnuZeichen")->trigger();
    for (const auto &[pos, groesse] : {std::pair{3, 11.0}, std::pair{18, 14.0}}) {
        EXPECT_EQ(format(pos).fontWeight(), QFont::Bold) << pos;
        EXPECT_EQ(format(pos).fontFamilies().toStringList(), QStringList{QStringLiteral("Times")}) << pos;
        EXPECT_DOUBLE_EQ(format(pos).fontPointSize(), groesse) << pos;
    }
}
