/*
 * Speaks POP3 for one account. libcurl opens the connection, sets up TLS and logs in (anmelden,
 * with CONNECT_ONLY), and every later command goes over that socket by hand through curl_easy_send
 * and curl_easy_recv. bereit() makes sure a session is open, befehl() sends one command and reads
 * its status line, and mehrzeilig() reads a dot-ended answer line by line into a callback;
 * listing, headers, retrieval and deletion are built on these. Bytes read ahead wait in m_puffer,
 * each login raises m_sitzung so a reconnect between two calls shows, and m_befehlsUhr with
 * m_befehlsFrist bounds each command. A closing QUIT lets the server delete what DELE marked,
 * while a session out of step is closed without QUIT, so its marks are dropped.
 */
#include "mail/pop3/Pop3Client.h"

#include "documents/MimeMessage.h"

#include "mail/tls/Verbindungsschutz.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <curl/curl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>

namespace mail {

namespace {

// Runs libcurl's global setup once per process, however many clients are constructed and from
// whichever thread; every constructor calls it before any handle exists.
void curlStarten()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Texts that go into the protocol stream must not end or add a command line.
bool sicherFuerBefehl(const QString &s)
{
    for (QChar c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

// Keeps only the server's reason: "-ERR mailbox locked\r\n" becomes "mailbox locked", and any
// other line is returned just trimmed.
QString zeileOhneStatus(QByteArray zeile)
{
    zeile = zeile.trimmed();
    if (zeile.startsWith("-ERR"))
        zeile = zeile.mid(4).trimmed();
    return QString::fromUtf8(zeile);
}

// The port that means implicit TLS (pop3s); any other port starts in the clear. Atomic so
// setTlsPort and a login in another thread can touch it at once.
std::atomic<int> tlsPort{995};

} // namespace

void Pop3Client::setTlsPort(int port) { tlsPort = port; }

Pop3Client::Pop3Client() { curlStarten(); }

// Closes politely, so a session still open ends with QUIT and the server carries out the deletions
// marked in it.
Pop3Client::~Pop3Client() { schliessen(true); }

// The number is a CURLcode, also for faults this class finds itself in the server's answers
// (CURLE_WEIRD_SERVER_REPLY and the like).
void Pop3Client::fehler(int nummer, const QString &text)
{
    m_fehlerNummer = nummer;
    m_fehlerText = text;
}

bool Pop3Client::tlsBekannt(const QString &server, int port, const QString &user)
{
    return Verbindungsschutz(Dienst::Pop3, server, port, user).tlsBekannt();
}

void Pop3Client::tlsMerken(const QString &server, int port, const QString &user)
{
    Verbindungsschutz(Dienst::Pop3, server, port, user).tlsMerken();
}

// With hoeflich and a live session, sends QUIT and notes in m_quitOk whether +OK came; in every
// case the socket is shut and the handle freed. A second call finds m_curl null and only clears
// the buffer and flags.
void Pop3Client::schliessen(bool hoeflich)
{
    if (m_curl) {
        CURL *c = static_cast<CURL *>(m_curl);
        m_quitOk = false;
        if (hoeflich && m_verbunden) {
            // QUIT: the server deletes what is marked. Its answer is awaited only briefly, also
            // after a cancel between two commands (the session is then still in step).
            m_verbunden = false;
            m_beimQuit = true;
            m_befehlsUhr.start();
            m_befehlsFrist = m_abbrechen ? 2000 : 10000;
            QByteArray zeile;
            m_quitOk = senden("QUIT") && zeileLesen(zeile, m_befehlsFrist) && zeile.startsWith("+OK");
            m_beimQuit = false;
            // senden or zeileLesen may have closed the handle themselves on failure, leaving
            // m_curl null; then there is nothing more to free.
            c = static_cast<CURL *>(m_curl);
            if (!c) {
                m_verbunden = false;
                return;
            }
        }
        // The session is over (or out of step): the line goes down before libcurl's own
        // farewell could wait for an answer.
        curl_socket_t sock = CURL_SOCKET_BAD;
        // Shutting the socket first makes curl_easy_cleanup's farewell fail at once, and the
        // one-second response limit bounds any wait that remains.
        if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &sock) == CURLE_OK && sock != CURL_SOCKET_BAD)
            ::shutdown(sock, SHUT_RDWR);
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
        curl_easy_cleanup(c);
        m_curl = nullptr;
    }
    // Bytes left over belong to the old session and must not be read as an answer in the next one.
    m_puffer.clear();
    m_verbunden = false;
    m_tls = false;
}

// Lets libcurl connect, set up TLS and log in, then stop (CONNECT_ONLY) and leave the socket for
// hand-made commands. Server lines seen during the login go into m_capa through the header
// callback, where STLS, TOP and -ERR are later looked for. On success m_curl holds the handle and
// m_sitzung is raised.
bool Pop3Client::anmelden(bool ohneTls)
{
    m_capa.clear();
    m_puffer.clear();
    m_ohneTop = false;
    m_stlsAngeboten = false;
    m_taktVerloren = false; // a new session
    // A CR, LF or NUL in server, user or password is refused before it reaches libcurl or the
    // protocol stream.
    if (m_server.isEmpty() || !sicherFuerBefehl(m_server) || !sicherFuerBefehl(m_user)
        || !sicherFuerBefehl(m_passwort)) {
        fehler(CURLE_URL_MALFORMAT, QStringLiteral("Server, Benutzername oder Kennwort ist ungültig."));
        return false;
    }
    if (m_port < 1 || m_port > 65535) {
        fehler(CURLE_URL_MALFORMAT, QStringLiteral("Der Port %1 ist ungültig (1 bis 65535).").arg(m_port));
        return false;
    }
    // The address is put together part by part, so a server name cannot change the request.
    CURLU *url = curl_url();
    // Only the configured TLS port gets the pop3s scheme; how TLS is demanded on any other port is
    // left to Verbindungsschutz::einrichten below.
    const bool tlsPortJa = m_port == tlsPort;
    const QByteArray schema = tlsPortJa ? "pop3s" : "pop3";
    const bool ok = curl_url_set(url, CURLUPART_SCHEME, schema.constData(), 0) == CURLUE_OK
                    && curl_url_set(url, CURLUPART_HOST, m_server.toUtf8().constData(), 0) == CURLUE_OK
                    && curl_url_set(url, CURLUPART_PORT, QByteArray::number(m_port).constData(), 0) == CURLUE_OK;
    if (!ok) {
        curl_url_cleanup(url);
        fehler(CURLE_URL_MALFORMAT, QStringLiteral("Der Servername \"%1\" ist ungültig.").arg(m_server));
        return false;
    }
    CURL *c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_CURLU, url);
    const QByteArray user = m_user.toUtf8(), passwort = m_passwort.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwort.constData());
    // TLS or nothing; in the clear only as the account's rule allows (bereit()).
    Verbindungsschutz(Dienst::Pop3, m_server, m_port, m_user).einrichten(c, ohneTls);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // CONNECT_ONLY: curl_easy_perform returns once logged in, with no transfer; NOSIGNAL keeps
    // libcurl's timeouts from using signals in a worker thread.
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 90L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    // Keeps at most 1000 lines of at most 1000 bytes, so a talkative server cannot grow m_capa
    // without bound.
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, +[](char *p, size_t, size_t n, void *u) -> size_t {
        auto *self = static_cast<Pop3Client *>(u);
        if (self->m_capa.size() < 1000)
            self->m_capa << QByteArray(p, qsizetype(qMin<size_t>(n, 1000))).trimmed();
        return n;
    });
    // The transfer callback only runs with progress switched on; returning 1 once abbrechen() was
    // called ends the login with CURLE_ABORTED_BY_CALLBACK.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, +[](void *u, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<Pop3Client *>(u)->m_abbrechen ? 1 : 0;
    });
    char fehlerPuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehlerPuffer);
    const CURLcode rc = curl_easy_perform(c);
    // The error buffer is a local array and the CURLU is freed next, so both are detached from the
    // handle before this function returns.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(c, CURLOPT_CURLU, nullptr);
    curl_url_cleanup(url);
    if (rc != CURLE_OK) {
        curl_easy_cleanup(c);
        QByteArray serverZeile;
        // When the server gave several -ERR lines, the last one is quoted.
        for (const QByteArray &z : std::as_const(m_capa))
            if (z.startsWith("-ERR"))
                serverZeile = z;
        const QString server = serverZeile.isEmpty() ? QString() : QStringLiteral(" Der Server sagt: ") + zeileOhneStatus(serverZeile);
        QString text;
        if (rc == CURLE_USE_SSL_FAILED) {
            // "denied" in libcurl's text or STLS in the capability lines means the server offers
            // STLS but refused it; otherwise it offers no TLS at all. bereit() passes
            // m_stlsAngeboten on to Verbindungsschutz::ohneTls.
            const bool angeboten = QByteArray(fehlerPuffer).contains("denied") || m_capa.contains("STLS");
            m_stlsAngeboten = angeboten;
            text = angeboten
                ? QStringLiteral("Der Server %1 bietet eine verschlüsselte Verbindung (STLS) an, hat sie aber verweigert. "
                                 "Das Kennwort wurde nicht gesendet.").arg(m_server) + server
                : QStringLiteral("Der Server %1 bietet keine verschlüsselte Verbindung mehr an, obwohl er sie diesem Konto "
                                 "früher gegeben hat. Das Kennwort wurde nicht gesendet.").arg(m_server);
        } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
            text = QStringLiteral("Abgebrochen.");
        } else if (rc == CURLE_LOGIN_DENIED) {
            text = QStringLiteral("Die Anmeldung wurde abgelehnt.") + server;
        } else if (rc == CURLE_COULDNT_RESOLVE_HOST) {
            text = QStringLiteral("Der Server %1 wurde nicht gefunden.").arg(m_server);
        } else if (rc == CURLE_COULDNT_CONNECT) {
            text = QStringLiteral("Keine Verbindung zu %1 (Port %2).").arg(m_server).arg(m_port);
        } else if (rc == CURLE_OPERATION_TIMEDOUT) {
            text = QStringLiteral("Der Server %1 antwortet nicht.").arg(m_server);
        } else if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CONNECT_ERROR || rc == CURLE_SSL_CACERT_BADFILE) {
            text = QStringLiteral("Die verschlüsselte Verbindung zu %1 kam nicht zustande (das Zertifikat des Servers "
                                  "wurde nicht anerkannt).").arg(m_server);
        } else {
            text = QStringLiteral("Die Anmeldung an %1 ist fehlgeschlagen.").arg(m_server) + server;
        }
        fehler(int(rc), text);
        return false;
    }
    m_curl = c;
    m_verbunden = true;
    // A login with ohneTls on a port other than the TLS port is the one case marked as a
    // clear-text session.
    m_tls = tlsPortJa || !ohneTls;
    // Callers compare m_sitzung before and after a call: a different value means message numbers
    // and DELE marks of the earlier session no longer apply.
    ++m_sitzung;
    return true;
}

