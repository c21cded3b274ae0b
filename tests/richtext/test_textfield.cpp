#include "platform/richtext/TextField.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextModel.h"
#include "platform/ui/VbFarbe.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>
#include <gtest/gtest.h>
#include <functional>
#include <random>

using richtext::RichTextError;
using richtext::TextField;
using richtext::TextModel;

using ui::FarbeAusWert;
using ui::WertAusFarbe;

namespace {
const QString kFix = QStringLiteral(TP_FIXTURES_DIR "/richtext/");

// CR LF pairs, a lone LF (soft break), empty paragraphs, umlauts, a text ending in a pair.
const QString kSample = QString::fromUtf8("Äpfel\r\nund Öl\r\n\r\nZeile\nweich\r\n\r\n\r\nß Ende\r\n");
} // namespace

TEST(TextModel, TextKeepsCrLfAndLoneLf)
{
    TextField f;
    f.setText(kSample);
    EXPECT_EQ(f.Text(), kSample);
    EXPECT_EQ(f.TextLength(), kSample.size());
    // The document holds one paragraph per CR LF and the soft break inside its paragraph.
    EXPECT_EQ(f.document()->blockCount(), 8);
    EXPECT_TRUE(f.document()->findBlockByNumber(3).text().contains(QChar::LineSeparator));
    // A lone CR is a paragraph end.
    f.setText(QStringLiteral("a\rb"));
    EXPECT_EQ(f.Text(), QStringLiteral("a\r\nb"));
}

TEST(TextModel, EverySelectionRoundTrips)
{
    TextField f;
    f.setText(kSample);
    const int n = int(kSample.size());
    // Once built from the document piece by piece, once from the cached whole text.
    for (int pass = 0; pass < 2; ++pass) {
        f.setText(QString());
        f.setText(kSample);
        if (pass == 1) {
            ASSERT_EQ(f.Text(), kSample);
        }
        for (int start = 0; start <= n; ++start) {
            for (int len = 0; len <= n - start; ++len) {
                f.setSelStart(start);
                f.setSelLength(len);
                ASSERT_EQ(f.SelStart(), start) << start << "," << len;
                ASSERT_EQ(f.SelLength(), len) << start << "," << len;
                ASSERT_EQ(f.SelText(), kSample.mid(start, len)) << pass << ": " << start << "," << len;
            }
        }
    }
}

// Positions are mapped by walking from the places asked for last; after any change those are
// forgotten. Between changes, positions far apart and next to each other are asked for in turn,
// and each must match the mapping counted from the text itself.
TEST(TextModel, PositionMappingStaysRightAcrossChanges)
{
    TextField f;
    std::mt19937 zufall(11);
    const QString stuecke[] = {"Wort ", "\r\n", "\n", "ä", "\r\n\r\n", "lang und länger "};
    QString text;
    for (int i = 0; i < 400; ++i)
        text += stuecke[zufall() % std::size(stuecke)];
    f.setText(text);
    for (int runde = 0; runde < 40; ++runde) {
        const QString t = f.Text();
        // Document position of each model position, counted: an LF after a CR is no character.
        std::vector<int> intern(size_t(t.size() + 1));
        int d = 0;
        for (qsizetype i = 0; i <= t.size(); ++i) {
            intern[size_t(i)] = d;
            if (i < t.size() && !(t[i] == u'\n' && i > 0 && t[i - 1] == u'\r'))
                ++d;
        }
        for (int k = 0; k < 60; ++k) {
            const int p = k % 3 == 0 ? int(zufall() % uint(t.size() + 1))
                                     : std::min(int(t.size()), int(zufall() % 8) + (k > 0 ? k * 37 % int(t.size() + 1) : 0));
            bool zwischen = false;
            const int i = f.model().toInternal(p, &zwischen);
            const bool zwischenSoll = p > 0 && p < t.size() && t[p - 1] == u'\r' && t[p] == u'\n';
            // Between CR and LF: the end of that paragraph, where the CR stands.
            ASSERT_EQ(i, intern[size_t(zwischenSoll ? p - 1 : p)]) << "round " << runde << " at " << p;
            ASSERT_EQ(zwischen, zwischenSoll) << "round " << runde << " at " << p;
            if (!zwischen) {
                ASSERT_EQ(f.model().toExternal(i), p) << "round " << runde << " at " << p;
            }
        }
        f.setSelStart(int(zufall() % uint(t.size() + 1)));
        f.setSelLength(int(zufall() % 40));
        f.setSelText(runde % 2 ? QString() : stuecke[zufall() % std::size(stuecke)].repeated(int(zufall() % 5)));
    }
}

