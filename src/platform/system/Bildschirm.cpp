/*
 * Gives the primary screen's size unless a size set through setBildschirmgroesse overrides it;
 * TP_SCREEN_WIDTH then replaces only the width.
 */
#include "platform/system/Bildschirm.h"

#include <QGuiApplication>
#include <QScreen>

namespace systemnah {

namespace {
QSize g_bildschirm;
} // namespace

QSize Bildschirmgroesse()
{
    if (g_bildschirm.isValid())
        return g_bildschirm;
    // Kept when there is no primary screen.
    QSize s(1024, 768);
    if (auto *screen = QGuiApplication::primaryScreen())
        s = screen->geometry().size();
    bool ok = false;
    const int breite = qEnvironmentVariableIntValue("TP_SCREEN_WIDTH", &ok);
    if (ok && breite > 0)
        s.setWidth(breite);
    return s;
}

void setBildschirmgroesse(const QSize &groesse)
{
    g_bildschirm = groesse;
}

} // namespace systemnah
