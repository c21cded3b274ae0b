#pragma once
// The POP3 servers of the receiving tests, on 127.0.0.1: a real Dovecot (plain on one port, TLS on
// another, its certificate from a CA made for the run) and the scripted fault peer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testpop3 {

class Dovecot
{
public:
    Dovecot();
    ~Dovecot(); // stops the server
    bool starten(QString *fehler);
    // A mailbox with these messages (CR LF line ends), replacing an earlier one of that user.
    void postfach(const QString &user, const QString &passwort, const QList<QByteArray> &nachrichten);
    // The messages the server holds for the user now, as the server serves them (name order).
    QList<QByteArray> inhalt(const QString &user) const;
    int port = 0, tlsPort = 0;
    QString caDatei;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_pid = 0;
    QByteArray m_passwd;
};

class FehlerPeer
{
public:
    explicit FehlerPeer(const QByteArray &szenarioJson);
    ~FehlerPeer();
    bool laeuft() const { return port != 0; }
    QStringList protokoll() const; // "<session> <command>"
    int port = 0;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_pid = 0;
};

// A message with the given subject (RFC 2047 allowed) and body, CR LF line ends.
QByteArray nachricht(const QByteArray &von, const QByteArray &betreff, const QByteArray &rumpf,
                     const QByteArray &datum = "Mon, 14 Dec 2026 10:00:00 +0100");

} // namespace testpop3
