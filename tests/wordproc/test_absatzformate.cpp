// The control's page breaks in its text, and lists, tab stops and headings through RTF and .txm.
#include "platform/doccontrol/DocControl.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using wp::DocControl;

namespace {
// True when the block format carries the always-before page break bit, which is how a form feed in
// the control's text shows up in its paragraphs.
bool startsPage(const QTextBlock &b)
{
    return b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}
} // namespace

TEST(WpControlText, APageBreakIsAFormFeedInTheText)
{
    DocControl d;
    d.dokument().needPages();
    d.setText("abc");
    d.setSelStart(3);
    // Inserting at position 3 splits the paragraph, so the form feed turns into a second block
    // with a page break, yet Text() still gives it back as \f.
    d.setSelText("\fdef");
    EXPECT_EQ(d.Text(), "abc\fdef");
    EXPECT_EQ(d.document()->blockCount(), 2);
    EXPECT_TRUE(startsPage(d.document()->lastBlock()));
    EXPECT_EQ(d.CurrentPages(), 2);
    // The caret lands after the inserted text: 3 for abc, 1 for the form feed and 3 for def, so 7.
    EXPECT_EQ(d.SelStart(), 7);
    // positions count the form feed once
    d.setSelStart(4);
    d.setSelLength(3);
    EXPECT_EQ(d.SelText(), "def");
    // Position 2 with length 3 spans c, the break and d, so a selection across the block boundary
    // returns the form feed in its place.
    d.setSelStart(2);
    d.setSelLength(3);
    EXPECT_EQ(d.SelText(), "c\fd");

    // text put in front of the next page's first paragraph: its new paragraphs stay on that page
    d.setSelStart(4);
    // The text goes in after the form feed and before def; the break stays on the paragraph that
    // now begins with 1, and 2def gets no break of its own.
    d.setSelText("1\r\n2");
    EXPECT_EQ(d.Text(), "abc\f1\r\n2def");
    EXPECT_EQ(d.CurrentPages(), 2);

    // the break taken out joins the pages; undo brings it back
    d.setSelStart(3);
    d.setSelLength(1);
    // The form feed at position 3 is one selectable character, and replacing it with an empty
    // string removes the break.
    EXPECT_EQ(d.SelText(), "\f");
    d.setSelText(QString());
    EXPECT_EQ(d.Text(), "abc1\r\n2def");
    EXPECT_EQ(d.CurrentPages(), 1);
    d.Undo();
    EXPECT_EQ(d.Text(), "abc\f1\r\n2def");

    // the whole text set with form feeds; the page break of the control's own command reads alike
    d.setText("x\fy\r\nz\f");
    EXPECT_EQ(d.Text(), "x\fy\r\nz\f");
    // Three pages: x, then y and z, then the empty paragraph left by the trailing form feed, which
    // Text() still returns at the end.
    EXPECT_EQ(d.CurrentPages(), 3);
    d.setText("eins");
    d.moveCursor(QTextCursor::End);
    // InsertPageBreak at the end yields the same \f in Text() as a typed form feed.
    d.InsertPageBreak();
    d.textCursor().insertText("zwei");
    EXPECT_EQ(d.Text(), "eins\fzwei");
}

