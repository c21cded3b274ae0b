#pragma once
// Opening the web window, and the services it uses from outside.
#include <QString>
#include <functional>

class QWidget;
class QWebEngineView;

namespace web {

class frmTormandWEB;

struct Webdienste
{
    // The online check before a visit (web form); empty: none.
    std::function<void(QWidget *fenster)> onlinePruefen;
    // The hang-up offer when the window closes; empty: none.
    std::function<void(QWidget *fenster)> auflegenAnbieten;
    // The browser's version text; empty function: Qt WebEngine's.
    std::function<QString()> version;
    // Shows the print preview of the page; empty: the print preview window (modal).
    std::function<void(QWebEngineView *seite)> druckvorschau;
};
Webdienste &webdienste();

// Opens the web window modeless, or brings the open one to the front.
frmTormandWEB *Webfenster_oeffnen();

// Prepares Qt WebEngine for this process (its sandbox cannot run as root). Called before the
// first web window; harmless twice.
void Webumgebung_vorbereiten();

} // namespace web
