#pragma once
#include <QString>
#include <functional>

class QWidget;

// The doors into mail and web from the reading window's menus.
namespace mail {

// The web component (Qt WebEngine): whether it is usable, and its version text ("" when it
// cannot be read). Tests set their own; empty entries mean Qt WebEngine.
struct Browserkomponente {
    std::function<bool()> vorhanden;
    std::function<QString()> version;
};
Browserkomponente &browserkomponente();

QString GetIEVersion();

inline const QString KomponenteFehltText =
    QStringLiteral("Bitte für diese Funktion den Internet Explorer ab Version 4 (besser 5 oder 6) installieren!");

// The gate: false (after the message) without the component; false without a word when its
// version's major number is below 4; true otherwise, a version without a number included.
bool Browser_Tor(QWidget *eltern);

// Opens the mail panel over the reading window (which it disables), or brings the open one up.
void eMail_starten(QWidget *lesefenster);
// Behind the browser gate, opens the web window with `oeffnen`; without one, says it is not there.
void Webbrowser_starten(QWidget *lesefenster, const std::function<void()> &oeffnen);

// The message of a mail or web window that is not in the program yet.
void nochNichtVorhanden(QWidget *eltern, const QString &funktion);

} // namespace mail