TEST(WpControlText, ListsTabsAndHeadingsSurviveRtfAndTxm)
{
    DocControl d;
    d.setText("Titel\r\nPunkt eins\r\nPunkt zwei\r\nUnterpunkt A\r\nZahl i\r\nSpalten");
    // Puts the caret at the start of paragraph block, so the next setting applies to that
    // paragraph alone.
    auto zu = [&d](int block) {
        QTextCursor c(d.document()->findBlockByNumber(block));
        d.setTextCursor(c);
    };
    zu(0);
    ASSERT_TRUE(d.setStyle("Überschrift 1"));
    // a bulleted list of two paragraphs
    QTextCursor c(d.document()->findBlockByNumber(1));
    // Anchor at the start of paragraph 1 and position two characters into paragraph 2, so the
    // selection touches both and setListType(2) makes one list of them, which is checked again
    // after loading.
    c.setPosition(d.document()->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    d.setTextCursor(c);
    d.setListType(2);
    // "A, B, C" on level 2 with indents of their own
    zu(3);
    // The numbering kind is set before the list type and the list takes it; kind 4 reads back as
    // ListUpperAlpha, as vorher[3] checks.
    d.setNumberingKind(4);
    d.setListType(4);
    // Attributes 3, 4 and 9 of a type 4 list are what lesen reads back as ebene, text and zeichen;
    // attribute 3 is set to level 2.
    d.setListAttribute(4, 3, 2);
    d.setListAttribute(4, 4, 1701);
    d.setListAttribute(4, 9, 1134);
    zu(4);
    // Kind 7 here reads back as ListLowerRoman.
    d.setNumberingKind(7);
    d.setListType(4);
    zu(5);
    d.setTabs({{1417, DocControl::tabRight}, {2835, DocControl::tabDecimal}, {4000, DocControl::tabCentre}});

    // One paragraph as read back; without a list the list fields stay 0, and art is filled only
    // for type 4.
    struct Absatz { int typ, art, ebene, text, zeichen, ueberschrift; QString stil; QList<DocControl::TabStop> tabs; };
    auto lesen = [](DocControl &x) {
        QList<Absatz> l;
        for (int i = 0; i < x.document()->blockCount(); ++i) {
            // Each paragraph is read with the caret moved into it, so reading changes the
            // control's caret.
            x.setTextCursor(QTextCursor(x.document()->findBlockByNumber(i)));
            const int t = x.ListType();
            // The attribute indices depend on the type: a bulleted paragraph (type 2) is read
            // through indices 2, 3 and 5, any other through type 4 with 3, 4 and 9.
            const int w = t == 2 ? 2 : 4;
            l.append({t, t == 4 ? int(x.textCursor().currentList()->format().style()) : 0,
                      t ? x.ListAttribute(w, w == 2 ? 2 : 3) : 0, t ? x.ListAttribute(w, w == 2 ? 3 : 4) : 0,
                      t ? x.ListAttribute(w, w == 2 ? 5 : 9) : 0, x.textCursor().blockFormat().headingLevel(),
                      x.Style(), x.Tabs()});
        }
        return l;
    };
    const QList<Absatz> vorher = lesen(d);
    ASSERT_EQ(vorher.size(), 6);
    EXPECT_EQ(vorher[0].stil, "Überschrift 1");
    EXPECT_EQ(vorher[1].typ, 2);
    EXPECT_EQ(vorher[2].typ, 2);
    EXPECT_EQ(vorher[3].typ, 4);
    EXPECT_EQ(vorher[3].art, int(QTextListFormat::ListUpperAlpha));
    EXPECT_EQ(vorher[3].ebene, 2);
    EXPECT_EQ(vorher[3].text, 1701);
    EXPECT_EQ(vorher[3].zeichen, 1134);
    EXPECT_EQ(vorher[4].art, int(QTextListFormat::ListLowerRoman));
    EXPECT_EQ(vorher[5].tabs.size(), 3);

    const QString ordner = testenv::tempFolder();
    // Both formats go through the same save, fresh load and field-by-field comparison, with name
    // attached to each failure to tell them apart.
    for (const char *name : {"/listen.rtf", "/listen.txm"}) {
        ASSERT_TRUE(d.SaveFile(ordner + name).ok()) << name;
        DocControl wieder;
        ASSERT_TRUE(wieder.LoadFile(ordner + name).ok()) << name;
        EXPECT_EQ(wieder.Text(), d.Text()) << name;
        const QList<Absatz> nachher = lesen(wieder);
        ASSERT_EQ(nachher.size(), vorher.size()) << name;
        for (int i = 0; i < vorher.size(); ++i) {
            EXPECT_EQ(nachher[i].typ, vorher[i].typ) << name << " " << i;
            EXPECT_EQ(nachher[i].art, vorher[i].art) << name << " " << i;
            EXPECT_EQ(nachher[i].ebene, vorher[i].ebene) << name << " " << i;
            EXPECT_EQ(nachher[i].text, vorher[i].text) << name << " " << i;
            EXPECT_EQ(nachher[i].zeichen, vorher[i].zeichen) << name << " " << i;
            EXPECT_EQ(nachher[i].stil, vorher[i].stil) << name << " " << i;
            EXPECT_EQ(nachher[i].tabs, vorher[i].tabs) << name << " " << i;
        }
        // the two bullets stay one list
        EXPECT_EQ(wieder.document()->findBlockByNumber(1).textList(), wieder.document()->findBlockByNumber(2).textList())
            << name;
    }

    // readers that number by the list table alone find the same lists
    QFile f(ordner + "/listen.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the bytes that toLatin1 writes back are the
    // saved ones minus the removed groups.
    QString rtf = QString::fromLatin1(f.readAll());
    f.close();
    // The list table must be present, or removing the other list groups would leave no list
    // information to read.
    ASSERT_TRUE(rtf.contains("\\listtable"));
    // Removes each {\*\pn ...} group that holds at most one nested brace group, such as
    // {\*\pn\pnlvlbody\pndec{\pntxta .}}; the next check fails if any such group is left.
    rtf.remove(QRegularExpression(R"(\{\\\*\\pn[^{}]*(\{[^{}]*\})?\})"));
    ASSERT_FALSE(rtf.contains("\\*\\pn"));
    QFile g(ordner + "/listen_ls.rtf");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(rtf.toLatin1());
    g.close();
    DocControl ls;
    ASSERT_TRUE(ls.LoadFile(ordner + "/listen_ls.rtf").ok());
    const QList<Absatz> nachher = lesen(ls);
    ASSERT_EQ(nachher.size(), vorher.size());
    // Only type, style, level and the text attribute are compared here; style name, tabs and the
    // zeichen attribute are not.
    for (int i = 0; i < vorher.size(); ++i) {
        EXPECT_EQ(nachher[i].typ, vorher[i].typ) << i;
        EXPECT_EQ(nachher[i].art, vorher[i].art) << i;
        EXPECT_EQ(nachher[i].ebene, vorher[i].ebene) << i;
        EXPECT_EQ(nachher[i].text, vorher[i].text) << i;
    }
}

namespace {
// Writes the bytes to fremd.rtf in the temp folder, replacing any earlier file, and loads it into
// d; a failed ASSERT here ends only this helper, not the calling test.
void laden(DocControl &d, const QByteArray &rtf)
{
    const QString datei = testenv::tempFolder() + "/fremd.rtf";
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
    f.close();
    ASSERT_TRUE(d.LoadFile(datei).ok());
}
} // namespace

TEST(WpControlText, NumberedParagraphsOfOtherWritersAreLists)
{
    // as other word processors write them: the number as text for readers without lists
    DocControl d;
    // The \pntext groups hold the visible numbers, which must not appear in Text(); the second
    // paragraph has no \pard, so it keeps the \pn numbering and joins the first list, while the
    // \pard before Danach ends it.
    laden(d, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
             "{\\pntext\\f0 1.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}"
             "\\fi-360\\li720 Erster\\par"
             "{\\pntext\\f0 2.\\tab}Zweiter\\par"
             "\\pard Danach\\par}");
    EXPECT_TRUE(d.Text().startsWith("Erster\r\nZweiter\r\nDanach"));
    const QTextBlock erster = d.document()->firstBlock();
    ASSERT_NE(erster.textList(), nullptr);
    EXPECT_EQ(erster.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(erster.next().textList(), erster.textList());
    EXPECT_EQ(erster.next().next().textList(), nullptr);
    d.setTextCursor(QTextCursor(erster));
    // Attribute 4 follows \li720, and attribute 9 follows the 360 of \pnindent360 and \fi-360.
    EXPECT_EQ(d.ListAttribute(4, 4), 720);
    EXPECT_EQ(d.ListAttribute(4, 9), 360);
}

TEST(WpControlText, ListsOfTheListTableAreRead)
{
    // the list table: list 7 bulleted, list 8 numbered with "A, B" on its second level
    DocControl d;
    // Paragraphs reach the lists only through the override table: \ls1 names list 7, \ls2 names
    // list 8, and \ilvl1 picks list 8's second level; the \listtext groups carry only the shown
    // numbers.
    laden(d, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
             "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}"
             "{\\levelnumbers;}}\\listid7}"
             "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
             "{\\listlevel\\levelnfc3{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}{\\listname ;}\\listid8}}"
             "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
             "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
             "{\\listtext\\'95\\tab}\\pard\\ls1\\fi-360\\li720 Punkt\\par"
             "{\\listtext 1.\\tab}\\pard\\ls2\\fi-360\\li720 Eins\\par"
             "{\\listtext A.\\tab}\\pard\\ls2\\ilvl1\\fi-360\\li1440 Unter\\par"
             "\\pard Ende\\par}");
    EXPECT_TRUE(d.Text().startsWith("Punkt\r\nEins\r\nUnter\r\nEnde"));
    const QTextBlock punkt = d.document()->firstBlock();
    ASSERT_NE(punkt.textList(), nullptr);
    EXPECT_EQ(punkt.textList()->format().style(), QTextListFormat::ListDisc);
    const QTextBlock eins = punkt.next(), unter = eins.next();
    ASSERT_NE(eins.textList(), nullptr);
    EXPECT_EQ(eins.textList()->format().style(), QTextListFormat::ListDecimal);
    ASSERT_NE(unter.textList(), nullptr);
    EXPECT_EQ(unter.textList()->format().style(), QTextListFormat::ListUpperAlpha);
    // \ilvl1 is the second level, which QTextListFormat reports as indent 2.
    EXPECT_EQ(unter.textList()->format().indent(), 2);
    EXPECT_EQ(unter.next().textList(), nullptr);
}
