/*
 * Draws a band as wide as the page at the current zoom, centred in the widget, with the margins
 * shaded and half-centimetre marks counted from the left margin. setZoom stores the percentage and
 * repaints, and the page values are read from the document control on every paint.
 */
#include "wordproc/Lineal.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/ui/Twips.h"

#include <QPainter>

using ui::pixelAusTwips;

namespace wp {

Lineal::Lineal(DocControl &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Lineal::sizeHint() const
{
    return {200, fontMetrics().height() + 10};
}

void Lineal::setZoom(int prozent)
{
    m_zoom = prozent;
    update();
}

void Lineal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double faktor = m_zoom / 100.0;
    const int seite = int(pixelAusTwips(m_doc.PageWidth()) * faktor);
    const int links = int(pixelAusTwips(m_doc.PageMarginL()) * faktor);
    const int rechts = int(pixelAusTwips(m_doc.PageMarginR()) * faktor);
    // Keeps at least 4 pixels from the left edge when the page is wider than the widget.
    const int x0 = qMax(4, (width() - seite) / 2);
    const QRect band(x0, 3, seite, height() - 6);
    p.fillRect(band, palette().base());
    p.fillRect(QRect(band.left(), band.top(), links, band.height()), palette().mid());
    p.fillRect(QRect(band.right() - rechts + 1, band.top(), rechts, band.height()), palette().mid());
    p.setPen(palette().text().color());
    p.drawRect(band.adjusted(0, 0, -1, -1));
    // a mark every half centimetre from the left margin on, the whole ones numbered
    const double cm = pixelAusTwips(567) * faktor;
    QFont f = font();
    f.setPointSizeF(qMax(6.0, f.pointSizeF() * 0.8));
    p.setFont(f);
    const double null = band.left() + links;
    // Starts near the band's left edge: with a centimetre of 40 pixels and a left margin of 80,
    // halb starts at -4, which is 80 pixels left of the margin.
    for (int halb = -int(2 * links / cm); null + halb * cm / 2 < band.right(); ++halb) {
        const int x = int(null + halb * cm / 2);
        // Numbers need a centimetre of at least 12 pixels; otherwise every position gets a tick, 5
        // pixels on whole and 3 on half centimetres.
        if (halb > 0 && halb % 2 == 0 && cm >= 12)
            p.drawText(QRect(x - 12, band.top(), 24, band.height()), Qt::AlignCenter, QString::number(halb / 2));
        else
            p.drawLine(x, band.bottom() - (halb % 2 ? 3 : 5), x, band.bottom());
    }
}

} // namespace wp