// Clears the error state, then returns at once when a session is open. Otherwise it logs in
// demanding TLS and records TLS for the account on success. Only a failure with
// CURLE_USE_SSL_FAILED goes on to ask Verbindungsschutz whether to log in again in the clear,
// refuse, or leave the question to the user.
bool Pop3Client::bereit()
{
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    m_letzteZeile.clear();
    if (m_verbunden)
        return true;
    if (m_abbrechen) {
        fehler(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Abgebrochen."));
        return false;
    }
    // The clear-text hint and the question flag describe one login; they stay as they are while
    // the session stays open.
    m_hinweis.clear();
    m_klartextFrage = false;
    schliessen(false);
    const Verbindungsschutz schutz(Dienst::Pop3, m_server, m_port, m_user);
    if (anmelden(false)) {
        schutz.tlsMerken();
        return true;
    }
    if (m_fehlerNummer != CURLE_USE_SSL_FAILED)
        return false;
    switch (schutz.ohneTls(m_stlsAngeboten, m_port == tlsPort, true)) {
    case Verbindungsschutz::Weiter::Nein:
        return false;
    case Verbindungsschutz::Weiter::Abgelehnt:
        fehler(CURLE_USE_SSL_FAILED, schutz.abgelehntText());
        return false;
    case Verbindungsschutz::Weiter::Fragen:
        // The window asks the user and tries again.
        m_klartextFrage = true;
        fehler(CURLE_USE_SSL_FAILED, schutz.offenText());
        return false;
    case Verbindungsschutz::Weiter::Klartext:
        break;
    }
    if (!anmelden(true))
        return false;
    m_hinweis = QStringLiteral("Hinweis: Der Server %1 bietet keine Verschlüsselung an; Benutzername und Kennwort "
                               "wurden unverschlüsselt gesendet.").arg(m_server);
    return true;
}

// True when the server has sent nothing unasked. A byte that arrives is kept in m_puffer and
// reported as out of step; a receive that only says "nothing yet" (CURLE_AGAIN) or fails counts as
// in step.
bool Pop3Client::imTakt()
{
    if (!m_puffer.isEmpty())
        return false;
    char probe[4096];
    size_t n = 0;
    const CURLcode rc = curl_easy_recv(static_cast<CURL *>(m_curl), probe, sizeof probe, &n);
    if (rc == CURLE_OK && n > 0) {
        m_puffer.append(probe, qsizetype(n));
        return false;
    }
    return true;
}

// The session is closed and m_taktVerloren is set; anmelden clears the flag at the next login.
void Pop3Client::ausDemTakt(const QString &text)
{
    // Without QUIT: the server forgets every mark of this session.
    schliessen(false);
    m_taktVerloren = true;
    fehler(CURLE_WEIRD_SERVER_REPLY, text + QStringLiteral(" Die Sitzung wurde beendet; auf dem Server wurde nichts gelöscht."));
}

// Checks the session is in step, then writes the line with CRLF, looping because curl_easy_send
// may take only part of it. While the socket cannot take more, it waits up to 100 ms for it to
// become writable and checks the command's deadline, which the caller has set in m_befehlsUhr and
// m_befehlsFrist.
bool Pop3Client::senden(const QByteArray &zeile)
{
    CURL *c = static_cast<CURL *>(m_curl);
    // Before a command the server has nothing more to say: anything waiting is an answer too
    // many, and every later one would belong to the wrong command.
    if (!imTakt()) {
        ausDemTakt(QStringLiteral("Der Server %1 hat mehr gesendet als verlangt (vor dem Befehl %2 lagen noch Daten an).")
                       .arg(m_server, QString::fromLatin1(zeile.split(' ').value(0))));
        return false;
    }
    const QByteArray daten = zeile + "\r\n";
    qsizetype gesendet = 0;
    curl_socket_t sock = CURL_SOCKET_BAD;
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &sock);
    while (gesendet < daten.size()) {
        // During QUIT a cancel is ignored, so QUIT can still go out within its short deadline from
        // schliessen().
        if (m_abbrechen && !m_beimQuit) {
            schliessen(false);
            fehler(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Abgebrochen."));
            return false;
        }
        size_t n = 0;
        const CURLcode rc = curl_easy_send(c, daten.constData() + gesendet, size_t(daten.size() - gesendet), &n);
        if (rc == CURLE_AGAIN) {
            pollfd pfd{sock, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            if (m_befehlsUhr.elapsed() > m_befehlsFrist) {
                schliessen(false);
                fehler(CURLE_OPERATION_TIMEDOUT, QStringLiteral("Der Server %1 nimmt keine Befehle mehr an.").arg(m_server));
                return false;
            }
            continue;
        }
        if (rc != CURLE_OK) {
            schliessen(false);
            fehler(int(rc), QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
            return false;
        }
        gesendet += qsizetype(n);
    }
    return true;
}

// Hands out the next line with its "\n" from m_puffer, reading more as needed. Two limits apply:
// the command's overall deadline and stilleMs with no byte at all. With `ganz` given, a line
// longer than MaxZeile comes out in MaxZeile-sized pieces with *ganz false; without it, such a
// line closes the session.
bool Pop3Client::zeileLesen(QByteArray &zeile, qint64 stilleMs, bool *ganz)
{
    CURL *c = static_cast<CURL *>(m_curl);
    curl_socket_t sock = CURL_SOCKET_BAD;
    curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &sock);
    QElapsedTimer stille;
    stille.start();
    char puffer[65536];
    if (ganz)
        *ganz = true;
    for (;;) {
        // The line may stand anywhere in what was read: take it, keep the rest for the next one.
        const qsizetype ende = m_puffer.indexOf('\n');
        if (ende >= 0) {
            zeile = m_puffer.left(ende + 1);
            m_puffer.remove(0, ende + 1);
            return true;
        }
        if (ganz && m_puffer.size() > MaxZeile) {
            // A message's line of any length: handed on in pieces.
            zeile = m_puffer.left(MaxZeile);
            m_puffer.remove(0, MaxZeile);
            *ganz = false;
            return true;
        }
        // Status and list lines have no use for that length; the session is closed rather than
        // letting m_puffer grow.
        if (m_puffer.size() > MaxZeile) {
            schliessen(false);
            fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Der Server hat eine zu lange Zeile gesendet."));
            return false;
        }
        if (m_abbrechen && !m_beimQuit) {
            schliessen(false);
            fehler(CURLE_ABORTED_BY_CALLBACK, QStringLiteral("Abgebrochen."));
            return false;
        }
        if (m_befehlsUhr.elapsed() > m_befehlsFrist) {
            schliessen(false);
            fehler(CURLE_OPERATION_TIMEDOUT,
                   QStringLiteral("Der Server %1 hat nicht in der vorgesehenen Zeit geantwortet (%2 Sekunden).")
                       .arg(m_server).arg(m_befehlsFrist / 1000));
            return false;
        }
        // The silence timer restarts with every chunk received, so a slow but steady server is
        // stopped only by the command's deadline.
        if (stille.elapsed() > stilleMs) {
            schliessen(false);
            fehler(CURLE_OPERATION_TIMEDOUT, QStringLiteral("Der Server %1 antwortet nicht mehr.").arg(m_server));
            return false;
        }
        size_t n = 0;
        const CURLcode rc = curl_easy_recv(c, puffer, sizeof puffer, &n);
        if (rc == CURLE_AGAIN) {
            pollfd pfd{sock, POLLIN, 0};
            ::poll(&pfd, 1, 100);
            continue;
        }
        // A receive that succeeds with zero bytes means the server closed the connection.
        if (rc != CURLE_OK || n == 0) {
            schliessen(false);
            fehler(rc == CURLE_OK ? int(CURLE_RECV_ERROR) : int(rc),
                   QStringLiteral("Die Verbindung zum Server brach während der Übertragung ab."));
            return false;
        }
        stille.restart();
        m_empfangen += qint64(n);
        m_puffer.append(puffer, qsizetype(n));
        // m_empfangen counts the bytes of the current command since befehl() set it to 0.
        if (m_fortschritt)
            m_fortschritt(m_empfangen);
    }
}

namespace {
constexpr qint64 Stille = 60000; // no byte for this long ends a command
// The time limit of a command: a minute, and a second more for every 4 KB it should bring.
qint64 fristFuer(qint64 erwarteteBytes) { return 60000 + qMax<qint64>(0, erwarteteBytes) / 4; }
} // namespace

// Makes sure of a session, gives the command one minute, sends it and reads one status line into
// m_letzteZeile. +OK hands the rest of the line to `antwort`; -ERR sets an error but leaves the
// session open and in step; anything else closes the session, as the answers can no longer be
// matched to commands.
bool Pop3Client::befehl(const QByteArray &text, QByteArray *antwort)
{
    if (!bereit())
        return false;
    m_befehlsUhr.start();
    m_befehlsFrist = fristFuer(0);
    m_empfangen = 0;
    QByteArray zeile;
    if (!senden(text) || !zeileLesen(zeile, Stille))
        return false;
    m_letzteZeile = zeile;
    if (zeile.startsWith("+OK")) {
        if (antwort)
            *antwort = zeile.mid(3).trimmed();
        return true;
    }
    if (zeile.startsWith("-ERR")) {
        const QString grund = zeileOhneStatus(zeile);
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Der Server hat den Befehl %1 abgelehnt%2")
                                             .arg(QString::fromLatin1(text.split(' ').value(0)),
                                                  grund.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + grund));
        return false;
    }
    schliessen(false);
    fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Unverständliche Antwort des Servers auf %1.")
                                         .arg(QString::fromLatin1(text.split(' ').value(0))));
    return false;
}

