/*
 * Shrinks a font one point at a time until its text's bounding box fits a rectangle.
 */
#include "common/Schriftgroesse.h"

#include <QFontMetrics>

namespace gemeinsam {

QFont Schrift_die_passt(QFont schrift, const QRect &flaeche, const QString &text, int flags, qreal minPunkte)
{
    const auto passt = [&](const QFont &f) {
        const QRect r = QFontMetrics(f).boundingRect(flaeche, flags, text);
        return r.height() <= flaeche.height() && r.width() <= flaeche.width();
    };
    // Starting at 12 with minPunkte 10, it tries 12, 11 and 10 and returns 10 even when that still
    // does not fit.
    while (schrift.pointSizeF() - 1 >= minPunkte && !passt(schrift))
        schrift.setPointSizeF(schrift.pointSizeF() - 1);
    return schrift;
}

} // namespace gemeinsam
