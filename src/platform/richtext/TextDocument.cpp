/*
 * Builds whole QTextDocuments with undo turned off. fromFileText turns file text into document
 * text in place. make then inserts that text into a new document in slices. fromRtf hands the
 * bytes to rtf::read as plain text in one format. fontFormat gives callers a character format for
 * a QFont, and a Progress shared with the caller is written after each slice or read step and
 * checked for cancel before it.
 */
#include "platform/richtext/TextDocument.h"

#include "platform/richtext/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using richtext::RichTextError;

namespace textdocument {

namespace {
// Characters inserted at a time, so progress and cancelling are seen while a large text goes in.
constexpr qsizetype kSlice = 1 << 20;
} // namespace

QTextCharFormat fontFormat(const QFont &font)
{
    QTextCharFormat f;
    f.setFontFamilies({font.family()});
    // A font without a point size (pointSizeF is -1 when only a pixel size is set) adds no size to
    // the format.
    if (font.pointSizeF() > 0)
        f.setFontPointSize(font.pointSizeF());
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    return f;
}

void fromFileText(QString &text, bool lfIsParagraph, bool dropVt)
{
    // One buffer is both read and written: every character read writes at most one, so out never
    // overtakes s.
    QChar *d = text.data();
    const QChar *s = d;
    const QChar *end = d + text.size();
    QChar *out = d;
    while (s < end) {
        const char16_t c = s->unicode();
        ++s;
        if (c == u'\r') {
            // CR LF writes one separator for two characters, so "a\r\nb" becomes a, separator, b.
            if (s < end && s->unicode() == u'\n')
                ++s;
            *out++ = QChar::ParagraphSeparator;
        } else if (c == u'\n') {
            *out++ = lfIsParagraph ? QChar::ParagraphSeparator : QChar::LineSeparator;
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            *out++ = u' ';
        } else if (c == 11 && dropVt) {
            continue;
        } else {
            *out++ = QChar(c);
        }
    }
    // Cuts off the tail that merged CR LF pairs and dropped VT characters left unused.
    text.truncate(out - d);
}

std::unique_ptr<QTextDocument> make(const QString &docText, const QFont &defaultFont, const QTextCharFormat &format,
                                    Progress *progress)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(defaultFont);
    QTextCursor c(doc.get());
    c.setCharFormat(format);
    // The first paragraph's mark gets the format too, not only its characters.
    c.setBlockCharFormat(format);
    // In slices that end at a paragraph where one is near, so no paragraph is cut in two inserts.
    const qsizetype n = docText.size();
    qsizetype from = 0;
    while (from < n) {
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            break;
        qsizetype to = std::min(n, from + kSlice);
        if (to < n) {
            // With kSlice 1,048,576 and the last separator before that at 1,000,000, the slice
            // ends at 1,000,001; with no separator in the slice it keeps its full length.
            const qsizetype para = docText.lastIndexOf(QChar::ParagraphSeparator, to - 1);
            if (para >= from)
                to = para + 1;
        }
        c.insertText(QStringView(docText).mid(from, to - from).toString(), format);
        from = to;
        if (progress)
            progress->done.store(from, std::memory_order_relaxed);
    }
    return doc;
}

std::unique_ptr<QTextDocument> fromRtf(const QByteArray &data, const QFont &defaultFont, const QTextCharFormat &format,
                                       RichTextError *error, Progress *progress)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(defaultFont);
    rtf::ReadOptions options;
    options.plain = true;
    options.plainFormat = format;
    if (progress) {
        options.progress = &progress->done;
        options.cancel = &progress->cancel;
    }
    QTextCursor c(doc.get());
    c.setBlockCharFormat(format);
    const RichTextError err = rtf::read(data, c, nullptr, options);
    if (error)
        *error = err;
    // A failed read gives no document, though error has already received the failure.
    if (err.failed())
        return {};
    return doc;
}

} // namespace textdocument
