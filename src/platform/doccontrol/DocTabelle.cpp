// Tables, lists and page breaks of the document control.
#include "platform/doccontrol/DocControl.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextModel.h"
#include "platform/ui/Twips.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using ui::pixelAusTwips;

namespace wp {

namespace {
// Upper limits for inserting tables, columns and rows and for the row Tab appends.
constexpr int MaxRows = 1000;
constexpr int MaxColumns = 63;

QTextTable *tableAt(const QTextCursor &c) { return c.currentTable(); }

// Every table of the document in the order of its text.
QList<QTextTable *> tables(QTextDocument *doc)
{
    // Each paragraph's cursor reports its innermost table; a table is listed at its first
    // paragraph, so the order is that of the text and each table appears once.
    QList<QTextTable *> l;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable(); t && !l.contains(t))
            l.append(t);
    }
    return l;
}

// Kinds 4 to 7 pick letters or roman numerals; 3 and any other kind give decimal numbers.
QTextListFormat::Style numberingStyle(int kind)
{
    switch (kind) {
    case 4: return QTextListFormat::ListUpperAlpha;
    case 5: return QTextListFormat::ListLowerAlpha;
    case 6: return QTextListFormat::ListUpperRoman;
    case 7: return QTextListFormat::ListLowerRoman;
    default: return QTextListFormat::ListDecimal;
    }
}
// Column widths as shares of the table's width, so that typing does not move the columns: equal
// shares for a new table; after a column came or went, the shares scaled to the whole width again
// (a new column gets its neighbour's share first). Fixed widths from a file stay as they are.
void spaltenAnteile(QTextTable *t)
{
    QTextTableFormat f = t->format();
    QList<QTextLength> w = f.columnWidthConstraints();
    const int n = t->columns();
    // Shares are scaled only when there is one constraint per column and each is a positive
    // percentage; otherwise every column gets an equal share.
    bool anteile = w.size() == n;
    double summe = 0;
    for (const QTextLength &l : std::as_const(w)) {
        // Any fixed width leaves the whole table unchanged.
        if (l.type() == QTextLength::FixedLength)
            return;
        anteile = anteile && l.type() == QTextLength::PercentageLength && l.rawValue() > 0;
        summe += l.rawValue();
    }
    QList<QTextLength> neu;
    for (int i = 0; i < n; ++i)
        neu.append(QTextLength(QTextLength::PercentageLength,
                               anteile ? w[i].rawValue() * 100.0 / summe : 100.0 / n));
    f.setColumnWidthConstraints(neu);
    t->setFormat(f);
}
} // namespace

int DocControl::TableAtInputPos() const
{
    QTextTable *t = tableAt(textCursor());
    return t ? tables(document()).indexOf(t) + 1 : 0;
}

bool DocControl::TableCanInsert() const { return !isReadOnly() && !tableAt(textCursor()); }

bool DocControl::TableCanInsertColumn() const
{
    QTextTable *t = tableAt(textCursor());
    return t && !isReadOnly() && t->columns() < MaxColumns;
}

bool DocControl::TableCanInsertRow() const
{
    QTextTable *t = tableAt(textCursor());
    return t && !isReadOnly() && t->rows() < MaxRows;
}

bool DocControl::TableInsert(int rows, int columns)
{
    // Refused for sizes outside 1..MaxRows by 1..MaxColumns, in read-only mode and inside a table.
    if (rows < 1 || rows > MaxRows || columns < 1 || columns > MaxColumns || !TableCanInsert())
        return false;
    QTextCursor c = textCursor();
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    // Full width, thin solid border, padding 2 and no spacing; the caret then goes to where
    // insertTable left the cursor.
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    c.insertTable(rows, columns, f);
    spaltenAnteile(c.currentTable());
    setTextCursor(c);
    return true;
}