// After +OK, widens the deadline to the expected size and passes each line of the answer to `nimm`
// until a lone "." ends it. A leading dot is removed only where a line starts (dot-stuffing).
bool Pop3Client::mehrzeilig(const QByteArray &text, qint64 erwartet, const std::function<bool(const QByteArray &)> &nimm,
                            bool langeZeilen)
{
    if (!befehl(text))
        return false;
    // fristFuer gives one minute plus a millisecond for every 4 bytes expected: 10485760 expected
    // bytes give 60000 + 2621440 ms, about 45 minutes; a negative size adds nothing.
    m_befehlsFrist = fristFuer(erwartet);
    QByteArray zeile;
    bool anfang = true; // the piece starts a line
    for (;;) {
        bool ganz = true;
        if (!zeileLesen(zeile, Stille, langeZeilen ? &ganz : nullptr))
            return false;
        if (anfang) {
            if (zeile == ".\r\n" || zeile == ".\n")
                return true;
            if (zeile.startsWith('.'))
                zeile.remove(0, 1);
        }
        // A piece that ends without "\n" leaves the next piece in mid-line, so a "." at its start
        // is data, not the end mark.
        anfang = ganz;
        if (!nimm(zeile)) {
            // The rest of the answer is of no use: the session cannot go on in step.
            schliessen(false);
            return false;
        }
    }
}