TEST(TextModel, SelectionIsClamped)
{
    TextField f;
    f.setText(QStringLiteral("abc\r\nde"));
    struct Case { int start, len, wantStart, wantLen; };
    const Case cases[] = {
        {0, 100, 0, 7}, {5, 10, 5, 2}, {7, 3, 7, 0}, {50, 2, 7, 0}, {-3, 2, 0, 2}, {2, -1, 2, 0},
    };
    for (const Case &c : cases) {
        f.setSelStart(c.start);
        f.setSelLength(c.len);
        EXPECT_EQ(f.SelStart(), c.wantStart) << c.start << "," << c.len;
        EXPECT_EQ(f.SelLength(), c.wantLen) << c.start << "," << c.len;
    }
}

TEST(TextModel, PositionsFromTheCursorCountCrLfAsTwo)
{
    TextField f;
    f.setText(QStringLiteral("ab\r\ncd\nef"));
    // The user's caret (a QTextCursor) behind "c": document position 4, model position 5.
    QTextCursor c(f.document());
    c.setPosition(4);
    f.setTextCursor(c);
    EXPECT_EQ(f.SelStart(), 5);
    c.setPosition(7, QTextCursor::KeepAnchor); // behind the soft break "\n"
    f.setTextCursor(c);
    EXPECT_EQ(f.SelStart(), 5);
    EXPECT_EQ(f.SelLength(), 3);
    EXPECT_EQ(f.SelText(), QStringLiteral("d\ne"));
}

TEST(TextModel, ReplacingSelectionsLikeTheOriginal)
{
    struct Case { const char *text; int start, len; const char *insert; const char *want; int caret; };
    const Case cases[] = {
        // Countdown: the paragraph and its CR go, the LF stays as a soft break.
        {"P1\r\nP2\r\nP3", 0, 3, "", "\nP2\r\nP3", 0},
        {"P1\r\nP2\r\nP3", 0, 4, "", "P2\r\nP3", 0},
        // A whole pair and more.
        {"ab\r\n\r\ncd", 2, 4, "", "abcd", 2},
        // Inserting between CR and LF: CR, the text, LF as a soft break.
        {"a\r\nb", 2, 0, "X", "a\r\nX\nb", 4},
        // Plain replacement with umlauts and a paragraph end in the new text.
        {"Hallo Welt", 6, 4, "Öl\r\nÜber", "Hallo Öl\r\nÜber", 14},
        // A lone LF in the new text stays a soft break.
        {"xy", 1, 0, "1\n2", "x1\n2y", 4},
    };
    for (const Case &c : cases) {
        TextField f;
        f.setText(QString::fromUtf8(c.text));
        f.setSelStart(c.start);
        f.setSelLength(c.len);
        f.setSelText(QString::fromUtf8(c.insert));
        EXPECT_EQ(f.Text(), QString::fromUtf8(c.want)) << c.text;
        EXPECT_EQ(f.SelStart(), c.caret) << c.text;
        EXPECT_EQ(f.SelLength(), 0) << c.text;
    }
}

