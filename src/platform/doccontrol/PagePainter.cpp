/*
 * Paints one page by moving the document's long layout up by the page's offset, clipping to that
 * slice, and then drawing the paragraph lines and the headers and footers in page coordinates.
 */
#include "platform/doccontrol/PagePainter.h"

#include "platform/doccontrol/Absatzlinien.h"
#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/Kopfzeilen.h"

#include <QPainter>
#include <QTextDocument>

namespace wp {

void paintPage(QPainter &painter, const Document &doc, int page, double scale,
               const QAbstractTextDocumentLayout::PaintContext *editing)
{
    QTextDocument *d = doc.textDocument();
    const QSizeF ps = doc.pageSize();
    const QRectF sheet(0, 0, ps.width(), ps.height());
    painter.save();
    painter.scale(scale, scale);
    painter.fillRect(sheet, Qt::white);
    painter.setClipRect(sheet, Qt::IntersectClip);
    // For example, page 3 of pages 1123 units high starts at 2246, and the translate brings that
    // slice to the origin.
    const double top = (page - 1) * ps.height();
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext ctx;
    if (editing)
        ctx = *editing;
    else
        ctx.palette.setColor(QPalette::Text, Qt::black);
    // the page, or what of it the window paints anew (the layout walks only the lines there)
    const QRectF seite(0, top, ps.width(), ps.height());
    // The clip is in document coordinates; if it misses the page entirely, the intersection is
    // invalid and the text drawing is skipped.
    ctx.clip = editing && editing->clip.isValid() ? seite.intersected(editing->clip) : seite;
    if (ctx.clip.isValid()) {
        d->documentLayout()->draw(&painter, ctx);
        paintParagraphLines(painter, *d, ctx.clip);
    }
    // Translating back puts the origin at the page top again, which is where zeichnen expects it.
    painter.translate(0, top);
    doc.kopfzeilen().zeichnen(painter, page, ps, doc.PageMarginL());
    painter.restore();
}

} // namespace wp
