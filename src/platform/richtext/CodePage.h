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
// Windows-1252 both ways.
using textkodierung::decode1252;
using textkodierung::encode1252;
} // namespace codepage
