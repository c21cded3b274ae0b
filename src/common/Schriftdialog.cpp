#include "common/Schriftdialog.h"
#include "platform/ui/Dialoge.h"

#include <QWidget>

bool Schriftdialog(QWidget *control)
{
    if (!control)
        return false;
    const QFont f = control->font();
    Schrift start;
    start.name = f.family();
    start.groesse = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    start.fett = f.bold();
    start.kursiv = f.italic();
    start.unterstrichen = f.underline();
    start.durchgestrichen = f.strikeOut();
    start.farbe = control->palette().color(control->foregroundRole());

    const auto s = dialoge().schrift(start, control->window());
    if (!s)
        return false;
    QFont neu = f;
    if (!s->name.isEmpty())
        neu.setFamily(s->name);
    if (s->groesse > 0)
        neu.setPointSizeF(s->groesse);
    neu.setBold(s->fett);
    neu.setItalic(s->kursiv);
    neu.setUnderline(s->unterstrichen);
    neu.setStrikeOut(s->durchgestrichen);
    control->setFont(neu);
    QPalette pal = control->palette();
    pal.setColor(control->foregroundRole(), s->farbe);
    pal.setColor(QPalette::Text, s->farbe);
    control->setPalette(pal);
    return true;
}
