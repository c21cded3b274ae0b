#include "platform/doccontrol/PageView.h"

#include "platform/doccontrol/DocControl.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyle>

#include <cmath>
#include <QTextDocument>

namespace wp {

namespace {
const qreal kDesk = 20; // the desk around the pages, in layout units
}

PageView::PageView(QWidget *parent) : QGraphicsView(parent), m_control(new DocControl)
{
    setScene(new QGraphicsScene(this));
    m_control->setFrameStyle(QFrame::NoFrame);
    m_control->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_proxy = scene()->addWidget(m_control);
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(m_control, &DocControl::viewChanged, this, &PageView::arrange);
    connect(&m_control->dokument(), &Document::pageChanged, this, &PageView::arrange);
    connect(m_control->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &PageView::arrange);
    connect(m_control, &QTextEdit::cursorPositionChanged, this, &PageView::showCaret);
    connect(m_control, &DocControl::HeaderFooterActivated, this, [this] {
        if (const QTextEdit *e = m_control->HeaderFooterEditor())
            ensureVisible(m_proxy->mapRectToScene(QRectF(e->geometry())), 20, 20);
    });
    arrange();
}

PageView::~PageView() = default;

void PageView::arrange()
{
    const Document &d = m_control->dokument();
    const QSizeF page = d.pageSize();
    const QSizeF size(page.width(), page.height() * d.CurrentPages());
    if (m_proxy->size() != size)
        m_proxy->resize(size);
    const int mode = m_control->ViewMode();
    const qreal desk = mode == DocControl::vmNormal ? 0 : kDesk;
    m_proxy->setPos(desk, desk);
    scene()->setSceneRect(0, 0, size.width() + 2 * desk, size.height() + 2 * desk);
    setAlignment(mode == DocControl::vmLayout ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop);
    const qreal scale = m_control->ZoomFactor() / 100.0;
    setTransform(QTransform::fromScale(scale, scale));
    // the embedded editor paints through the proxy: a new size or scale must reach both
    m_control->viewport()->update();
    m_proxy->update();
    viewport()->update();
}

int PageView::zoomFuerGanzeBreite(int breite) const
{
    const int desk = m_control->ViewMode() == DocControl::vmNormal ? 0 : int(2 * kDesk);
    const qreal seite = m_control->dokument().pageSize().width() + desk;
    const int frei = breite - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    if (seite <= 0 || frei <= 0)
        return 0;
    return int(std::floor(frei * 100.0 / seite));
}

void PageView::showCaret()
{
    // Not while a press is handled: the view scrolled under a pressed button replays the press as
    // a move to the point that now lies under it, and the editor selects up to there (a click near
    // the window's edge selected a line the user never pointed at). The view follows the caret
    // when the button is let go; a drag still scrolls (its moves are real ones).
    if (m_druck) {
        m_caretNachDruck = true;
        return;
    }
    ensureVisible(m_proxy->mapRectToScene(QRectF(m_control->cursorRect())), 20, 20);
}

void PageView::mousePressEvent(QMouseEvent *e)
{
    m_druck = true;
    QGraphicsView::mousePressEvent(e);
    m_druck = false;
}

void PageView::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_druck = true;
    QGraphicsView::mouseDoubleClickEvent(e);
    m_druck = false;
}

void PageView::mouseReleaseEvent(QMouseEvent *e)
{
    QGraphicsView::mouseReleaseEvent(e);
    if (m_caretNachDruck) {
        m_caretNachDruck = false;
        showCaret();
    }
}

void PageView::focusInEvent(QFocusEvent *e)
{
    QGraphicsView::focusInEvent(e);
    scene()->setFocusItem(m_proxy);
    if (QTextEdit *kopf = m_control->HeaderFooterEditor())
        kopf->setFocus(); // the header or footer being edited keeps the keys
    else
        m_control->setFocus();
}

void PageView::resizeEvent(QResizeEvent *e)
{
    QGraphicsView::resizeEvent(e);
    arrange();
}

void PageView::drawBackground(QPainter *painter, const QRectF &rect)
{
    const bool normal = m_control->ViewMode() == DocControl::vmNormal;
    painter->fillRect(rect, normal ? QColor(Qt::white) : palette().color(QPalette::Mid));
    if (normal)
        return;
    // a shadow beside and below the sheets
    const QRectF sheets = m_proxy->sceneBoundingRect();
    painter->fillRect(sheets.translated(4, 4), palette().color(QPalette::Dark));
}

} // namespace wp