// The whole text is built from the document's raw text, widened in place; it must be the same text the
// paragraph walk gives, and as long as length() says, for documents with everything a paragraph
// walk sees differently from the raw text: tables (also nested, first and last), frames, images,
// soft breaks, non-breaking blanks, empty paragraphs, and page breaks with form feeds.
TEST(TextModel, WholeTextFromTheRawTextEqualsTheParagraphWalk)
{
    auto umbruch = [](QTextCursor &c) {
        QTextBlockFormat b;
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(b);
    };
    struct Case { const char *name; std::function<void(QTextCursor &)> build; const char *want; };
    const Case cases[] = {
        {"empty", [](QTextCursor &) {}, ""},
        {"paragraphs, soft break, nbsp, empty paragraphs",
         [](QTextCursor &c) { c.insertText(QString::fromUtf8("Äb\u2028c\u00a0d\u2029\u2029e\u2029")); },
         "Äb\nc\u00a0d\r\n\r\ne\r\n"},
        {"image between words",
         [](QTextCursor &c) {
             c.insertText(QStringLiteral("a"));
             c.insertImage(QStringLiteral("x.png"));
             c.insertText(QStringLiteral("b"));
         },
         "a\uFFFCb"},
        {"table in the middle",
         [](QTextCursor &c) {
             c.insertText(QStringLiteral("vor"));
             QTextTable *t = c.insertTable(2, 2);
             t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A"));
             t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("D\u2029E"));
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("nach"));
         },
         nullptr},
        {"table first and last, nested table",
         [](QTextCursor &c) {
             QTextTable *t = c.insertTable(1, 2);
             QTextCursor in = t->cellAt(0, 1).firstCursorPosition();
             in.insertTable(2, 1)->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("tief"));
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("mitte"));
             c.insertTable(1, 1);
         },
         nullptr},
        {"frame", [](QTextCursor &c) {
             c.insertText(QStringLiteral("x"));
             c.insertFrame(QTextFrameFormat());
             c.insertText(QStringLiteral("im Rahmen"));
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("danach"));
         },
         nullptr},
        {"page breaks, also after a table and on an empty paragraph",
         [umbruch](QTextCursor &c) {
             c.insertText(QStringLiteral("eins"));
             umbruch(c);
             c.insertText(QStringLiteral("zwei"));
             c.insertTable(1, 2);
             c.movePosition(QTextCursor::End);
             umbruch(c);
             umbruch(c);
             c.insertText(QStringLiteral("drei"));
         },
         nullptr},
    };
    for (const Case &k : cases) {
        for (const bool seiten : {false, true}) {
            QTextDocument doc;
            QTextCursor c(&doc);
            k.build(c);
            TextModel m(&doc);
            m.setPageBreaks(seiten);
            const QString ganz = m.text();
            EXPECT_EQ(ganz, m.textByBlocks()) << k.name << " " << seiten;
            EXPECT_EQ(TextModel::modelText(doc, seiten), ganz) << k.name << " " << seiten;
            EXPECT_EQ(ganz.size(), m.length()) << k.name << " " << seiten;
            if (k.want)
                EXPECT_EQ(ganz, QString::fromUtf8(k.want)) << k.name;
            // Every paragraph stands at its mapped place in the whole text.
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                EXPECT_EQ(ganz.mid(m.toExternal(b.position()), b.length() - 1),
                          b.text().replace(QChar::LineSeparator, u'\n'))
                    << k.name << " " << seiten << " block " << b.blockNumber();
        }
    }
    // The page breaks come out as form feeds in place of CR LF.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"));
    umbruch(c);
    c.insertText(QStringLiteral("b"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("c"));
    TextModel m(&doc);
    m.setPageBreaks(true);
    EXPECT_EQ(m.text(), QStringLiteral("a\fb\r\nc"));
}

// A document built beside the field comes with its text: Text() gives it; a text that cannot be
// the document's is not taken.
TEST(TextField, TakesTheTextMadeWithItsDocument)
{
    auto dok = [] {
        auto d = std::make_unique<QTextDocument>();
        QTextCursor(d.get()).insertText(QStringLiteral("Erster\u2029zweiter Absatz"));
        return d;
    };
    TextField f;
    std::unique_ptr<QTextDocument> d = dok();
    const QString text = TextModel::modelText(*d);
    EXPECT_EQ(text, QStringLiteral("Erster\r\nzweiter Absatz"));
    f.setTextDocument(std::move(d), text);
    EXPECT_EQ(f.Text(), text);
    EXPECT_EQ(f.Text().constData(), text.constData()) << "taken, not built again";
    f.setTextDocument(dok(), QStringLiteral("zu kurz"));
    EXPECT_EQ(f.Text(), text);
    // Typing drops it.
    f.setSelStart(0);
    f.setSelText(QStringLiteral("X"));
    EXPECT_EQ(f.Text(), "X" + text);
}

