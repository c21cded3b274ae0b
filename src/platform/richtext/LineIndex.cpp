#include "platform/richtext/LineIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <climits>

namespace richtext {

namespace {
// More separate ranges than this are taken together as one.
constexpr qsizetype kMaxRanges = 32;
} // namespace

bool LineIndex::Settings::operator==(const Settings &o) const
{
    return pageSize == o.pageSize && font == o.font && margin == o.margin && indentWidth == o.indentWidth
           && textWidth == o.textWidth
           && option.wrapMode() == o.option.wrapMode() && option.tabStopDistance() == o.option.tabStopDistance()
           && option.flags() == o.option.flags() && option.alignment() == o.option.alignment()
           && option.textDirection() == o.option.textDirection() && designMetrics == o.designMetrics
           && layout == o.layout;
}

LineIndex::LineIndex(QTextDocument *doc, QObject *parent) : QObject(parent)
{
    setDocument(doc);
}

void LineIndex::setDocument(QTextDocument *doc)
{
    disconnect(m_docConnection);
    m_doc = doc;
    doc->documentLayout();   // changes are told once there is one
    m_docConnection = connect(doc, &QTextDocument::contentsChange, this, &LineIndex::onContentsChange);
    m_settings = current();
    m_stale = {{0, INT_MAX}};
}

LineIndex::Settings LineIndex::current() const
{
    // A view's wrap mode and width reach the document as its text option and page size.
    const QTextDocument *doc = m_doc;
    Settings s;
    s.pageSize = doc->pageSize();
    s.font = doc->defaultFont();
    s.margin = doc->documentMargin();
    s.indentWidth = doc->indentWidth();
    s.textWidth = doc->textWidth();
    s.option = doc->defaultTextOption();
    s.designMetrics = doc->useDesignMetrics();
    s.layout = doc->documentLayout();
    return s;
}

void LineIndex::markStale(int from, int to)
{
    auto it = std::lower_bound(m_stale.begin(), m_stale.end(), from,
                               [](const std::pair<int, int> &r, int v) { return qint64(r.second) + 1 < v; });
    // Ranges that touch [from, to] are taken into it.
    auto end = it;
    while (end != m_stale.end() && end->first <= qint64(to) + 1) {
        from = std::min(from, end->first);
        to = std::max(to, end->second);
        ++end;
    }
    it = m_stale.erase(it, end);
    m_stale.insert(it, {from, to});
    if (m_stale.size() > kMaxRanges)
        m_stale = {{m_stale.front().first, m_stale.back().second}};
}

void LineIndex::onContentsChange(int from, int removed, int added)
{
    // Ranges behind the change move with it; one that reaches into it grows over it.
    const qint64 delta = qint64(added) - removed;
    const qint64 removedEnd = qint64(from) + removed;
    for (auto &r : m_stale) {
        if (r.first >= removedEnd) {
            r.first = int(std::clamp<qint64>(r.first + delta, 0, INT_MAX));
            r.second = int(std::clamp<qint64>(r.second + delta, 0, INT_MAX));
        } else if (r.second >= from) {
            r.first = std::min(r.first, from);
            r.second = int(std::clamp<qint64>(r.second >= removedEnd ? r.second + delta : from, 0, INT_MAX));
        }
    }
    markStale(from, int(std::min<qint64>(qint64(from) + added, INT_MAX)));
    // In a table the breaks of every cell may depend on the others: the whole table is counted again.
    const QTextDocument *doc = m_doc;
    QTextFrame *frame = doc->frameAt(from);
    if (frame && frame != doc->rootFrame()) {
        while (frame->parentFrame() && frame->parentFrame() != doc->rootFrame())
            frame = frame->parentFrame();
        markStale(frame->firstPosition(), frame->lastPosition());
    }
}

void LineIndex::countUpTo(int blockEnd)
{
    QTextDocument *doc = m_doc;
    while (!m_stale.isEmpty() && m_stale.front().first <= blockEnd) {
        auto &r = m_stale.front();
        QTextBlock b = doc->findBlock(std::min(r.first, doc->characterCount() - 1));
        for (; b.isValid() && b.position() <= r.second && b.position() <= blockEnd; b = b.next()) {
            const QTextLayout *l = b.layout();
            const int n = (l && l->lineCount() > 0) ? l->lineCount() : 1;
            if (b.lineCount() != n)
                b.setLineCount(n);
        }
        if (b.isValid() && b.position() <= r.second) {
            r.first = b.position(); // the rest lies behind the paragraph asked for
            break;
        }
        m_stale.removeFirst();
    }
}

int LineIndex::lineOf(int docPos)
{
    QTextDocument *doc = m_doc;
    const QTextBlock block = doc->findBlock(docPos);
    if (!block.isValid())
        return 0;
    const Settings now = current();
    if (!(now == m_settings)) {
        m_settings = now;
        m_stale = {{0, INT_MAX}};
    }
    // Lays the text out up to this paragraph, so the line counts in front are known.
    doc->documentLayout()->blockBoundingRect(block);
    countUpTo(block.position());
    const QTextLayout *layout = block.layout();
    int inBlock = 0;
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(docPos - block.position());
        inBlock = line.isValid() ? line.lineNumber() : layout->lineCount() - 1;
    }
    return block.firstLineNumber() + inBlock;
}

} // namespace richtext
