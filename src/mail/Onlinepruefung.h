#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace mail {
struct Verbindung;

inline const QString OfflineText = QStringLiteral("Es besteht z.Zt. keine Online-Verbindung!\r\n"
                                                  "Bitte stellen Sie zunächst eine Verbindung her.");
inline const QString OfflineTitel = QStringLiteral("Keine Verbindung zum Internet!");

// The dial offer: the user chooses one of the dial-up connections, which is then started.
// With a name, that connection is dialled without asking; unattended never asks (without a
// name nothing is dialled). True when a connection was started.
bool RASConnect(QWidget *fenster, const QString &name, bool unbeaufsichtigt);

// The chooser RASConnect shows: the chosen connection, or nothing when cancelled. Tests set
// their own; an empty entry means the dialog.
using Waehlauswahl = std::function<std::optional<QString>(QWidget *fenster, const QList<Verbindung> &angebot)>;
Waehlauswahl &waehlauswahl();

// The online check before going online. Online: true at once. Offline: the offline message, the
// dial offer, and true only when a dial-up connection is active afterwards (the wizards then go
// on; the resend and web forms ignore the result).
// `vorher` runs first when no connection is found (the wizards go back one page).
bool Online_pruefen(QWidget *fenster, const std::function<void()> &vorher = {});

// The hang-up offer when the mail panel or the web window closes: the hang-up dialog when "26"
// is not 1, "25" is 1 and a dial-up connection is active. The close then goes on.
void Auflegen_anbieten(QWidget *fenster);

// Shows the hang-up dialog modally; tests set their own (an empty entry means exec()).
class frmTrennen;
std::function<void(frmTrennen &)> &trennenZeigen();

} // namespace mail
