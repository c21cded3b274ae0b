/*
 * Talks to NetworkManager over the system D-Bus to list active and stored connections, tell
 * dial-up kinds from others, and start or stop a connection; it also reads the router and hang-up
 * options and combines them into the online check. Each property query goes through eigenschaft,
 * whose failures yield an invalid QVariant, so an unanswered property reads as an empty text, zero
 * or no paths. netzwerk() hands out an installed replacement when one is set, otherwise a
 * function-local NetworkManagerNetz, and istOnline and auflegenAnbieten always ask through it.
 */
#include "mail/Netzwerk.h"

#include "common/ProgrammInfo.h"
#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

namespace mail {

namespace {
const QString NmDienst = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmPfad = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NmAktiv = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString NmGeraet = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString NmEinstellungen = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString NmVerbindung = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
constexpr uint NmAktiviert = 2;        // NM_ACTIVE_CONNECTION_STATE_ACTIVATED
constexpr uint NmVolleVerbindung = 4;  // NM_CONNECTIVITY_FULL

QDBusConnection bus() { return QDBusConnection::systemBus(); }

// A Properties.Get call with a three-second timeout. A failed or timed-out call gives an invalid
// QVariant, so callers get an empty text from toString and 0 from toUInt and treat the property as
// not set.
QVariant eigenschaft(const QString &pfad, const QString &schnittstelle, const QString &name)
{
    QDBusInterface p(NmDienst, pfad, QStringLiteral("org.freedesktop.DBus.Properties"), bus());
    p.setTimeout(3000);
    const QDBusReply<QDBusVariant> r = p.call(QStringLiteral("Get"), schnittstelle, name);
    return r.isValid() ? r.value().variant() : QVariant();
}

// Object path lists read from a variant usually arrive still marshalled as a QDBusArgument and are
// streamed out. A variant that already holds the list is taken directly. An invalid variant ends
// as an empty list.
QList<QDBusObjectPath> pfade(const QVariant &v)
{
    QList<QDBusObjectPath> liste;
    if (v.canConvert<QDBusArgument>())
        v.value<QDBusArgument>() >> liste;
    else
        liste = v.value<QList<QDBusObjectPath>>();
    return liste;
}

// Falls back to a fixed German text when the error has no message, so a caller that shows the
// reason never shows an empty one.
QString fehlerText(const QDBusError &e)
{
    return e.message().isEmpty() ? QStringLiteral("Der Netzwerkdienst antwortet nicht.") : e.message();
}

// The active connections: handle, name, kind, device, state.
struct Aktiv {
    Verbindung v;
    uint zustand = 0;
};
// Reads the manager's ActiveConnections and, for each path, its Id, Type, State and the Interface
// of its first device. A connection without devices keeps an empty device name. Each value is a
// separate bus call.
QList<Aktiv> aktive()
{
    QList<Aktiv> liste;
    for (const QDBusObjectPath &p : pfade(eigenschaft(NmPfad, NmDienst, QStringLiteral("ActiveConnections")))) {
        Aktiv a;
        a.v.handle = p.path();
        a.v.name = eigenschaft(p.path(), NmAktiv, QStringLiteral("Id")).toString();
        a.v.geraetetyp = eigenschaft(p.path(), NmAktiv, QStringLiteral("Type")).toString();
        a.zustand = eigenschaft(p.path(), NmAktiv, QStringLiteral("State")).toUInt();
        const auto geraete = pfade(eigenschaft(p.path(), NmAktiv, QStringLiteral("Devices")));
        if (!geraete.isEmpty())
            a.v.geraetename = eigenschaft(geraete.first().path(), NmGeraet, QStringLiteral("Interface")).toString();
        liste << a;
    }
    return liste;
}
} // namespace

// Compares the NetworkManager connection type exactly against these four names. An empty type,
// from a property that did not answer, never counts as dial-up.
bool istWaehlverbindung(const QString &typ)
{
    static const QStringList arten = {QStringLiteral("gsm"), QStringLiteral("cdma"), QStringLiteral("pppoe"),
                                      QStringLiteral("bluetooth")};
    return arten.contains(typ);
}

// The service must be registered on a connected system bus. The registration check's reply value
// is false when that call itself fails.
bool NetworkManagerNetz::verfuegbar()
{
    auto *schnittstelle = bus().interface();
    return bus().isConnected() && schnittstelle && schnittstelle->isServiceRegistered(NmDienst).value();
}

QList<Verbindung> NetworkManagerNetz::aktiveWaehlverbindungen()
{
    QList<Verbindung> liste;
    if (!verfuegbar())
        return liste;
    for (const Aktiv &a : aktive())
        if (istWaehlverbindung(a.v.geraetetyp))
            liste << a.v;
    return liste;
}

// Needs the manager's overall Connectivity to be exactly full (4) and at least one activated
// connection that is not dial-up. Any lower connectivity value, or 0 from an unanswered query,
// counts as not online here.
bool NetworkManagerNetz::andereVerbindungOnline()
{
    if (!verfuegbar())
        return false;
    if (eigenschaft(NmPfad, NmDienst, QStringLiteral("Connectivity")).toUInt() != NmVolleVerbindung)
        return false;
    for (const Aktiv &a : aktive())
        if (!istWaehlverbindung(a.v.geraetetyp) && a.zustand == NmAktiviert)
            return true;
    return false;
}

// Lists stored profiles, not active connections. Each GetSettings reply is a map of setting
// groups, and only connection.type and connection.id are read from it. A profile whose settings
// call fails is skipped. The device name stays empty because a stored profile is not bound to a
// device.
QList<Verbindung> NetworkManagerNetz::waehlbareVerbindungen()
{
    QList<Verbindung> liste;
    if (!verfuegbar())
        return liste;
    QDBusInterface einstellungen(NmDienst, NmPfad + QStringLiteral("/Settings"), NmEinstellungen, bus());
    const QDBusReply<QList<QDBusObjectPath>> r = einstellungen.call(QStringLiteral("ListConnections"));
    if (!r.isValid())
        return liste;
    for (const QDBusObjectPath &p : r.value()) {
        QDBusInterface verbindung(NmDienst, p.path(), NmVerbindung, bus());
        const QDBusMessage antwort = verbindung.call(QStringLiteral("GetSettings"));
        if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty())
            continue;
        // a{sa{sv}}: only the "connection" group is needed
        QMap<QString, QVariantMap> gruppen;
        antwort.arguments().first().value<QDBusArgument>() >> gruppen;
        const QVariantMap c = gruppen.value(QStringLiteral("connection"));
        const QString typ = c.value(QStringLiteral("type")).toString();
        if (istWaehlverbindung(typ))
            liste << Verbindung{p.path(), c.value(QStringLiteral("id")).toString(), typ, QString()};
    }
    return liste;
}