TEST(TextModel, ChangeAndSelChangeOnlyOnRealChanges)
{
    TextField f;
    QSignalSpy change(&f, &TextField::Change);
    QSignalSpy sel(&f, &TextField::SelChange);
    f.setText(QStringLiteral("eins\r\nzwei"));
    EXPECT_EQ(change.count(), 1);
    f.setText(QStringLiteral("eins\r\nzwei")); // same text
    EXPECT_EQ(change.count(), 1);
    f.setSelStart(0); // the caret is already at 0
    const int selBefore = sel.count();
    f.setSelStart(0);
    EXPECT_EQ(sel.count(), selBefore);
    f.setSelStart(5); // between CR and LF: a real change
    EXPECT_EQ(sel.count(), selBefore + 1);
    f.setSelStart(5);
    EXPECT_EQ(sel.count(), selBefore + 1);
    f.setSelLength(3);
    EXPECT_EQ(sel.count(), selBefore + 2);
    // Formatting is no change of the text.
    f.setSelStart(0);
    f.setSelLength(4);
    f.setSelColor(Qt::red);
    f.setSelBold(true);
    f.setFontSize(20);
    EXPECT_EQ(change.count(), 1);
    f.setSelText(QStringLiteral("drei"));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(f.Text(), QStringLiteral("drei\r\nzwei"));
}

TEST(TextModel, SelChangeHandlerCanHoldTheCaret)
{
    // The paragraph reader sets the caret back in the selection-change handler.
    TextField f;
    f.setText(QStringLiteral("abc\r\ndef"));
    const int hold = 4; // between CR and LF
    f.setSelStart(hold);
    int calls = 0;
    QObject::connect(&f, &TextField::SelChange, [&] {
        ++calls;
        f.setSelStart(hold);
    });
    QTextCursor c(f.document());
    c.setPosition(1);
    f.setTextCursor(c); // as if the user clicked
    EXPECT_EQ(f.SelStart(), hold);
    EXPECT_LE(calls, 2);
}

TEST(TextField, LockedStopsTheUserNotTheCode)
{
    TextField f;
    f.setText(QStringLiteral("fest"));
    f.setLocked(true);
    f.show();
    f.setFocus();
    f.setSelStart(4);
    QTest::keyClicks(&f, QStringLiteral("xyz"));
    EXPECT_EQ(f.Text(), QStringLiteral("fest"));
    f.setSelText(QStringLiteral("!"));
    EXPECT_EQ(f.Text(), QStringLiteral("fest!"));
    f.setLocked(false);
    QTest::keyClicks(&f, QStringLiteral("ab"));
    EXPECT_EQ(f.Text(), QStringLiteral("fest!ab"));
}

