#pragma once
#include "platform/richtext/RichTextError.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <atomic>
#include <memory>

class QTextDocument;

// Documents built whole before a view shows them: one conversion of the text, one insertion, no
// undo steps recorded, the font and colour given at once rather than applied afterwards.
namespace textdocument {

// The character format that puts the font on text (family, size, weight, slant, lines).
QTextCharFormat fontFormat(const QFont &font);

// Text handed in turned into document text where it stands (the result is never longer, so no
// second copy is made): CR LF and CR end a paragraph, a lone LF too (lfIsParagraph) or it is a
// soft line break. Characters 11 go when dropVt is set.
void fromFileText(QString &text, bool lfIsParagraph = true, bool dropVt = false);

// A new document without undo that holds docText (document text) in format, defaultFont as its
// default font. progress, when given, counts the characters inserted so far; cancel, when set
// meanwhile, ends the insertion early (the document is then incomplete: the caller drops it).
struct Progress
{
    std::atomic<qint64> done{0};
    std::atomic<bool> cancel{false};
};
std::unique_ptr<QTextDocument> make(const QString &docText, const QFont &defaultFont,
                                    const QTextCharFormat &format, Progress *progress = nullptr);

// RTF read into a new document as text in one format: character and paragraph formats are not
// taken over, each table cell is a paragraph of its own, pictures are left out.
std::unique_ptr<QTextDocument> fromRtf(const QByteArray &data, const QFont &defaultFont,
                                       const QTextCharFormat &format, richtext::RichTextError *error = nullptr,
                                       Progress *progress = nullptr);

} // namespace textdocument
