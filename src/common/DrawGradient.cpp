/*
 * Paints a vertical gradient in 256 horizontal bands for the seven pure colours only. The widget
 * overload opens a painter on the widget and hands its whole rectangle to the painter overload.
 * That overload checks the colour and area, and restores the painter state afterwards.
 */
#include "common/DrawGradient.h"

#include <QPainter>
#include <QWidget>

namespace gemeinsam {

bool DrawGradient_reineFarbe(quint32 farbe)
{
    switch (farbe) {
    case 0xFF: case 0xFF00: case 0xFFFF: case 0xFF0000: case 0xFF00FF: case 0xFFFF00: case 0xFFFFFF:
        return true;
    default:
        return false;
    }
}

bool DrawGradient(QPainter &painter, const QRect &flaeche, quint32 farbe, bool bottomUp)
{
    if (!DrawGradient_reineFarbe(farbe) || flaeche.isEmpty())
        return false;
    const bool rot = farbe & 0xFF, gruen = farbe & 0xFF00, blau = farbe & 0xFF0000;
    const int hoehe = flaeche.height();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 256; ++i) {
        // Band i from the top (or from the bottom); integer edges so the bands tile the area.
        const int von = int(qint64(i) * hoehe / 256);
        const int bis = int(qint64(i + 1) * hoehe / 256);
        if (bis <= von)
            continue;
        const int wert = 255 - i;
        const QColor c(rot ? wert : 0, gruen ? wert : 0, blau ? wert : 0);
        const int oben = bottomUp ? flaeche.top() + hoehe - bis : flaeche.top() + von;
        painter.fillRect(QRect(flaeche.left(), oben, flaeche.width(), bis - von), c);
    }
    painter.restore();
    return true;
}

bool DrawGradient(QWidget *form, quint32 farbe, bool bottomUp)
{
    if (!form || !DrawGradient_reineFarbe(farbe))
        return false;
    QPainter p(form);
    return DrawGradient(p, form->rect(), farbe, bottomUp);
}

} // namespace gemeinsam
