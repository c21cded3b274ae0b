#include "common/CenterForm.h"
#include "platform/system/Plattform.h"

#include <QWidget>

using systemnah::Bildschirmgroesse;

namespace gemeinsam {

void CenterForm(QWidget *item, QWidget *owner)
{
    if (!item)
        return;
    const QSize groesse = item->isWindow() ? item->frameGeometry().size() : item->size();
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
