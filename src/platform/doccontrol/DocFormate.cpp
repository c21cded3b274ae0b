// List attributes, tab stops, paragraph styles, find and replace of the document control.
#include "platform/doccontrol/DocControl.h"

#include "platform/richtext/Rtf.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <functional>

using ui::inTwips;
using ui::pixelAusTwips;

namespace wp {

namespace {

// The paragraphs the selection touches (the one of the caret without a selection).
QList<QTextBlock> selectedBlocks(const QTextCursor &c)
{
    // Takes the paragraph holding the selection start, then each following paragraph that starts
    // before the selection end; a caret without a selection therefore yields its own paragraph
    // only, and a selection ending exactly at a paragraph's start leaves that paragraph out.
    QList<QTextBlock> l;
    const QTextDocument *doc = c.document();
    const QTextBlock first = doc->findBlock(c.selectionStart());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (b != first && b.position() >= c.selectionEnd())
            break;
        l.append(b);
    }
    return l;
}

int listGap(const QTextListFormat &f)
{
    // A list format without its own gap property counts as 360 twips.
    return f.hasProperty(rtf::ListGapProperty) ? f.intProperty(rtf::ListGapProperty) : 360;
}

// Where the text of a list paragraph starts, in twips from the page margin.
int textIndent(const QTextBlock &b, const QTextListFormat &f)
{
    // Example: a left margin worth 720 twips at indent level 2 gives 720 + 2 ×
    // rtf::ListLevelTwips.
    return inTwips(b.blockFormat().leftMargin()) + f.indent() * rtf::ListLevelTwips;
}

// Inverse of textIndent: it stores the left margin that, together with level ×
// rtf::ListLevelTwips, puts the text at the given twips, and merges only that margin so the rest
// of the paragraph format stays.
void setTextIndent(QTextCursor &edit, const QTextBlock &b, int level, int twips)
{
    QTextBlockFormat bf;
    bf.setLeftMargin(pixelAusTwips(twips - level * rtf::ListLevelTwips));
    edit.setPosition(b.position());
    edit.mergeBlockFormat(bf);
}

// Changes the list format of the selected list paragraphs; where only some paragraphs of a list
// are selected they become a list of their own (or join the list in front of them, when it has
// the new format).
void changeLists(const QTextCursor &sel, const std::function<void(QTextListFormat &)> &change)
{
    // The lists are kept in the order they are first met in the text, because QHash iteration
    // order is not fixed; each list then gets its selected paragraphs.
    QList<QTextList *> order;
    QHash<QTextList *, QList<QTextBlock>> chosen;
    for (const QTextBlock &b : selectedBlocks(sel))
        if (QTextList *l = b.textList()) {
            if (!chosen.contains(l))
                order.append(l);
            chosen[l].append(b);
        }
    for (QTextList *l : order) {
        QTextListFormat f = l->format();
        change(f);
        const QList<QTextBlock> &blocks = chosen[l];
        // When every paragraph of the list is selected, the list itself takes the new format and
        // no paragraph moves.
        if (blocks.size() == l->count()) {
            l->setFormat(f);
            continue;
        }
        QTextList *target = nullptr;
        // The paragraph just before the first selected one is joined only if it is in another list
        // whose format already equals the new one.
        const QTextBlock before = blocks.first().previous();
        if (before.isValid() && before.textList() && before.textList() != l && before.textList()->format() == f)
            target = before.textList();
        // A new list made at the first block already holds that block, so adding starts at the
        // second; a joined neighbouring list gets all blocks, the first included.
        int i = 0;
        if (!target) {
            QTextCursor c(blocks.first());
            target = c.createList(f);
            i = 1;
        }
        for (; i < blocks.size(); ++i)
            target->add(blocks[i]);
    }
}

// The first entry, heading level 0, is the fallback of Style() for any level the table does not
// hold.
const QList<QPair<QString, int>> &styleTable()
{
    // name, heading level
    static const QList<QPair<QString, int>> t = {{QStringLiteral("Standard"), 0},
                                                 {QStringLiteral("Überschrift 1"), 1},
                                                 {QStringLiteral("Überschrift 2"), 2},
                                                 {QStringLiteral("Überschrift 3"), 3}};
    return t;
}

// Font sizes of the headings in points.
constexpr double HeadingPoints[] = {0, 16, 14, 12};

} // namespace

// ---- list attributes ----

