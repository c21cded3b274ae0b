#pragma once
#include <QList>
#include <QString>

// Dial-up connections and the online state, as the mail and web windows ask for them. On Linux
// NetworkManager answers over the system bus (NetworkManagerNetz); tests install their own.
namespace mail {

// One connection: its handle (for NetworkManager the object path of the active connection, or of
// the stored connection for the ones that can be dialled), its name, its kind and its device.
struct Verbindung {
    QString handle;
    QString name;
    QString geraetetyp;
    QString geraetename;
};

class Netzwerk
{
public:
    virtual ~Netzwerk() = default;
    // False when no network service answers; the servers' own errors then speak.
    virtual bool verfuegbar() = 0;
    // The active dial-up connections, in the service's order.
    virtual QList<Verbindung> aktiveWaehlverbindungen() = 0;
    // True when the service reports full connectivity through another connection (LAN, WLAN).
    virtual bool andereVerbindungOnline() = 0;
    // The dial-up connections that can be dialled.
    virtual QList<Verbindung> waehlbareVerbindungen() = 0;
    // Starts one; false with a German reason when the service refused.
    virtual bool waehlen(const QString &handle, QString *grund = nullptr) = 0;
    // Ends one; false with a German reason when the service refused.
    virtual bool auflegen(const QString &handle, QString *grund = nullptr) = 0;
};

// The service in use: NetworkManager unless a test installed another (no ownership; nullptr
// goes back to NetworkManager).
Netzwerk &netzwerk();
void setNetzwerk(Netzwerk *n);

// Connection kinds that count as dial-up.
bool istWaehlverbindung(const QString &typ);

// NetworkManager on the system bus (DBUS_SYSTEM_BUS_ADDRESS, when set, names the bus).
class NetworkManagerNetz : public Netzwerk
{
public:
    bool verfuegbar() override;
    QList<Verbindung> aktiveWaehlverbindungen() override;
    bool andereVerbindungOnline() override;
    QList<Verbindung> waehlbareVerbindungen() override;
    bool waehlen(const QString &handle, QString *grund = nullptr) override;
    bool auflegen(const QString &handle, QString *grund = nullptr) override;
};

// Options "26" (permanent connection through DSL and router), read anew each time; a value that
// is not a whole number counts as 0.
int Router();
// Options "25" (offer to hang up when closing), default "1".
bool Onlinehinweis();

// The online check without its dialogs: true when the caller may go online at once ("26" = 1,
// an active dial-up connection, connectivity through another connection, or no network service).
bool istOnline();
// True when closing a mail or web window should offer to hang up: "26" not 1, "25" = 1 and at
// least one dial-up connection active.
bool auflegenAnbieten();

} // namespace mail
