#pragma once
#include <QString>

namespace dokumente {

// Tidies the text of the PDF converter (CR LF line ends, form feeds between pages): a word
// hyphenated at a line end is joined, a single line break becomes a blank, a blank line a line
// break, long runs of breaks shrink to one empty line, and a form feed becomes a line break.
// Paragraphs without an empty line between them are found first: a line that ends well short of
// the text's full lines (a paragraph's end, an address line) ends its paragraph.
QString Pdf_Text_bereinigen(const QString &text);

} // namespace dokumente
