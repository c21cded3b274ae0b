// Pictures of the document control: the selected picture's settings, its place beside the text,
// moving it with Alt and the left mouse button.
#include "platform/doccontrol/DocControl.h"

#include "platform/doccontrol/Bilder.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextFrame>

using ui::inTwips;
using ui::pixelAusTwips;

namespace wp {

namespace {
// setImageDistance clamps every distance into 0..MaxRand twips, so 40000 is stored as 32767 and -5
// as 0.
constexpr int MaxRand = 32767;
}

int DocControl::ImageDistancesApply() const
{
    // gewaehlt gives -1 unless the selection is exactly one picture character, so any other
    // selection reports -1 here.
    const int pos = wp::bilder::gewaehlt(textCursor());
    if (pos < 0)
        return -1;
    return wp::bilder::nebenText(document(), pos) ? 1 : 0;
}

int DocControl::ImageDistance(int index) const
{
    const int pos = wp::bilder::gewaehlt(textCursor());
    // Indexes 1..4 map to rand[0..3]. For example, index 2 (top) reads rand[1]. Indexes outside
    // that range, and calls without a selected picture, give 0 instead of reading the array.
    if (pos < 0 || index < 1 || index > 4)
        return 0;
    return wp::bilder::lage(document(), pos).rand[index - 1];
}

void DocControl::setImageDistance(int index, int twips)
{
    const int pos = wp::bilder::gewaehlt(textCursor());
    // A picture standing as a character has no distances, so the call does nothing for it.
    // Otherwise the settings are read, one distance is changed and all are written back, so the
    // other settings keep their values.
    if (pos < 0 || index < 1 || index > 4 || !wp::bilder::nebenText(document(), pos))
        return;
    bildlage::Bildlage b = wp::bilder::lage(document(), pos);
    b.rand[index - 1] = std::clamp(twips, 0, MaxRand);
    wp::bilder::setzeLage(document(), pos, b);
}

int DocControl::ImageSaveMode() const { return wp::bilder::gewaehlt(textCursor()) < 0 ? -1 : 0; }

QString DocControl::ImageExportFilters() const { return wp::bilder::exportFilter(); }

int DocControl::ImageExportFormat() const
{
    const int pos = wp::bilder::gewaehlt(textCursor());
    // The stored number is returned as it is; 0 also stands for no selected picture.
    return pos < 0 ? 0 : wp::bilder::lage(document(), pos).exportFormat;
}

void DocControl::setImageExportFormat(int format)
{
    const int pos = wp::bilder::gewaehlt(textCursor());
    if (pos < 0)
        return;
    bildlage::Bildlage b = wp::bilder::lage(document(), pos);
    // Negative formats are stored as 0, meaning none chosen.
    b.exportFormat = std::max(0, format);
    wp::bilder::setzeLage(document(), pos, b);
}

int DocControl::ScrollPosY() const
{
    // For a plain control the vertical scroll bar's value is the visible top in pixels.
    qreal oben = verticalScrollBar()->value();
    // inside a page view: the top of the view's visible part
    if (QGraphicsProxyWidget *proxy = graphicsProxyWidget(); proxy && proxy->scene()
                                                            && !proxy->scene()->views().isEmpty()) {
        const QGraphicsView *v = proxy->scene()->views().first();
        // The view's top left corner is mapped through the scene into this widget's coordinates.
        // Its y is the document pixel shown at the view's top.
        oben = proxy->mapFromScene(v->mapToScene(QPoint(0, 0))).y();
    }
    // A view showing space above the control gives a negative y, which counts as 0 before the
    // conversion to twips.
    return inTwips(std::max<qreal>(0, oben));
}

bool DocControl::ObjectPlace(int x, int y)
{
    const int pos = wp::bilder::gewaehlt(textCursor());
    if (pos < 0)
        return false;
    // needPages is called first, as showEvent does, before the target point is worked out.
    m_dok->needPages();
    // x counts from the text's left edge, so the root frame's left margin in pixels is added. For
    // example, x = 1440 twips becomes the margin plus pixelAusTwips(1440). y counts from the
    // document's top and needs no offset.
    const qreal links = document()->rootFrame()->frameFormat().leftMargin();
    // platzieren moves the anchor to the line at the target, so the picture's position can change.
    // The returned position is selected again.
    bildWaehlen(wp::bilder::platzieren(document(), pos, QPointF(links + pixelAusTwips(x), pixelAusTwips(y))));
    return true;
}

void DocControl::bildWaehlen(int pos)
{
    QTextCursor c(document());
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QPointF DocControl::dokumentPunkt(const QMouseEvent *e) const
{
    // Adds the scroll offsets to turn viewport pixels into document pixels.
    return e->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool DocControl::bildZiehenBeginnen(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !(e->modifiers() & Qt::AltModifier) || isReadOnly())
        return false;
    const QPointF p = dokumentPunkt(e);
    const int pos = wp::bilder::an(document(), p);
    // A picture standing as a character is not moved. Returning false lets mousePressEvent handle
    // the press as usual.
    if (pos < 0 || !wp::bilder::nebenText(document(), pos))
        return false;
    const QRectF r = wp::bilder::rechteck(document(), pos);
    m_bildZiehen = pos;
    // m_griff keeps where in the picture it was taken, so the outline follows the mouse without
    // jumping. m_bildZiel starts at the picture's own place.
    m_griff = p - r.topLeft();
    m_bildZiel = r.topLeft();
    bildWaehlen(pos);
    e->accept();
    return true;
}

void DocControl::bildAnklicken(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
        return;
    const int pos = wp::bilder::an(document(), dokumentPunkt(e));
    if (pos >= 0)
        bildWaehlen(pos);
}

void DocControl::mouseMoveEvent(QMouseEvent *e)
{
    // m_bildZiehen is -1 while no picture is being moved.
    if (m_bildZiehen < 0) {
        QTextEdit::mouseMoveEvent(e);
        return;
    }
    // Only the target changes while moving; the document is untouched until release. The whole
    // viewport is repainted because the outline's old place is not kept.
    m_bildZiel = dokumentPunkt(e) - m_griff;
    viewport()->update();
    e->accept();
}

void DocControl::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_bildZiehen < 0) {
        QTextEdit::mouseReleaseEvent(e);
        // a click (no selection drawn) into a field
        if (e->button() == Qt::LeftButton && !textCursor().hasSelection()) {
            // only a letter under the mouse counts: the empty space beside a line is no field,
            // even where the caret lands at the end of one
            const int unter = document()->documentLayout()->hitTest(dokumentPunkt(e), Qt::ExactHit);
            // ExactHit gives -1 off any character, and FieldAtPosition gives 0 outside a field. In
            // both cases nothing is emitted.
            if (const int n = unter < 0 ? 0 : FieldAtPosition(unter); n > 0) {
                m_feld = n;
                emit FieldClicked(n);
            }
        }
        return;
    }
    const int pos = m_bildZiehen;
    // Cleared before the repaint, so bilderZeichnen stops drawing the outline.
    m_bildZiehen = -1;
    // The target comes from the release point, not from the last move.
    m_bildZiel = dokumentPunkt(e) - m_griff;
    bildWaehlen(wp::bilder::platzieren(document(), pos, m_bildZiel));
    viewport()->update();
    e->accept();
}

void DocControl::bilderZeichnen(QPainter &p) const
{
    // the selected picture in a frame, the one being moved as an outline where it goes
    const int pos = wp::bilder::gewaehlt(textCursor());
    if (pos < 0)
        return;
    QRectF r = wp::bilder::rechteck(document(), pos);
    // A picture that is not laid out has a null rectangle and gets no frame.
    if (r.isNull())
        return;
    p.save();
    // A width of 0 with a cosmetic pen is one device pixel wide at any zoom.
    QPen stift(palette().color(QPalette::Highlight), 0, Qt::DashLine);
    stift.setCosmetic(true);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // The outline has the picture's own size, moved so its top left is at the target.
    if (m_bildZiehen >= 0) {
        r.moveTopLeft(m_bildZiel);
        p.drawRect(r);
    }
    p.restore();
}

} // namespace wp
