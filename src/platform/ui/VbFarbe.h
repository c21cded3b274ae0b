#pragma once
// Colours as the program stores them: 0x00BBGGRR (red in the low byte), in decimal in the settings.
#include <QColor>

inline QColor vbFarbe(quint32 wert)
{
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

inline quint32 vbWert(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