int DocControl::ListAttribute(int type, int index) const
{
    // Inside a list the values come from the list and the caret's paragraph; outside one, from the
    // values setListAttribute keeps for the next list.
    const QTextCursor c = textCursor();
    const QTextList *l = c.currentList();
    const int level = l ? l->format().indent() : m_listLevel;
    const int indent = l ? textIndent(c.block(), l->format()) : m_listIndent;
    const int gap = l ? listGap(l->format()) : m_listGap;
    // Types 2 and 4 read the same level, indent and mark position under different index numbers;
    // the mark position is indent minus gap, e.g. indent 1080 and gap 360 give 720.
    if (type == 2) {
        switch (index) {
        case 2: return level;
        case 3: return indent;
        case 5: return indent - gap;
        default: return 0;
        }
    }
    if (type == 4) {
        switch (index) {
        case 1: return m_numbering;
        case 3: return level;
        case 4: return indent;
        case 9: return indent - gap;
        default: return 0;
        }
    }
    return 0;
}

void DocControl::setListAttribute(int type, int index, int value)
{
    enum { None, Level, Indent, Mark } what = None;
    // After the numbering kind is stored, a numbered list at the caret is styled again so it shows
    // the new kind; setNumberingKind ignores kinds outside 3 to 7.
    if (type == 4 && index == 1) {
        setNumberingKind(value);
        if (ListType() == 4)
            setListType(4);
        return;
    }
    if ((type == 2 && index == 2) || (type == 4 && index == 3))
        what = Level;
    else if ((type == 2 && index == 3) || (type == 4 && index == 4))
        what = Indent;
    else if ((type == 2 && index == 5) || (type == 4 && index == 9))
        what = Mark;
    if (what == None)
        return;
    // Levels are kept to 1..9, indents and mark positions to 0..31680 twips.
    value = what == Level ? std::clamp(value, 1, 9) : std::clamp(value, 0, 31680);

    const QTextCursor sel = textCursor();
    // Outside a list only the stored values change; a new indent moves the gap by the same amount
    // so the mark stays put, e.g. indent 720 and gap 360 with new indent 1080 give gap 720 and the
    // mark still at 360.
    if (!sel.currentList()) {
        // kept for the next list made here
        if (what == Level)
            m_listLevel = value;
        else if (what == Indent)
            m_listGap = std::max(0, m_listGap + value - m_listIndent), m_listIndent = value;
        else
            m_listGap = std::max(0, m_listIndent - value);
        return;
    }
    // The caret paragraph's text indent is the reference for the new gaps of every list changed
    // below.
    const int indent = textIndent(sel.block(), sel.currentList()->format());
    QTextCursor edit(document());
    // The margin changes and the list changes all fall between begin and end of this edit block,
    // so they undo as one step; the separate cursor leaves the user's selection alone.
    edit.beginEditBlock();
    for (const QTextBlock &b : selectedBlocks(sel)) {
        const QTextList *l = b.textList();
        if (!l)
            continue;
        const QTextListFormat f = l->format();
        // For a new level the margin is set again so that margin plus level × rtf::ListLevelTwips
        // keeps the text where it was.
        if (what == Level) // the text stays where it is
            setTextIndent(edit, b, value, textIndent(b, f));
        else if (what == Indent)
            setTextIndent(edit, b, f.indent(), value);
    }
    // Runs after the margins are set; a new indent widens the gap by the indent's change so the
    // mark keeps its place, and a new mark position sets the gap to indent minus mark, never below
    // 0.
    changeLists(sel, [&](QTextListFormat &f) {
        if (what == Level)
            f.setIndent(value);
        else if (what == Indent)
            f.setProperty(rtf::ListGapProperty, std::max(0, listGap(f) + value - indent));
        else
            f.setProperty(rtf::ListGapProperty, std::max(0, indent - value));
    });
    edit.endEditBlock();
}

// ---- tabs ----

QList<DocControl::TabStop> DocControl::Tabs() const
{
    QList<TabStop> l;
    // Positions come back in twips; a delimiter tab is reported as decimal and any type not named
    // here as left.
    for (const QTextOption::Tab &t : textCursor().blockFormat().tabPositions()) {
        TabStop s;
        s.position = inTwips(t.position);
        switch (t.type) {
        case QTextOption::RightTab: s.kind = tabRight; break;
        case QTextOption::CenterTab: s.kind = tabCentre; break;
        case QTextOption::DelimiterTab: s.kind = tabDecimal; break;
        default: s.kind = tabLeft; break;
        }
        l.append(s);
    }
    return l;
}

