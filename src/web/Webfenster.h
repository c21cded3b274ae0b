#pragma once
// Opening the web window, and the services it uses from outside.
#include <QString>
#include <functional>

class QPrinter;
class QWidget;
class QWebEngineView;

namespace web {

class frmTormandWEB;

struct Webdienste
{
    // Shows the print preview of the page; empty: the print preview window (modal).
    std::function<void(QWebEngineView *seite)> druckvorschau;
};
Webdienste &webdienste();

// Opens the web window modeless, or brings the open one to the front. The reading window's
// "&Webbrowser" calls it behind the browser gate.
frmTormandWEB *Webfenster_oeffnen();

// The page of a web view onto a printer; returns when it is done (or after two minutes without
// an answer).
void Seite_drucken(QWebEngineView *seite, QPrinter *drucker);

// The print preview of the page of a web view, modal over `eltern` (the test hook of
// `webdienste().druckvorschau` when set); returns when it closes.
void Seitenvorschau(QWebEngineView *seite, QWidget *eltern);

// Prepares Qt WebEngine for this process (its sandbox cannot run as root). Called before the
// first web window; harmless twice.
void Webumgebung_vorbereiten();

} // namespace web
