/*
 * Opens the shared font dialog for a control, starting from the control's font and text colour.
 * The confirmed choice is written back into the control's font and palette.
 */
#include "common/Schriftdialog.h"
#include "platform/ui/Dialoge.h"

#include <QWidget>

using ui::Schrift;
using ui::dialoge;

namespace gemeinsam {

Schrift schriftVon(const QFont &f, const QColor &farbe)
{
    Schrift s;
    s.name = f.family();
    // Fonts set in pixels report a point size of -1, so those start the dialog at 10 points.
    s.groesse = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    s.fett = f.bold();
    s.kursiv = f.italic();
    s.unterstrichen = f.underline();
    s.durchgestrichen = f.strikeOut();
    s.farbe = farbe;
    return s;
}

bool Schriftdialog(QWidget *control)
{
    if (!control)
        return false;
    const QFont f = control->font();
    const Schrift start = schriftVon(f, control->palette().color(control->foregroundRole()));

    const auto s = dialoge().schrift(start, control->window());
    if (!s)
        return false;
    QFont neu = f;
    // An empty name or a size of 0 or less keeps the control's current value.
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
    // The Text role is set too, because editable controls draw their text with it.
    pal.setColor(QPalette::Text, s->farbe);
    control->setPalette(pal);
    return true;
}

} // namespace gemeinsam
