#pragma once
#include <QRect>
#include <QtGlobal>

class QPainter;
class QWidget;

namespace gemeinsam {

// The gradient background: for the seven pure colours 0x0000FF (red), 0x00FF00 (green),
// 0x00FFFF (yellow), 0xFF0000 (blue), 0xFF00FF (magenta), 0xFFFF00 (cyan) and 0xFFFFFF (white),
// given as 0x00BBGGRR, the area is divided into 256 bands; band i has the colour's full channels
// at 255 - i. bottomUp puts the bright end at the bottom. Any other colour draws nothing (false).
bool DrawGradient(QPainter &painter, const QRect &flaeche, quint32 farbe, bool bottomUp);
// Paints a whole widget; call it from the widget's paintEvent.
bool DrawGradient(QWidget *form, quint32 farbe, bool bottomUp);
bool DrawGradient_reineFarbe(quint32 farbe);

} // namespace gemeinsam
