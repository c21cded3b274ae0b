#include "platform/richtext/TextModel.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace richtext {

namespace {
constexpr QChar kPara = QChar::ParagraphSeparator;
constexpr QChar kSoft = QChar::LineSeparator;
constexpr char16_t kFrameBegin = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;
// Blocks walked from the last one found before a position is searched for from the start.
constexpr int kHintSteps = 4;
// A selection left that is longer than this is left without laying the text out as far as it reached.
constexpr int kFarSelection = 100000;

// Form feeds of document text become paragraph ends; where they were, in order.
QVector<int> takeFeeds(QString &docText)
{
    QVector<int> at;
    for (int i = 0; i < docText.size(); ++i)
        if (docText.at(i) == u'\f') {
            docText[i] = kPara;
            at.append(i);
        }
    return at;
}

bool isBlockSeparator(QChar c)
{
    return c == kPara || c.unicode() == kFrameBegin || c.unicode() == kFrameEnd;
}

QVector<int> pageStarts(const QTextDocument &doc)
{
    QVector<int> at;
    for (QTextBlock b = doc.begin().next(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            at.append(b.blockNumber());
    return at;
}

// Paragraph by paragraph (no copy of the whole document text on the way); the check of the
// quicker way and its stand-in where the raw text does not show the blocks as expected.
QString byBlocks(const QTextDocument &doc, const QVector<int> &breaks)
{
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin())
            out += std::binary_search(breaks.begin(), breaks.end(), b.blockNumber()) ? QStringView(u"\f")
                                                                                       : QStringView(u"\r\n");
        const qsizetype from = out.size();
        out += b.text();
        for (QChar *c = out.data() + from, *end = out.data() + out.size(); c != end; ++c)
            if (*c == kSoft)
                *c = u'\n';
    }
    return out.isNull() ? QString(QLatin1String("")) : out;
}
} // namespace

TextModel::OpGuard::OpGuard(TextModel &m) : m(m)
{
    ++m.m_ops;
}

TextModel::OpGuard::~OpGuard()
{
    if (--m.m_ops == 0) {
        if (m.m_pendingChange) {
            m.m_pendingChange = false;
            emit m.changed();
        }
        m.checkSelection();
    }
}

TextModel::TextModel(QTextDocument *doc, QObject *parent) : QObject(parent)
{
    setDocument(doc);
}

void TextModel::setDocument(QTextDocument *doc)
{
    if (doc == m_doc)
        return;
    disconnect(m_docConnection);
    m_doc = doc;
    // A document tells its changes only once it has a layout.
    doc->documentLayout();
    m_docConnection = connect(doc, &QTextDocument::contentsChange, this, &TextModel::onContentsChange);
    if (!m_host)
        m_ownCursor = QTextCursor(doc);
    OpGuard op(*this);
    onContentsChange(0, 0, 1);
}

void TextModel::setPageBreaks(bool on)
{
    m_pageBreaks = on;
    m_breaksValid = false;
    m_cacheValid = false;
    m_cache = QString();
    m_hints[0] = m_hints[1] = BlockHint();
}

const QVector<int> &TextModel::breakBlocks() const
{
    if (!m_breaksValid) {
        m_breaks = m_pageBreaks ? pageStarts(*document()) : QVector<int>();
        m_breaksBlockCount = document()->blockCount();
        m_breaksValid = true;
    }
    return m_breaks;
}

bool TextModel::crLfBefore(const QTextBlock &b) const
{
    if (!m_pageBreaks)
        return true;
    const QVector<int> &br = breakBlocks();
    return !std::binary_search(br.begin(), br.end(), b.blockNumber());
}

int TextModel::extraBefore(int blockNumber) const
{
    if (!m_pageBreaks)
        return blockNumber;
    const QVector<int> &br = breakBlocks();
    return blockNumber - int(std::upper_bound(br.begin(), br.end(), blockNumber) - br.begin());
}

