/*
 * Starts and queries the POP3 servers used by the receiving tests. Dovecot only reads the
 * TP_POP3_* environment and prepares per-process mailboxes in its Maildir. FehlerPeer and
 * SkriptPeer each start a Python script detached, in a temporary folder of their own, and wait for
 * it to publish its port. They then record plain-text consent for user "u" on that port and end
 * the script with SIGTERM on destruction. Their logs are read back from files in that folder, so
 * protokoll, geloescht and befehle can be called at any time while the object lives.
 */
#include "Pop3Peers.h"

#include "mail/tls/Verbindungsschutz.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QCoreApplication>
#include <QThread>
#include <signal.h>
#include <unistd.h>

namespace testpop3 {

namespace {

bool schreiben(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(daten) == daten.size();
}

void besitzerDovecot(const QString &pfad)
{
    // The server must own the mailbox files the test wrote; the exit status of chown is not
    // checked.
    QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("dovecot:dovecot"), pfad});
}

} // namespace

QByteArray nachricht(const QByteArray &von, const QByteArray &betreff, const QByteArray &rumpf, const QByteArray &datum)
{
    // The Message-ID comes from a hash of subject and body, so different messages normally get
    // different IDs.
    return "From: " + von + "\r\nTo: anna@example.org\r\nSubject: " + betreff + "\r\nDate: " + datum
           + "\r\nMessage-ID: <" + QByteArray::number(qHash(betreff + rumpf)) + "@example.org>\r\n"
           + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + rumpf + "\r\n";
}

bool Dovecot::starten(QString *fehler)
{
    // A port that is unset or not a number reads as 0; all four variables must be set, or starten
    // fails with the reason.
    port = qEnvironmentVariableIntValue("TP_POP3_PORT");
    tlsPort = qEnvironmentVariableIntValue("TP_POP3S_PORT");
    caDatei = qEnvironmentVariable("TORMANDPRO_CA_FILE");
    if (port == 0 || tlsPort == 0 || caDatei.isEmpty() || qEnvironmentVariableIsEmpty("TP_POP3_MAILDIR")) {
        *fehler = "no Dovecot peer (TP_POP3_PORT unset; scripts/test.sh starts it)";
        return false;
    }
    return true;
}

QString Dovecot::benutzer(const QString &name)
{
    // The process id keeps the mailboxes of parallel test processes apart: pid 4242 and name "x"
    // give empfang4242-x.
    return QStringLiteral("empfang%1-%2").arg(QCoreApplication::applicationPid()).arg(name);
}

QString Dovecot::kennwort() { return qEnvironmentVariable("TP_POP3_ANYPASS"); }

void Dovecot::postfach(const QString &name, const QList<QByteArray> &nachrichten)
{
    const QString home = qEnvironmentVariable("TP_POP3_MAILDIR") + "/" + benutzer(name);
    // Any earlier mailbox of the user is removed first, so only these messages remain.
    QDir(home).removeRecursively();
    for (const char *sub : {"new", "cur", "tmp"})
        QDir(home).mkpath(QString::fromLatin1(sub));
    // Message i goes into new/ as "<1700000000+i>.<i>.tp"; for example, i = 2 gives
    // 1700000002.2.tp.
    for (int i = 0; i < nachrichten.size(); ++i)
        schreiben(QStringLiteral("%1/new/%2.%3.tp").arg(home).arg(1700000000 + i).arg(i), nachrichten[i]);
    besitzerDovecot(home);
}

QList<QByteArray> Dovecot::inhalt(const QString &name) const
{
    QList<QByteArray> r;
    const QString md = qEnvironmentVariable("TP_POP3_MAILDIR") + "/" + benutzer(name) + "/";
    QStringList dateien;
    // Both new and cur are read, because a Maildir server moves messages it has seen from new to
    // cur.
    for (const char *sub : {"new", "cur"})
        for (const QString &n : QDir(md + sub).entryList(QDir::Files))
            dateien << md + sub + "/" + n;
    // Sorting by file name alone, not by folder, keeps one order across new and cur.
    std::sort(dateien.begin(), dateien.end(), [](const QString &a, const QString &b) {
        return a.section('/', -1) < b.section('/', -1);
    });
    for (const QString &p : dateien) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        r << f.readAll();
    }
    return r;
}

