#pragma once

class QCoreApplication;
class QTranslator;

namespace gemeinsam {

// Qt's own texts (file dialogs, key names in menus such as "Strg+O") in German, as the rest of
// the program. Installs Qt's German translation when it is there and returns it (owned by app);
// nullptr when it is not installed.
QTranslator *Qt_Texte_deutsch(QCoreApplication &app);

} // namespace gemeinsam
