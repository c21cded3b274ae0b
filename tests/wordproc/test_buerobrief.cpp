// A letter as an office suite writes it (RTF with 2 cm margins in twips, headings, a numbered list,
// tables with padding and borders), opened through the window: typing keeps the pages those of a
// fresh layout, and saving and reopening keeps its pages and its tables.
#include "WordProcFixture.h"

#include "platform/doccontrol/SeitenLayout.h"
#include "wordproc/Datei.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QScreen>
#include <QWindow>
#include "platform/doccontrol/PageView.h"
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace {

// Every line of the main text and of the table cells: where it starts, its page, its place on the
// page and its height.
struct Zeile
{
    int anfang, laenge, seite;
    double y, hoehe;
    bool operator==(const Zeile &o) const
    {
        return anfang == o.anfang && laenge == o.laenge && seite == o.seite && qAbs(y - o.y) < 0.01
               && qAbs(hoehe - o.hoehe) < 0.01;
    }
};

// A block's top in the document: the frames it lies in add their places (a table cell's
// paragraphs lie relative to their table).
QList<Zeile> zeilen(QTextDocument &doc)
{
    QAbstractTextDocumentLayout *l = doc.documentLayout();
    l->pageCount(); // the layout finished
    const qreal h = doc.pageSize().height();
    QList<Zeile> z;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *tl = b.layout();
        const QRectF r = l->blockBoundingRect(b);
        qreal oben = r.top();
        for (QTextFrame *f = doc.frameAt(b.position()); f && f != doc.rootFrame(); f = f->parentFrame())
            oben += l->frameBoundingRect(f).top();
        for (int i = 0; tl && i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal y = oben + line.y();
            z.append({b.position() + line.textStart(), line.textLength(), int(y / h), y - int(y / h) * h, line.height()});
        }
    }
    return z;
}

QString briefPfad(const char *name)
{
    return QStringLiteral(TP_FIXTURES_DIR "/wordproc/") + QLatin1String(name);
}

} // namespace

class Buerobrief : public WordProcFixture
{
protected:
    void oeffnen(const char *name)
    {
        QString p = briefPfad(name);
        FileOpen(*frame, p);
        ASSERT_EQ(aktiv()->pfad(), p);
        zeilen(*tx().document());
    }

    wp::SeitenLayout *layout() { return qobject_cast<wp::SeitenLayout *>(tx().document()->documentLayout()); }

    // The lines as they are now against Qt's own layout of the whole document anew.
    void vergleichen(const char *wo)
    {
        QTextDocument &doc = *tx().document();
        const QList<Zeile> jetzt = zeilen(doc);
        const int seiten = doc.pageCount();
        const QSizeF groesse = doc.documentLayout()->documentSize();
        doc.setPageSize(doc.pageSize()); // everything laid out anew
        const QList<Zeile> frisch = zeilen(doc);
        EXPECT_EQ(seiten, doc.pageCount()) << wo;
        EXPECT_EQ(groesse, doc.documentLayout()->documentSize()) << wo;
        ASSERT_EQ(jetzt.size(), frisch.size()) << wo;
        for (int i = 0; i < jetzt.size(); ++i)
            ASSERT_TRUE(jetzt[i] == frisch[i])
                << wo << ": line " << i << " at " << jetzt[i].anfang << " page " << jetzt[i].seite << " y "
                << jetzt[i].y << " height " << jetzt[i].hoehe << ", fresh " << frisch[i].anfang << " page "
                << frisch[i].seite << " y " << frisch[i].y << " height " << frisch[i].hoehe;
    }