void TextModel::markBreaks(int from, const QString &docText, const QVector<int> &feeds)
{
    QTextCursor c(document());
    for (int i = 0; i < docText.size(); ++i) {
        if (docText.at(i) != kPara)
            continue;
        const QTextBlock b = document()->findBlock(from + i + 1);
        if (!b.isValid() || b.position() != from + i + 1)
            continue;
        const bool feed = std::binary_search(feeds.begin(), feeds.end(), i);
        QTextBlockFormat f = b.blockFormat();
        if (bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) == feed)
            continue;
        f.setPageBreakPolicy(feed ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
}

void TextModel::setCursorHost(std::unique_ptr<CursorHost> host)
{
    m_host = std::move(host);
    m_ownCursor = m_host ? QTextCursor() : QTextCursor(m_doc);
}

QTextCursor TextModel::cursor() const
{
    return m_host ? m_host->textCursor() : m_ownCursor;
}

void TextModel::setCursor(const QTextCursor &c)
{
    if (m_host)
        m_host->setTextCursor(c);
    else
        m_ownCursor = c;
}

QString TextModel::toDocumentText(const QString &text, bool lfIsParagraph)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            out += kPara;
        } else if (c == u'\n') {
            out += lfIsParagraph ? kPara : kSoft;
        } else if (c.unicode() == kFrameBegin || c.unicode() == kFrameEnd) {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString TextModel::toModelText(const QString &docText)
{
    QString out;
    out.reserve(docText.size() + docText.size() / 32 + 16);
    for (QChar c : docText) {
        if (isBlockSeparator(c))
            out += QLatin1String("\r\n");
        else if (c == kSoft)
            out += u'\n';
        else
            out += c;
    }
    return out;
}

QString TextModel::text() const
{
    if (!m_cacheValid) {
        m_cache = wholeText();
        m_cacheValid = true;
    }
    return m_cache;
}

namespace {
// The model text of doc from its raw text (the blocks' texts with one separator between two
// blocks: a paragraph end, or the start or end mark of a table or frame), widened in place from
// its end: each separator becomes the end that opens the next block, a soft break LF, everything
// else (object marks among it) stays. Only one buffer of the whole text is touched; fresh memory
// costs far more than the pass over it. breaks: the blocks that start a page, in order. Null when
// the raw text does not show the blocks as expected.
QString fromRawText(const QTextDocument &doc, const QVector<int> &breaks)
{
    QString s = doc.toRawText();
    const qsizetype rawSize = s.size();
    const int separators = doc.blockCount() - 1;
    int found = 0;
    for (const QChar c : std::as_const(s))
        found += isBlockSeparator(c) ? 1 : 0;
    if (found != separators || (!breaks.isEmpty() && (breaks.first() < 1 || breaks.last() > separators)))
        return QString();
    const qsizetype size = rawSize + separators - breaks.size();
    s.resize(size);
    QChar *const base = s.data();
    QChar *o = base + size;
    int block = separators;   // the block the separator at hand opens
    auto br = breaks.cend();
    // Writing never overtakes reading: behind position i stand at least as many characters.
    for (qsizetype i = rawSize; i-- > 0;) {
        const QChar c = base[i];
        if (isBlockSeparator(c)) {
            if (br != breaks.cbegin() && *(br - 1) == block) {
                --br;
                *--o = u'\f';
            } else {
                *--o = u'\n';
                *--o = u'\r';
            }
            --block;
        } else {
            *--o = c == kSoft ? QChar(u'\n') : c;
        }
    }
    return o == base ? s : QString();
}

} // namespace

QString TextModel::modelText(const QTextDocument &doc, bool pageBreaks)
{
    const QVector<int> breaks = pageBreaks ? pageStarts(doc) : QVector<int>();
    const QString t = fromRawText(doc, breaks);
    return t.isNull() ? byBlocks(doc, breaks) : t;
}

QString TextModel::wholeText() const
{
    const QString t = fromRawText(*document(), breakBlocks());
    return t.isNull() ? byBlocks(*document(), breakBlocks()) : t;
}

void TextModel::takeText(QString text)
{
    if (!text.isNull() && !m_pageBreaks && text.size() == length()) {
        m_cache = std::move(text);
        m_cacheValid = true;
    }
}

QString TextModel::textByBlocks() const
{
    return byBlocks(*document(), breakBlocks());
}

int TextModel::length() const
{
    if (m_cacheValid)
        return int(m_cache.size());
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1 - int(breakBlocks().size());
}

bool TextModel::nearHint(const QTextDocument *doc, int pos, bool model, BlockHint &out) const
{
    // The model start of block b is its document position + b.
    for (BlockHint &hint : m_hints) {
        if (hint.doc != doc || hint.number < 0)
            continue;
        BlockHint h = hint;
        for (int step = 0; step < kHintSteps; ++step) {
            const int first = model ? h.start + h.extra : h.start;
            if (pos < first) {
                const bool crLf = crLfBefore(h.block);
                h.block = h.block.previous();
                if (!h.block.isValid())
                    break;
                --h.number;
                h.extra -= crLf ? 1 : 0;
                h.start -= h.block.length();
                continue;
            }
            const QTextBlock next = h.block.next();
            const int lf = next.isValid() && crLfBefore(next) ? 1 : 0;
            if (next.isValid() && pos >= first + h.block.length() + (model ? lf : 0)) {
                h.start += h.block.length();
                h.block = next;
                ++h.number;
                h.extra += lf;
                continue;
            }
            hint = h;
            out = h;
            return true;
        }
    }
    return false;
}

void TextModel::remember(const BlockHint &h) const
{
    // Two places are kept: reading asks for the caret and for the end of the text in turn.
    m_hints[1] = m_hints[0];
    m_hints[0] = h;
}

int TextModel::toInternal(int pos, bool *betweenCrLf) const
{
    if (betweenCrLf)
        *betweenCrLf = false;
    const QTextDocument *doc = document();
    pos = std::clamp(pos, 0, length());
    BlockHint h;
    if (!nearHint(doc, pos, true, h)) {
        // Find the last block whose model start is at or before pos.
        int lo = 0, hi = doc->blockCount() - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (doc->findBlockByNumber(mid).position() + extraBefore(mid) <= pos)
                lo = mid;
            else
                hi = mid - 1;
        }
        h.doc = doc;
        h.block = doc->findBlockByNumber(lo);
        h.number = lo;
        h.start = h.block.position();
        h.extra = extraBefore(lo);
        remember(h);
    }
    const int offset = pos - (h.start + h.extra);
    const int textLen = h.block.length() - 1;
    if (offset <= textLen)
        return h.start + offset;
    if (betweenCrLf)
        *betweenCrLf = true;
    return h.start + textLen;
}

