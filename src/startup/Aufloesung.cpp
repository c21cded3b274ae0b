/*
 * Keeps the chosen reading-window size in three global flags and converts twips to pixels.
 * Fenstergroesse_setzen always writes all three flags together, and Fenstergroesse_lesen reads
 * them back in the order Mini, Midi, Maxi.
 */
#include "startup/Aufloesung.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

using lesen::Fenstergroesse;

namespace startup {

bool Fenster_Mini = false;
bool Fenster_Midi = false;
bool Fenster_Maxi = false;

void Fenstergroesse_setzen(Fenstergroesse g)
{
    Fenster_Mini = g == Fenstergroesse::Mini;
    Fenster_Midi = g == Fenstergroesse::Midi;
    Fenster_Maxi = g == Fenstergroesse::Maxi;
}

bool Fenstergroesse_lesen(Fenstergroesse &g)
{
    if (Fenster_Mini)
        g = Fenstergroesse::Mini;
    else if (Fenster_Midi)
        g = Fenstergroesse::Midi;
    else if (Fenster_Maxi)
        g = Fenstergroesse::Maxi;
    else
        return false;
    return true;
}

int Twips(int twips, const QWidget *w)
{
    double dpi = 96.0;
    // The widget's own screen is used when it has one, else the primary screen; with neither, or
    // with a dpi that is not positive, 96 dpi stays.
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (s && s->logicalDotsPerInchX() > 0)
        dpi = s->logicalDotsPerInchX();
    // At 96 dpi, 5295 twips become 5295 * 96 / 1440 = 353 pixels; lround rounds halves away from
    // zero.
    return int(std::lround(twips * dpi / 1440.0));
}

} // namespace startup
