#pragma once
// The one TLS rule of the mail clients (POP3 and SMTP), and what it remembers per account.
//
// TLS or nothing: the protocol's TLS port speaks it from the first byte, every other port switches
// to it (STLS, STARTTLS). Once an account has had TLS from its server, a login without it is
// refused for good, so an offer stripped on the way cannot talk the client out of it. A server
// that offers none gets a password in the clear only when the user said yes for this account: the
// window asks once (default "Nein") and the answer is kept with the account. Certificates are
// checked against the system store, or against the file named by TORMANDPRO_CA_FILE.

#include <QString>

namespace mail {

enum class Dienst { Pop3, Smtp };

class Verbindungsschutz
{
public:
    // An account: the server, its port and the user name (all three name it).
    Verbindungsschutz(Dienst dienst, const QString &server, int port, const QString &user);

    // libcurl's TLS options for one attempt (a CURL handle): TLS or nothing, or in the clear.
    void einrichten(void *curl, bool ohneTls) const;

    // Whether this account has had TLS from its server; set by every login over TLS.
    bool tlsBekannt() const;
    void tlsMerken() const;

    // The user's answer to the question whether the password may go in the clear.
    enum class Klartext { Offen, Ja, Nein };
    Klartext klartext() const;
    void klartextMerken(bool ja) const;

    // What follows a first attempt that failed for want of TLS (CURLE_USE_SSL_FAILED):
    // nothing (offered and refused, given before, or the TLS port), a second attempt in the clear,
    // or the question to the user first. `mitKennwort`: the session would send a password.
    enum class Weiter { Nein, Klartext, Fragen, Abgelehnt };
    Weiter ohneTls(bool angeboten, bool tlsPort, bool mitKennwort) const;

    // The question the window asks, and its title.
    QString frage() const;
    static QString frageTitel();
    // The error of a session that stopped because the question is open, or was answered "Nein".
    QString offenText() const;
    QString abgelehntText() const;

private:
    QString schluessel(const char *art) const;
    QString abschnitt() const;
    Dienst m_dienst;
    QString m_server, m_user;
    int m_port;
};

} // namespace mail
