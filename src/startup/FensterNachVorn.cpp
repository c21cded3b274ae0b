/*
 * Brings the program's main window forward: the first visible top-level widget whose object name
 * starts with "frmLesen" wins, and a visible "frmStart" is used only when no such reading window
 * is found.
 */
#include "startup/FensterNachVorn.h"

#include <QApplication>
#include <QWidget>

namespace startup {

void Fenster_nach_vorn()
{
    QWidget *ziel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("frmLesen"))) {
            ziel = w;
            break;
        }
        if (n == QLatin1String("frmStart"))
            ziel = w;
    }
    if (!ziel)
        return;
    // A minimized window is restored first, since raising it alone would leave it minimized.
    if (ziel->isMinimized())
        ziel->showNormal();
    ziel->raise();
    ziel->activateWindow();
}

} // namespace startup
