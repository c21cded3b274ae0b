#pragma once
// Text files as bytes: UTF-8, and Windows-1252 for the older files that are not UTF-8.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace textkodierung {
// The character of a Windows-1252 byte; the five bytes 1252 leaves free stay their C1 codes.
QChar zeichen1252(uchar byte);
// Windows-1252 bytes as text.
QString decode1252(const QByteArray &bytes);
// The 1252 byte of a character, or -1 when 1252 has none.
int encode1252(char16_t c);
// UTF-8 when the bytes carry its byte-order mark (dropped) or are valid UTF-8 (plain ASCII
// included), else Windows-1252.
QString utf8Oder1252(const QByteArray &bytes);
// UTF-8 where the bytes are valid UTF-8 and every other byte as Windows-1252, for texts that mix
// both (a mail that quotes an older one); the same as utf8Oder1252 for texts that are all one.
QString utf8Und1252(const QByteArray &bytes);
} // namespace textkodierung