int TextModel::toExternal(int docPos) const
{
    const QTextDocument *doc = document();
    docPos = std::clamp(docPos, 0, doc->characterCount() - 1);
    BlockHint h;
    if (!nearHint(doc, docPos, false, h)) {
        h.doc = doc;
        h.block = doc->findBlock(docPos);
        h.number = h.block.blockNumber();
        h.start = h.block.position();
        h.extra = extraBefore(h.number);
        remember(h);
    }
    return docPos + h.extra;
}

void TextModel::currentSelection(int &start, int &length) const
{
    const QTextCursor c = cursor();
    if (m_codeSel && c.anchor() == m_codeAnchor && c.position() == m_codePos) {
        start = m_codeStart;
        length = m_codeLength;
        return;
    }
    start = toExternal(c.selectionStart());
    length = toExternal(c.selectionEnd()) - start;
}

int TextModel::selStart() const
{
    int s, l;
    currentSelection(s, l);
    return s;
}

int TextModel::selLength() const
{
    int s, l;
    currentSelection(s, l);
    return l;
}

QString TextModel::selText() const
{
    int s, l;
    currentSelection(s, l);
    if (l <= 0)
        return QString();
    if (m_cacheValid || m_pageBreaks)
        return text().mid(s, l);
    // Without the whole text at hand only the selected part is built.
    bool midA = false, midB = false;
    const int a = toInternal(s, &midA);
    const int b = toInternal(s + l, &midB);
    QTextCursor c(document());
    c.setPosition(a);
    c.setPosition(b + (midB ? 1 : 0), QTextCursor::KeepAnchor);
    QString t = toModelText(c.selectedText());
    if (midA)
        t.remove(0, 1); // the CR in front is not selected
    if (midB)
        t.chop(1); // the LF behind is not selected
    return t;
}

void TextModel::placeCursor(int start, int length)
{
    const int total = this->length();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    const int a = toInternal(start);
    const int b = toInternal(start + length);
    QTextCursor c(document());
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    {
        OpGuard op(*this);
        // A view repaints the selection it leaves, and so lays the text out as far as it
        // reached: after a long one (all of it) not laid out yet, that is the whole text at once. Without a page
        // size the layout leaves that alone; given back, it lays the text out anew in steps from
        // the top while the view keeps painting, and the view is told of the caret once more
        // (laid out as far as the caret).
        QTextDocument *doc = document();
        const QTextCursor alt = cursor();
        const QSizeF seite = doc->pageSize();
        const auto nichtAusgelegt = [&](int pos) {
            const QTextBlock bl = doc->findBlock(pos);
            return bl.isValid() && bl.layout() && bl.layout()->lineCount() == 0;
        };
        const bool ohneLayout = m_host && !seite.isNull() && b - a <= kFarSelection
                                && alt.selectionEnd() - alt.selectionStart() > kFarSelection
                                && nichtAusgelegt(alt.selectionEnd());
        if (ohneLayout) {
            doc->setPageSize(QSizeF(0, 0));
            setCursor(c);
            doc->setPageSize(seite);
        }
        setCursor(c);
        // The model's values hold while the cursor stays where they put it.
        m_codeSel = true;
        m_codeAnchor = a;
        m_codePos = b;
        m_codeStart = start;
        m_codeLength = length;
    }
}