// Any old session ends with QUIT first, so its DELE marks take effect before a fresh login.
bool Pop3Client::connect()
{
    schliessen(true);
    return bereit();
}

// True only when a session was open and the server answered QUIT with +OK, meaning it accepted the
// marked deletions.
bool Pop3Client::disconnect()
{
    const bool offen = m_verbunden;
    schliessen(true);
    return offen && m_quitOk;
}

// The count is capped at int range; m_anzahl keeps it to size listMessages' expected answer. On
// failure it returns 0, which an empty mailbox also gives; only the error state tells them apart.
int Pop3Client::messageCount(qint64 &gesamt)
{
    gesamt = 0;
    QByteArray antwort;
    if (!befehl("STAT", &antwort))
        return 0;
    // "+OK 3 4711"
    const QList<QByteArray> teile = antwort.split(' ');
    qint64 n = 0, bytes = 0;
    if (teile.size() < 2 || !zahlLesen(teile[0], 2147483647, n)
        || !zahlLesen(teile[1], std::numeric_limits<qint64>::max(), bytes)) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Unverständliche Antwort des Servers auf STAT."));
        return 0;
    }
    gesamt = bytes;
    m_anzahl = n;
    return int(n);
}

bool Pop3Client::listMessages(QList<Pop3Eintrag> &liste)
{
    liste.clear();
    QByteArray list, uidl;
    // A line per message, and not more than the cap: an endless list ends here.
    const qint64 erwartet = qMin<qint64>(MaxListe, m_anzahl * 40 + 4096);
    // Makes a collecting callback for one target; once the collected answer would pass MaxListe it
    // sets CURLE_FILESIZE_EXCEEDED and stops, which makes mehrzeilig close the session.
    const auto sammeln = [&](QByteArray &ziel) {
        return [&, erwartet](const QByteArray &zeile) {
            if (ziel.size() + zeile.size() > MaxListe) {
                fehler(CURLE_FILESIZE_EXCEEDED,
                       QStringLiteral("Der Server hat eine übergroße Nachrichtenliste gesendet (über %1 MB); der Abruf wurde beendet.")
                           .arg(MaxListe >> 20));
                return false;
            }
            Q_UNUSED(erwartet);
            ziel.append(zeile);
            return true;
        };
    };
    if (!mehrzeilig("LIST", erwartet, sammeln(list)))
        return false;
    const quint64 sitzungNachList = m_sitzung;
    // A server without UIDL still lists; its messages then have no unique id.
    if (!mehrzeilig("UIDL", erwartet, sammeln(uidl)) || m_sitzung != sitzungNachList) {
        uidl.clear();
        if (!m_verbunden)
            return false;
    }
    if (!listeLesen(list, uidl, liste)) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Der Server hat eine ungültige Nachrichtenliste gesendet."));
        return false;
    }
    // A refused UIDL left its error behind; the listing itself succeeded, so the state is cleared.
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    return true;
}

