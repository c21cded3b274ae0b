/*
 * Pulls the header and footer groups out of RTF data and reads each into a document of its own.
 * scan walks the bytes once and tracks the open groups by their first control word. It cuts out
 * the first header, first-page header, footer, first-page footer, right-page header and footer,
 * font table and colour table groups. Outside those groups it notes \titlepg, \headery, \footery
 * and the first \ansicpg and \deff. readHeaderFooter wraps each part in a small RTF document with
 * those tables, that code page and that default font, hands it to read, and then drops the empty
 * paragraph left at its end.
 */
#include "platform/richtext/RtfKopfzeilen.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

#include <algorithm>
#include <cctype>

namespace rtf {

namespace {

// One open brace of the scan; a group that begins with a word the scan does not capture also gets
// -2, the same as one that begins with text or a symbol.
struct Group
{
    int start = 0;        // the opening brace
    int word = -1;        // the first control word's destination, -1 none yet, -2 none
    int contentFrom = 0;  // behind that word
};

// Destinations the scan takes out whole.
enum Captured { cHeader, cFirstHeader, cFooter, cFirstFooter, cHeaderR, cFooterR, cFontTable, cColorTable, cCount };

// Linear lookup of the captured kinds by name; any other word gives -2, which marks the group as
// one without a captured destination.
int capturedOf(const QByteArray &w)
{
    static const char *const names[cCount] = {"header", "headerf", "footer", "footerf", "headerr", "footerr",
                                             "fonttbl", "colortbl"};
    for (int i = 0; i < cCount; ++i)
        if (w == names[i])
            return i;
    return -2;
}

struct Scan
{
    QByteArray group[cCount]; // the first group of each kind (the parts without their braces)
    bool found[cCount] = {};
    bool titlePage = false;
    // Defaults when the file names none: no distances (-1), code page 1252 and font 0.
    int headerY = -1, footerY = -1, codePage = 1252, defaultFont = 0;
};

// One pass over the file: groups by their first control word, \bin data skipped.
Scan scan(const QByteArray &data)
{
    Scan s;
    const char *d = data.constData();
    const int n = int(data.size());
    QVector<Group> open;
    int capturedDepth = -1; // inside a captured group: its depth
    int capturedKind = -1;
    bool seenCodePage = false, seenFont = false;
    for (int i = 0; i < n;) {
        const char c = d[i];
        if (c == '{') {
            open.append({i, -1, 0});
            ++i;
            continue;
        }
        if (c == '}') {
            if (!open.isEmpty()) {
                const Group g = open.takeLast();
                // The closing group is the captured one when the stack, now without it, is as deep
                // as when the capture began. Example: a capture begun at depth 1 ends when a brace
                // leaves one group open.
                if (capturedDepth == open.size()) {
                    // The font and colour tables keep their braces so they can be pasted whole
                    // into a new document. Header and footer parts keep only what follows their
                    // first word, up to the closing brace.
                    const bool whole = capturedKind >= cFontTable;
                    // Only the first group of each kind is kept; later groups of that kind are
                    // passed over.
                    if (!s.found[capturedKind]) {
                        s.found[capturedKind] = true;
                        s.group[capturedKind] = whole ? data.mid(g.start, i + 1 - g.start)
                                                      : data.mid(g.contentFrom, i - g.contentFrom);
                    }
                    capturedDepth = -1;
                    capturedKind = -1;
                }
            }
            ++i;
            continue;
        }
        if (c != '\\') {
            // Text before any control word means the group has no destination; line ends do not
            // count as text.
            if (!open.isEmpty() && open.last().word == -1 && c != '\r' && c != '\n')
                open.last().word = -2;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            break;
        if (!std::isalpha(uchar(d[i]))) {
            const char sym = d[i++];
            // The two hex digits of \'hh are stepped over so they are not taken as text; \* leaves
            // the group open, so the word behind it still decides its kind.
            if (sym == '\'')
                i += 2;
            else if (sym != '*' && !open.isEmpty() && open.last().word == -1)
                open.last().word = -2;
            continue;
        }
        const int from = i;
        // At most 32 letters form the name; letters beyond that are met again as ordinary bytes.
        while (i < n && std::isalpha(uchar(d[i])) && i - from < 32)
            ++i;
        const QByteArray word(d + from, i - from);
        bool neg = false;
        if (i < n && d[i] == '-') {
            neg = true;
            ++i;
        }
        long long param = 0;
        bool hasParam = false;
        while (i < n && d[i] >= '0' && d[i] <= '9') {
            // The value stops growing once it reaches 100000000000, so it cannot overflow; the
            // remaining digits are still consumed.
            if (param < 100000000000LL)
                param = param * 10 + (d[i] - '0');
            hasParam = true;
            ++i;
        }
        if (neg)
            param = -param;
        if (i < n && d[i] == ' ')
            ++i;
        // \bin N is followed by N raw bytes that may hold braces or backslashes. Jumping over
        // them, at most to the end, keeps the group count right.
        if (word == "bin") {
            i += int(std::clamp<long long>(param, 0, n - i));
            continue;
        }
        // Only a group's first word decides its kind. A capture begins only when none is running,
        // so a captured kind nested inside another captured group stays part of the outer one.
        if (!open.isEmpty() && open.last().word == -1) {
            const int kind = capturedOf(word);
            open.last().word = kind;
            if (kind >= 0 && capturedDepth < 0) {
                capturedDepth = int(open.size()) - 1;
                capturedKind = kind;
                open.last().contentFrom = i;
            }
        }
        // Words inside a captured group belong to that group and are not taken as the file's own
        // settings.
        if (capturedDepth >= 0)
            continue;
        // Clamped to -32767..131068 so that huge numbers fit an int; negative distances then
        // become 0.
        const int p = int(std::clamp<long long>(param, -32767, 32767 * 4));
        if (word == "titlepg")
            s.titlePage = true;
        else if (word == "headery" && hasParam)
            s.headerY = std::max(0, p);
        else if (word == "footery" && hasParam)
            s.footerY = std::max(0, p);
        else if (word == "ansicpg" && hasParam && !seenCodePage) {
            s.codePage = p;
            seenCodePage = true;
        } else if (word == "deff" && hasParam && !seenFont) {
            s.defaultFont = p;
            seenFont = true;
        }
    }
    return s;
}

// A part's group ends its last paragraph with \par: that end makes no paragraph of its own.
void dropClosingParagraph(QTextDocument *doc)
{
    const QTextBlock last = doc->lastBlock();
    // Only an empty last paragraph that follows at least one other is removed.
    if (doc->blockCount() < 2 || last.length() > 1)
        return;
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    // An empty paragraph inside a table cell or directly behind a table stays.
    if (c.currentTable())
        return;
    QTextCursor before(last.previous());
    if (before.currentTable())
        return;
    // Deleting the separator in front of the cursor merges the empty last paragraph into the one
    // before it.
    c.deletePreviousChar();
}

} // namespace

HeaderFooterFound readHeaderFooter(const QByteArray &data, QTextDocument *const docs[4], const ReadOptions &options)
{
    HeaderFooterFound r;
    // Every given document is cleared first, so a part the file lacks, or data that is not RTF,
    // leaves it empty.
    for (int i = 0; i < 4; ++i)
        if (docs[i])
            docs[i]->clear();
    if (!isRtf(data))
        return r;
    const Scan s = scan(data);
    r.titlePage = s.titlePage;
    r.headerY = s.headerY;
    r.footerY = s.footerY;
    // The right-page variants are used only when the plain header or footer is missing. Example: a
    // file with \headerr and \footer reads its header from \headerr and its footer from \footer.
    const int source[4] = {s.found[cHeader] ? int(cHeader) : int(cHeaderR), cFirstHeader,
                           s.found[cFooter] ? int(cFooter) : int(cFooterR), cFirstFooter};
    for (int part = 0; part < 4; ++part) {
        const int k = source[part];
        if (!s.found[k])
            continue;
        r.present[part] = true;
        // present is reported even for a part whose document is null.
        if (!docs[part])
            continue;
        // Example: code page 1252 and default font 0 begin the part's document with
        // {\rtf1\ansi\ansicpg1252\deff0, followed by the font table, the colour table and the
        // part.
        QByteArray own = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(s.codePage) + "\\deff"
                         + QByteArray::number(s.defaultFont);
        // the \\pard behind the part keeps its closing \\par for dropClosingParagraph
        own += s.group[cFontTable] + s.group[cColorTable] + "\\pard\\plain " + s.group[k] + "\\pard}";
        // Only a read that succeeds has its closing paragraph dropped.
        if (read(own, docs[part], nullptr, options).ok())
            dropClosingParagraph(docs[part]);
    }
    return r;
}

} // namespace rtf
