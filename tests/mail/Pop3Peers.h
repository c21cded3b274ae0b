#pragma once
// The POP3 servers of the receiving tests, on 127.0.0.1: the test run's Dovecot (plain with STARTTLS
// on one port, TLS on another) and the scripted fault peer, which logs every command it gets.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testpop3 {

// The Dovecot of the test run (scripts/test-env.sh starts it; TP_POP3_* name it). Mailboxes of
// this process have names of their own, so tests running at the same time never meet.
class Dovecot
{
public:
    // false, with the reason, when the test run has no Dovecot.
    bool starten(QString *fehler);
    // This process's user of that name, and the password every such user logs in with.
    static QString benutzer(const QString &name);
    static QString kennwort();
    // A mailbox with these messages (CR LF line ends), replacing an earlier one of that user.
    void postfach(const QString &name, const QList<QByteArray> &nachrichten);
    // The messages the server holds for the user now (name order).
    QList<QByteArray> inhalt(const QString &name) const;
    int port = 0, tlsPort = 0;
    QString caDatei;
};

// The fault peer offers no TLS; its user "u" has said yes to the password in the clear.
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

// The scripted peer of scripts/peers (skript_peer.py pop3 SCENARIO messages...): every command it
// got, and the deletions it made, from its log. It offers no TLS; its user "u" has said yes to the
// password in the clear (Verbindungsschutz) unless `klartextJa` is false.
class SkriptPeer
{
public:
    SkriptPeer(const QString &szenario, const QList<QByteArray> &nachrichten, bool klartextJa = true);
    ~SkriptPeer();
    bool laeuft() const { return port != 0; }
    QStringList protokoll() const;   // "C<session>: <command>", "DELETED <n>", "GONE <n>"
    QList<int> geloescht() const;    // the messages (from 1) the server deleted
    int befehle(const QString &befehl) const; // how many commands of that name it got
    int port = 0;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_pid = 0;
};

// A message with the given subject (RFC 2047 allowed) and body, CR LF line ends.
QByteArray nachricht(const QByteArray &von, const QByteArray &betreff, const QByteArray &rumpf,
                     const QByteArray &datum = "Mon, 14 Dec 2026 10:00:00 +0100");

} // namespace testpop3
