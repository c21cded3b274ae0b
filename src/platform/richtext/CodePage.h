#pragma once
#include "platform/files/Textkodierung.h"

#include <QByteArray>
#include <QString>

// Windows code pages of RTF files.
namespace codepage {
// Name for QStringDecoder/ICU ("windows-1252", "Shift_JIS", ...).
QString icuName(int codePage);
// Code page of an RTF \fcharset value (0: the document's own).
int fromCharset(int charset);
// The character of the Symbol font at code (0x20 to 0xFE, or the same in the private area at
// 0xF020 to 0xF0FE where Word puts it); U+FFFD where the font has none.
QChar symbolChar(uint code);
// True for the font whose letters are Greek and mathematical signs ("Symbol").
bool isSymbolFont(QStringView name);
// Windows-1252 both ways.
using textkodierung::decode1252;
using textkodierung::encode1252;
} // namespace codepage