void TextModel::setSelStart(int pos)
{
    placeCursor(std::max(pos, 0), 0);
}

void TextModel::setSelLength(int length)
{
    placeCursor(selStart(), std::max(length, 0));
}

void TextModel::setSelection(int start, int length)
{
    placeCursor(std::max(start, 0), std::max(length, 0));
}

void TextModel::setSelText(const QString &newText)
{
    int start, length;
    currentSelection(start, length);
    const int end = start + length;
    bool startMid = false, endMid = false;
    int a = toInternal(start, &startMid);
    int b = toInternal(end, &endMid);
    QString insert = toDocumentText(newText);
    QVector<int> feeds;
    if (m_pageBreaks)
        feeds = takeFeeds(insert);
    if (startMid) {
        // The CR in front stays while its LF goes (or text comes in between): the CR still ends
        // its paragraph.
        insert.prepend(kPara);
        for (int &f : feeds)
            ++f;
    }
    if (endMid) {
        // The CR goes while its LF stays: that LF becomes a soft line break.
        b += 1;
        insert.append(kSoft);
    }
    {
        OpGuard op(*this);
        QTextCursor c(document());
        c.beginEditBlock();
        c.setPosition(a);
        c.setPosition(std::min(b, document()->characterCount() - 1), QTextCursor::KeepAnchor);
        const QTextCharFormat fmt = c.charFormat();
        c.insertText(insert, fmt);
        if (m_pageBreaks)
            markBreaks(a, insert, feeds);
        c.endEditBlock();
        m_codeSel = false;
        // A kept CR gets its LF back in front of the new text.
        placeCursor(start + (startMid ? 1 : 0) + int(toModelText(toDocumentText(newText)).size()), 0);
    }
}

void TextModel::setText(const QString &newText)
{
    QString docText = toDocumentText(newText);
    QVector<int> feeds;
    if (m_pageBreaks) {
        if (newText == text())
            return;
        feeds = takeFeeds(docText);
    }
    // The same text again is no change; texts of another length are not compared.
    else if (docText.size() + docText.count(kPara) == length() && toModelText(docText) == text())
        return;
    OpGuard op(*this);
    QTextDocument *doc = document();
    QTextCursor c(doc);
    const QTextCharFormat fmt = c.charFormat();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(docText, fmt);
    if (m_pageBreaks)
        markBreaks(0, docText, feeds);
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    m_codeSel = false;
    placeCursor(0, 0);
}

void TextModel::onContentsChange(int from, int removed, int added)
{
    // A stale text is not kept: it is rebuilt when asked for. The paragraphs that begin a page
    // stay as they were after text typed or taken away within one paragraph (a key in a long
    // document does not look at every paragraph).
    m_cacheValid = false;
    if (m_breaksValid) {
        const QTextDocument *doc = document();
        const QTextBlock b = doc->findBlock(from);
        const bool imAbsatz = m_formatOnly == 0 && removed != added && doc->blockCount() == m_breaksBlockCount
                              && b.isValid() && from + added < b.position() + b.length();
        if (!imAbsatz)
            m_breaksValid = false;
    }
    m_cache = QString();
    m_hints[0] = m_hints[1] = BlockHint();
    if (m_formatOnly > 0 || (removed == 0 && added == 0))
        return;
    m_codeSel = false;
    if (m_ops > 0) {
        m_pendingChange = true;
        return;
    }
    emit changed();
}

void TextModel::cursorMoved()
{
    if (m_ops > 0)
        return;
    checkSelection();
}

void TextModel::checkSelection()
{
    int s, l;
    currentSelection(s, l);
    if (s == m_lastStart && l == m_lastLength)
        return;
    m_lastStart = s;
    m_lastLength = l;
    emit selectionChanged();
}

} // namespace richtext
