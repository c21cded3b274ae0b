#pragma once
// Character references of HTML ("&auml;", "&#228;", "&#xE4;") as browsers read them in text: every
// named reference of HTML, the older names also without ";" ("&auml", "&copy"), numbers 128 to 159 as
// Windows-1252 ("&#150;" is "–"), 0, surrogates and numbers past Unicode as U+FFFD. The one table of
// both HTML converters (the mail's HtmlToText and the import's DeTag).
#include <QString>
#include <QStringView>
#include <cstddef>

namespace dokumente::htmlzeichen {

struct Eintrag {
    const char *name;   // without "&" and ";"
    char32_t zeichen[2]; // one or two characters; the second 0 when there is one
    bool ohneSemikolon; // also read without ";"
};
// Sorted by name (ASCII order).
extern const Eintrag kTabelle[];
extern const std::size_t kTabellenGroesse;

// The reference that begins at text[0] (an "&"): its characters into `zeichen`, and how many
// characters of `text` it takes; 0 when no reference begins there ("&" stays as it is).
qsizetype lesen(QStringView text, QString &zeichen);

// A text with every reference decoded.
QString entschluesseln(QStringView text);

} // namespace dokumente::htmlzeichen
