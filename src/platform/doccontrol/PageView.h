#pragma once
#include <QGraphicsView>

namespace wp { class DocControl; }
class QGraphicsProxyWidget;

namespace wp {

// The page view of the word processor: one DocControl on a grey desk, its pages at the zoom and in
// the view mode the control holds (0 continuous on white, 1 pages at the left, 2 pages centred).
// Put the view into a window and work with control().
class PageView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    DocControl &control() const { return *m_control; }
    // The highest zoom at which a view of this width shows the pages' whole width with the desk
    // beside them (room left for the vertical scroll bar).
    int zoomFuerGanzeBreite(int breite) const;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void arrange();
    void showCaret();

    DocControl *m_control;
    QGraphicsProxyWidget *m_proxy;
    // A press is being handled / it moved the caret: the view follows at the release.
    bool m_druck = false;
    bool m_caretNachDruck = false;
};

} // namespace wp
