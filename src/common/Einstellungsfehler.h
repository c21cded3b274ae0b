#pragma once
#include <QString>

namespace gemeinsam {

// Tells the user, once per run and in a message box, that the settings cannot be kept (a full
// disk, a settings folder that cannot be written). Both programs switch it on at start; the
// values set meanwhile still hold until the program ends.
void Einstellungsfehler_melden();

// The text of that message box.
QString Einstellungsfehler_Text(const QString &datei, const QString &grund);

} // namespace gemeinsam
