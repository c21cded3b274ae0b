/*
 * Keeps what the TLS rule remembers per account in the settings store and turns it into decisions.
 * Each entry lies in a section per service, under a key hashed from server, port and user, so the
 * TLS mark and the clear-text answer belong to one account. einrichten sets libcurl's TLS demand
 * for one attempt. After an attempt fails for want of TLS, ohneTls weighs the offer, the port, the
 * TLS mark and the stored answer to pick the next step, and the text methods supply what the
 * window shows.
 */
#include "mail/tls/Verbindungsschutz.h"

#include "platform/settings/SettingsStore.h"

#include <QCryptographicHash>
#include <curl/curl.h>

using einstellungsspeicher::SettingsStore;

namespace mail {

namespace {
const QString App = QStringLiteral("TormandPRO");
} // namespace

Verbindungsschutz::Verbindungsschutz(Dienst dienst, const QString &server, int port, const QString &user)
    : m_dienst(dienst), m_server(server), m_user(user), m_port(port)
{
}

QString Verbindungsschutz::abschnitt() const
{
    return m_dienst == Dienst::Pop3 ? QStringLiteral("POP3TLS") : QStringLiteral("SMTPTLS");
}

// Per account: server, port and user, hashed so any text makes a valid settings key.
QString Verbindungsschutz::schluessel(const char *art) const
{
    // The line breaks keep the fields apart, so server "ab" with user "c" and server "a" with user
    // "bc" hash differently; server "host", port 587, user "u" hash "host\n587\nu" into a key of
    // the kind name, underscore, 64 hex digits.
    const QByteArray konto = (m_server + QLatin1Char('\n') + QString::number(m_port) + QLatin1Char('\n') + m_user).toUtf8();
    return QString::fromLatin1(art) + QLatin1Char('_')
           + QString::fromLatin1(QCryptographicHash::hash(konto, QCryptographicHash::Sha256).toHex());
}

void Verbindungsschutz::einrichten(void *curl, bool ohneTls) const
{
    CURL *c = static_cast<CURL *>(curl);
    // CURLUSESSL_ALL makes libcurl fail the attempt when TLS cannot be set up, instead of going on
    // in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(ohneTls ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    const QByteArray ca = qgetenv("TORMANDPRO_CA_FILE");
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
}

bool Verbindungsschutz::tlsBekannt() const
{
    const char *art = m_dienst == Dienst::Pop3 ? "pop3" : "smtp";
    // Only the exact text "1" counts; a missing entry reads as empty and gives false.
    return SettingsStore::Read(App, abschnitt(), schluessel(art), QString()) == QLatin1String("1");
}

void Verbindungsschutz::tlsMerken() const
{
    if (tlsBekannt())
        return;
    const char *art = m_dienst == Dienst::Pop3 ? "pop3" : "smtp";
    SettingsStore::Write(App, abschnitt(), schluessel(art), QStringLiteral("1"));
}

Verbindungsschutz::Klartext Verbindungsschutz::klartext() const
{
    // Any value but "1" or "0", a missing entry included, leaves the question open.
    const QString wert = SettingsStore::Read(App, abschnitt(), schluessel("klartext"), QString());
    if (wert == QLatin1String("1"))
        return Klartext::Ja;
    if (wert == QLatin1String("0"))
        return Klartext::Nein;
    return Klartext::Offen;
}

void Verbindungsschutz::klartextMerken(bool ja) const
{
    SettingsStore::Write(App, abschnitt(), schluessel("klartext"), ja ? QStringLiteral("1") : QStringLiteral("0"));
}

Verbindungsschutz::Weiter Verbindungsschutz::ohneTls(bool angeboten, bool tlsPort, bool mitKennwort) const
{
    // A server that offered TLS, the TLS port, or an account that has had TLS never gets a
    // clear-text retry. Without a password nothing secret goes out, so no answer is needed; with
    // one, a stored "0" gives Abgelehnt and nothing stored gives Fragen.
    if (angeboten || tlsPort || tlsBekannt())
        return Weiter::Nein;
    if (!mitKennwort)
        return Weiter::Klartext;
    switch (klartext()) {
    case Klartext::Ja: return Weiter::Klartext;
    case Klartext::Nein: return Weiter::Abgelehnt;
    case Klartext::Offen: break;
    }
    return Weiter::Fragen;
}

QString Verbindungsschutz::frage() const
{
    return QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung an. Soll das Kennwort des Kontos \"%2\" "
                          "trotzdem unverschlüsselt gesendet werden?\n\nWer die Verbindung mitlesen kann, erfährt es dann. "
                          "Die Antwort gilt für dieses Konto auch künftig.")
        .arg(m_server, m_user);
}

QString Verbindungsschutz::frageTitel() { return QStringLiteral("Unverschlüsselte Verbindung"); }

QString Verbindungsschutz::offenText() const
{
    return QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung an. Das Kennwort wurde nicht gesendet.")
        .arg(m_server);
}

QString Verbindungsschutz::abgelehntText() const
{
    return QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung an, und für dieses Konto wurde festgelegt, "
                          "das Kennwort nicht unverschlüsselt zu senden. Das Kennwort wurde nicht gesendet.")
        .arg(m_server);
}

} // namespace mail