// "/" for the device and for the specific object lets NetworkManager choose them itself. Any reply
// that is not a normal return, including a timeout error, counts as refused.
bool NetworkManagerNetz::waehlen(const QString &handle, QString *grund)
{
    QDBusInterface nm(NmDienst, NmPfad, NmDienst, bus());
    const QDBusMessage r = nm.call(QStringLiteral("ActivateConnection"), QVariant::fromValue(QDBusObjectPath(handle)),
                                   QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                                   QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
    if (r.type() == QDBusMessage::ReplyMessage)
        return true;
    if (grund)
        *grund = fehlerText(QDBusError(r));
    return false;
}

// DeactivateConnection takes the path of an active connection, so the handle must come from
// aktiveWaehlverbindungen, not from the stored profiles of waehlbareVerbindungen.
bool NetworkManagerNetz::auflegen(const QString &handle, QString *grund)
{
    QDBusInterface nm(NmDienst, NmPfad, NmDienst, bus());
    const QDBusMessage r = nm.call(QStringLiteral("DeactivateConnection"), QVariant::fromValue(QDBusObjectPath(handle)));
    if (r.type() == QDBusMessage::ReplyMessage)
        return true;
    if (grund)
        *grund = fehlerText(QDBusError(r));
    return false;
}

namespace {
// A function-local static, so the pointer is zero-initialised before its first use whatever the
// order of static initialisation.
Netzwerk *&installiert()
{
    static Netzwerk *n = nullptr;
    return n;
}
} // namespace

// The NetworkManagerNetz is built on the first call and lives until exit. An installed object is
// not owned here and must outlive every call that reaches it.
Netzwerk &netzwerk()
{
    static NetworkManagerNetz nm;
    return installiert() ? *installiert() : nm;
}

void setNetzwerk(Netzwerk *n) { installiert() = n; }

namespace {
// Reads the key from the options section stored under the program's name. The default is returned
// when the key is absent.
QString option(const char *key, const char *standard)
{
    return SettingsStore::Read(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(key),
                               standard);
}
} // namespace

// The value is trimmed before it is parsed: " 1 " gives 1, while "ja" fails to parse and gives 0.
int Router()
{
    bool ok = false;
    const int wert = option(OptKey::Router, "0").trimmed().toInt(&ok);
    return ok ? wert : 0;
}

bool Onlinehinweis() { return option(OptKey::Onlinehinweis, "1").trimmed() == QLatin1String("1"); }

// The order matters: the router option answers before any bus access, and a missing network
// service counts as online so that the servers' own errors are reported later. Otherwise an active
// dial-up connection, or full connectivity through another connection, is enough.
bool istOnline()
{
    if (Router() == 1)
        return true;
    Netzwerk &n = netzwerk();
    if (!n.verfuegbar())
        return true;
    return !n.aktiveWaehlverbindungen().isEmpty() || n.andereVerbindungOnline();
}

// With the router option set to 1 no hang-up is ever offered, and the bus is not queried.
bool auflegenAnbieten()
{
    if (Router() == 1)
        return false;
    return Onlinehinweis() && !netzwerk().aktiveWaehlverbindungen().isEmpty();
}

} // namespace mail
