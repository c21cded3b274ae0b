#pragma once
#include "platform/richtext/RichTextError.h"
#include "platform/richtext/Rtf.h"

#include <QByteArray>

class QTextDocument;

// Stream types 10 and 11 of the document control.
// XML: our own small format, one <p> per paragraph with <r> runs (bold, italic, underline,
// strike, size, font, colour), <br/>, <tab/>, page size and margins on the root. Other XML is
// read as its text, one paragraph per element that holds text.
// CSS: the document's paragraph and character formats as style rules (.p1, .c1, ...); a CSS file
// is read as plain text.
namespace xmlformat {
QByteArray writeXml(const QTextDocument *doc, const rtf::PageSetup &page);
richtext::RichTextError readXml(const QByteArray &data, QTextDocument *doc, rtf::PageSetup *page);
QByteArray writeCss(const QTextDocument *doc);
} // namespace xmlformat