// TOP n 0 fetches only the message's header, capped at MaxKopf, and kopfLesen turns it into date,
// sender and subject.
bool Pop3Client::messageHeader(const Pop3Eintrag &eintrag, Pop3Kopf &kopf)
{
    kopf = {};
    if (m_verbunden && m_ohneTop) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Der Server kennt den Befehl TOP nicht."));
        return false;
    }
    QByteArray daten;
    const bool ok = mehrzeilig("TOP " + QByteArray::number(eintrag.nummer) + " 0", MaxKopf, [&](const QByteArray &zeile) {
        if (daten.size() + zeile.size() > MaxKopf) {
            fehler(CURLE_FILESIZE_EXCEEDED, QStringLiteral("Der Kopf der Nachricht %1 ist zu groß.").arg(eintrag.nummer));
            return false;
        }
        daten.append(zeile);
        return true;
    });
    if (!ok) {
        // A server that does not list TOP and refuses it gets no more TOPs in this session.
        if (m_verbunden && m_letzteZeile.startsWith("-ERR") && !m_capa.contains("TOP"))
            m_ohneTop = true;
        return false;
    }
    kopf = kopfLesen(daten);
    return true;
}

// Reuses listeLesen to check a single UIDL answer: "+OK 3 abc" gives the list "3 0\r\n" and the id
// line "3 abc\r\n", one entry with number 3 and id "abc". An answer for another number than asked
// is refused.
QString Pop3Client::uid(int nummer)
{
    QByteArray antwort;
    if (!befehl("UIDL " + QByteArray::number(nummer), &antwort))
        return {};
    // "+OK 3 abc"
    const QList<QByteArray> teile = antwort.split(' ');
    QList<Pop3Eintrag> e;
    if (teile.size() != 2 || !listeLesen(teile[0] + " 0\r\n", teile[0] + ' ' + teile[1] + "\r\n", e)
        || e.size() != 1 || e[0].nummer != nummer) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Unverständliche Antwort des Servers auf UIDL."));
        return {};
    }
    return e[0].uid;
}

