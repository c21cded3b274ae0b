#pragma once
#include <QFont>
#include <QImage>
#include <QString>

// Small helpers the mail windows share.
namespace mail {

// The size text of a message: whole kilobytes, at least 1, grouped with "." ("4.882 KB"),
// whatever the user's language.
QString FormatKB(qint64 bytes);

// True when the path names a file whose length can be read (not a folder).
bool FileExists(const QString &path);

// The progress bar as ShowProgress draws it: filled from the left in &HC00000 up to the percent
// of `wert` in `max` (the minimum only clamps), the percent centred on it, white where the filled
// part reaches the text, else black. Empty with a value of 0 or less.
inline const QColor Fortschrittsfarbe = QColor(0x00, 0x00, 0xC0);
int Fortschritt_Prozent(int wert, int min, int max);
QImage Fortschritt_Bild(QSize groesse, const QFont &schrift, int wert, int min, int max, bool prozentZeigen);

} // namespace mail
