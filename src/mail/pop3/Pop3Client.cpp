#include "mail/pop3/Pop3Client.h"

#include "documents/MimeMessage.h"

#include <QDateTime>
#include <QRegularExpression>
#include <curl/curl.h>
#include <mutex>
#include <poll.h>

namespace mail {

namespace {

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

QString zeileOhneStatus(QByteArray zeile)
{
    zeile = zeile.trimmed();
    if (zeile.startsWith("-ERR"))
        zeile = zeile.mid(4).trimmed();
    return QString::fromUtf8(zeile);
}

std::atomic<int> tlsPort{995};

} // namespace

void Pop3Client::setTlsPort(int port) { tlsPort = port; }

struct Pop3Client::Antwort {
    Pop3Client *client;
    QByteArray *daten;
    const std::function<bool(const char *, size_t)> *senke;
    bool senkeFehler = false;
};

Pop3Client::Pop3Client() { curlStarten(); }

Pop3Client::~Pop3Client() { schliessen(true); }

void Pop3Client::fehler(int nummer, const QString &text)
{
    m_fehlerNummer = nummer;
    m_fehlerText = text;
}

void Pop3Client::schliessen(bool hoeflich)
{
    if (m_curl) {
        CURL *c = static_cast<CURL *>(m_curl);
        if (!hoeflich)
            curl_easy_setopt(c, CURLOPT_TIMEOUT, 1L);
        // Cleaning up the handle ends the session with QUIT when the connection is still up.
        curl_easy_cleanup(c);
        m_curl = nullptr;
    }
    m_verbunden = false;
}

bool Pop3Client::ausfuehren(const QByteArray &befehl, const QByteArray &pfad, bool einzeilig,
                            QByteArray *daten, const std::function<bool(const char *, size_t)> &senke)
{
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    m_letzteZeile.clear();
    m_abbrechen = false;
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
    const QByteArray schema = m_port == tlsPort ? "pop3s" : "pop3";
    bool ok = curl_url_set(url, CURLUPART_SCHEME, schema.constData(), 0) == CURLUE_OK
              && curl_url_set(url, CURLUPART_HOST, m_server.toUtf8().constData(), 0) == CURLUE_OK
              && curl_url_set(url, CURLUPART_PORT, QByteArray::number(m_port).constData(), 0) == CURLUE_OK
              && curl_url_set(url, CURLUPART_PATH, ("/" + pfad).constData(), 0) == CURLUE_OK;
    if (!ok) {
        curl_url_cleanup(url);
        fehler(CURLE_URL_MALFORMAT, QStringLiteral("Der Servername \"%1\" ist ungültig.").arg(m_server));
        return false;
    }

    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *c = static_cast<CURL *>(m_curl);
    curl_easy_setopt(c, CURLOPT_CURLU, url);
    const QByteArray user = m_user.toUtf8(), passwort = m_passwort.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, passwort.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    const QByteArray ca = qgetenv("TORMANDPRO_CA_FILE");
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, befehl.isEmpty() ? nullptr : befehl.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, einzeilig ? 1L : 0L);

    Antwort antwort{this, daten, &senke};
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, +[](char *p, size_t, size_t n, void *u) -> size_t {
        auto *self = static_cast<Pop3Client *>(u);
        self->m_letzteZeile = QByteArray(p, qsizetype(n));
        return n;
    });
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &antwort);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char *p, size_t, size_t n, void *u) -> size_t {
        auto *a = static_cast<Antwort *>(u);
        if (*a->senke) {
            if (!(*a->senke)(p, n)) {
                a->senkeFehler = true;
                return 0;
            }
        } else if (a->daten) {
            a->daten->append(p, qsizetype(n));
        }
        return n;
    });
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION,
                     +[](void *u, curl_off_t, curl_off_t jetzt, curl_off_t, curl_off_t) -> int {
                         auto *self = static_cast<Pop3Client *>(u);
                         if (self->m_fortschritt && jetzt > 0)
                             self->m_fortschritt(qint64(jetzt));
                         return self->m_abbrechen ? 1 : 0;
                     });
    char fehlerPuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehlerPuffer);

    const CURLcode rc = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(c, CURLOPT_CURLU, nullptr);
    curl_url_cleanup(url);

    long neu = 0;
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &neu);
    if (neu > 0)
        ++m_sitzung;
    if (rc == CURLE_OK) {
        m_verbunden = true;
        return true;
    }
    // libcurl drops the connection after a failed command; the next one starts a new session.
    m_verbunden = false;
    QString text;
    if (m_letzteZeile.trimmed().startsWith("-ERR"))
        text = zeileOhneStatus(m_letzteZeile);
    else if (antwort.senkeFehler)
        text = m_fehlerText; // the file's own reason, set by the sink
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
        text = QStringLiteral("Abgebrochen.");
    if (text.isEmpty())
        text = QString::fromUtf8(fehlerPuffer[0] ? fehlerPuffer : curl_easy_strerror(rc));
    fehler(int(rc), text);
    return false;
}

bool Pop3Client::connect()
{
    schliessen(true);
    return ausfuehren("NOOP", {}, true, nullptr);
}

void Pop3Client::disconnect() { schliessen(true); }

