#pragma once
// The SMTP client of the send window, over libcurl; GMime builds the message. send() blocks, so
// the window runs it in a worker thread; the signals then come from that thread. TLS follows the
// mail clients' one rule (Verbindungsschutz): port 465 speaks it from the start, every other port
// switches with STARTTLS; a password goes in the clear only where the server offers no TLS, never
// gave this account any, and the user said yes for the account (klartextFrage()).
//
// A cancel holds until the end of the data: the end mark goes out only after everything before
// it has reached the server, and a cancel until then takes the connection down without it, so
// the server delivers nothing. After the end mark the message is the server's, and its answer
// is awaited.
//
// Header texts lose line breaks and other control characters and are encoded when not ASCII;
// every address goes through GMime's address parser, and an invalid one stops the send. Blind
// copies go to the envelope only. The copy file is written only after the server has taken the
// message.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

namespace mail {

class SmtpClient : public QObject
{
    Q_OBJECT
public:
    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    QString serverName;
    int port = 25;
    bool useAuthentication = false;
    QString userName, password;
    QString senderName, senderEMail, organization, replyTo;
    QString recipients, cc, bcc; // several addresses separated by commas
    QString subject, bodyText;
    QString htmlText;            // sent beside the text as an alternative when not empty
    bool readReceipt = false;
    int priority = 3;            // 1 high, 3 normal, 5 low
    int zipThresholdKB = 0;      // attachments above this many KB go zipped; 0 never
    QString copyFile;            // where the sent message is kept; empty: nowhere
    int timeoutSeconds = 60;     // a server silent this long ends the send

    void clearAttachments() { m_anhaenge.clear(); }
    void addAttachment(const QString &path) { m_anhaenge << path; }
    const QStringList &attachments() const { return m_anhaenge; }

    // Connects and logs in (when asked to); true when the server took us.
    bool connect();
    // Builds and sends the message; the number of bytes sent, or -1 (errorText()).
    int send();
    void disconnect();
    // From any thread: the running connect or send breaks off as soon as possible. false when
    // the message's end has already gone to the server: the send then runs to its answer.
    bool abort()
    {
        int stand = Laeuft;
        return m_stand.compare_exchange_strong(stand, Abgebrochen) || stand == Abgebrochen;
    }
    bool isConnected() const { return m_verbunden; }

    const QString &errorText() const { return m_fehler; }
    // Set when the last session ran without TLS (the server offers none): a German note.
    const QString &hinweis() const { return m_hinweis; }
    // Set when the last connect stopped because the server offers no TLS and the user has not
    // said whether this account's password may go in the clear (Verbindungsschutz).
    bool klartextFrage() const { return m_klartextFrage; }
    // Why the copy file could not be written after a successful send; empty when it was.
    const QString &copyError() const { return m_kopieFehler; }

    // The message as it goes out (CR LF line ends), and the envelope's addresses; false with
    // errorText() when a field is invalid. `encoding` is emitted for each attachment.
    bool buildMessage(QByteArray &nachricht, QByteArray &absender, QList<QByteArray> &empfaenger);

    // The port that speaks TLS from its first byte (465; the tests move it to a free port).
    static void setTlsPort(int port);

signals:
    void sendStart();
    void progress(int percent);
    void encoding(const QString &text);
    void sending(const QString &text);

private:
    bool sitzung(bool nurAnmelden, const QByteArray &nachricht, const QByteArray &absender,
                 const QList<QByteArray> &empfaenger);

    QStringList m_anhaenge;
    QString m_fehler, m_kopieFehler, m_hinweis;
    bool m_verbunden = false;
    bool m_klartextFrage = false;
    enum { Laeuft, Abgebrochen, EndeGesendet };
    std::atomic<int> m_stand{Laeuft};
};

} // namespace mail
