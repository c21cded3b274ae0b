#include "common/CenterForm.h"
#include "platform/system/Plattform.h"

#include <QApplication>
#include <QWidget>

using systemnah::Bildschirmgroesse;

namespace gemeinsam {

namespace {
// The size a window will have on screen with its frame. A window not shown yet has no frame:
// the frame of a window already on screen stands in for it, so that title bar and borders are
// counted and the window does not sit lower than the middle by half a title bar.
QSize mitRahmen(const QWidget *fenster)
{
    const QSize innen = fenster->size();
    if (fenster->isVisible() || fenster->windowFlags().testFlag(Qt::FramelessWindowHint))
        return fenster->frameGeometry().size();
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == fenster || !w->isVisible() || w->isMinimized()
            || w->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QSize rahmen = w->frameGeometry().size() - w->size();
        if (rahmen.width() > 0 || rahmen.height() > 0)
            return innen + rahmen;
    }
    return innen;
}
} // namespace

void CenterForm(QWidget *item, QWidget *owner)
{
    if (!item)
        return;
    const QSize groesse = item->isWindow() ? mitRahmen(item) : item->size();
    if (!owner) {
        const QSize schirm = Bildschirmgroesse();
        item->move((schirm.width() - groesse.width()) / 2, (schirm.height() - groesse.height()) / 2);
        return;
    }
    int links, oben;
    if (item->isWindow()) {
        const QRect o = owner->window()->frameGeometry();
        links = o.left() + (o.width() - groesse.width()) / 2;
        oben = o.top() + (o.height() - groesse.height()) / 2;
    } else {
        const QWidget *behaelter = item->parentWidget() ? item->parentWidget() : owner;
        links = (behaelter->width() - groesse.width()) / 2;
        oben = (behaelter->height() - groesse.height()) / 2;
    }
    item->move(qMax(0, links), qMax(0, oben));
}

} // namespace gemeinsam
