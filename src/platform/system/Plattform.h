#pragma once
// Small services of the desktop: screen size, staying on top, opening addresses, user folders,
// the system's name.
#include "platform/system/Bildschirm.h"

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace systemnah {

// Keeps a window above the others (or not). Activates it only when asked. False without a window.
bool setzeImmerOben(QWidget *fenster, bool oben, bool aktivieren);
// Brings a window in front of the ordinary windows without changing its on-top state.
bool nachVorn(QWidget *fenster, bool aktivieren);

// Opens an address (web page, mailto:, file) with the desktop's program for it. Tests can put a
// recorder in its place.
bool UrlOeffnen(const QUrl &url);
void setUrlOeffner(std::function<bool(const QUrl &)> oeffner); // empty = the desktop
// A web address as people write it ("www.x.example"): "https://" in front when it names no
// scheme, so that the desktop does not take it for a file name.
QUrl Webadresse(const QString &text);

// The user's folders (XDG), "" when unknown.
enum class Benutzerordner { Schreibtisch, Dokumente, Musik, Bilder, Videos, Downloads, Vorlagen,
                            Daten, Einstellungen, Persoenlich, Favoriten, Schriften, Temp };
QString benutzerordner(Benutzerordner art);

// The running system's name, e.g. "Debian GNU/Linux 12 (bookworm)".
QString Betriebssystemname();

} // namespace systemnah
