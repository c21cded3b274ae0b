#pragma once
// The bytes of a mail as text: bodies in the charset their label names, header values with their
// encoded words ("=?UTF-8?B?...?="), file names of attachments. Mail from older or careless mailers
// often labels its bytes wrongly; where the bytes are not valid in the label's charset they are read
// as Windows-1252, so no character is lost.
#include <QByteArray>
#include <QString>

namespace dokumente::mailkodierung {

// Bytes in the charset `zeichensatz` (a label as mails write it; empty when there is none).
// No label, "us-ascii" and "utf-8": UTF-8 where the bytes are valid UTF-8, the others as
// Windows-1252 (Textkodierung). "iso-8859-1" and its aliases: Windows-1252, as browsers read them
// (0x80..0x9F hold "€", "–", "„" ...). Other labels: their charset (GB2312 as GBK and the like,
// as mailers use them), byte by byte Windows-1252 where the bytes are not valid in it; an unknown
// label as if there were none.
QString text(const QByteArray &bytes, const QByteArray &zeichensatz);

// A header value as the message holds it (folded, raw bytes): unfolded, encoded words decoded
// (also several in a row, also one charset's bytes split over two words, also 8-bit bytes inside
// a word), the bytes outside them UTF-8 where valid, else Windows-1252. Control characters stay; the
// caller makes one line of it.
QString kopfText(const QByteArray &roh);

// The same value for GMime's address parser: each run of encoded words made one UTF-8 word,
// the bytes outside them UTF-8. The parser keeps the structure (quotes, angle brackets, groups)
// and decodes the one word per name without fault.
QByteArray kopfFuerAdressen(const QByteArray &roh);

// The file name of a Content-Disposition or Content-Type value (raw): the parameter `name`
// ("filename", "name") quoted or not, with encoded words or 8-bit bytes, or as RFC 2231 pieces
// (name*=utf-8''..., name*0*=..., name*1=...). Null when the parameter is not there.
QString parameter(const QByteArray &roh, const QByteArray &name);

} // namespace dokumente::mailkodierung
