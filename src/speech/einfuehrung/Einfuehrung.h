#pragma once
// The spoken introduction: Peedy's guided tour of the reading window ("&Einführung", Ctrl+F1).
//
//   Einfuehrung_starten();   // the menu command: stop everything, then queue the tour
//
// The tour always uses Peedy, whichever speaker is chosen; a running Girl is stopped and hidden
// first. It returns as soon as every request is queued; any stop routine clears the queue.

#include <QSize>
#include <QString>
#include <QStringList>

namespace agent { class AgentCharacter; }

namespace sprache {

// One step of the tour as it is queued.
struct Einfuehrungsschritt {
    enum Art { Speak, Play, MoveTo, GestureAt, Hide };
    Art art;
    QString text;   // Speak: the text; Play: the animation
    int x = 0, y = 0;
};

// The whole tour for a screen of `bildschirm` pixels and a character of `figur` pixels
// (without the leading Show; the last step is the animated Hide).
QList<Einfuehrungsschritt> Einfuehrung_Schritte(QSize bildschirm, QSize figur);

// The closing sentence of the tour (points to the program's web address).
QString Einfuehrung_Schlusssatz();

// Einfuehrung of the open reading window: stops Girl and Peedy (continuous reading off), shows
// Peedy and queues the tour. Without an open window it does nothing. Throws what a request throws;
// a failing request ends the queuing of the rest.
void Einfuehrung();

// The menu command "&Einführung": ALLES_STOP, then Einfuehrung; any failure is ignored.
void Einfuehrung_starten();

} // namespace sprache
