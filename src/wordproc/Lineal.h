#pragma once
// The ruler over a document: centimetres across the page width at the window's zoom, with the
// left and right margins shaded.
#include <QWidget>

namespace wp { class DocControl; }

namespace wp {

class Lineal : public QWidget
{
    Q_OBJECT
public:
    explicit Lineal(DocControl &doc, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void setZoom(int prozent);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    DocControl &m_doc;
    int m_zoom = 100;
};

} // namespace wp
