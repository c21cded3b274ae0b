#pragma once
// The clipboard as the reading window's commands see it: its plain text only. Line ends are
// converted at the border: CR LF goes out as LF, and text coming in gets CR LF paragraph ends.

#include <QString>

namespace lesen::Ablage {
// The clipboard holds text (plain, or rich text with a plain form). Files or pictures alone are
// no text.
bool hatText();
// Its plain text as it stands ("" without text).
QString text();
// Its plain text with CR LF paragraph ends, for the text field.
QString textFuerFeld();
// Puts a plain text on it (CR LF and lone CR become LF).
void setText(const QString &text);
void leeren();
} // namespace lesen::Ablage