void DocControl::setTabs(const QList<TabStop> &tabs)
{
    QList<TabStop> sorted = tabs;
    // Sorted by position; when a stop lands on the same twip as the stop kept just before (after
    // the round trip through pixels), the earlier one is dropped, so only one stop stays per
    // position.
    std::sort(sorted.begin(), sorted.end(), [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
    QList<QTextOption::Tab> qt;
    for (const TabStop &s : sorted) {
        if (!qt.isEmpty() && inTwips(qt.last().position) == s.position)
            qt.removeLast();
        QTextOption::Tab t;
        t.position = pixelAusTwips(s.position);
        switch (s.kind) {
        case tabRight: t.type = QTextOption::RightTab; break;
        case tabCentre: t.type = QTextOption::CenterTab; break;
        case tabDecimal:
            t.type = QTextOption::DelimiterTab;
            // A decimal stop aligns on the first character of the locale's decimal point.
            t.delimiter = locale().decimalPoint().at(0);
            break;
        default: t.type = QTextOption::LeftTab; break;
        }
        qt.append(t);
    }
    QTextBlockFormat f;
    f.setTabPositions(qt);
    // Only the tab positions are merged, into every paragraph of the caret's selection; the other
    // paragraph settings stay.
    textCursor().mergeBlockFormat(f);
}

// ---- styles ----

QStringList DocControl::Styles()
{
    QStringList l;
    for (const auto &s : styleTable())
        l.append(s.first);
    return l;
}

QString DocControl::Style() const
{
    // A heading level the table lacks falls back to the first style name.
    const int level = textCursor().blockFormat().headingLevel();
    for (const auto &s : styleTable())
        if (s.second == level)
            return s.first;
    return styleTable().first().first;
}

bool DocControl::setStyle(const QString &name)
{
    const auto it = std::find_if(styleTable().begin(), styleTable().end(),
                                 [&](const QPair<QString, int> &s) { return s.first == name; });
    // An unknown name changes nothing and returns false.
    if (it == styleTable().end())
        return false;
    const int level = it->second;
    QTextCharFormat cf;
    if (level > 0) {
        cf.setFontPointSize(HeadingPoints[level]);
        cf.setFontWeight(QFont::Bold);
    } else {
        const QFont f = document()->defaultFont();
        // The default font's point size is used when it has one; otherwise (a size set in pixels
        // gives no positive point size) 12 points.
        cf.setFontPointSize(f.pointSizeF() > 0 ? f.pointSizeF() : 12);
        cf.setFontWeight(QFont::Normal);
    }
    QTextCursor c = textCursor();
    // Paragraph format, paragraph character format and the text's format change as one undo step.
    c.beginEditBlock();
    QTextBlockFormat f;
    f.setHeadingLevel(level);
    c.mergeBlockFormat(f);
    // The paragraph's own character format does not reach text already in it, so the whole text of
    // the selected paragraphs is formatted as well below.
    c.mergeBlockCharFormat(cf);
    // the whole text of the paragraphs
    QTextCursor text(document());
    text.setPosition(document()->findBlock(c.selectionStart()).position());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    // From the start of the first selected paragraph to the end of the last, leaving out the
    // paragraph separator (length − 1).
    text.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    text.mergeCharFormat(cf);
    c.endEditBlock();
    // what is typed next takes the style too
    mergeCurrentCharFormat(cf);
    return true;
}

// ---- find and replace ----

namespace {
QTextDocument::FindFlags findFlags(bool wholeWord, bool matchCase, bool up)
{
    QTextDocument::FindFlags f;
    if (wholeWord)
        f |= QTextDocument::FindWholeWords;
    if (matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (up)
        f |= QTextDocument::FindBackward;
    return f;
}
} // namespace

bool DocControl::Find(const QString &text, bool wholeWord, bool matchCase, bool up)
{
    if (text.isEmpty())
        return false;
    // The search starts from the current cursor, so repeated calls step from hit to hit; there is
    // no wrap at the document's end, and without a hit the cursor stays.
    const QTextCursor hit = document()->find(text, textCursor(), findFlags(wholeWord, matchCase, up));
    if (hit.isNull())
        return false;
    setTextCursor(hit);
    return true;
}

int DocControl::ReplaceAll(const QString &text, const QString &with, bool wholeWord, bool matchCase)
{
    if (text.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = findFlags(wholeWord, matchCase, false);
    // The edit block is begun only at the first hit, so a search without hits leaves no empty undo
    // step.
    QTextCursor edit(document());
    QTextCursor at(document());
    int n = 0;
    for (;;) {
        // Each search starts where the last replacement ended, so text found inside an inserted
        // replacement is not matched again.
        QTextCursor hit = document()->find(text, at, flags);
        if (hit.isNull())
            break;
        if (n++ == 0)
            edit.beginEditBlock();
        // the new text takes the format of the first character it replaces
        QTextCursor first(document());
        // A cursor's character format is that of the character before its position, so start + 1
        // reads the first replaced character.
        first.setPosition(hit.selectionStart() + 1);
        hit.insertText(with, first.charFormat());
        at = hit;
    }
    if (n > 0) {
        edit.endEditBlock();
        // The caret goes to the end of the last replacement.
        setTextCursor(at);
    }
    return n;
}

} // namespace wp
