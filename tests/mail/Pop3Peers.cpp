#include "Pop3Peers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testpop3 {

namespace {

int freierPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool lauf(const QString &programm, const QStringList &args)
{
    QProcess p;
    p.start(programm, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool schreiben(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(daten) == daten.size();
}

void besitzerDovecot(const QString &pfad)
{
    const passwd *pw = getpwnam("dovecot");
    if (!pw)
        return;
    QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"),
                                                QStringLiteral("%1:%2").arg(pw->pw_uid).arg(pw->pw_gid), pfad});
}

} // namespace

QByteArray nachricht(const QByteArray &von, const QByteArray &betreff, const QByteArray &rumpf, const QByteArray &datum)
{
    return "From: " + von + "\r\nTo: anna@example.org\r\nSubject: " + betreff + "\r\nDate: " + datum
           + "\r\nMessage-ID: <" + QByteArray::number(qHash(betreff + rumpf)) + "@example.org>\r\n"
           + "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + rumpf + "\r\n";
}

Dovecot::Dovecot() : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tp-dovecot-XXXXXX")) {}

Dovecot::~Dovecot()
{
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        for (int i = 0; i < 100 && ::kill(pid_t(m_pid), 0) == 0; ++i)
            QThread::msleep(50);
    }
}

bool Dovecot::starten(QString *fehler)
{
    const QString d = m_dir->path();
    ::chmod(QFile::encodeName(d).constData(), 0755);
    for (const char *sub : {"run", "log", "mail"})
        QDir(d).mkpath(QString::fromLatin1(sub));
    caDatei = d + "/ca.pem";
    const QString o = QStringLiteral("openssl");
    if (!lauf(o, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", caDatei,
                  "-days", "2", "-subj", "/CN=TormandPRO Test CA"})
        || !lauf(o, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/srv.key", "-out", d + "/srv.csr",
                     "-subj", "/CN=localhost"})
        || !schreiben(d + "/ext.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\n")
        || !lauf(o, {"x509", "-req", "-in", d + "/srv.csr", "-CA", caDatei, "-CAkey", d + "/ca.key",
                     "-CAcreateserial", "-out", d + "/srv.pem", "-days", "2", "-extfile", d + "/ext.cnf"})) {
        *fehler = "openssl";
        return false;
    }
    port = freierPort();
    tlsPort = freierPort();
    const QByteArray D = d.toUtf8();
    QByteArray conf = "base_dir = " + D + "/run\nstate_dir = " + D + "/run\nlog_path = " + D + "/log/dovecot.log\n"
                      "protocols = pop3\nlisten = 127.0.0.1\nssl = yes\nssl_cert = <" + D + "/srv.pem\n"
                      "ssl_key = <" + D + "/srv.key\ndisable_plaintext_auth = no\nfirst_valid_uid = 1\n"
                      "default_login_user = dovenull\ndefault_internal_user = dovecot\n"
                      "mail_location = maildir:~/Maildir\npop3_uidl_format = %08Xu%08Xv\n"
                      "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " + D + "/passwd\n}\n"
                      "userdb {\n  driver = passwd-file\n  args = " + D + "/passwd\n}\n"
                      "service anvil {\n  chroot =\n}\n"
                      "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = "
                      + QByteArray::number(port) + "\n  }\n  inet_listener pop3s {\n    port = "
                      + QByteArray::number(tlsPort) + "\n    ssl = yes\n  }\n}\n";
    schreiben(d + "/dovecot.conf", conf);
    schreiben(d + "/passwd", {});
    ::chmod(QFile::encodeName(d + "/srv.key").constData(), 0644);
    besitzerDovecot(d + "/mail");
    if (!lauf(QStringLiteral("dovecot"), {"-c", d + "/dovecot.conf"})) {
        *fehler = "dovecot";
        return false;
    }
    for (int i = 0; i < 100 && m_pid == 0; ++i) {
        QFile pid(d + "/run/master.pid");
        if (pid.open(QIODevice::ReadOnly))
            m_pid = pid.readAll().trimmed().toLongLong();
        else
            QThread::msleep(50);
    }
    return m_pid > 0;
}

void Dovecot::postfach(const QString &user, const QString &passwort, const QList<QByteArray> &nachrichten)
{
    const passwd *pw = getpwnam("dovecot");
    const QString d = m_dir->path();
    const QString home = d + "/mail/" + user;
    QDir(home).removeRecursively();
    for (const char *sub : {"new", "cur", "tmp"})
        QDir(home + "/Maildir").mkpath(QString::fromLatin1(sub));
    for (int i = 0; i < nachrichten.size(); ++i)
        schreiben(QStringLiteral("%1/Maildir/new/%2.%3.tp").arg(home).arg(1700000000 + i).arg(i), nachrichten[i]);
    besitzerDovecot(home);
    m_passwd += user.toUtf8() + ":{PLAIN}" + passwort.toUtf8() + ":" + QByteArray::number(pw ? pw->pw_uid : 0) + ":"
                + QByteArray::number(pw ? pw->pw_gid : 0) + "::" + home.toUtf8() + "\n";
    schreiben(d + "/passwd", m_passwd);
}

QList<QByteArray> Dovecot::inhalt(const QString &user) const
{
    QList<QByteArray> r;
    const QString md = m_dir->path() + "/mail/" + user + "/Maildir/";
    QStringList dateien;
    for (const char *sub : {"new", "cur"})
        for (const QString &n : QDir(md + sub).entryList(QDir::Files))
            dateien << md + sub + "/" + n;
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
    schreiben(d + "/szenario.json", szenarioJson);
    QProcess p;
    p.setProgram(QStringLiteral("/usr/bin/python3"));
    p.setArguments({QStringLiteral(TP_MAIL_TESTS_DIR "/pop3_fehlerpeer.py"), d + "/szenario.json", d + "/port",
                    d + "/log"});
    p.setStandardOutputFile(d + "/out");
    p.setStandardErrorFile(d + "/err");
    if (!p.startDetached(&m_pid))
        return;
    for (int i = 0; i < 200 && port == 0; ++i) {
        QFile f(d + "/port");
        if (f.open(QIODevice::ReadOnly))
            port = f.readAll().toInt();
        else
            QThread::msleep(25);
    }
}

FehlerPeer::~FehlerPeer()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
}

QStringList FehlerPeer::protokoll() const
{
    QFile f(m_dir->path() + "/log");
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace testpop3