bool DocControl::zelleWechseln(bool zurueck)
{
    // false means the move was not handled here (read-only, or the caret not in a table).
    if (isReadOnly())
        return false;
    QTextCursor c = textCursor();
    QTextTable *t = tableAt(c);
    if (!t)
        return false;
    const QTextTableCell jetzt = t->cellAt(c);
    // Forward movement starts from the last column the current cell spans, so merged cells are
    // stepped over.
    int zeile = jetzt.row(), spalte = jetzt.column() + jetzt.columnSpan() - 1;
    if (zurueck) {
        spalte = jetzt.column() - 1;
        if (spalte < 0) {
            if (zeile == 0)
                return true;   // the first cell: Shift+Tab stays
            --zeile;
            spalte = t->columns() - 1;
        }
    } else if (++spalte >= t->columns()) {
        spalte = 0;
        if (++zeile >= t->rows()) {
            // Tab in the last cell appends a row unless the table already has MaxRows, in which
            // case it stays and reports handled.
            if (t->rows() >= MaxRows)
                return true;
            t->appendRows(1);
        }
    }
    const QTextTableCell ziel = t->cellAt(zeile, spalte);
    QTextCursor neu = ziel.firstCursorPosition();
    // The target cell's whole content is selected.
    neu.setPosition(ziel.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    setTextCursor(neu);
    ensureCursorVisible();
    return true;
}

void DocControl::TableInsertColumn(int where)
{
    QTextCursor c = textCursor();
    QTextTable *t = tableAt(c);
    if (!t || !TableCanInsertColumn())
        return;
    const int col = t->cellAt(c).column();
    // where == 1 inserts before the caret's column, any other value after it; the shares are then
    // scaled again.
    t->insertColumns(where == 1 ? col : col + 1, 1);
    spaltenAnteile(t);
}

void DocControl::TableInsertRows(int where, int count)
{
    QTextCursor c = textCursor();
    QTextTable *t = tableAt(c);
    // count must be at least 1 and the table must stay within MaxRows.
    if (!t || count < 1 || t->rows() + count > MaxRows)
        return;
    const int row = t->cellAt(c).row();
    // where == 1 inserts above the caret's row, any other value below it.
    t->insertRows(where == 1 ? row : row + 1, count);
}

void DocControl::TableDeleteRows()
{
    QTextCursor c = textCursor();
    QTextTable *t = tableAt(c);
    if (!t)
        return;
    // The rows of the selection's two ends; an end outside the table gives row −1, so a start
    // before it counts as row 0 and an end at or past its last position as the last row.
    int first = t->cellAt(c.selectionStart()).row(), last = t->cellAt(c.selectionEnd()).row();
    if (first < 0)
        first = 0;
    if (last < 0 || c.selectionEnd() >= t->lastPosition())
        last = t->rows() - 1;
    // When every row is chosen the whole table is removed, from one position before its first to
    // one after its last.
    if (first == 0 && last == t->rows() - 1) {
        // every row: the table goes
        QTextCursor ganz(document());
        ganz.setPosition(t->firstPosition() - 1);
        ganz.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        ganz.removeSelectedText();
        setTextCursor(ganz);
        return;
    }
    t->removeRows(first, last - first + 1);
}

void DocControl::TableDeleteColumn()
{
    QTextCursor c = textCursor();
    QTextTable *t = tableAt(c);
    if (!t)
        return;
    // The last column is not removed as a column; the selection start moves before the first cell
    // and the rows are deleted instead.
    if (t->columns() == 1) {
        setSelStart(TableCellStart(1, 1) - 1);
        TableDeleteRows();
        return;
    }
    t->removeColumns(t->cellAt(c).column(), 1);
    spaltenAnteile(t);
}

int DocControl::TableRow() const
{
    QTextTable *t = tableAt(textCursor());
    // Row and column are counted from 1; 0 means the caret is not in a table.
    return t ? t->cellAt(textCursor()).row() + 1 : 0;
}

int DocControl::TableColumn() const
{
    QTextTable *t = tableAt(textCursor());
    return t ? t->cellAt(textCursor()).column() + 1 : 0;
}

int DocControl::TableRows() const
{
    QTextTable *t = tableAt(textCursor());
    return t ? t->rows() : 0;
}

int DocControl::TableColumns() const
{
    QTextTable *t = tableAt(textCursor());
    return t ? t->columns() : 0;
}

int DocControl::TableCellStart(int row, int column) const
{
    QTextTable *t = tableAt(textCursor());
    if (!t)
        return 0;
    // Row and column count from 1; a cell that does not exist, or no table at the caret, gives 0.
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    // The cell's first position is turned into the model's external position and counted from 1.
    return cell.isValid() ? model().toExternal(cell.firstPosition()) + 1 : 0;
}

int DocControl::TableCellLength(int row, int column) const
{
    QTextTable *t = tableAt(textCursor());
    if (!t)
        return 0;
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    // The length is the distance between the cell's first and last position, both in external
    // positions.
    return cell.isValid() ? model().toExternal(cell.lastPosition()) - model().toExternal(cell.firstPosition()) : 0;
}

void DocControl::setTableGridLines(bool on)
{
    // Only the flag is stored; the viewport repaints to show or hide the lines.
    m_gridLines = on;
    viewport()->update();
}

int DocControl::ListType() const
{
    const QTextList *l = textCursor().currentList();
    if (!l)
        return 0;
    const auto s = l->format().style();
    // Disc, circle and square lists count as bullets (2); any other style as numbered (4); 0
    // outside a list.
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare
               ? 2 : 4;
}

void DocControl::setListType(int type)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // Any type other than 2 or 4 takes the selected paragraphs out of their lists; this loop also
    // takes a paragraph that starts exactly at the selection end.
    if (type != 2 && type != 4) {
        for (QTextBlock b = document()->findBlock(c.selectionStart());
             b.isValid() && b.position() <= c.selectionEnd(); b = b.next())
            if (QTextList *l = b.textList()) {
                l->remove(b);
                // back to the margin, never left of it
                QTextBlockFormat f = b.blockFormat();
                // A paragraph left with a negative margin is set back to the margin.
                if (f.leftMargin() < 0) {
                    f.setLeftMargin(0);
                    QTextCursor(b).setBlockFormat(f);
                }
            }
        c.endEditBlock();
        return;
    }
    // Bullets are always discs; numbers follow the stored numbering kind.
    const QTextListFormat::Style style = type == 2 ? QTextListFormat::ListDisc : numberingStyle(m_numbering);
    // the list of the first selected paragraph that is in one
    QTextList *l = nullptr;
    int ausgewaehlt = 0;
    const QTextBlock erster = document()->findBlock(c.selectionStart());
    const QTextBlock letzter = document()->findBlock(c.selectionEnd());
    // l becomes the list of the first selected paragraph in one; the loop counts how many selected
    // paragraphs belong to it.
    for (QTextBlock b = erster; b.isValid(); b = b.next()) {
        if (!l)
            l = b.textList();
        if (l && b.textList() == l)
            ++ausgewaehlt;
        if (b == letzter)
            break;
    }
    if (l) {
        // level and indents stay
        QTextListFormat f = l->format();
        f.setStyle(style);
        // When all of the list is selected it is restyled in place; otherwise createList gives
        // every paragraph from the first to the last selected a new list with the changed style.
        if (ausgewaehlt == l->count()) {
            l->setFormat(f);
        } else {
            // only the selected items change: they become a list of their own, the others keep
            // theirs
            QTextCursor teil(document());
            teil.setPosition(erster.position());
            teil.setPosition(letzter.position(), QTextCursor::KeepAnchor);
            teil.createList(f);
        }
    } else {
        QTextListFormat f;
        f.setStyle(style);
        // A new list takes the stored level and gap, and the left margin is set so that margin
        // plus level × rtf::ListLevelTwips puts the text at the stored indent.
        f.setIndent(m_listLevel);
        f.setProperty(rtf::ListGapProperty, m_listGap);
        QTextBlockFormat indent;
        indent.setLeftMargin(pixelAusTwips(m_listIndent - m_listLevel * rtf::ListLevelTwips));
        c.mergeBlockFormat(indent);
        c.createList(f);
    }
    c.endEditBlock();
}

void DocControl::setNumberingKind(int kind)
{
    // Kinds outside 3 to 7 are ignored and the current kind stays.
    if (kind >= 3 && kind <= 7)
        m_numbering = kind;
}

void DocControl::InsertPageBreak()
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    // The selection is replaced; the new paragraph copies the current paragraph's format with a
    // break before it, so the text after the caret starts a new page, all in one undo step.
    c.removeSelectedText();
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(f);
    c.endEditBlock();
    setTextCursor(c);
}

} // namespace wp
