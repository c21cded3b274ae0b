#pragma once
class QColor;
class QFont;
class QWidget;
namespace ui { struct Schrift; }

namespace gemeinsam {

// The font dialog for a control: starts from the control's font and text colour; on OK the control
// takes name, size, bold, italic, underline, strikethrough and colour from the dialog. A cancelled
// dialog changes nothing. True when the user confirmed.
bool Schriftdialog(QWidget *control);

// The font dialog's start values from a font and its colour.
ui::Schrift schriftVon(const QFont &f, const QColor &farbe);

} // namespace gemeinsam