int Pop3Client::messageCount(qint64 &gesamt)
{
    gesamt = 0;
    if (!ausfuehren("STAT", {}, true, nullptr))
        return 0;
    // "+OK 3 4711"
    const QList<QByteArray> teile = m_letzteZeile.trimmed().split(' ');
    qint64 n = 0, bytes = 0;
    if (teile.size() < 3 || teile[0] != "+OK" || !zahlLesen(teile[1], 2147483647, n)
        || !zahlLesen(teile[2], std::numeric_limits<qint64>::max(), bytes)) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Unverständliche Antwort des Servers auf STAT."));
        return 0;
    }
    gesamt = bytes;
    return int(n);
}

bool Pop3Client::listMessages(QList<Pop3Eintrag> &liste)
{
    liste.clear();
    QByteArray list, uidl;
    if (!ausfuehren({}, {}, false, &list))
        return false;
    const quint64 sitzungNachList = m_sitzung;
    // A server without UIDL still lists; its messages then have no unique id.
    if (!ausfuehren("UIDL", {}, false, &uidl) || m_sitzung != sitzungNachList)
        uidl.clear();
    if (!listeLesen(list, uidl, liste)) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Der Server hat eine ungültige Nachrichtenliste gesendet."));
        return false;
    }
    m_fehlerNummer = 0;
    m_fehlerText.clear();
    return true;
}

bool Pop3Client::messageHeader(const Pop3Eintrag &eintrag, Pop3Kopf &kopf)
{
    kopf = {};
    QByteArray daten;
    if (!ausfuehren("TOP " + QByteArray::number(eintrag.nummer) + " 0", {}, false, &daten))
        return false;
    kopf = kopfLesen(daten);
    return true;
}

QString Pop3Client::uid(int nummer)
{
    if (!ausfuehren("UIDL " + QByteArray::number(nummer), {}, true, nullptr))
        return {};
    // "+OK 3 abc"
    const QList<QByteArray> teile = m_letzteZeile.trimmed().split(' ');
    QList<Pop3Eintrag> e;
    if (teile.size() != 3 || teile[0] != "+OK" || !listeLesen(teile[1] + " 0\r\n", teile[1] + ' ' + teile[2] + "\r\n", e)
        || e.size() != 1 || e[0].nummer != nummer) {
        fehler(CURLE_WEIRD_SERVER_REPLY, QStringLiteral("Unverständliche Antwort des Servers auf UIDL."));
        return {};
    }
    return e[0].uid;
}

bool Pop3Client::retrieve(int nummer, const std::function<bool(const char *, size_t)> &senke)
{
    const quint64 vorher = m_sitzung;
    if (!ausfuehren({}, QByteArray::number(nummer), false, nullptr, senke))
        return false;
    if (m_sitzung != vorher && vorher != 0) {
        fehler(CURLE_RECV_ERROR, QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
        return false;
    }
    // A message ends with its terminating line, and then the server waits for the next command.
    // When it drops the line halfway, libcurl ends the transfer without an error; the connection
    // is then closed (or has something to read, which a waiting server never sends).
    curl_socket_t sock = CURL_SOCKET_BAD;
    curl_easy_getinfo(static_cast<CURL *>(m_curl), CURLINFO_ACTIVESOCKET, &sock);
    pollfd pfd{sock, POLLIN | POLLRDHUP, 0};
    if (sock == CURL_SOCKET_BAD || ::poll(&pfd, 1, 0) != 0) {
        schliessen(false);
        fehler(CURLE_PARTIAL_FILE, QStringLiteral("Die Verbindung zum Server brach während der Übertragung ab."));
        return false;
    }
    return true;
}

bool Pop3Client::reset() { return ausfuehren("RSET", {}, true, nullptr); }

bool Pop3Client::remove(int nummer)
{
    const quint64 vorher = m_sitzung;
    if (!ausfuehren("DELE " + QByteArray::number(nummer), {}, true, nullptr))
        return false;
    if (m_sitzung != vorher && vorher != 0) {
        // The mark went into a session nobody checked: take it back.
        ausfuehren("RSET", {}, true, nullptr);
        fehler(CURLE_RECV_ERROR, QStringLiteral("Die Verbindung zum Server wurde unterbrochen."));
        return false;
    }
    return true;
}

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
        uids.insert(int(n), QString::fromLatin1(uid));
    }
    for (const QByteArray &roh : list.split('\n')) {
        const QByteArray zeile = roh.endsWith('\r') ? roh.chopped(1) : roh;
        if (zeile.isEmpty())
            continue;
        const QList<QByteArray> teile = zeile.split(' ');
        qint64 n = 0, groesse = 0;
        if (teile.size() != 2 || !zahlLesen(teile[0], 2147483647, n) || n == 0
            || !zahlLesen(teile[1], std::numeric_limits<qint64>::max(), groesse))
            return false;
        liste.append({int(n), groesse, uids.value(int(n))});
    }
    return true;
}

Pop3Kopf Pop3Client::kopfLesen(const QByteArray &kopf)
{
    dokumente::MimeMessage m;
    if (!m.LoadFromData(kopf))
        return {};
    return kopfLesen(m);
}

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