FehlerPeer::FehlerPeer(const QByteArray &szenarioJson) : m_dir(std::make_unique<QTemporaryDir>())
{
    const QString d = m_dir->path();
    // The script gets the scenario file and the paths for its port and its log; its output and
    // errors go to files as well.
    schreiben(d + "/szenario.json", szenarioJson);
    QProcess p;
    p.setProgram(QStringLiteral("/usr/bin/python3"));
    p.setArguments({QStringLiteral(TP_MAIL_TESTS_DIR "/pop3_fehlerpeer.py"), d + "/szenario.json", d + "/port",
                    d + "/log"});
    p.setStandardOutputFile(d + "/out");
    p.setStandardErrorFile(d + "/err");
    // If the start fails, port stays 0 and laeuft() reports false.
    if (!p.startDetached(&m_pid))
        return;
    // Polls for the port file up to 200 times, 25 ms apart, for about 5 s in all.
    for (int i = 0; i < 200 && port == 0; ++i) {
        QFile f(d + "/port");
        if (f.open(QIODevice::ReadOnly))
            port = f.readAll().toInt();
        else
            QThread::msleep(25);
    }
    if (port)
        mail::Verbindungsschutz(mail::Dienst::Pop3, "127.0.0.1", port, "u").klartextMerken(true);
}

FehlerPeer::~FehlerPeer()
{
    // m_pid stays 0 when the start failed, and then no signal is sent.
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
}

QStringList FehlerPeer::protokoll() const
{
    QFile f(m_dir->path() + "/log");
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

SkriptPeer::SkriptPeer(const QString &szenario, const QList<QByteArray> &nachrichten, bool klartextJa)
    : m_dir(std::make_unique<QTemporaryDir>())
{
    const QString d = m_dir->path();
    QStringList args = {QStringLiteral(TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py"), QStringLiteral("pop3"),
                        szenario};
    for (int i = 0; i < nachrichten.size(); ++i) {
        // Messages are written as n1.eml, n2.eml and so on, numbered from 1 in the order given,
        // matching the numbers geloescht reports.
        const QString pfad = d + QStringLiteral("/n%1.eml").arg(i + 1);
        schreiben(pfad, nachrichten[i]);
        args << pfad;
    }
    QProcess p;
    p.setProgram(QStringLiteral("/usr/bin/python3"));
    p.setArguments(args);
    p.setStandardOutputFile(d + "/out");
    p.setStandardErrorFile(d + "/log");
    if (!p.startDetached(&m_pid))
        return;
    // The first output line must read "port N" and end in a newline, so a line still being written
    // is not taken. It polls up to 400 times, 25 ms apart, for about 10 s.
    for (int i = 0; i < 400 && port == 0; ++i) {
        QFile f(d + "/out");
        QByteArray zeile;
        if (f.open(QIODevice::ReadOnly))
            zeile = f.readLine();
        if (zeile.startsWith("port ") && zeile.endsWith('\n'))
            port = zeile.mid(5).trimmed().toInt();
        else
            QThread::msleep(25);
    }
    // With klartextJa false no consent is stored, so the client meets a server with neither TLS
    // nor consent.
    if (port && klartextJa)
        mail::Verbindungsschutz(mail::Dienst::Pop3, "127.0.0.1", port, "u").klartextMerken(true);
}

SkriptPeer::~SkriptPeer()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
}

QStringList SkriptPeer::protokoll() const
{
    QFile f(m_dir->path() + "/log");
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QList<int> SkriptPeer::geloescht() const
{
    QList<int> r;
    // A log line "DELETED 3" adds 3.
    for (const QString &z : protokoll())
        if (z.startsWith("DELETED "))
            r << z.mid(8).toInt();
    return r;
}

int SkriptPeer::befehle(const QString &befehl) const
{
    int n = 0;
    // Counts log lines "C<session>: <command>" whose first word after ": " matches, ignoring case,
    // so "C1: dele 2" counts for "DELE".
    for (const QString &z : protokoll())
        if (z.startsWith('C') && z.section(": ", 1).section(' ', 0, 0).compare(befehl, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

} // namespace testpop3
