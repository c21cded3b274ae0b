/*
 * Parses RTF bytes in one pass and writes them through a QTextCursor. run dispatches braces,
 * control words, control symbols and text bytes. pushGroup and popGroup save and restore the
 * character, paragraph and destination state, so formatting set inside a group ends with it. Text
 * bytes wait in m_bytes until they are decoded with the font's code page. The text then waits in
 * m_text until the character properties change, and only then is it inserted with a cached format.
 * Paragraph formats, lists and table cells are applied lazily through prepareOutput and paragraph,
 * and each table is made at once with the rows counted by rowsAhead.
 */
#include "platform/richtext/Rtf.h"
#include "platform/richtext/Absatzrahmen.h"
#include "platform/richtext/Bildlage.h"
#include "platform/richtext/CodePage.h"
#include "platform/ui/Twips.h"

#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QVector>

#include <array>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

using richtext::RichTextError;

using ui::pixelAusTwips;

namespace rtf {

// Shared by every document and thread; the first id is 1, so 0 never names a field.
int newFieldId()
{
    static std::atomic<int> next{0};
    return ++next;
}

bool isRtf(const QByteArray &data)
{
    int i = 0;
    const int n = int(data.size());
    // A UTF-8 BOM or blanks in front are tolerated.
    if (n >= 3 && uchar(data[0]) == 0xEF && uchar(data[1]) == 0xBB && uchar(data[2]) == 0xBF)
        i = 3;
    while (i < n && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    // Only these five bytes are compared, so any version number after \rtf passes.
    return n - i >= 5 && std::memcmp(data.constData() + i, "{\\rtf", 5) == 0;
}

namespace {

// The value of a hexadecimal digit, -1 for any other character.
int hexZiffer(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ListNumber: a {\pn} group; ListTable, ListDef, ListLevel, ListOverride: the list table and
// its overrides (\ls).
enum class Dest : quint8 { Text, Skip, FontTable, FontEntry, ColorTable, Picture, FieldInst, ListNumber,
                           ListTable, ListDef, ListLevel, ListOverride };

// The character properties of a group. Equality decides whether the pending text run goes on or is
// inserted first, and it is also the key of the format cache.
struct CharProps
{
    bool bold = false, italic = false, strike = false;
    quint8 underline = 0; // 0 none, 1 single, 2 double/other, 3 dotted, 4 wave
    qint8 vertical = 0;   // -1 sub, 1 super
    int font = -1;
    int halfPoints = 24;
    // Indexes into the colour table; 0 leaves the default colour, since makeCharFormat applies
    // only indexes above 0.
    int fg = 0, bg = 0, highlight = 0;
    int field = 0; // the field whose result this is (the reader's own count)
    bool operator==(const CharProps &) const = default;
};

// The paragraph properties in force, reset only by \pard. They are read when the paragraph's
// format is applied, so words that come anywhere before the paragraph's end still count.
struct ParaProps
{
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    // line spacing (\sl): with \slmult1 in 240ths of a line, else twips (at least; below 0 exactly)
    int sl = 0;
    bool slmult = false;
    QVector<int> tabs;
    absatzrahmen::RtfLeser linien;
    QVector<quint8> tabKinds; // QTextOption::TabType of each tab
    quint8 nextTabKind = QTextOption::LeftTab;
    int heading = 0;  // 1.. from \outlinelevel
    int listKind = 0; // 2 bulleted, 3..7 numbered ("1", "A", "a", "I", "i")
    // 1-based: \ilvl N gives N+1.
    int listLevel = 1;
    int ls = 0;       // \ls: a list of the list table
    int listGap = -1; // twips from \pnindent
    // Set by \intbl and kept until \pard; it decides whether output goes into a table cell.
    bool inTable = false;
    void reset() { *this = ParaProps(); }
};

struct State
{
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps par;
    int uc = 1;
};

struct Font
{
    QString name;
    int codePage = 0; // 0: the document's
};

// A picture being read: hexHalf holds the first hex digit of a byte until the second one arrives
// (-1 between bytes), the goal sizes are in twips and the scales are in percent.
struct Picture
{
    enum Kind { None, Png, Jpeg } kind = None;
    QByteArray data;
    int hexHalf = -1;
    int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
    // Set once the data passes maxPictureBytes; the rest is then ignored and the picture is not
    // inserted.
    bool tooBig = false;
    bildlage::Bildlage lage;
};

struct ControlWord
{
    // Up to 32 letters plus the terminating zero.
    char name[33];
    int len = 0; // of the name, at most 32 letters kept
    bool hasParam = false;
    int param = 0;
};

// A control word from pos, just behind its backslash: letters, an optional signed number and the
// blank that ends it.
void readControlWord(const char *data, int size, int &pos, ControlWord &w)
{
    w.len = 0;
    while (pos < size) {
        const char e = data[pos];
        if (!((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z')))
            break;
        if (w.len < 32)
            w.name[w.len++] = e;
        ++pos;
    }
    w.name[w.len] = 0;
    bool neg = false;
    long long param = 0;
    if (pos < size && data[pos] == '-') {
        neg = true;
        ++pos;
    }
    int digits = 0;
    while (pos < size && data[pos] >= '0' && data[pos] <= '9') {
        // Only the first 10 digits count, which fits a long long, and the value is then clamped to
        // int. Example: 99999999999 keeps 9999999999 and becomes 2147483647.
        if (digits < 10)
            param = param * 10 + (data[pos] - '0');
        ++digits;
        ++pos;
    }
    w.hasParam = digits > 0;
    if (neg)
        param = -param;
    w.param = int(std::clamp<long long>(param, -2147483647LL, 2147483647LL));
    // The blank that ends a word belongs to the word and is not text.
    if (pos < size && data[pos] == ' ')
        ++pos;
}


// Declared ahead because Reader::ownDestination takes one; its values are listed further down,
// beside the destination table.
enum class DestWord;

// Input bytes between two looks at progress and cancelling.
constexpr int kCheckEvery = 1 << 16;

// Holds the whole parse state of one read. It writes through the caller's own cursor, which it
// moves into table cells and back out, so that cursor ends where the reading ends.
class Reader
{
public:
    Reader(const QByteArray &data, QTextCursor &cursor, PageSetup *page, const ReadOptions &o)
        : m_data(data), m_cursor(cursor), m_page(page), m_opt(o)
    {
        m_stack.reserve(64);
        // The budget is a quarter of the input's size, at least 4096 and at most 500000 cells.
        // Example: a 100000-byte input may make 25000 cells.
        m_cellBudget = std::clamp<qint64>(data.size() / 4, 4096, 500000);
    }

    void run();

private:
    // Input.
    int next() { return m_pos < m_size ? uchar(m_data[m_pos++]) : -1; }
    int peek() const { return m_pos < m_size ? uchar(m_data[m_pos]) : -1; }

    void pushGroup();
    void popGroup();
    void controlWord(const char *word, int len, bool hasParam, int param);
    void controlSymbol(int c);
    void textByte(uchar b);
    void unicodeChar(int code);

    // Output.
    void flushBytes();
    void appendChar(QChar c);
    void flushText();
    void paragraph();
    void applyParagraphFormat();
    QTextCharFormat charFormat();
    QTextCharFormat makeCharFormat() const;
    void cursorMoved();
    QTextBlockFormat blockFormat() const;
    QString decoderName() const;
    // The current font is the Symbol font: its bytes are Greek letters and signs.
    bool symbolFont();
    void enterTable();
    bool cellLineWord(const char *word, int len, bool hasParam, int param);
    void startFieldResult();
    void startFieldInst();
    void leaveTable();
    void ensureCell();
    bool takeCells(int n);
    int rowsAhead() const;
    bool growTable();
    void prepareOutput();
    void endCell();
    void endRow();
    void finishPicture();
    void finishFontEntry();
    void skipCharsAfterUnicode(int count);

    // The input is referenced, not copied, so it must outlive the reader.
    const QByteArray &m_data;
    int m_pos = 0;
    // Initialised from m_data, which is declared before it.
    int m_size = int(m_data.size());
    QTextCursor &m_cursor;
    PageSetup *m_page;
    ReadOptions m_opt;

    // Saved states of the open groups, at most maxDepth of them; m_st is the innermost group's
    // state.
    QVector<State> m_stack;
    State m_st;
    // Groups beyond maxDepth keep only their destination (a byte each, as many as the input has
    // braces): their formatting is read flat, but text after a skipped group inside them is read.
    std::vector<Dest> m_flatDests;
    int m_skipUc = 0;    // characters still to skip after \uN

    // Set by \ansicpg, \ansi, \mac, \pc or \pca; 1252 when the file names none.
    int m_ansiCpg = 1252;
    // The font id whose Symbol check is cached in m_symbolFontIs. finishFontEntry sets it back to
    // this value, so a font table that has changed is checked again.
    int m_symbolFontId = -2147483647;
    bool m_symbolFontIs = false;
    int m_defFont = 0;
    QHash<int, Font> m_fonts;
    // The font table entry being read: its \f number, the bytes of its name and its \cpg or
    // \fcharset code page.
    int m_fontEntryIndex = 0;
    QByteArray m_fontEntryName;
    int m_fontEntryCpg = 0;
    QVector<QColor> m_colors;
    // The colour entry being read. m_colSet tells an entry with components, even
    // \red0\green0\blue0, from an empty one.
    int m_colR = 0, m_colG = 0, m_colB = 0;
    bool m_colSet = false;

    QByteArray m_bytes; // \'hh and 8-bit bytes awaiting decoding
    QString m_text;     // decoded text awaiting insertion
    // The properties m_text was gathered under; flushText inserts m_text in their format.
    CharProps m_textProps;
    bool m_textPropsSet = false;
    // Decoders by code page name, reused across runs; m_decoderStore owns them.
    QHash<QString, QStringDecoder *> m_decoders;
    std::vector<std::unique_ptr<QStringDecoder>> m_decoderStore;

    // Set by \* in text: the next word may name a destination the reader knows.
    bool m_star = false;
    // The format of the current paragraph as we set it, so unchanged formats are not set again.
    QTextBlockFormat m_blockFormat;
    // False after the cursor moves, since the block's format is then not known to equal
    // m_blockFormat; m_blockBreak means the current paragraph must start a page.
    bool m_blockKnown = false;
    bool m_blockBreak = false;
    // Character formats of the last few runs.
    std::array<std::pair<CharProps, QTextCharFormat>, 8> m_formatCache;
    int m_formatNext = 0;
    int m_formatCount = 0;
    // The current paragraph has text or a picture; this decides what \page, a new table and the
    // document's end do with it.
    bool m_blockHasContent = false;
    // The document's group set the last paragraph's format when it closed, so run does not set it
    // again.
    bool m_lastFormatSet = false;
    // Set by \par and cleared by \pard; the document's end uses it to drop the empty item that a
    // closing \par leaves in a list.
    bool m_nachPar = false;
    // Fields: the reader's count, the one whose instruction or result is read, their instructions
    // and their ids in the document.
    int m_fieldCount = 0;
    int m_curField = 0;
    QByteArray m_fieldInst;
    QHash<int, QString> m_fieldInsts;
    QHash<int, int> m_fieldIds; // the last paragraph was ended by \par, and no \pard came since

    // Tables.
    QTextTable *m_table = nullptr;
    int m_row = 0, m_col = 0;
    int m_rowsUsed = 0; // rows begun; the table may have more, made ahead
    QVector<int> m_cellX;
    // A \cell or \row has moved on, so the next output first moves the cursor to m_row, m_col.
    bool m_cellPending = false;
    // The lines the row definition names for its cells (\clbrdrt ... \brdrs \brdrwN).
    struct CellLines
    {
        bool named = false;   // a cell or row line was named at all
        bool visible = false; // one of them is a line
        bool doppelt = false;
        int width = 0;        // twips, the widest
        bool open = false;    // the \brdr words that follow describe the line just named
    } m_cellLines;
    // the room around the cells' text and between the cells (twips, -1 when not named): a
    // cell's own padding before the row's
    int m_cellPad = -1, m_rowPad = -1, m_cellSpace = -1;

    // Cells the tables may still take: bounded by the input's size, so a small file cannot
    // make millions of cells.
    qint64 m_cellBudget = 0;
    // The cell budget ran out: later table text is read as plain paragraphs, with cells becoming
    // tabs.
    bool m_noMoreTables = false;

    Picture m_pict;
    int m_imageCounter = 0;

    // The paragraph numbering of a {\pn} group, and the list the last list paragraph went to.
    struct Numbering
    {
        bool bullet = false;
        int kind = 3;
        int gap = -1;
    } m_pn;
    // The list the previous list paragraph joined; null after a paragraph outside any list.
    QTextList *m_list = nullptr;
    void joinList();
    bool ownDestination(DestWord d);
    int listKind(const ParaProps &p) const;
    // The list table: the numbering of each level (\levelnfc) by \listid; \ls to \listid.
    struct ListDef
    {
        int id = 0;
        int levels = 0;
        QVector<int> nfc;
    } m_def;
    // \listid to the \levelnfc of each level, at most 1000 lists; m_overrides maps \ls to \listid,
    // and m_overrideList holds the \listid of the override being read.
    QHash<int, QVector<int>> m_listDefs;
    QHash<int, int> m_overrides;
    int m_overrideList = 0;
};

void Reader::run()
{
    // Takes the format of the paragraph the cursor starts in, including a page break set before
    // it.
    cursorMoved();
    int nextCheck = kCheckEvery;
    while (m_pos < m_size) {
        // Progress and cancel are looked at once per kCheckEvery bytes. Example: the first look
        // comes at byte 65536, and the next one 65536 bytes after the position of that look.
        if (m_pos >= nextCheck) {
            nextCheck = m_pos + kCheckEvery;
            if (m_opt.progress)
                m_opt.progress->store(m_pos, std::memory_order_relaxed);
            if (m_opt.cancel && m_opt.cancel->load(std::memory_order_relaxed))
                break;
        }
        const int c = next();
        switch (c) {
        case '{':
            // Bytes awaiting decoding belong to the group before the brace, whose font decides
            // their code page.
            flushBytes();
            pushGroup();
            break;
        case '}':
            flushBytes();
            popGroup();
            // The document ends with its own group: what follows is no part of it.
            if (m_stack.isEmpty() && m_flatDests.empty())
                m_pos = m_size;
            break;
        case '\\': {
            const int d = peek();
            if (d < 0)
                return;
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                ControlWord w;
                readControlWord(m_data.constData(), m_size, m_pos, w);
                controlWord(w.name, w.len, w.hasParam, w.param);
            } else {
                ++m_pos;
                controlSymbol(d);
            }
            break;
        }
        // Line ends in RTF are not text; paragraphs come from \par.
        case '\r':
        case '\n':
            break;
        default:
            textByte(uchar(c));
            break;
        }
    }
    // Unclosed groups: what was read stays.
    flushBytes();
    flushText();
    // A picture left open is dropped.
    m_pict = Picture();
    // A table still open at the end is closed, so its unused rows are removed and the cursor
    // stands behind it.
    if (m_table)
        leaveTable();
    // Input without the document's closing brace still gets its last paragraph's format here.
    if (!m_lastFormatSet)
        applyParagraphFormat();
}

void Reader::pushGroup()
{
    if (m_skipUc > 0)
        m_skipUc = 0;
    // Beyond maxDepth only the destination is kept, so property changes made in such a group last
    // beyond its closing brace.
    if (int(m_stack.size()) >= m_opt.maxDepth) {
        m_flatDests.push_back(m_st.dest);
        return;
    }
    m_stack.push_back(m_st);
}

void Reader::popGroup()
{
    m_skipUc = 0;
    // Flat groups opened last, so they close first; text gathered in another destination is
    // inserted before the destination changes back.
    if (!m_flatDests.empty()) {
        if (m_st.dest != m_flatDests.back())
            flushText();
        m_st.dest = m_flatDests.back();
        m_flatDests.pop_back();
        return;
    }
    if (m_stack.isEmpty())
        return; // a stray closing brace
    const Dest ending = m_st.dest;
    const Dest outer = m_stack.back().dest;
    // The work at the end of a destination is done only when its outermost group closes, since
    // nested groups share the destination.
    if (ending == Dest::FontEntry && outer != Dest::FontEntry)
        finishFontEntry();
    if (ending == Dest::Picture && outer != Dest::Picture)
        finishPicture();
    // The instruction is stored under the field number that startFieldInst gave, with runs of
    // blanks collapsed; at most 10000 instructions are kept.
    if (ending == Dest::FieldInst && outer != Dest::FieldInst && m_fieldInsts.size() < 10000)
        m_fieldInsts.insert(m_curField, QString::fromLatin1(m_fieldInst).simplified());
    if (ending == Dest::Text)
        flushText();
    // Only the document's own group, the one with a single saved state below it, ends the document
    // text, and only outside a table.
    if (ending == Dest::Text && m_stack.size() == 1 && !m_table) {
        if (m_nachPar && !m_blockHasContent && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()
            && !m_cursor.currentTable() && !QTextCursor(m_cursor.block().previous()).currentTable() && !m_opt.plain
            && listKind(m_st.par) && m_cursor.block().previous().textList()) {
            // A \par right before the end closes the last item of a list; it begins no empty item
            // of its own.
            m_cursor.deletePreviousChar();
        } else {
            // the document's group ends: its last paragraph keeps its own format
            applyParagraphFormat();
        }
        m_lastFormatSet = true;
    }
    m_st = m_stack.back();
    m_stack.pop_back();
    // A \list group stores its levels under its \listid when it closes inside the list table.
    if (ending == Dest::ListDef && m_st.dest == Dest::ListTable && m_listDefs.size() < 1000)
        m_listDefs.insert(m_def.id, m_def.nfc);
    // Done after the outer state is restored, so the list kind of a {\pn} group outlives the
    // group: 2 for bullets, otherwise the numbering kind 3..7.
    if (ending == Dest::ListNumber && m_st.dest == Dest::Text) {
        m_st.par.listKind = m_pn.bullet ? 2 : m_pn.kind;
        m_st.par.listGap = m_pn.gap;
    }
}

QString Reader::decoderName() const
{
    // The current font's \cpg or \fcharset code page wins over the document's; text without \f
    // uses the font of \deff.
    int cp = m_ansiCpg;
    const int f = m_st.chr.font >= 0 ? m_st.chr.font : m_defFont;
    auto it = m_fonts.constFind(f);
    if (it != m_fonts.constEnd() && it->codePage > 0)
        cp = it->codePage;
    return codepage::icuName(cp);
}

bool Reader::symbolFont()
{
    const int f = m_st.chr.font >= 0 ? m_st.chr.font : m_defFont;
    // The answer is cached by font id, so it is looked up again only when \f changes or a font
    // entry ends.
    if (f != m_symbolFontId) {
        m_symbolFontId = f;
        auto it = m_fonts.constFind(f);
        m_symbolFontIs = it != m_fonts.constEnd() && codepage::isSymbolFont(it->name);
    }
    return m_symbolFontIs;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString s;
    const QString name = decoderName();
    // Code page 1252 is decoded directly. Other code pages go through a cached QStringDecoder,
    // with 1252 as the fallback when the decoder is not valid for the name.
    if (name == QLatin1String("windows-1252")) {
        s = codepage::decode1252(m_bytes);
    } else {
        QStringDecoder *d = m_decoders.value(name);
        if (!d) {
            m_decoderStore.push_back(std::make_unique<QStringDecoder>(name.toLatin1().constData()));
            d = m_decoderStore.back().get();
            m_decoders.insert(name, d);
        }
        s = d->isValid() ? d->decode(m_bytes) : codepage::decode1252(m_bytes);
        // Resetting the decoder keeps a multibyte sequence cut at the end of one run from joining
        // the next run, which may use another font.
        if (d->isValid())
            d->resetState();
    }
    m_bytes.clear();
    // Bytes of a font name become part of that name, as UTF-8.
    if (m_st.dest == Dest::FontEntry) {
        m_fontEntryName += s.toUtf8();
        return;
    }
    for (QChar c : s)
        appendChar(c);
}

void Reader::textByte(uchar b)
{
    if (m_skipUc > 0) {
        --m_skipUc;
        return;
    }
    switch (m_st.dest) {
    case Dest::FieldInst:
        // Instructions are kept up to 1024 bytes.
        if (m_fieldInst.size() < 1024)
            m_fieldInst.append(char(b));
        return;
    case Dest::Skip:
    case Dest::ListNumber:
    case Dest::ListTable:
    case Dest::ListDef:
    case Dest::ListLevel:
    case Dest::ListOverride:
        return;
    case Dest::Picture: {
        if (m_pict.tooBig)
            return;
        // Picture data is hex: bytes that are not hex digits, such as line ends, are ignored, and
        // two digits make one byte. Example: '8' and then '9' give 0x89.
        const int v = hexZiffer(b);
        if (v < 0)
            return;
        if (m_pict.hexHalf < 0) {
            m_pict.hexHalf = v;
        } else {
            m_pict.data.append(char(m_pict.hexHalf << 4 | v));
            m_pict.hexHalf = -1;
            // Past maxPictureBytes the data is freed at once and every later digit is ignored.
            if (m_pict.data.size() > m_opt.maxPictureBytes) {
                m_pict.tooBig = true;
                m_pict.data.clear();
            }
        }
        return;
    }
    case Dest::ColorTable:
        // Each ';' ends a colour entry, and an empty entry gives an invalid colour that
        // makeCharFormat ignores. Example: {\colortbl;\red255\green0\blue0;} gives index 0 invalid
        // and index 1 red. Clearing m_formatCount empties the format cache, whose formats may use
        // the old colours.
        if (b == ';') {
            m_colors.push_back(m_colSet ? QColor(m_colR, m_colG, m_colB) : QColor());
            m_formatCount = 0;
            m_colR = m_colG = m_colB = 0;
            m_colSet = false;
        }
        return;
    case Dest::FontTable:
    case Dest::FontEntry:
        if (b == ';') {
            flushBytes();
            finishFontEntry();
            return;
        }
        // Bytes from 0x80 up wait for decoding in the entry's code page; ASCII goes straight into
        // the name once the pending bytes are decoded, so the order is kept.
        if (b >= 0x80) {
            m_bytes.append(char(b));
            return;
        }
        flushBytes();
        m_fontEntryName.append(char(b));
        return;
    case Dest::Text:
        // In the Symbol font every printable byte, ASCII included, is mapped by
        // codepage::symbolChar instead of by the code page.
        if (b >= 0x20 && symbolFont()) {
            flushBytes();
            appendChar(codepage::symbolChar(b));
        } else if (b >= 0x80) {
            m_bytes.append(char(b));
        } else {
            flushBytes();
            if (b == '\t')
                appendChar(u'\t');
            else if (b >= 0x20 || b == 0x0B || b == 0x0C)
                appendChar(QChar(b));
        }
        return;
    }
}

void Reader::finishFontEntry()
{
    QByteArray name = m_fontEntryName.trimmed();
    // An entry with a name, or the first entry for its number, is stored; an empty repeat keeps
    // the earlier entry. Past 4096 fonts only numbers already known are updated.
    if (!name.isEmpty() || !m_fonts.contains(m_fontEntryIndex)) {
        Font f;
        f.name = QString::fromUtf8(name);
        f.codePage = m_fontEntryCpg;
        if (m_fonts.size() < 4096 || m_fonts.contains(m_fontEntryIndex))
            m_fonts.insert(m_fontEntryIndex, f);
        // Formats cached with the old font are dropped.
        m_formatCount = 0;
    }
    m_fontEntryName.clear();
    m_fontEntryCpg = 0;
    m_symbolFontId = -2147483647;
}

void Reader::appendChar(QChar c)
{
    if (m_st.dest != Dest::Text)
        return;
    // Control characters (also a decoder's substitute 0x1A) are no text; tab, vertical tab and
    // form feed are.
    if (c.unicode() < 0x20 && c != u'\t' && c.unicode() != 0x0B && c.unicode() != 0x0C)
        return;
    // Before text enters, the cursor is moved into a table, into the next cell or out of the
    // table, as the paragraph's \intbl requires.
    prepareOutput();
    // A change of character properties ends the run, so the gathered text is first inserted under
    // the old properties.
    if (!m_textPropsSet || !(m_textProps == m_st.chr)) {
        flushText();
        m_textProps = m_st.chr;
        m_textPropsSet = true;
    }
    m_text.append(c);
    m_blockHasContent = true;
}

QTextCharFormat Reader::charFormat()
{
    if (m_opt.plain)
        return m_opt.plainFormat;
    // Linear search of up to 8 cached formats; on a miss the next slot in turn is overwritten.
    // Setting m_formatCount to 0 invalidates every entry when fonts or colours change.
    for (int i = 0; i < m_formatCount; ++i)
        if (m_formatCache[i].first == m_textProps)
            return m_formatCache[i].second;
    const QTextCharFormat f = makeCharFormat();
    m_formatCache[m_formatNext] = {m_textProps, f};
    m_formatNext = (m_formatNext + 1) % int(m_formatCache.size());
    m_formatCount = std::min<int>(m_formatCount + 1, int(m_formatCache.size()));
    return f;
}

QTextCharFormat Reader::makeCharFormat() const
{
    QTextCharFormat f;
    const CharProps &p = m_textProps;
    // Text without \f uses the font of \deff; a font with an empty name sets no family.
    const int fi = p.font >= 0 ? p.font : m_defFont;
    auto it = m_fonts.constFind(fi);
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    // \fs counts half points: \fs24 gives 12 pt.
    if (p.halfPoints > 0)
        f.setFontPointSize(p.halfPoints / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.strike)
        f.setFontStrikeOut(true);
    switch (p.underline) {
    case 1: f.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
    case 2: f.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
    case 3: f.setUnderlineStyle(QTextCharFormat::DotLine); break;
    case 4: f.setUnderlineStyle(QTextCharFormat::WaveUnderline); break;
    default: break;
    }
    if (p.vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (p.vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Index 0, indexes past the table and invalid entries leave the default colour.
    if (p.fg > 0 && p.fg < m_colors.size() && m_colors[p.fg].isValid())
        f.setForeground(m_colors[p.fg]);
    // \highlight wins over \cb when both are set.
    const int bg = p.highlight > 0 ? p.highlight : p.bg;
    if (bg > 0 && bg < m_colors.size() && m_colors[bg].isValid())
        f.setBackground(m_colors[bg]);
    // Every run of one field's result gets the same id and instruction.
    if (p.field > 0) {
        f.setProperty(FieldIdProperty, m_fieldIds.value(p.field));
        f.setProperty(FieldInstructionProperty, m_fieldInsts.value(p.field));
    }
    return f;
}

// A field's instruction (\fldinst) begins a field.
void Reader::startFieldInst()
{
    flushBytes();
    flushText();
    m_st.dest = Dest::FieldInst;
    // Each instruction numbers a new field, and the result that follows refers to it through
    // m_curField.
    m_curField = ++m_fieldCount;
    m_fieldInst.clear();
}

// The text of a field's result (\fldrslt) keeps the field.
void Reader::startFieldResult()
{
    // A result with no instruction before it, or any result in plain reading, keeps no field.
    if (m_curField <= 0 || m_opt.plain)
        return;
    flushText();
    // The id is drawn once per field, so every run of the result carries the same id.
    if (!m_fieldIds.contains(m_curField))
        m_fieldIds.insert(m_curField, newFieldId());
    m_st.chr.field = m_curField;
}

QTextBlockFormat Reader::blockFormat() const
{
    QTextBlockFormat f;
    const ParaProps &p = m_st.par;
    switch (p.align) {
    case 1: f.setAlignment(Qt::AlignHCenter); break;
    case 2: f.setAlignment(Qt::AlignRight); break;
    case 3: f.setAlignment(Qt::AlignJustify); break;
    default: f.setAlignment(Qt::AlignLeft); break;
    }
    // Twips to document pixels (96 per inch). A list paragraph's text starts at \li; its own
    // level moves it already.
    if (listKind(p) && !p.inTable && !m_opt.plain) {
        // Example: \ilvl0 gives listLevel 1, so \li600 sets no margin and \li900 sets a margin of
        // pixelAusTwips(300). The first-line indent of a list paragraph serves as the gap in
        // joinList instead.
        if (p.left != p.listLevel * ListLevelTwips)
            f.setLeftMargin(pixelAusTwips(p.left - p.listLevel * ListLevelTwips));
    } else {
        if (p.left)
            f.setLeftMargin(pixelAusTwips(p.left));
        if (p.first)
            f.setTextIndent(pixelAusTwips(p.first));
    }
    if (p.right)
        f.setRightMargin(pixelAusTwips(p.right));
    if (p.heading > 0)
        f.setHeadingLevel(p.heading);
    if (p.before)
        f.setTopMargin(pixelAusTwips(p.before));
    if (p.after)
        f.setBottomMargin(pixelAusTwips(p.after));
    if (p.sl != 0 && !(p.slmult && p.sl == 240)) { // 240 lines of 240ths: single, as without it
        // Example: \sl360\slmult1 gives 150 % (360 * 100 / 240), with the factor held to 10..1000
        // %. \sl-240 gives exactly 240 twips, and \sl240 without \slmult gives at least 240 twips.
        if (p.slmult && p.sl > 0)
            f.setLineHeight(std::clamp(p.sl, 24, 2400) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (p.sl < 0)
            f.setLineHeight(pixelAusTwips(-p.sl), QTextBlockFormat::FixedHeight);
        else
            f.setLineHeight(pixelAusTwips(p.sl), QTextBlockFormat::MinimumHeight);
    }
    if (!p.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (int i = 0; i < p.tabs.size(); ++i) {
            // Each tab carries the kind that \tqr, \tqc or \tqdec set before its \tx.
            QTextOption::Tab t(pixelAusTwips(p.tabs[i]), QTextOption::TabType(p.tabKinds.value(i)));
            // Decimal tabs align on a comma.
            if (t.type == QTextOption::DelimiterTab)
                t.delimiter = u',';
            tabs.append(t);
        }
        f.setTabPositions(tabs);
    }
    absatzrahmen::schreiben(f, p.linien.ergebnis());
    return f;
}

void Reader::flushText()
{
    if (m_text.isEmpty())
        return;
    // Inserted with the format of the run's own properties, which may differ from the current
    // ones.
    m_cursor.insertText(m_text, charFormat());
    m_text.clear();
}

void Reader::cursorMoved()
{
    m_blockKnown = false;
    // After a move the block's format is unknown, so the next applyParagraphFormat sets it; a page
    // break already set on the block is kept.
    m_blockBreak = m_cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

void Reader::applyParagraphFormat()
{
    if (m_opt.plain)
        return;
    QTextBlockFormat bf = blockFormat();
    if (m_blockBreak)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // setBlockFormat is called only when the format has changed.
    if (!m_blockKnown || bf != m_blockFormat) {
        m_cursor.setBlockFormat(bf);
        m_blockFormat = bf;
        m_blockKnown = true;
    }
    // List membership is checked for every paragraph, even one whose format did not change.
    joinList();
}

int Reader::listKind(const ParaProps &p) const
{
    // A kind from {\pn} wins. Otherwise \ls goes through the override table to its \listid and
    // takes that level's \levelnfc.
    if (p.listKind || p.ls <= 0)
        return p.listKind;
    // An \ls with no override or no list definition is no list.
    const auto def = m_listDefs.constFind(m_overrides.value(p.ls, -1));
    if (def == m_listDefs.constEnd())
        return 0;
    // Example: \ls1\ilvl1 whose list has \levelnfc4 at level 2 gives kind 5, lower-case letters; a
    // level past those stored reads 0 and gives decimal.
    switch (def->value(p.listLevel - 1, 0)) {
    case 1: return 6;  // I, II
    case 2: return 7;  // i, ii
    case 3: return 4;  // A, B
    case 4: return 5;  // a, b
    case 23: return 2;  // bullet
    case 255: return 0; // none: no label, no list (an outline numbering's headings)
    default: return 3; // 1, 2
    }
}

void Reader::joinList()
{
    const ParaProps &p = m_st.par;
    const QTextBlock b = m_cursor.block();
    const int kind = listKind(p);
    // Paragraphs in a table never join a list, and they leave m_list as it is.
    if (!kind || p.inTable) {
        if (!p.inTable)
            m_list = nullptr;
        return;
    }
    static const QTextListFormat::Style styles[] = {QTextListFormat::ListDecimal, QTextListFormat::ListUpperAlpha,
                                                    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperRoman,
                                                    QTextListFormat::ListLowerRoman};
    QTextListFormat f;
    // Kinds 3..7 index the table: decimal, upper letters, lower letters, upper roman, lower roman.
    f.setStyle(kind == 2 ? QTextListFormat::ListDisc : styles[std::clamp(kind, 3, 7) - 3]);
    f.setIndent(p.listLevel);
    // The gap is the hanging first-line indent when there is one, else \pnindent, else 360 twips.
    // Example: \fi-425 gives 425.
    f.setProperty(ListGapProperty, p.first < 0 ? -p.first : p.listGap >= 0 ? p.listGap : 360);
    // A block already in a list stays in that list.
    if (b.textList())
        return;
    // one list while paragraph follows paragraph with the same numbering
    if (m_list && b.previous().textList() == m_list && m_list->format() == f)
        m_list->add(b);
    else
        m_list = m_cursor.createList(f);
}

void Reader::paragraph()
{
    // Pending bytes and text go into the ending paragraph before its format is set.
    flushBytes();
    prepareOutput();
    flushText();
    applyParagraphFormat();
    // The new block takes the current character properties, so an empty paragraph still carries
    // its font size.
    m_textProps = m_st.chr;
    m_textPropsSet = true;
    // The next paragraph most likely keeps this one's format.
    const QTextBlockFormat next = m_opt.plain ? QTextBlockFormat() : blockFormat();
    m_cursor.insertBlock(next, charFormat());
    m_blockFormat = next;
    m_blockKnown = true;
    // A page break belongs to one paragraph only.
    m_blockBreak = false;
    m_blockHasContent = false;
    m_nachPar = true;
}

bool Reader::growTable()
{
    // More rows than counted ahead (the count only ever misses a row at the edge of a read).
    const int cols = m_table->columns();
    // Bounded by the remaining budget. Example: 10 columns with 35 cells left allow at most 3
    // rows.
    const int rows = int(std::min<qint64>(rowsAhead(), m_cellBudget / cols));
    if (rows < 1 || !takeCells(rows * cols))
        return false;
    m_table->appendRows(rows);
    return true;
}

bool Reader::takeCells(int n)
{
    // Takes all n cells or none.
    if (m_cellBudget < n)
        return false;
    m_cellBudget -= n;
    return true;
}

// The lines of cells and rows: \clbrdrt, \clbrdrl, \clbrdrb, \clbrdrr (and \trbrdr...) name a line,
// the \brdr words behind it tell its kind and width. True when the word was taken.
bool Reader::cellLineWord(const char *word, int len, bool hasParam, int param)
{
    // beginnt: the word starts with w and is longer than it; ist: the word is exactly w.
    auto beginnt = [&](const char *w) {
        const int l = int(std::strlen(w));
        return len > l && std::memcmp(word, w, l) == 0;
    };
    auto ist = [&](const char *w) { return int(std::strlen(w)) == len && std::memcmp(word, w, len) == 0; };
    CellLines &z = m_cellLines;
    // A word that starts with clbrdr or trbrdr opens a line description, and the \brdr words
    // behind it describe that line until another word closes the description.
    if (beginnt("clbrdr") || beginnt("trbrdr")) {
        z.named = true;
        z.open = true;
        m_st.par.linien.wort(word, len, hasParam, param); // no paragraph line follows
        return true;
    }
    if (!z.open)
        return false;
    // Side words of paragraph lines, and any word that is not a \brdr word, \brsp or \brdrw, close
    // the description and are left to the paragraph's own lines.
    if (ist("brdrt") || ist("brdrb") || ist("brdrl") || ist("brdrr") || ist("brdrbtw") || ist("brdrbar")
        || ist("box") || !(beginnt("brdr") || ist("brsp") || ist("brdrw"))) {
        z.open = false;
        return false;
    }
    // \brdrnone and \brdrnil close without a visible line, \brdrw keeps the widest width up to 255
    // twips, and any other \brdr kind makes the line visible.
    if (ist("brdrnone") || ist("brdrnil"))
        z.open = false;
    else if (ist("brdrw"))
        z.width = std::max(z.width, std::clamp(hasParam ? param : 0, 0, 255));
    else if (ist("brsp") || ist("brdrcf"))
        ;
    else {
        z.visible = true;
        if (ist("brdrdb"))
            z.doppelt = true;
    }
    return true;
}

void Reader::enterTable()
{
    flushText();
    // At least one column, also for a row without \cellx.
    const int cols = std::max<int>(1, int(m_cellX.size()));
    // All the rows ahead at once, as far as the cells allow.
    const int rows = int(std::min<qint64>(rowsAhead(), m_cellBudget / cols));
    // Example: 3 rows of 4 columns take 12 cells from the budget.
    if (rows < 1 || !takeCells(rows * cols)) {
        // Out of cells: the rest of the table is read as text.
        m_noMoreTables = true;
        return;
    }
    QTextTableFormat tf;
    // A row that names its lines has those; one that names none (as this program wrote them
    // before it named them) has thin lines.
    if (!m_cellLines.named) {
        tf.setBorder(1);
    } else if (m_cellLines.visible) {
        // Without \brdrw the line is 15 twips wide, and it is at least 1 pixel.
        tf.setBorder(std::max(1, qRound(pixelAusTwips(m_cellLines.width > 0 ? m_cellLines.width : 15))));
        tf.setBorderStyle(m_cellLines.doppelt ? QTextFrameFormat::BorderStyle_Double
                                              : QTextFrameFormat::BorderStyle_Solid);
    } else {
        tf.setBorder(0);
    }
    // A cell's \clpadl wins over the row's \trpaddl; without either the padding is 2 pixels.
    const int pad = m_cellPad >= 0 ? m_cellPad : m_rowPad;
    tf.setCellPadding(pad >= 0 ? pixelAusTwips(pad) : 2);
    tf.setCellSpacing(m_cellSpace >= 0 ? pixelAusTwips(m_cellSpace) : 0);
    // \cellx are the cells' right edges; a column's width is what is left of it beside the lines
    // and the space between the cells
    QList<QTextLength> widths;
    int prev = 0;
    // Example: \cellx1440\cellx2880 with a border of 1 and no spacing give two columns, each
    // pixelAusTwips(1440) - 2 pixels wide and at least 1.
    const double beside = 2 * tf.border() + tf.cellSpacing();
    for (int x : m_cellX) {
        widths.append(QTextLength(QTextLength::FixedLength, std::max(1.0, pixelAusTwips(x - prev) - beside)));
        prev = x;
    }
    if (!widths.isEmpty())
        tf.setColumnWidthConstraints(widths);
    // A paragraph with text before the table keeps its format. An empty one in front is merged
    // into the paragraph before it, which keeps its own format, unless that paragraph is a
    // horizontal rule or either one lies in a table.
    if (m_blockHasContent) {
        applyParagraphFormat();
    } else if (m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()
               && !m_cursor.currentTable() && !m_cursor.block().previous().blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        // The paragraph end in front of a table belongs to the paragraph before it.
        QTextCursor prev(m_cursor.block().previous());
        if (!prev.currentTable() && m_cursor.block().previous().position() + m_cursor.block().previous().length()
                == m_cursor.position()) {
            const QTextBlockFormat keep = m_cursor.block().previous().blockFormat();
            m_cursor.deletePreviousChar();
            m_cursor.setBlockFormat(keep);
        }
    }
    m_table = m_cursor.insertTable(rows, cols, tf);
    cursorMoved();
    // Row 0 is begun; the later rows wait for a \row.
    m_rowsUsed = 1;
    m_row = 0;
    m_col = 0;
    m_cellPending = false;
    m_blockHasContent = false;
}

void Reader::ensureCell()
{
    // The cursor moves only when a \cell or \row has moved on since the last output.
    if (!m_table || !m_cellPending)
        return;
    m_cellPending = false;
    // A new row uses the next row made ahead or grows the table. Without cells left, the text goes
    // into the last cell of the last row begun.
    if (m_row >= m_rowsUsed) {
        if (m_rowsUsed < m_table->rows() || growTable()) {
            m_row = m_rowsUsed++;
        } else {
            m_row = m_rowsUsed - 1;
            m_col = m_table->columns() - 1;
        }
    }
    // A surplus cell adds a column while there are fewer than 64 columns and the budget covers one
    // cell per row; otherwise it joins the last column.
    if (m_col >= m_table->columns()) {
        if (m_table->columns() < 64 && takeCells(m_table->rows()))
            m_table->appendColumns(1);
        else
            m_col = m_table->columns() - 1;
    }
    const QTextTableCell cell = m_table->cellAt(m_row, m_col);
    if (!cell.isValid())
        return;
    // The cursor goes to the cell's end, so a cell read in pieces keeps its order.
    m_cursor = cell.lastCursorPosition();
    cursorMoved();
    // A cell that already has text counts as having content.
    m_blockHasContent = m_cursor.block().length() > 1;
}

void Reader::prepareOutput()
{
    // Plain reading makes no tables.
    if (m_opt.plain)
        return;
    // The paragraph's \intbl decides whether to start a table, leave it or move to the pending
    // cell.
    if (m_table == nullptr) {
        if (m_st.par.inTable && !m_noMoreTables)
            enterTable();
    } else if (!m_st.par.inTable) {
        leaveTable();
    } else {
        ensureCell();
    }
}

void Reader::leaveTable()
{
    flushText();
    if (!m_table)
        return;
    QTextTable *t = m_table;
    m_table = nullptr;
    m_cellPending = false;
    // Rows made ahead but never begun are removed, and their cells go back to the budget.
    if (m_rowsUsed < t->rows()) {
        // Rows counted ahead that the table did not begin.
        m_cellBudget += qint64(t->rows() - m_rowsUsed) * t->columns();
        t->removeRows(m_rowsUsed, t->rows() - m_rowsUsed);
    }
    // The cursor goes to the position just behind the table.
    m_cursor.setPosition(t->lastPosition() + 1);
    cursorMoved();
    m_blockHasContent = m_cursor.block().length() > 1;
}

void Reader::endCell()
{
    // Plain reading makes each cell a paragraph of its own.
    if (m_opt.plain) {
        paragraph();
        return;
    }
    flushBytes();
    // A \cell can begin a table even before any text of the row.
    if (m_table == nullptr && !m_noMoreTables)
        enterTable();
    // Without a table, once the budget is spent, each cell ends with a tab.
    if (m_table == nullptr) {
        appendChar(u'\t');
        return;
    }
    // Moving into the pending cell first lets an empty cell still move the column on.
    ensureCell();
    flushText();
    applyParagraphFormat();
    ++m_col;
    m_cellPending = true;
}

void Reader::endRow()
{
    if (m_opt.plain)
        return;
    // Outside a table a \row ends a paragraph only once the budget is spent, when rows are read as
    // text.
    if (m_table == nullptr) {
        if (m_noMoreTables)
            paragraph();
        return;
    }
    flushBytes();
    flushText();
    // An empty \row ends no row of its own.
    if (m_row < m_rowsUsed)
        ++m_row;
    m_col = 0;
    m_cellPending = true;
}

void Reader::finishPicture()
{
    // The picture is moved out first, so the reader's own picture is empty whatever happens next.
    Picture p = std::move(m_pict);
    m_pict = Picture();
    if (m_opt.plain)
        return;
    // Only PNG and JPEG data within the limit is loaded.
    if (p.kind == Picture::None || p.data.isEmpty() || p.tooBig)
        return;
    QImage img;
    if (!img.loadFromData(p.data, p.kind == Picture::Png ? "PNG" : "JPEG"))
        return;
    // Images larger than 20000 pixels on a side are dropped.
    if (img.width() > 20000 || img.height() > 20000)
        return;
    // The resource name joins the document's address and a counter, so names differ between
    // documents and between pictures.
    const QString name = QStringLiteral("rtfimage:%1-%2").arg(quintptr(m_cursor.document())).arg(++m_imageCounter);
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    QTextImageFormat f;
    f.setName(name);
    // \picwgoal and \pichgoal give the shown size in twips, otherwise the image's own pixels are
    // used; \picscalex and \picscaley then scale in percent. Example: \picwgoal1440\picscalex50
    // gives half of pixelAusTwips(1440).
    double w = p.wGoal > 0 ? pixelAusTwips(p.wGoal) : img.width();
    double h = p.hGoal > 0 ? pixelAusTwips(p.hGoal) : img.height();
    w = w * p.scaleX / 100.0;
    h = h * p.scaleY / 100.0;
    f.setWidth(w);
    f.setHeight(h);
    bildlage::schreiben(f, p.lage);
    prepareOutput();
    flushText();
    // An inline picture is inserted as a character; otherwise it floats right for Rechts and left
    // for any other lage.
    if (p.lage.lage == bildlage::AlsZeichen)
        m_cursor.insertImage(f);
    else
        m_cursor.insertImage(f, p.lage.lage == bildlage::Rechts ? QTextFrameFormat::FloatRight
                                                                : QTextFrameFormat::FloatLeft);
    m_blockHasContent = true;
}

void Reader::unicodeChar(int code)
{
    if (code < 0)
        code += 65536;
    // Any other value out of range becomes U+FFFD.
    if (code < 0 || code > 0xFFFF)
        code = 0xFFFD;
    flushBytes();
    if (m_st.dest == Dest::FontEntry) {
        m_fontEntryName += QString(QChar(char16_t(code))).toUtf8();
    } else if (code == 0x2029 || code == 0xFDD0 || code == 0xFDD1 || code == 0xFFFC) {
        appendChar(u' ');
    } else if (code >= 0xF020 && code <= 0xF0FF && m_st.dest == Dest::Text && symbolFont()) {
        appendChar(codepage::symbolChar(uint(code)));
    } else if (code >= 0x20 || code == 9) {
        appendChar(QChar(char16_t(code)));
    }
    // The next uc characters are the fallback for readers without Unicode, and they are skipped.
    m_skipUc = m_st.uc;
}

void Reader::controlSymbol(int c)
{
    // While skipping, every control symbol except \* counts as one character.
    if (m_skipUc > 0 && c != '*') {
        --m_skipUc;
        if (c != '\'')
            return;
        // A skipped \'hh: its two digits go too.
        for (int i = 0; i < 2 && m_pos < m_size; ++i)
            ++m_pos;
        return;
    }
    switch (c) {
    case '*':
        // An optional destination: skipped unless we know it (see controlWord). Inside the font
        // table or a picture this also drops \*\panose, \*\falt, \*\blipuid and the like.
        if (m_st.dest != Dest::Skip && m_st.dest != Dest::FieldInst) {
            flushBytes();
            // m_star is set only in text, so a known destination word behind \* can be read there;
            // in other destinations \* simply skips the group.
            m_star = m_st.dest == Dest::Text;
            m_st.dest = Dest::Skip;
        }
        return;
    case '\'': {
        int v = 0;
        int got = 0;
        // Up to two hex digits are read: \'4 followed by a non-digit gives 4, and \' with no
        // digits gives nothing.
        for (int i = 0; i < 2 && m_pos < m_size; ++i) {
            const int h = peek();
            const int d = hexZiffer(h);
            if (d < 0)
                break;
            v = v * 16 + d;
            ++got;
            ++m_pos;
        }
        if (got == 0)
            return;
        if (m_st.dest == Dest::Text || m_st.dest == Dest::FontEntry || m_st.dest == Dest::FontTable) {
            // Control bytes in text: only tab, vertical tab and form feed stay.
            if (v < 0x20 && m_st.dest == Dest::Text) {
                flushBytes();
                if (v == 9 || v == 0x0B || v == 0x0C)
                    appendChar(QChar(v));
                return;
            }
            if (m_st.dest == Dest::Text && symbolFont()) {
                flushBytes();
                appendChar(codepage::symbolChar(uint(v)));
                return;
            }
            // Other bytes wait in m_bytes to be decoded with the font's code page, in font names
            // as well as in text.
            m_bytes.append(char(v));
        }
        return;
    }
    case '\\':
    case '{':
    case '}':
        flushBytes();
        if (m_st.dest == Dest::Text)
            appendChar(QChar(c));
        else if (m_st.dest == Dest::FontEntry || m_st.dest == Dest::FontTable)
            m_fontEntryName.append(char(c));
        else if (m_st.dest == Dest::FieldInst && m_fieldInst.size() < 1024)
            m_fieldInst.append(char(c));
        return;
    // \~ is a no-break space, \- a soft hyphen and \_ a non-breaking hyphen.
    case '~': flushBytes(); appendChar(QChar(0xA0)); return;
    case '-': flushBytes(); appendChar(QChar(0xAD)); return;
    case '_': flushBytes(); appendChar(QChar(0x2011)); return;
    // A backslash before a line end ends a paragraph.
    case '\r':
    case '\n':
        if (m_st.dest == Dest::Text)
            paragraph();
        return;
    case '\t': flushBytes(); appendChar(u'\t'); return;
    default:
        return;
    }
}

// Control words by name.
#define IS(w) (len == int(sizeof(w) - 1) && std::memcmp(word, w, sizeof(w) - 1) == 0)

// The destinations the reader knows by their control word, in one table for the reader and for
// its look ahead over a table's rows.
enum class DestWord {
    None,
    Skip,          // text not read
    ReadOptional,  // read, also behind \*
    FieldResult,   // read, also behind \*
    FontTable,
    ColorTable,
    FieldInst,
    Picture,
    ListNumber,    // \pn, \listtable, \listoverridetable: read by the reader itself in the
    ListTable,     // document's own group, skipped elsewhere
    ListOverride,
};

struct DestEntry
{
    const char *word;
    DestWord kind;
};

// Searched linearly for every control word; controlWord reads any word missing from the table as a
// formatting word.
constexpr DestEntry kDestinations[] = {
    {"shppict", DestWord::ReadOptional},
    {"fldrslt", DestWord::FieldResult},
    {"fonttbl", DestWord::FontTable},
    {"colortbl", DestWord::ColorTable},
    {"fldinst", DestWord::FieldInst},
    {"pict", DestWord::Picture},
    {"pn", DestWord::ListNumber},
    {"listtable", DestWord::ListTable},
    {"listoverridetable", DestWord::ListOverride},
    // Text that is not part of the document's reading text: styles, document information, headers,
    // footers and notes, lists' own number texts, objects and pictures' alternatives, the plain
    // fallback Word writes after each nested table for readers without nested tables.
    {"stylesheet", DestWord::Skip}, {"info", DestWord::Skip}, {"header", DestWord::Skip},
    {"footer", DestWord::Skip}, {"headerl", DestWord::Skip}, {"headerr", DestWord::Skip},
    {"headerf", DestWord::Skip}, {"footerl", DestWord::Skip}, {"footerr", DestWord::Skip},
    {"footerf", DestWord::Skip}, {"footnote", DestWord::Skip}, {"annotation", DestWord::Skip},
    {"revtbl", DestWord::Skip}, {"rsidtbl", DestWord::Skip}, {"generator", DestWord::Skip},
    {"xmlnstbl", DestWord::Skip}, {"themedata", DestWord::Skip}, {"colorschememapping", DestWord::Skip},
    {"latentstyles", DestWord::Skip}, {"datastore", DestWord::Skip}, {"nonshppict", DestWord::Skip},
    {"object", DestWord::Skip}, {"bkmkstart", DestWord::Skip}, {"bkmkend", DestWord::Skip},
    {"pgdsctbl", DestWord::Skip}, {"filetbl", DestWord::Skip}, {"template", DestWord::Skip},
    {"author", DestWord::Skip}, {"operator", DestWord::Skip}, {"title", DestWord::Skip},
    {"subject", DestWord::Skip}, {"doccomm", DestWord::Skip}, {"keywords", DestWord::Skip},
    {"comment", DestWord::Skip}, {"atnid", DestWord::Skip}, {"atnauthor", DestWord::Skip},
    {"objdata", DestWord::Skip}, {"txe", DestWord::Skip}, {"xe", DestWord::Skip}, {"tc", DestWord::Skip},
    {"rxe", DestWord::Skip}, {"shpinst", DestWord::Skip}, {"sp", DestWord::Skip},
    {"pntext", DestWord::Skip}, {"listtext", DestWord::Skip}, {"nesttableprops", DestWord::Skip},
    {"nonesttables", DestWord::Skip},
};

DestWord destinationWord(const char *word, int len)
{
    for (const DestEntry &e : kDestinations) {
        if (int(std::strlen(e.word)) == len && std::memcmp(word, e.word, len) == 0)
            return e.kind;
    }
    return DestWord::None;
}

// A destination whose text is not read where it stands (the reader's own list groups among them,
// which are no reading text either).
bool isTextlessDestination(DestWord d)
{
    // Every known destination except those whose text is read.
    return d != DestWord::None && d != DestWord::ReadOptional && d != DestWord::FieldResult;
}

bool Reader::ownDestination(DestWord w)
{
    // The list groups are read only directly inside the document's text; everywhere else they are
    // skipped.
    if (m_stack.isEmpty() || m_stack.back().dest != Dest::Text)
        return false;
    Dest d;
    if (w == DestWord::ListNumber)
        d = Dest::ListNumber;
    else if (w == DestWord::ListTable)
        d = Dest::ListTable;
    else if (w == DestWord::ListOverride)
        d = Dest::ListOverride;
    else
        return false;
    flushBytes();
    flushText();
    m_st.dest = d;
    // A new {\pn} starts from the defaults: numbered, decimal, no gap.
    m_pn = Numbering();
    return true;
}

void Reader::controlWord(const char *word, int len, bool hasParam, int param)
{
    // While skipping, a control word counts as one fallback character.
    if (m_skipUc > 0) {
        --m_skipUc;
        return;
    }
    const DestWord dw = destinationWord(word, len);
    // After \* in text, only destinations whose text is read, field instructions and the reader's
    // own list groups are taken. Any other word leaves the group skipped, since \* already set its
    // destination to Skip.
    if (m_star) {
        m_star = false;
        if (dw == DestWord::ReadOptional || dw == DestWord::FieldResult) {
            m_st.dest = Dest::Text;
            if (dw == DestWord::FieldResult)
                startFieldResult();
            return;
        }
        if (ownDestination(dw))
            return;
        if (dw == DestWord::FieldInst && m_stack.size() > 0 && m_stack.back().dest == Dest::Text) {
            startFieldInst();
            return;
        }
    }
    // A word without a number means 1: \b turns bold on and \b0 turns it off.
    const int p = hasParam ? param : 1;
    CharProps &ch = m_st.chr;
    ParaProps &pa = m_st.par;

    // Skipped groups still honour \bin, so its raw bytes are not parsed as RTF.
    if (m_st.dest == Dest::Skip || m_st.dest == Dest::FieldInst) {
        if (IS("bin") && hasParam && param > 0)
            m_pos += std::min(param, m_size - m_pos);
        return;
    }

    switch (m_st.dest) {
    case Dest::ListTable:
        // Each \list group opens one list definition.
        if (IS("list")) {
            m_st.dest = Dest::ListDef;
            m_def = ListDef();
        }
        return;
    case Dest::ListDef:
        if (IS("listlevel")) {
            m_st.dest = Dest::ListLevel;
            // Levels past the ninth are counted but not stored.
            if (++m_def.levels <= 9)
                m_def.nfc.append(0);
        } else if (IS("listid")) {
            m_def.id = param;
        }
        return;
    case Dest::ListLevel:
        if ((IS("levelnfc") || IS("levelnfcn")) && m_def.levels <= 9 && !m_def.nfc.isEmpty())
            m_def.nfc.last() = param;
        return;
    case Dest::ListOverride:
        if (IS("listid"))
            m_overrideList = param;
        else if (IS("ls") && m_overrides.size() < 1000)
            m_overrides.insert(param, m_overrideList);
        return;
    default:
        break;
    }
    if (m_st.dest == Dest::ListNumber) {
        if (IS("pnlvlblt")) m_pn.bullet = true;
        else if (IS("pnlvlbody") || IS("pnlvlcont")) m_pn.bullet = false;
        else if (IS("pndec")) m_pn.kind = 3;
        else if (IS("pnucltr")) m_pn.kind = 4;
        else if (IS("pnlcltr")) m_pn.kind = 5;
        else if (IS("pnucrm")) m_pn.kind = 6;
        else if (IS("pnlcrm")) m_pn.kind = 7;
        else if (IS("pnindent")) m_pn.gap = std::clamp(param, 0, 31680);
        return;
    }
    // Destinations.
    if (m_st.dest == Dest::Text && ownDestination(dw))
        return;
    switch (dw) {
    case DestWord::FontTable:
        flushBytes();
        flushText();
        m_st.dest = Dest::FontTable;
        // The entries that follow each begin with \f.
        m_fontEntryName.clear();
        return;
    case DestWord::ColorTable:
        flushText();
        m_st.dest = Dest::ColorTable;
        m_colors.clear();
        // A new colour table drops the old colours and the cached formats.
        m_formatCount = 0;
        return;
    case DestWord::Skip:
    // List groups outside the document's text are skipped like any other.
    case DestWord::ListNumber:
    case DestWord::ListTable:
    case DestWord::ListOverride:
        flushBytes();
        flushText();
        m_st.dest = Dest::Skip;
        return;
    case DestWord::FieldInst:
        startFieldInst();
        return;
    case DestWord::FieldResult:
        startFieldResult();
        return;
    case DestWord::Picture:
        flushBytes();
        flushText();
        m_st.dest = Dest::Picture;
        m_pict = Picture();
        return;
    case DestWord::ReadOptional:
    case DestWord::None:
        break;
    }

    switch (m_st.dest) {
    case Dest::FontTable:
    case Dest::FontEntry:
        // \f in the font table stores the current entry and starts the next one.
        if (IS("f")) {
            finishFontEntry();
            m_fontEntryIndex = param;
            m_st.dest = Dest::FontEntry;
        } else if (IS("fcharset")) {
            // \cpg wins over \fcharset whatever their order.
            if (m_fontEntryCpg == 0)
                m_fontEntryCpg = codepage::fromCharset(param);
        } else if (IS("cpg")) {
            m_fontEntryCpg = param;
        } else if (IS("u") && hasParam) {
            unicodeChar(param);
        } else if (IS("uc")) {
            m_st.uc = std::clamp(param, 0, 10);
        }
        return;
    case Dest::ColorTable:
        if (IS("red")) { m_colR = std::clamp(param, 0, 255); m_colSet = true; }
        else if (IS("green")) { m_colG = std::clamp(param, 0, 255); m_colSet = true; }
        else if (IS("blue")) { m_colB = std::clamp(param, 0, 255); m_colSet = true; }
        return;
    case Dest::Picture:
        if (IS("pngblip")) m_pict.kind = Picture::Png;
        else if (IS("jpegblip")) m_pict.kind = Picture::Jpeg;
        else if (IS("picw")) m_pict.w = param;
        else if (IS("pich")) m_pict.h = param;
        else if (IS("picwgoal")) m_pict.wGoal = std::clamp(param, 0, 1 << 22);
        else if (IS("pichgoal")) m_pict.hGoal = std::clamp(param, 0, 1 << 22);
        else if (IS("picscalex")) m_pict.scaleX = std::clamp(param, 1, 1000);
        else if (IS("picscaley")) m_pict.scaleY = std::clamp(param, 1, 1000);
        else if (bildlage::rtfWort(m_pict.lage, word, len, param)) {}
        else if (IS("bin") && hasParam && param > 0) {
            const int n = std::min(param, m_size - m_pos);
            if (!m_pict.tooBig && m_pict.data.size() + n <= m_opt.maxPictureBytes)
                m_pict.data.append(m_data.constData() + m_pos, n);
            else
                m_pict.tooBig = true;
            m_pos += n;
        }
        return;
    case Dest::Skip:
    case Dest::FieldInst:
    case Dest::ListNumber:
    case Dest::ListTable:
    case Dest::ListDef:
    case Dest::ListLevel:
    case Dest::ListOverride:
        return;
    case Dest::Text:
        break;
    }

    if (IS("bin") && hasParam && param > 0) {
        m_pos += std::min(param, m_size - m_pos);
        return;
    }
    // Unicode.
    if (IS("u") && hasParam) { unicodeChar(param); return; }
    if (IS("uc")) { m_st.uc = std::clamp(param, 0, 10); return; }

    // Every other word ends the pending byte run, so bytes are decoded with the font that was in
    // force for them.
    flushBytes();
    // Document.
    if (IS("ansicpg")) { if (param > 0) m_ansiCpg = param; return; }
    if (IS("ansi")) { m_ansiCpg = 1252; return; }
    if (IS("mac")) { m_ansiCpg = 10000; return; }
    if (IS("pc")) { m_ansiCpg = 437; return; }
    if (IS("pca")) { m_ansiCpg = 850; return; }
    if (IS("deff")) { m_defFont = param; m_formatCount = 0; return; }
    // Page words count only when a PageSetup is given; otherwise they fall through and are
    // skipped.
    if (m_page) {
        if (IS("paperw")) { m_page->paperWidth = param; return; }
        if (IS("paperh")) { m_page->paperHeight = param; return; }
        if (IS("margl")) { m_page->marginLeft = param; return; }
        if (IS("margr")) { m_page->marginRight = param; return; }
        if (IS("margt")) { m_page->marginTop = param; return; }
        if (IS("margb")) { m_page->marginBottom = param; return; }
    }
    // Characters.
    if (IS("plain")) { ch = CharProps{.field = ch.field}; return; } // the text stays the field's
    if (IS("b")) { ch.bold = p != 0; return; }
    if (IS("i")) { ch.italic = p != 0; return; }
    if (IS("strike") || IS("striked")) { ch.strike = p != 0; return; }
    if (IS("ul")) { ch.underline = p != 0 ? 1 : 0; return; }
    if (IS("uldb") || IS("ulth") || IS("ulw")) { ch.underline = p != 0 ? 2 : 0; return; }
    if (IS("uld") || IS("uldash")) { ch.underline = p != 0 ? 3 : 0; return; }
    if (IS("ulwave")) { ch.underline = p != 0 ? 4 : 0; return; }
    if (IS("ulnone")) { ch.underline = 0; return; }
    if (IS("super")) { ch.vertical = 1; return; }
    if (IS("sub")) { ch.vertical = -1; return; }
    if (IS("nosupersub")) { ch.vertical = 0; return; }
    if (IS("f")) { ch.font = param; return; }
    // \fs outside 1..3276 half points is ignored.
    if (IS("fs")) { if (hasParam && param > 0 && param <= 3276) ch.halfPoints = param; return; }
    // Negative colour indexes become 0, the default colour.
    if (IS("cf")) { ch.fg = std::max(0, param); return; }
    if (IS("cb")) { ch.bg = std::max(0, param); return; }
    if (IS("highlight")) { ch.highlight = std::max(0, param); return; }
    // Paragraphs.
    if (IS("pard")) {
        m_nachPar = false;
        const bool wasInTable = pa.inTable;
        pa.reset();
        (void)wasInTable;
        return;
    }
    if (IS("ql")) { pa.align = 0; return; }
    if (IS("qc")) { pa.align = 1; return; }
    if (IS("qr")) { pa.align = 2; return; }
    if (IS("qj")) { pa.align = 3; return; }
    // Indents are held to ±31680 twips and the spacing before and after to 0..31680.
    if (IS("li")) { pa.left = std::clamp(param, -31680, 31680); return; }
    if (IS("ri")) { pa.right = std::clamp(param, -31680, 31680); return; }
    if (IS("fi")) { pa.first = std::clamp(param, -31680, 31680); return; }
    if (IS("sb")) { pa.before = std::clamp(param, 0, 31680); return; }
    if (IS("sa")) { pa.after = std::clamp(param, 0, 31680); return; }
    if (IS("sl")) { pa.sl = hasParam ? std::clamp(param, -31680, 31680) : 0; return; }
    // \slmult with no number, or with any non-zero number, turns it on.
    if (IS("slmult")) { pa.slmult = !hasParam || param != 0; return; }
    // Cell and row line words are tried before the paragraph's own lines, so a \brdr word behind a
    // cell line describes that cell line.
    if (cellLineWord(word, len, hasParam, param)) return;
    if (pa.linien.wort(word, len, hasParam, param)) return;
    if (IS("tqr")) { pa.nextTabKind = QTextOption::RightTab; return; }
    if (IS("tqc")) { pa.nextTabKind = QTextOption::CenterTab; return; }
    if (IS("tqdec")) { pa.nextTabKind = QTextOption::DelimiterTab; return; }
    // \tx gives a tab of the kind set before it, and \tb gives a left tab. At most 64 tabs are
    // kept, and the kind goes back to left after each one.
    if (IS("tx") || IS("tb")) {
        if (pa.tabs.size() < 64) {
            pa.tabs.append(std::clamp(param, 0, 31680));
            pa.tabKinds.append(IS("tx") ? pa.nextTabKind : quint8(QTextOption::LeftTab));
        }
        pa.nextTabKind = QTextOption::LeftTab;
        return;
    }
    // \outlinelevel0..8 gives heading levels 1..9; any other value gives no heading.
    if (IS("outlinelevel")) { pa.heading = hasParam && param >= 0 && param < 9 ? param + 1 : 0; return; }
    // Held to 0..8 and stored 1-based.
    if (IS("ilvl")) { pa.listLevel = std::clamp(param, 0, 8) + 1; return; }
    if (IS("ls")) { pa.ls = std::max(0, param); return; }
    if (IS("intbl")) { pa.inTable = true; return; }
    if (IS("par")) { paragraph(); return; }
    if (IS("line")) { appendChar(QChar::LineSeparator); return; }
    if (IS("tab")) { appendChar(u'\t'); return; }
    // A paragraph with content is ended first, and the paragraph the cursor is then in is marked
    // to start a page; m_blockBreak keeps that mark when its format is set later.
    if (IS("page")) {
        prepareOutput();
        flushText();
        if (m_blockHasContent)
            paragraph();
        QTextBlockFormat bf = m_cursor.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.setBlockFormat(bf);
        m_blockBreak = true;
        m_blockKnown = false;
        return;
    }
    // \sect only ends a paragraph.
    if (IS("sect")) { paragraph(); return; }
    // Tables.
    if (IS("trowd")) { m_cellX.clear(); m_cellLines = CellLines(); m_cellPad = m_rowPad = m_cellSpace = -1; return; }
    if (IS("clpadl")) { m_cellPad = std::clamp(param, 0, 1440); return; }
    if (IS("trpaddl")) { m_rowPad = std::clamp(param, 0, 1440); return; }
    // Left and right spacing add up: \trspdl30\trspdr30 give 60 twips.
    if (IS("trspdl") || IS("trspdr")) { m_cellSpace = std::max(m_cellSpace, 0) + std::clamp(param, 0, 1440); return; }
    // At most 64 cell edges are kept.
    if (IS("cellx")) { if (m_cellX.size() < 64) m_cellX.append(std::clamp(param, 0, 1 << 20)); return; }
    if (IS("cell")) { endCell(); return; }
    if (IS("row")) { endRow(); return; }
    // Nested tables become text: a nested cell ends with a tab and a nested row with a line break.
    if (IS("nestcell")) { appendChar(u'\t'); return; }
    if (IS("nestrow")) { appendChar(QChar::LineSeparator); return; }
    // Special characters.
    if (IS("emdash")) { appendChar(QChar(0x2014)); return; }
    if (IS("endash")) { appendChar(QChar(0x2013)); return; }
    if (IS("bullet")) { appendChar(QChar(0x2022)); return; }
    if (IS("lquote")) { appendChar(QChar(0x2018)); return; }
    if (IS("rquote")) { appendChar(QChar(0x2019)); return; }
    if (IS("ldblquote")) { appendChar(QChar(0x201C)); return; }
    if (IS("rdblquote")) { appendChar(QChar(0x201D)); return; }
    if (IS("emspace")) { appendChar(QChar(0x2003)); return; }
    if (IS("enspace")) { appendChar(QChar(0x2002)); return; }
    if (IS("qmspace")) { appendChar(QChar(0x2005)); return; }
    if (IS("zwj")) { appendChar(QChar(0x200D)); return; }
    if (IS("zwnj")) { appendChar(QChar(0x200C)); return; }
    // Anything else is skipped.
}

// The rows the table being read starts from here on, the current row included: the input ahead is
// read with the reader's own rules for groups, destinations, skipped characters and text, without
// making anything, up to the first text outside the table. A row starts with the first text or
// cell behind a \row. The table is made with these rows at once, since a table grown row by row
// has its cell index rebuilt at every row.
int Reader::rowsAhead() const
{
    struct Group
    {
        bool text; // the text of this group is read
        bool inTable;
        int uc;
    };
    Group g{m_st.dest == Dest::Text, m_st.par.inTable, m_st.uc};
    std::vector<Group> opened;           // groups opened while reading ahead
    qsizetype outer = m_stack.size();    // groups of the reader, closed while reading ahead
    std::vector<bool> deep;              // groups opened beyond the depth limit: their text flag only
    qsizetype flat = qsizetype(m_flatDests.size());   // the reader's flat groups, closed while reading ahead
    int skipUc = m_skipUc;
    bool star = m_star;
    bool afterRow = false;
    int rows = 1;
    int pos = m_pos;
    const char *data = m_data.constData();
    // Text of the document here: false where it ends the table.
    auto text = [&](bool cell) {
        // Text in a skipped destination never ends the table.
        if (!g.text)
            return true;
        // Text outside \intbl ends the table; a \cell does not.
        if (!g.inTable && !cell)
            return false;
        // The first text or \cell after a \row begins a new row. Example: "a\cell\row b\cell\row"
        // counts 2 rows.
        if (afterRow) {
            ++rows;
            afterRow = false;
        }
        return true;
    };
    while (pos < m_size) {
        const uchar c = uchar(data[pos++]);
        if (c == '{') {
            skipUc = 0;
            // Groups beyond the depth limit keep only their text flag, just as the reader's flat
            // groups keep only their destination.
            if (qsizetype(opened.size()) + outer >= m_opt.maxDepth)
                deep.push_back(g.text);
            else
                opened.push_back(g);
        } else if (c == '}') {
            skipUc = 0;
            if (!deep.empty()) {
                g.text = deep.back();
                deep.pop_back();
            } else if (!opened.empty()) {
                g = opened.back();
                opened.pop_back();
            } else if (flat > 0) {
                g.text = m_flatDests[--flat] == Dest::Text;
            } else if (outer > 0) {
                const State &s = m_stack[--outer];
                g = {s.dest == Dest::Text, s.par.inTable, s.uc};
            }
        } else if (c == '\\') {
            if (pos >= m_size)
                break;
            const uchar d = uchar(data[pos]);
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                ControlWord w;
                readControlWord(data, m_size, pos, w);
                const char *word = w.name;
                const int len = w.len;
                if (skipUc > 0) {
                    --skipUc;
                    continue;
                }
                const DestWord dw = destinationWord(word, len);
                // std::exchange ends the look behind \* at the first word, as controlWord does.
                if (std::exchange(star, false) && (dw == DestWord::ReadOptional || dw == DestWord::FieldResult)) {
                    g.text = true;
                    continue;
                }
                if (IS("bin") && w.hasParam && w.param > 0) {
                    pos += std::min(w.param, m_size - pos);
                    continue;
                }
                if (!g.text)
                    continue;
                // Any destination stops the text of its group, whichever one it is.
                if (isTextlessDestination(dw)) {
                    g.text = false;
                } else if (IS("u") && w.hasParam) {
                    const int code = w.param < 0 ? w.param + 65536 : w.param;
                    if ((code >= 0x20 || code == 9 || code < 0 || code > 0xFFFF) && !text(false))
                        return rows;
                    skipUc = g.uc;
                } else if (IS("uc")) {
                    g.uc = std::clamp(w.param, 0, 10);
                } else if (IS("pard")) {
                    g.inTable = false;
                } else if (IS("intbl")) {
                    g.inTable = true;
                } else if (IS("row")) {
                    afterRow = true;
                } else if (IS("cell")) {
                    text(true);
                } else if (IS("par") || IS("sect") || IS("page") || IS("line") || IS("tab") || IS("emdash")
                           || IS("endash") || IS("bullet") || IS("lquote") || IS("rquote") || IS("ldblquote")
                           || IS("rdblquote") || IS("emspace") || IS("enspace") || IS("qmspace") || IS("zwj")
                           || IS("zwnj") || IS("nestcell") || IS("nestrow")) {
                    if (!text(false))
                        return rows;
                }
            } else {
                ++pos;
                // While skipping, a control symbol counts as one character, and \'hh takes its two
                // digits with it.
                if (skipUc > 0 && d != '*') {
                    --skipUc;
                    if (d == '\'')
                        pos += std::min(2, m_size - pos);
                    continue;
                }
                bool out = false;
                // \* hides the group's text; a destination behind it whose text is read makes it
                // text again.
                if (d == '*') {
                    if (g.text)
                        star = true;
                    g.text = false;
                } else if (d == '\'') {
                    int v = 0, got = 0;
                    for (; got < 2 && pos < m_size && hexZiffer(data[pos]) >= 0; ++got, ++pos)
                        v = v * 16 + hexZiffer(data[pos]);
                    out = got > 0 && (v >= 0x20 || v == 9 || v == 0x0B || v == 0x0C);
                } else {
                    // Escaped braces and backslashes, \~, \-, \_ and the tab and line-end symbols
                    // are output; d != 0 is needed because strchr also finds the terminating zero.
                    out = std::strchr("\\{}~-_\t\r\n", d) != nullptr && d != 0;
                }
                if (out && !text(false))
                    return rows;
            }
        } else if (c != '\r' && c != '\n') {
            if (skipUc > 0) {
                --skipUc;
                continue;
            }
            // Printable bytes, tab, vertical tab and form feed are text.
            if ((c >= 0x20 || c == '\t' || c == 0x0B || c == 0x0C) && !text(false))
                return rows;
        }
    }
    // The input has ended, so every row is counted.
    return rows;
}

#undef IS

} // namespace

RichTextError read(const QByteArray &data, QTextCursor &cursor, PageSetup *page, const ReadOptions &options)
{
    // Data without the signature changes nothing.
    if (!isRtf(data))
        return RichTextError::invalidFormat();
    // The page setup starts at zeros, so any page word the file lacks reads as 0.
    if (page)
        *page = PageSetup();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // One edit block makes the whole read a single undo step.
    cursor.beginEditBlock();
    {
        ReadOptions o = options;
        // maxDepth is held to 4..4096.
        o.maxDepth = std::clamp(o.maxDepth, 4, 4096);
        Reader r(data, cursor, page, o);
        r.run();
    }
    cursor.endEditBlock();
    // Malformed, truncated or cancelled input still succeeds with what was read.
    return {};
}

RichTextError read(const QByteArray &data, QTextDocument *doc, PageSetup *page, const ReadOptions &options)
{
    if (!isRtf(data))
        return RichTextError::invalidFormat();
    // The document is cleared only once the signature is found.
    doc->clear();
    QTextCursor c(doc);
    return read(data, c, page, options);
}

} // namespace rtf