    // 100 keys at seeded random places (Return, Backspace, Delete, words, a letter), once with
    // every walk done at once and once with walks left waiting between the keys
    void hundertTasten(const char *name)
    {
        oeffnen(name);
        ASSERT_FALSE(HasFatalFailure());
        QTextDocument &doc = *tx().document();
        QRandomGenerator zufall(39);
        for (const bool stufen : {false, true}) {
            if (stufen)
                layout()->stufenFuerTests(0, 0, 0);
            for (int i = 0; i < 100; ++i) {
                QTextCursor c(&doc);
                c.setPosition(int(zufall.bounded(doc.characterCount() - 1)));
                tx().setTextCursor(c);
                switch (zufall.bounded(6)) {
                case 0: QTest::keyClick(&tx(), Qt::Key_Return); break;
                case 1: QTest::keyClick(&tx(), Qt::Key_Backspace); break;
                case 2: QTest::keyClick(&tx(), Qt::Key_Delete); break;
                case 3: tippen(QStringLiteral("am Dienstag auf dem Markt ")); break;
                default: QTest::keyClick(&tx(), Qt::Key_X); break;
                }
                if (i % 25 == 24)
                    vergleichen(stufen ? "keys, walks waiting" : "keys");
            }
        }
        if (std::strcmp(qVersion(), wp::SeitenLayout::geprueftesQt()) == 0) {
            EXPECT_GT(layout()->kurzeWege(), layout()->ganzeWege());
        }
    }
};

// The margins of the file are 1134 twips (75.6 px), which Qt's layout takes as 76 px: typing in the
// body text still takes the short way, and the first paragraph lies where Qt's layout puts it. So
// with 2.5 cm (1418 twips), and with whole pixels left and right but 1 cm (37.8 px) at the top and
// the bottom.
TEST_F(Buerobrief, TypingInTheBodyTakesTheShortWayWithTheMarginsOfTheFile)
{
    for (const char *name : {"buero_brief.rtf", "buero_brief_25.rtf", "1 cm"}) {
        const bool einCm = std::strcmp(name, "1 cm") == 0;
        oeffnen(einCm ? "buero_brief.rtf" : name);
        if (einCm) {
            tx().setPageMarginL(1440);
            tx().setPageMarginR(1440);
            tx().setPageMarginT(567);
            tx().setPageMarginB(567);
            zeilen(*tx().document());
        }
        QTextDocument &doc = *tx().document();
        ASSERT_GE(tx().CurrentPages(), 8) << name;
        const QTextFrameFormat ff = doc.rootFrame()->frameFormat();
        EXPECT_NE(ff.topMargin(), qRound(ff.topMargin())) << name << ": margins of whole pixels";
        if (std::strcmp(qVersion(), wp::SeitenLayout::geprueftesQt()) != 0)
            GTEST_SKIP() << "Qt " << qVersion() << ": the short way is off (checked on "
                         << wp::SeitenLayout::geprueftesQt() << ")";
        const int kurz = layout()->kurzeWege(), ganz = layout()->ganzeWege();
        for (const int pos : {0, doc.characterCount() / 3, doc.characterCount() - 1}) {
            QTextCursor c(&doc);
            c.setPosition(pos);
            tx().setTextCursor(c);
            QTest::keyClick(&tx(), Qt::Key_X);
        }
        EXPECT_EQ(layout()->kurzeWege() - kurz, 3) << name;
        EXPECT_EQ(layout()->ganzeWege() - ganz, 0) << name;
        EXPECT_EQ(doc.begin().layout()->position().y(), qRound(ff.topMargin())) << name;
        vergleichen(name);
    }
}

// 100 keys at places picked by a fixed seed (characters, Return, Backspace, Delete, in and around
// the headings, lists and tables), once with every walk done at once and once with walks left
// waiting between the keys: every line's page, place and height are those of a fresh layout.
TEST_F(Buerobrief, HundredKeysAtRandomPlacesKeepThePagesOfAFreshLayout)
{
    hundertTasten("buero_brief.rtf");
}

// The same letter as the office suite saves it as .docx (its tables, lists and margins read by
// the program's own reader).
TEST_F(Buerobrief, HundredKeysInTheDocxLetterKeepThePagesOfAFreshLayout)
{
    hundertTasten("buero_brief.docx");
}

