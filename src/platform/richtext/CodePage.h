#pragma once
#include <QByteArray>
#include <QString>

// Windows code pages of RTF files.
namespace codepage {
// Name for QStringDecoder/ICU ("windows-1252", "Shift_JIS", ...).
QString icuName(int codePage);
// Code page of an RTF \fcharset value (0: the document's own).
int fromCharset(int charset);
// Windows-1252, fast path.
QString decode1252(const QByteArray &bytes);
// The 1252 byte of a character, or -1 when 1252 has none.
int encode1252(char16_t c);
} // namespace codepage