// Fails if bereit() had to log in anew, since the number belongs to the earlier session; before
// any login (vorher 0) a new session is allowed. Every line is counted after dot-unstuffing
// against the listed size: with 5000 listed, the 5001st byte stops it, and an answer ending at
// 4999 bytes fails too. A negative size skips both checks.
bool Pop3Client::retrieve(int nummer, const std::function<bool(const char *, size_t)> &senke, qint64 groesse)
{
    const quint64 vorher = m_sitzung;
    if (!bereit())
        return false;
    if (m_sitzung != vorher && vorher != 0) {
        fehler(CURLE_RECV_ERROR, QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
        return false;
    }
    // The listed size lengthens the time limit and is the message's size: a message that comes
    // shorter or longer is not the one listed (a line out of step, an unescaped end mark).
    const qint64 erwartet = qBound<qint64>(0, groesse, MaxNachricht);
    qint64 bytes = 0;
    bool senkeFehler = false, zuLang = false;
    const bool ok = mehrzeilig("RETR " + QByteArray::number(nummer), erwartet, [&](const QByteArray &zeile) {
        bytes += zeile.size();
        if ((groesse >= 0 && bytes > groesse) || bytes > MaxNachricht) {
            zuLang = true;
            return false;
        }
        if (senke(zeile.constData(), size_t(zeile.size())))
            return true;
        senkeFehler = true;
        return false;
    }, true);
    // Both size mismatches close the session without QUIT, so nothing marked in it is deleted.
    if (!ok && zuLang) {
        ausDemTakt(QStringLiteral("Die Nachricht %1 ist länger, als der Server angekündigt hat (%2 Bytes); sie wurde nicht "
                                  "gespeichert.").arg(nummer).arg(groesse));
        return false;
    }
    // The session was already closed by mehrzeilig; an error text present is kept, else a general
    // one is set.
    if (!ok && senkeFehler) {
        const QString grund = m_fehlerText;
        fehler(CURLE_WRITE_ERROR, grund.isEmpty() ? QStringLiteral("Die Nachricht konnte nicht gespeichert werden.") : grund);
    }
    if (ok && groesse >= 0 && bytes != groesse) {
        ausDemTakt(QStringLiteral("Die Nachricht %1 kam nicht vollständig an (%2 von %3 Bytes); sie wurde nicht gespeichert.")
                       .arg(nummer).arg(bytes).arg(groesse));
        return false;
    }
    return ok;
}

// RSET takes back every DELE mark of the open session.
bool Pop3Client::reset() { return befehl("RSET"); }

// Once a session has existed and is gone, a DELE is refused rather than letting befehl() log in
// anew, where the number could name another message.
bool Pop3Client::remove(int nummer)
{
    const quint64 vorher = m_sitzung;
    if (!m_verbunden && vorher != 0) {
        fehler(CURLE_RECV_ERROR, QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
        return false;
    }
    return befehl("DELE " + QByteArray::number(nummer));
}

// Digits only, no sign or blank, at most 19 of them (the length of qint64's maximum). The check
// runs before each multiplication: with hoechstens 2147483647, "2147483648" fails at its last
// digit, as 214748364 > (2147483647 − 8) / 10 = 214748363.
bool Pop3Client::zahlLesen(QByteArrayView text, qint64 hoechstens, qint64 &zahl)
{
    if (text.isEmpty() || text.size() > 19)
        return false;
    qint64 z = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const int ziffer = c - '0';
        if (z > (hoechstens - ziffer) / 10)
            return false;
        z = z * 10 + ziffer;
    }
    zahl = z;
    return true;
}

// Reads the UIDL lines into a map first, then each LIST line "number size". Number 0, a number
// given twice, or a malformed line fails the whole list. Ids must be 1 to 70 printable characters
// without blanks, as POP3 allows. A message with no UIDL line gets an empty id; UIDL lines without
// a LIST line are ignored; empty input gives an empty list and true.
bool Pop3Client::listeLesen(const QByteArray &list, const QByteArray &uidl, QList<Pop3Eintrag> &liste)
{
    liste.clear();
    QHash<int, QString> uids;
    for (const QByteArray &roh : uidl.split('\n')) {
        const QByteArray zeile = roh.endsWith('\r') ? roh.chopped(1) : roh;
        if (zeile.isEmpty())
            continue;
        const qsizetype blank = zeile.indexOf(' ');
        qint64 n = 0;
        if (blank < 0 || !zahlLesen(QByteArrayView(zeile).first(blank), 2147483647, n) || n == 0)
            return false;
        const QByteArray uid = zeile.mid(blank + 1);
        if (uid.isEmpty() || uid.size() > 70)
            return false;
        for (char c : uid)
            if (c < 0x21 || c > 0x7e)
                return false;
        if (uids.contains(int(n)))
            return false; // one number twice
        uids.insert(int(n), QString::fromLatin1(uid));
    }
    QSet<int> nummern;
    for (const QByteArray &roh : list.split('\n')) {
        const QByteArray zeile = roh.endsWith('\r') ? roh.chopped(1) : roh;
        if (zeile.isEmpty())
            continue;
        const QList<QByteArray> teile = zeile.split(' ');
        qint64 n = 0, groesse = 0;
        if (teile.size() != 2 || !zahlLesen(teile[0], 2147483647, n) || n == 0
            || !zahlLesen(teile[1], std::numeric_limits<qint64>::max(), groesse))
            return false;
        if (nummern.contains(int(n)))
            return false; // one number twice: one message would be fetched twice
        nummern.insert(int(n));
        liste.append({int(n), groesse, uids.value(int(n))});
    }
    return true;
}

// False when an id is empty or given twice, or when every id is just its message number ("1", "2",
// "3" for messages 1, 2, 3). An empty list gives true.
bool Pop3Client::uidsEindeutig(const QList<Pop3Eintrag> &liste)
{
    QSet<QString> gesehen;
    bool alleNummern = !liste.isEmpty();
    for (const Pop3Eintrag &e : liste) {
        if (e.uid.isEmpty() || gesehen.contains(e.uid))
            return false;
        gesehen.insert(e.uid);
        if (e.uid != QString::number(e.nummer))
            alleNummern = false;
    }
    // Ids that are the message numbers name another message once one before it is gone.
    return !alleNummern;
}

// A header libcurl's peer cannot parse as MIME gives an empty Pop3Kopf rather than an error.
Pop3Kopf Pop3Client::kopfLesen(const QByteArray &kopf)
{
    dokumente::MimeMessage m;
    if (!m.LoadFromData(kopf))
        return {};
    return kopfLesen(m);
}

// The date is shown in local time as dd.MM.yyyy and HH:mm:ss; without a valid date both stay
// empty.
Pop3Kopf Pop3Client::kopfLesen(const dokumente::MimeMessage &m)
{
    Pop3Kopf k;
    const QDateTime d = m.Date();
    if (d.isValid()) {
        const QDateTime lokal = d.toLocalTime();
        k.datum = lokal.toString(QStringLiteral("dd.MM.yyyy"));
        k.zeit = lokal.toString(QStringLiteral("HH:mm:ss"));
    }
    k.absender = m.From();
    k.betreff = m.Subject();
    return k;
}

} // namespace mail