// Saved as RTF and opened again, a document has as many pages as before and its tables are as
// tall; so after saving that file as RTF once more, and in the program's own format. The office
// letter, and a long document whose 3 x 3 tables have no padding and room between the cells (as
// Qt's tables come, e.g. from a web page).
TEST_F(Buerobrief, SaveAndReopenKeepPagesAndTableHeights)
{
    auto tabellenHoehen = [&] {
        QList<qreal> h;
        for (QTextFrame *f : tx().document()->rootFrame()->childFrames())
            if (qobject_cast<QTextTable *>(f))
                h.append(tx().document()->documentLayout()->frameBoundingRect(f).height());
        return h;
    };
    for (const bool brief : {false, true}) {
        if (brief) {
            oeffnen("buero_brief.rtf");
        } else {
            // typed into the new document the window starts with
            QTextCursor c(tx().document());
            const QString satz = QStringLiteral("Der Sprecher liest den Absatz vor, Wort für Wort, und die Figuren "
                                                "zeigen dabei, wo er gerade ist. ");
            for (int i = 0; i < 200; ++i) {
                if (i > 0)
                    c.insertBlock();
                c.insertText(QStringLiteral("%1. ").arg(i + 1) + satz.repeated(5));
                if (i % 40 == 39) {
                    QTextTable *t = c.insertTable(3, 3);
                    for (int z = 0; z < 9; ++z)
                        t->cellAt(z / 3, z % 3).firstCursorPosition().insertText(QStringLiteral("Zelle %1").arg(z + 1));
                    c.movePosition(QTextCursor::End);
                }
            }
            zeilen(*tx().document());
        }
        const char *was = brief ? "letter" : "Qt's tables";
        const int seiten = tx().CurrentPages();
        const QList<qreal> hoehen = tabellenHoehen();
        ASSERT_GE(hoehen.size(), 2) << was;
        ASSERT_GE(seiten, 8) << was;
        const int fenster = frame->dokumente().size();
        int runde = 0;
        for (const char *endung : {"rtf", "rtf", "txm"}) {
            ++runde;
            const QString datei = pfad(QStringLiteral("%1%2.").arg(brief ? "brief" : "tabellen").arg(runde) + QLatin1String(endung));
            dialoge.antworteText(datei);
            FileSaveAs(*frame);
            ASSERT_EQ(aktiv()->pfad(), datei);
            QString p = datei;
            FileOpen(*frame, p);
            ASSERT_EQ(frame->dokumente().size(), fenster + runde);
            zeilen(*tx().document());
            EXPECT_EQ(tx().CurrentPages(), seiten) << datei.toStdString();
            EXPECT_EQ(tabellenHoehen(), hoehen) << datei.toStdString();
        }
    }
}

// On a Qt other than the one the short way was checked on, every change goes Qt's own layout, and
// that is said once on stderr (not once per document).
TEST_F(Buerobrief, AnotherQtLaysOutEveryChangeItsOwnWayAndSaysSoOnce)
{
    static QStringList warnungen;
    warnungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &m) {
        if (t == QtWarningMsg && m.startsWith(QLatin1String("SeitenLayout:")))
            warnungen.append(m);
    });
    const bool schonGewarnt = wp::SeitenLayout::qtGewarnt();
    wp::SeitenLayout::laufendesQtFuerTests("6.5.0");
    for (int i = 0; i < 2; ++i) {
        oeffnen("buero_brief.rtf");
        QTextDocument &doc = *tx().document();
        const int kurz = layout()->kurzeWege(), ganz = layout()->ganzeWege();
        for (const int pos : {0, doc.characterCount() / 2}) {
            QTextCursor c(&doc);
            c.setPosition(pos);
            tx().setTextCursor(c);
            QTest::keyClick(&tx(), Qt::Key_Return);
        }
        EXPECT_EQ(layout()->kurzeWege() - kurz, 0);
        EXPECT_GE(layout()->ganzeWege() - ganz, 2);
        vergleichen("another Qt");
    }
    wp::SeitenLayout::laufendesQtFuerTests(nullptr);
    qInstallMessageHandler(vorher);
    if (!schonGewarnt) {
        ASSERT_EQ(warnungen.size(), 1);
        EXPECT_TRUE(warnungen[0].contains(QLatin1String("6.5.0"))) << warnungen[0].toStdString();
    }
    EXPECT_TRUE(wp::SeitenLayout::qtGewarnt());
}

