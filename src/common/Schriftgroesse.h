#pragma once
// Large captions in fonts that run wider here than on the system they were laid out for.
#include <QFont>
#include <QRect>
#include <QString>

namespace gemeinsam {

// The font, made smaller point by point (not below minPunkte) until the text, drawn with the
// flags (Qt::TextWordWrap, alignment), fits the rectangle.
QFont Schrift_die_passt(QFont schrift, const QRect &flaeche, const QString &text, int flags, qreal minPunkte);

} // namespace gemeinsam
