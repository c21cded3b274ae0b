#pragma once
// The POP3 client of the mail windows, over libcurl. It blocks, so it runs in a worker thread
// (Pop3Abruf); every call belongs to that thread. Port 995 speaks TLS from the start, every other
// port switches to TLS when the server offers STLS. Certificates are checked against the system
// store, or against the file named by TORMANDPRO_CA_FILE.
//
// One connection is kept open from connect() to disconnect(): messages marked with remove()
// are deleted by the server only when disconnect() ends the session
// cleanly. A retrieved message goes to its file completely (temporary file, synced, renamed)
// before it is marked, and the folder is synced before the session ends.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace dokumente { class MimeMessage; }

namespace mail {

struct Pop3Eintrag {
    int nummer = 0;      // the message's number in this session
    qint64 groesse = 0;  // bytes
    QString uid;         // the server's unique id; empty when the server has none
};

// The header fields of one message as the lists show them.
struct Pop3Kopf {
    QString datum, zeit, absender, betreff;
};

class Pop3Client
{
public:
    Pop3Client();
    ~Pop3Client(); // ends an open session
    Pop3Client(const Pop3Client &) = delete;
    Pop3Client &operator=(const Pop3Client &) = delete;

    void setServerName(const QString &s) { m_server = s; }
    void setPort(int p) { m_port = p; }
    void setUserName(const QString &s) { m_user = s; }
    void setPassword(const QString &s) { m_passwort = s; }
    void setDeleteAfterRetrieve(bool b) { m_loeschenNachAbruf = b; }
    const QString &serverName() const { return m_server; }
    int port() const { return m_port; }
    const QString &userName() const { return m_user; }
    const QString &password() const { return m_passwort; }
    bool deleteAfterRetrieve() const { return m_loeschenNachAbruf; }

    // The port that speaks TLS from its first byte (995; the tests move it to a free port).
    static void setTlsPort(int port);

    bool connected() const { return m_verbunden; }
    // Connects and logs in; the connection stays open.
    bool connect();
    // Ends the session (QUIT: marked messages are deleted); harmless when none is open.
    void disconnect();

    // The number of messages, and their total size in `gesamt`; 0 or less when none or on failure.
    int messageCount(qint64 &gesamt);
    bool listMessages(QList<Pop3Eintrag> &liste);
    bool messageHeader(const Pop3Eintrag &eintrag, Pop3Kopf &kopf);
    // The unique id of message `nummer` in this session; empty on failure.
    QString uid(int nummer);
    // The whole raw message, handed to `senke` piece by piece (false there stops the transfer).
    // false as well when the transfer broke off: what was handed on is then incomplete.
    bool retrieve(int nummer, const std::function<bool(const char *, size_t)> &senke);
    bool remove(int nummer);
    // Takes back every mark for deletion of this session (RSET).
    bool reset();
    // The reason the sink gave for stopping a transfer.
    void setSenkenfehler(const QString &text) { m_fehlerText = text; }

    int errorNumber() const { return m_fehlerNummer; }
    const QString &errorText() const { return m_fehlerText; }

    // Counts up with every new connection to a server, also when the client had to connect
    // again by itself: message numbers of one session mean nothing in another.
    quint64 sitzung() const { return m_sitzung; }

    // Bytes received so far in the running command.
    void setFortschritt(std::function<void(qint64)> f) { m_fortschritt = std::move(f); }
    // From any thread: the running command ends with an error as soon as possible.
    void abbrechen() { m_abbrechen = true; }

    // The strict readers of the server's lists: a number is 1 to 2147483647 in plain digits, a
    // size 0 or more, a unique id 1 to 70 printable characters. Anything else fails the whole list.
    static bool zahlLesen(QByteArrayView text, qint64 hoechstens, qint64 &zahl);
    static bool listeLesen(const QByteArray &list, const QByteArray &uidl, QList<Pop3Eintrag> &liste);
    // The fields of a header block, decoded (date as "dd.MM.yyyy", time as "HH:mm:ss", local).
    static Pop3Kopf kopfLesen(const QByteArray &kopf);
    static Pop3Kopf kopfLesen(const dokumente::MimeMessage &nachricht);

private:
    struct Antwort;
    bool ausfuehren(const QByteArray &befehl, const QByteArray &pfad, bool einzeilig,
                    QByteArray *daten, const std::function<bool(const char *, size_t)> &senke = {});
    void fehler(int nummer, const QString &text);
    void schliessen(bool hoeflich);

    QString m_server, m_user, m_passwort;
    int m_port = 110;
    bool m_loeschenNachAbruf = false;
    bool m_verbunden = false;
    void *m_curl = nullptr;
    int m_fehlerNummer = 0;
    QString m_fehlerText;
    QByteArray m_letzteZeile;
    quint64 m_sitzung = 0;
    std::function<void(qint64)> m_fortschritt;
    std::atomic<bool> m_abbrechen{false};
};

} // namespace mail
