#pragma once
#include <QString>

namespace gemeinsam {

// The part of `text` before the first `delimiter` (or, fromEnd, after the last one). With cut,
// `text` keeps the rest behind (before) it. Without the delimiter: the whole text, and with cut
// the text becomes empty. An empty text gives "".
QString GetStringPart(QString &text, const QString &delimiter, bool fromEnd = false, bool cut = false);

} // namespace gemeinsam
