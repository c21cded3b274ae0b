#pragma once
// The POP3 client of the mail windows. libcurl connects and logs in (TLS, STLS, SASL); the
// commands after the login are our own conversation over that connection, so a failed command
// keeps the session. It blocks, so it runs in a worker thread (Pop3Abruf); every call belongs to
// that thread. TLS follows the mail clients' one rule (Verbindungsschutz): port 995 speaks it from
// the start, every other port needs STLS; a refused STLS ends the session before the login, and
// the password goes in the clear only where the server offers no TLS, never gave this account
// any, and the user said yes for the account (klartextFrage() asks the window to ask).
//
// One connection is kept open from connect() to disconnect(): messages marked with remove()
// are deleted by the server only when disconnect() ends the session
// cleanly. Answers out of step (data waiting before a command, a message longer or shorter than
// listed) end the session without QUIT, so the server deletes nothing of it (taktVerloren()). A retrieved message goes to its file completely (temporary file, synced, renamed)
// before it is marked, and the folder is synced before the session ends.
//
// Every answer kept in memory has a cap, and every command a time limit (on the monotonic clock)
// that grows with the size the server announced; abbrechen() ends a running command within a
// fraction of a second. A message's lines may be of any length.

#include <QByteArray>
#include <QElapsedTimer>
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
    // Ends the session (QUIT: marked messages are deleted); harmless when none is open. true
    // when a session was open and the server confirmed its end (and so its deletions).
    bool disconnect();

    // Set when the last connect() logged in without TLS (the server offers none): a German note.
    const QString &hinweis() const { return m_hinweis; }
    // Set when the last login stopped because the server offers no TLS and the user has not yet
    // said whether this account's password may go in the clear (Verbindungsschutz).
    bool klartextFrage() const { return m_klartextFrage; }
    // Set when a session of this work ended because the server's answers were out of step:
    // nothing of that session was deleted, and its marks must not be made again.
    bool taktVerloren() const { return m_taktVerloren; }
    // Whether this account (server, port, user) has had TLS from its server: then a login without
    // it is refused. Kept in the settings, set by every login over TLS.
    static bool tlsBekannt(const QString &server, int port, const QString &user);
    static void tlsMerken(const QString &server, int port, const QString &user);
    // Whether the open session runs over TLS.
    bool verschluesselt() const { return m_tls; }

    // The number of messages, and their total size in `gesamt`; 0 or less when none or on failure.
    int messageCount(qint64 &gesamt);
    bool listMessages(QList<Pop3Eintrag> &liste);
    bool messageHeader(const Pop3Eintrag &eintrag, Pop3Kopf &kopf);
    // The unique id of message `nummer` in this session; empty on failure.
    QString uid(int nummer);
    // The whole raw message, handed to `senke` piece by piece (false there stops the transfer).
    // false as well when the transfer broke off or the message was not `groesse` bytes (the size
    // from the list; negative: not checked): what was handed on is then not the message.
    bool retrieve(int nummer, const std::function<bool(const char *, size_t)> &senke, qint64 groesse = -1);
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
    // Takes back a cancel (and a lost step) before new work.
    void fortsetzen()
    {
        m_abbrechen = false;
        m_taktVerloren = false;
    }

    // The strict readers of the server's lists: a number is 1 to 2147483647 in plain digits, a
    // size 0 or more, a unique id 1 to 70 printable characters. Anything else fails the whole list.
    static bool zahlLesen(QByteArrayView text, qint64 hoechstens, qint64 &zahl);
    // A number listed twice fails the list too.
    static bool listeLesen(const QByteArray &list, const QByteArray &uidl, QList<Pop3Eintrag> &liste);
    // Whether the ids name messages for good: every message has one, none repeats, and they are
    // not simply the message numbers.
    static bool uidsEindeutig(const QList<Pop3Eintrag> &liste);
    // The fields of a header block, decoded (date as "dd.MM.yyyy", time as "HH:mm:ss", local).
    static Pop3Kopf kopfLesen(const QByteArray &kopf);
    static Pop3Kopf kopfLesen(const dokumente::MimeMessage &nachricht);

    // Caps of answers kept in memory.
    static constexpr qint64 MaxKopf = 1 << 20;          // TOP n 0
    static constexpr qint64 MaxListe = 16 << 20;        // LIST, UIDL
    static constexpr int MaxZeile = 64 * 1024;          // one line of an answer (not of a message)
    static constexpr qint64 MaxNachricht = qint64(1) << 31; // one message

private:
    bool anmelden(bool ohneTls);
    bool bereit();
    // A command with a one-line answer; the line (without +OK) in `zeile`.
    bool befehl(const QByteArray &befehl, QByteArray *zeile = nullptr);
    // A command with a multi-line answer: each line (unstuffed, with its line end) to `zeile`;
    // `erwartet` bytes lengthen the time limit.
    // `langeZeilen`: a line over MaxZeile comes in pieces.
    bool mehrzeilig(const QByteArray &befehl, qint64 erwartet,
                    const std::function<bool(const QByteArray &)> &zeile, bool langeZeilen = false);
    bool senden(const QByteArray &zeile);
    // The next line from the server; false on an error, the time limit or a cancel (error set).
    // With `ganz`, a line over MaxZeile comes in pieces, *ganz false for all but its last.
    bool zeileLesen(QByteArray &zeile, qint64 fristMs, bool *ganz = nullptr);
    // Whether nothing from the server waits unread.
    bool imTakt();
    void ausDemTakt(const QString &text);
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
    QByteArray m_puffer;       // read from the server, not yet taken as lines
    QList<QByteArray> m_capa;  // what the server said before and at the login
    bool m_tls = false;
    bool m_beimQuit = false;
    bool m_quitOk = false;
    bool m_ohneTop = false;    // the server answered TOP with -ERR and did not list it
    QString m_hinweis;
    bool m_stlsAngeboten = false;
    bool m_klartextFrage = false;
    bool m_taktVerloren = false;
    QElapsedTimer m_befehlsUhr; // since the start of the running command
    qint64 m_befehlsFrist = 0; // its time limit in ms
    qint64 m_empfangen = 0;
    qint64 m_anzahl = 0;       // messages after the last STAT
    quint64 m_sitzung = 0;
    std::function<void(qint64)> m_fortschritt;
    std::atomic<bool> m_abbrechen{false};
};

} // namespace mail