TEST(TextField, KeyAndMouseSignals)
{
    TextField f;
    f.resize(300, 200);
    f.show();
    f.setText(QStringLiteral("Wort"));
    QList<int> downs, presses, ups, buttons;
    QObject::connect(&f, &TextField::KeyDown, [&](int &code, int) { downs << code; });
    QObject::connect(&f, &TextField::KeyPress, [&](int &ascii) {
        presses << ascii;
        if (ascii == 'q')
            ascii = 0; // swallowed
    });
    QObject::connect(&f, &TextField::KeyUp, [&](int code, int) { ups << code; });
    QObject::connect(&f, &TextField::MouseDown, [&](int b, int, int, int) { buttons << b; });
    QSignalSpy clicks(&f, &TextField::Click);
    f.setFocus();
    f.setSelStart(4);
    QTest::keyClick(&f, Qt::Key_A);
    QTest::keyClick(&f, Qt::Key_Q);
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.Text(), QStringLiteral("Worta"));
    EXPECT_EQ(downs, (QList<int>{65, 81, 113}));
    EXPECT_EQ(presses, (QList<int>{'a', 'q'}));
    EXPECT_EQ(ups, (QList<int>{65, 81, 113}));
    QTest::mousePress(f.viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    QTest::mouseRelease(f.viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(buttons, (QList<int>{4, 1}));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(f.Text(), QStringLiteral("Worta")); // no paste by the middle button
}

TEST(TextField, LineFromChar)
{
    TextField f;
    f.resize(400, 300);
    f.setLineWrapMode(QTextEdit::NoWrap);
    f.setText(QStringLiteral("eins\r\nzwei\ndrei\r\n\r\nvier"));
    f.show();
    EXPECT_EQ(f.GetLineFromChar(0), 0);
    EXPECT_EQ(f.GetLineFromChar(5), 0);  // between CR and LF
    EXPECT_EQ(f.GetLineFromChar(6), 1);
    EXPECT_EQ(f.GetLineFromChar(11), 2); // after the soft break
    EXPECT_EQ(f.GetLineFromChar(18), 3);
    EXPECT_EQ(f.GetLineFromChar(f.TextLength()), 4);
}

// The line numbers are kept per paragraph and counted again only where something changed. After
// every kind of change they must equal the lines counted by walking all paragraphs of the layout:
// typing, deleting across paragraphs, a larger font on a part (new breaks), a narrower window,
// a new font for all, and edits inside a table whose columns share the width by their content.
// A look at an early line between two changes leaves the paragraphs behind it to be counted
// later, after the next change has moved them.
TEST(TextField, LineNumbersFollowEveryChangeOfTextAndLayout)
{
    auto gezaehlt = [](TextField &f, int pos) {
        QTextDocument *doc = f.document();
        const int p = f.model().toInternal(pos);
        const QTextBlock block = doc->findBlock(p);
        doc->documentLayout()->blockBoundingRect(block);
        int n = 0;
        for (QTextBlock b = doc->begin(); b.isValid() && b != block; b = b.next())
            n += (b.layout() && b.layout()->lineCount() > 0) ? b.layout()->lineCount() : 1;
        const QTextLine line = block.layout()->lineForTextPosition(p - block.position());
        return n + (line.isValid() ? line.lineNumber() : std::max(0, block.layout()->lineCount() - 1));
    };
    TextField f;
    f.resize(320, 200);
    f.show();
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Absatz %1 ").arg(i) + QStringLiteral("mit Wörtern ").repeated(i % 7 * 3) + "\r\n";
    f.setText(text);

    std::mt19937 zufall(5);
    auto stelle = [&](int bis) { return int(zufall() % uint(bis + 1)); };
    auto pruefen = [&](int pos, int runde) {
        ASSERT_EQ(f.GetLineFromChar(pos), gezaehlt(f, pos)) << "round " << runde << " at " << pos;
    };
    for (int runde = 0; runde < 150; ++runde) {
        const int a = stelle(f.TextLength());
        switch (zufall() % 12) {
        case 0: case 1: case 2:
            f.setSelStart(a);
            f.setSelText(QStringLiteral("eingefügt ").repeated(int(zufall() % 20)));
            break;
        case 3: case 4:
            f.setSelStart(a);
            f.setSelLength(int(zufall() % 300));
            f.setSelText(QString());
            break;
        case 5: case 6:
            f.setSelStart(a);
            f.setSelText(QStringLiteral("neu\r\nund noch ein Absatz\r\n"));
            break;
        case 7: case 8:
            f.setSelStart(a);
            f.setSelLength(400);
            f.setSelFontSize(runde % 2 ? 20 : 8);
            break;
        case 9:
            f.resize(200 + int(zufall() % 300), 200);
            QCoreApplication::processEvents();
            break;
        case 10:
            f.setFontSize(runde % 2 ? 14 : 9);
            break;
        case 11: {
            auto *t = qobject_cast<QTextTable *>(f.document()->rootFrame()->childFrames().value(0));
            if (!t) {
                QTextCursor c(f.document());
                c.setPosition(f.model().toInternal(a));
                t = c.insertTable(2, 2);
                for (int zelle = 0; zelle < 4; ++zelle)
                    t->cellAt(zelle / 2, zelle % 2).lastCursorPosition().insertText(
                        QStringLiteral("Zelle mit Text, der umbricht, ").repeated(zelle + 1));
            }
            t->cellAt(0, 0).lastCursorPosition().insertText(QStringLiteral(" Langwortohneumbruch"));
            break;
        }
        }
        pruefen(stelle(f.TextLength() / 3), runde);
        if (runde % 4 == 3) {
            for (int pos : {stelle(f.TextLength() / 2), f.TextLength() / 2 + stelle(f.TextLength() / 2), f.TextLength()})
                pruefen(pos, runde);
        }
    }

    // A wider first column makes the second one break into more lines.
    f.resize(320, 200);
    QCoreApplication::processEvents();
    f.setText(QStringLiteral("Tabelle:"));
    QTextCursor c(f.document());
    c.movePosition(QTextCursor::End);
    QTextTable *t = c.insertTable(1, 2);
    t->cellAt(0, 1).lastCursorPosition().insertText(QStringLiteral("Zelle mit Text, der umbricht, ").repeated(2));
    t->cellAt(0, 0).lastCursorPosition().insertText(QStringLiteral("kurz"));
    pruefen(f.TextLength(), -1);
    t->cellAt(0, 0).lastCursorPosition().insertText(QStringLiteral(" Langwortohneumbruchsehrlangwortohneumbruch"));
    pruefen(f.TextLength(), -1);
}

TEST(TextField, FilesAndTheirErrors)
{
    TextField f;
    RichTextError e = f.LoadFile(kFix + "notrtf.rtf", TextField::rtfRTF);
    EXPECT_EQ(e.number, RichTextError::InvalidFormat);
    EXPECT_EQ(e.description, QStringLiteral("Ungültiges Dateiformat"));
    e = f.LoadFile(kFix + "gibtesnicht.rtf", TextField::rtfRTF);
    EXPECT_EQ(e.number, RichTextError::FileNotFound);
    EXPECT_FALSE(e.description.isEmpty());

    const QString want = QString::fromUtf8("Grüße aus Köln\r\nZweite Zeile €\r\nDritte\r\nVierte");
    for (const char *name : {"utf8.txt", "cp1252.txt"}) {
        ASSERT_TRUE(f.LoadFile(kFix + name, TextField::rtfText).ok()) << name;
        EXPECT_EQ(f.Text(), want) << name;
    }

    // RTF and text written, read back; the file is replaced whole.
    const QString dir = testenv::tempFolder();
    f.setSelStart(0);
    f.setSelLength(5);
    f.setSelBold(true);
    ASSERT_TRUE(f.SaveFile(dir + "DuvoDUV.bin", TextField::rtfRTF).ok());
    TextField g;
    ASSERT_TRUE(g.LoadFile(dir + "DuvoDUV.bin", TextField::rtfRTF).ok());
    EXPECT_EQ(g.Text(), want);
    g.setSelStart(1);
    EXPECT_TRUE(g.SelBold());
    g.setSelStart(8);
    EXPECT_FALSE(g.SelBold());
    ASSERT_TRUE(f.SaveFile(dir + "t.txt", TextField::rtfText).ok());
    QFile t(dir + "t.txt");
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // plain text goes out as UTF-8, also when it came from a Windows-1252 file
    EXPECT_EQ(t.readAll(), want.toUtf8());
    // Saving into a folder that does not exist fails with an error, not silently.
    EXPECT_TRUE(f.SaveFile(dir + "nix/da/x.rtf", TextField::rtfRTF).failed());
}

// Saving onto a full disk fails with the reason and leaves the old file whole, as text and as
// RTF (DuvoDUV.bin at close is the RTF case).
TEST(TextField, SaveOnAFullDiskKeepsTheOldFile)
{
    TP_VOLLER_DATENTRAEGER(disk);
    ASSERT_TRUE(disk.anlegen("DuvoDUV.bin", "{\\rtf1 alt}"));
    ASSERT_TRUE(disk.anlegen("text.txt", "alt"));
    disk.fuellen();
    TextField f;
    f.setText(QString::fromUtf8("Ein ganz neuer Text für die Datei"));
    for (const auto &[name, typ] : {std::pair{"DuvoDUV.bin", int(TextField::rtfRTF)}, {"text.txt", int(TextField::rtfText)}}) {
        const RichTextError e = f.SaveFile(disk.pfad(name), typ);
        EXPECT_EQ(e.number, RichTextError::PathFileAccess) << name;
        EXPECT_EQ(e.description, QString::fromUtf8("Der Datenträger ist voll.")) << name;
    }
    EXPECT_EQ(disk.lesen("DuvoDUV.bin"), "{\\rtf1 alt}");
    EXPECT_EQ(disk.lesen("text.txt"), "alt");
    EXPECT_EQ(disk.dateien(), QStringList({"DuvoDUV.bin", "fuellung", "text.txt"}));
}

TEST(TextField, TextRtfTakesPlainTextAsText)
{
    TextField f;
    f.setTextRTF(QStringLiteral("nur Text\r\nzwei"));
    EXPECT_EQ(f.Text(), QStringLiteral("nur Text\r\nzwei"));
    f.setTextRTF(QStringLiteral("{\\rtf1\\ansi {\\b fett} normal\\par zwei}"));
    EXPECT_EQ(f.Text(), QStringLiteral("fett normal\r\nzwei"));
    const QString rtf = f.TextRTF();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    TextField g;
    g.setTextRTF(rtf);
    EXPECT_EQ(g.Text(), f.Text());
}

TEST(TextField, FontAppliesToTheWholeText)
{
    TextField f;
    f.setText(QStringLiteral("abc\r\ndef"));
    f.setFontName(QStringLiteral("Courier"));
    f.setFontSize(20);
    f.setFontBold(true);
    EXPECT_EQ(f.FontName(), QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(f.FontSize(), 20);
    f.setSelStart(6);
    f.setSelLength(1);
    EXPECT_TRUE(f.SelBold());
    EXPECT_DOUBLE_EQ(f.SelFontSize(), 20);
    EXPECT_EQ(f.SelFontName(), QStringLiteral("Courier"));
    f.setSelColor(QColor(0, 0, 255));
    EXPECT_EQ(f.SelColor(), QColor(0, 0, 255));
    EXPECT_EQ(FarbeAusWert(0x80FFFF), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(WertAusFarbe(QColor(0xFF, 0xFF, 0x80)), 0x80FFFF);
}

namespace {
// A caret picture as the reading window makes it: a stripe and a dark round badge.
QPixmap badge()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setPen(Qt::NoPen);
    m.setBrush(QColor(0x20, 0x60, 0xC0));
    m.drawRect(0, 0, 4, 32);
    m.drawEllipse(QRectF(6, 2, 24, 24));
    return p;
}

// Whether any pixel of the rectangle differs from the colour.
bool etwasAnderesAls(const QImage &bild, const QRect &r, const QColor &farbe)
{
    for (int y = qMax(0, r.top()); y <= qMin(bild.height() - 1, r.bottom()); ++y)
        for (int x = qMax(0, r.left()); x <= qMin(bild.width() - 1, r.right()); ++x)
            if (bild.pixelColor(x, y).rgb() != farbe.rgb())
                return true;
    return false;
}
} // namespace

// The speaker's picture at the caret: it covers no character, stands level with the caret's line
// and leaves nothing behind where the caret was (what the screen shows, not a fresh drawing).
TEST(TextField, CaretPictureBesideTheTextFollowsTheCaret)
{
    const QColor grund(255, 255, 192);
    QWidget fenster;
    fenster.resize(420, 320);
    TextField f(&fenster);
    f.setGeometry(0, 0, 420, 320);
    f.setBackColor(grund);
    f.setFontSize(14);
    f.setText(QStringLiteral("Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\nVierte Zeile"));
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    f.setFocus();
    f.setSelStart(6);   // before the "Z" of "Zeile"
    QCoreApplication::processEvents();

    // the character after the caret, in the text area, without and with the picture
    auto zeichenNachCaret = [&] {
        const QRect caret = f.cursorRect();
        f.setSelStart(7);
        const int rechts = f.cursorRect().left();
        f.setSelStart(6);
        QCoreApplication::processEvents();
        const QRect r(caret.left() + 3, caret.top(), rechts - caret.left() - 3, caret.height());
        return f.viewport()->grab().toImage().copy(r);
    };
    const QImage ohne = zeichenNachCaret();
    f.setCaretPicture(badge());
    QCoreApplication::processEvents();
    EXPECT_EQ(zeichenNachCaret(), ohne) << "the picture covers the character after the caret";

    // beside the text, level with the caret's line
    const QRect bild1 = f.caretPictureRect();
    ASSERT_FALSE(bild1.isEmpty());
    EXPECT_LE(bild1.right(), f.viewport()->geometry().left());
    const QRect zeile1 = f.cursorRect().translated(f.viewport()->pos());
    EXPECT_TRUE(bild1.top() <= zeile1.center().y() && zeile1.center().y() <= bild1.bottom());

    // the caret goes to the third line: the picture with it, nothing of it stays on line one
    f.setSelStart(int(QStringLiteral("Erste Zeile\r\nZweite Zeile\r\n").size()));
    QTest::qWait(50);
    const QRect bild3 = f.caretPictureRect();
    EXPECT_GT(bild3.top(), bild1.bottom());
    const QImage schirm = fenster.screen()->grabWindow(fenster.winId()).toImage();
    const QPoint ursprung = f.mapTo(&fenster, QPoint(0, 0));
    EXPECT_FALSE(etwasAnderesAls(schirm, bild1.translated(ursprung), grund)) << "an old picture stayed";
    EXPECT_TRUE(etwasAnderesAls(schirm, bild3.translated(ursprung), grund));

    // taken away: the text has the whole width again
    f.setCaretPicture(QPixmap());
    EXPECT_TRUE(f.caretPictureRect().isEmpty());
    EXPECT_EQ(f.viewport()->geometry().left(), f.contentsRect().left());
}

// Qt's layout takes the text edit's unlimited page height as pages of 8,388,607 pixels and used to
// loop for good at the first line reaching over that: a text this tall hung the field.
TEST(TextField, ATextTallerThanEightMillionPixelsIsLaidOutWhole)
{
    TextField f;
    f.resize(400, 300);
    f.show();
    f.setText(QString(QStringLiteral("Zeile\r\n")).repeated(700000));
    QTextDocument *doc = f.document();
    const auto ausgelegt = [&] {
        const QTextBlock b = doc->lastBlock();
        return b.layout() && b.layout()->lineCount() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 120000);
    EXPECT_GT(doc->documentLayout()->documentSize().height(), 8400000);
    // laid out anew at another width, from a place far down
    f.verticalScrollBar()->setValue(f.verticalScrollBar()->maximum());
    f.resize(360, 300);
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 120000);
    EXPECT_GT(doc->documentLayout()->documentSize().height(), 8400000);
    // the lines follow each other down to the end
    const QTextBlock letzter = doc->lastBlock().previous();
    EXPECT_GT(doc->documentLayout()->blockBoundingRect(letzter).top(), 8400000);
}

// The same with hard page breaks (an imported letter has them): the field shows none of them, so
// its text of some 9 million pixels is laid out whole in the field's own pages, without a gap at a
// break, and the breaks are still there when the text is written out.
TEST(TextField, ATallTextWithPageBreaksIsLaidOutWholeAndKeepsItsBreaks)
{
    auto machen = [](bool umbrueche) {
        auto doc = std::make_unique<QTextDocument>();
        QFont gross = doc->defaultFont();
        gross.setPixelSize(200);
        doc->setDefaultFont(gross);
        QTextCursor c(doc.get());
        for (int i = 0; i < 40000; ++i) {
            if (i > 0) {
                QTextBlockFormat f;
                if (umbrueche && i == 3)
                    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                if (umbrueche && i == 30000)
                    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(f);
            }
            c.insertText(QStringLiteral("Zeile"));
        }
        return doc;
    };
    TextField f;
    f.resize(400, 300);
    f.show();
    const auto ausgelegt = [&] {
        const QTextBlock b = f.document()->lastBlock();
        return b.layout() && b.layout()->lineCount() > 0;
    };
    // the height without breaks, to hold the one with breaks against
    f.setTextDocument(machen(false));
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 120000);
    const qreal ohne = f.document()->documentLayout()->documentSize().height();
    ASSERT_GT(ohne, 8400000);

    auto mitUmbruechen = machen(true);
    const QByteArray rtfVorher = rtf::write(mitUmbruechen.get());
    ASSERT_EQ(rtfVorher.count("\\page"), 2);
    f.setTextDocument(std::move(mitUmbruechen));
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 120000);
    QTextDocument *doc = f.document();
    EXPECT_NEAR(doc->documentLayout()->documentSize().height(), ohne, 1000) << "a gap at a break";
    const QTextBlock nachUmbruch = doc->findBlockByNumber(3);
    EXPECT_LT(doc->documentLayout()->blockBoundingRect(nachUmbruch).top(), 4 * ohne / 40000);
    // written out (and copied) with its breaks, and the view unchanged after it
    EXPECT_EQ(f.TextRTF().toLatin1(), rtfVorher);
    const QString datei = testenv::tempFolder() + QStringLiteral("/umbrueche.rtf");
    ASSERT_TRUE(f.SaveFile(datei).ok());
    EXPECT_EQ(testenv::readFile(datei), rtfVorher);
    f.setSelStart(0);
    f.setSelLength(int(QStringLiteral("Zeile\r\nZeile\r\nZeile\r\nZei").size()));
    EXPECT_TRUE(f.SelRTF().contains(QStringLiteral("\\page")));
    f.verticalScrollBar()->setValue(f.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_NEAR(doc->documentLayout()->documentSize().height(), ohne, 1000);
    // the text read back from the file has them too, and the field lays it out without gaps
    ASSERT_TRUE(f.LoadFile(datei).ok());
    QTRY_VERIFY_WITH_TIMEOUT(ausgelegt(), 120000);
    // (in the field's own font, some 0.8 million pixels: a break kept for the layout would begin
    // the next of the field's 4-million-pixel pages)
    EXPECT_LT(f.document()->documentLayout()->documentSize().height(), 4000000);
    EXPECT_EQ(f.TextRTF().toLatin1().count("\\page"), 2);
}
