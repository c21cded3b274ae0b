#pragma once
// Colours as the program stores them: a 24-bit value 0x00BBGGRR (red in the low byte, white =
// 16777215), in decimal in the settings. The one place where a stored value becomes a QColor and
// back; bits above the 24 are ignored.
#include <QColor>

namespace ui {

inline QColor FarbeAusWert(long long wert)
{
    const auto v = static_cast<unsigned long long>(wert) & 0xFFFFFFu;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline long long WertAusFarbe(const QColor &farbe)
{
    return static_cast<long long>(farbe.red()) | (static_cast<long long>(farbe.green()) << 8)
           | (static_cast<long long>(farbe.blue()) << 16);
}

} // namespace ui