// What the window shows after keys (typed, Return, Backspace, the caret moved, a selection made)
// is what it shows when it is painted whole: the parts a key paints anew leave nothing stale.
TEST_F(Buerobrief, TheWindowAfterKeysShowsWhatAWholeRepaintShows)
{
    const int blinken = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the caret stays on
    oeffnen("buero_brief.rtf");
    frame->activateWindow();
    tx().setFocus();
    QTextDocument &doc = *tx().document();
    QTextCursor c(&doc);
    c.setPosition(doc.findBlockByNumber(3).position() + 10);
    tx().setTextCursor(c);
    tx().ensureCursorVisible();
    auto bild = [&] { return fensterBild(); };
    auto ganz = [&] { return ganzNeuGemalt(); };
    struct Schritt { const char *name; std::function<void()> tun; };
    const QList<Schritt> schritte = {
        {"typed", [&] { tippen(QStringLiteral("Markt")); }},
        {"Return", [&] { QTest::keyClick(&tx(), Qt::Key_Return); }},
        {"Backspace", [&] { QTest::keyClick(&tx(), Qt::Key_Backspace); }},
        {"caret down", [&] { QTest::keyClick(&tx(), Qt::Key_Down); QTest::keyClick(&tx(), Qt::Key_Down); }},
        {"selection", [&] { QTest::keyClick(&tx(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier); }},
        {"typed over it", [&] { tippen(QStringLiteral("x")); }},
        {"caret up", [&] { QTest::keyClick(&tx(), Qt::Key_Up); }},
    };
    QImage davor = ganz();
    for (const Schritt &s : schritte) {
        s.tun();
        const QImage nachTaste = bild();
        ASSERT_FALSE(nachTaste.isNull());
        EXPECT_FALSE(nachTaste == davor) << s.name << ": the key shows nothing";
        davor = nachTaste;
        EXPECT_TRUE(nachTaste == ganz()) << s.name << ": the window shows what a whole repaint does not";
    }
    QApplication::setCursorFlashTime(blinken);
}

// Typing within a paragraph keeps the text model's page breaks where they are; a new paragraph in
// front of a page break moves it (the model's text shows a page break as a form feed).
TEST_F(Buerobrief, PageBreaksOfTheTextModelFollowTyping)
{
    tippen(QStringLiteral("Eins"));
    QTest::keyClick(&tx(), Qt::Key_Return);
    tippen(QStringLiteral("Zwei"));
    tx().InsertPageBreak();
    tippen(QStringLiteral("Drei"));
    const QString vorher = tx().Text();
    ASSERT_TRUE(vorher.contains(QLatin1Char('\f'))) << vorher.toStdString();
    QTextCursor c(tx().document());
    c.setPosition(2);
    tx().setTextCursor(c);
    tippen(QStringLiteral("ns"));
    EXPECT_EQ(tx().Text(), QString(vorher).insert(2, QStringLiteral("ns")));
    QTest::keyClick(&tx(), Qt::Key_Return);
    const QString danach = tx().Text();
    EXPECT_EQ(danach.count(QLatin1Char('\f')), 1);
    EXPECT_EQ(danach.indexOf(QLatin1Char('\f')), vorher.indexOf(QLatin1Char('\f')) + 4) << danach.toStdString();
}

// A .docx with line spacing (a share of a line, exact, at least), saved as RTF and opened again:
// every paragraph keeps its line spacing, and the lines lie where they lay.
TEST_F(Buerobrief, LineSpacingOfADocxSurvivesSavingAsRtf)
{
    oeffnen("formate.docx");
    auto abstaende = [&] {
        QList<QPair<int, double>> a;
        for (QTextBlock b = tx().document()->begin(); b.isValid(); b = b.next())
            a.append({b.blockFormat().lineHeightType(), std::round(b.blockFormat().lineHeight() * 100) / 100});
        return a;
    };
    const auto vorher = abstaende();
    const QList<Zeile> zeilenVorher = zeilen(*tx().document());
    ASSERT_TRUE(std::any_of(vorher.begin(), vorher.end(), [](const auto &a) { return a.first == QTextBlockFormat::FixedHeight; }));
    ASSERT_TRUE(std::any_of(vorher.begin(), vorher.end(), [](const auto &a) { return a.first == QTextBlockFormat::ProportionalHeight; }));
    const QString datei = pfad(QStringLiteral("formate.rtf"));
    dialoge.antworteText(datei);
    FileSaveAs(*frame);
    ASSERT_EQ(aktiv()->pfad(), datei);
    QString p = datei;
    FileOpen(*frame, p);
    ASSERT_EQ(aktiv()->pfad(), datei);
    EXPECT_EQ(abstaende(), vorher);
    EXPECT_EQ(zeilen(*tx().document()), zeilenVorher);
}
