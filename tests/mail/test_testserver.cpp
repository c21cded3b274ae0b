// The test servers that scripts/test.sh starts: a login to Dovecot over plain POP3 (with and
// without STARTTLS) and over TLS, a message handed to the SMTP server, and the scripted peer.
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {
// curl write callback that appends each received chunk to the std::string passed through
// CURLOPT_WRITEDATA. It returns the full byte count, because libcurl treats any other return value
// as a write error and aborts the transfer.
size_t sammeln(char *daten, size_t groesse, size_t anzahl, void *ziel)
{
    static_cast<std::string *>(ziel)->append(daten, groesse * anzahl);
    return groesse * anzahl;
}

// Outcome of one POP3 session: the libcurl result code, and every body byte the server sent,
// gathered by sammeln.
struct Abruf {
    CURLcode code = CURLE_OK;
    std::string antwort;
};

// Runs one POP3 session on a fresh easy handle. A URL that ends in "/" and names no message makes
// libcurl send LIST, so the answer holds the message list. starttls forces an upgrade that must
// succeed, and a server that cannot upgrade fails the call. The CA file is read from
// TORMANDPRO_CA_FILE on every call, so changing that variable affects only later calls.
Abruf pop3(const QString &url, const QString &user, const QString &pass, bool starttls)
{
    Abruf a;
    CURL *c = curl_easy_init();
    // The byte arrays are named locals so the pointers handed to curl_easy_setopt stay valid until
    // curl_easy_perform has returned.
    const QByteArray u = url.toUtf8(), n = user.toUtf8(), p = pass.toUtf8(), ca = qgetenv("TORMANDPRO_CA_FILE");
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, n.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, p.constData());
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // A 20-second cap makes a hanging server fail the check instead of blocking the test run.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
    if (starttls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, sammeln);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &a.antwort);
    a.code = curl_easy_perform(c);
    curl_easy_cleanup(c);
    return a;
}

// Helper scripts for the test peers, found relative to the fixtures folder compiled in as
// TP_FIXTURES_DIR.
QString peers() { return QStringLiteral(TP_FIXTURES_DIR "/../../scripts/peers/"); }
} // namespace

TEST(Testserver, Pop3AnmeldungKlarUndVerschluesselt)
{
    // All POP3 variables are set together by the test script, so an unset port means there is no
    // server and the test is skipped, not failed.
    if (qEnvironmentVariableIsEmpty("TP_POP3_PORT"))
        GTEST_SKIP() << "no Dovecot (scripts/test.sh starts it)";
    const QString host = qEnvironmentVariable("TP_POP3_HOST");
    const QString plain = QStringLiteral("pop3://%1:%2/").arg(host, qEnvironmentVariable("TP_POP3_PORT"));
    const QString tls = QStringLiteral("pop3s://%1:%2/").arg(host, qEnvironmentVariable("TP_POP3S_PORT"));
    const QString user = qEnvironmentVariable("TP_POP3_USER"), pass = qEnvironmentVariable("TP_POP3_PASS");

    // a mailbox of its own with one message
    const QString box = QStringLiteral("smoke%1").arg(QCoreApplication::applicationPid());
    // The mailbox name carries the process id, so runs at the same time or earlier runs never
    // share one message list.
    const QString eml = testenv::tempFolder() + QStringLiteral("smoke.eml");
    testenv::writeFile(eml, "From: a@example.org\r\nTo: b@example.org\r\nSubject: Test\r\n\r\nHallo\r\n");
    // deliver.sh must exit with 0 before any login is tried; otherwise the LIST check below would
    // fail for the wrong reason.
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {peers() + QStringLiteral("deliver.sh"), box, eml}), 0);

    // Three transports: plain, plain upgraded by STARTTLS, and implicit TLS on the pop3s port.
    // STARTTLS over pop3s is not tried.
    for (const auto &[url, starttls] : {std::pair{plain, false}, {plain, true}, {tls, false}}) {
        SCOPED_TRACE(url.toStdString() + (starttls ? " STARTTLS" : ""));
        EXPECT_EQ(pop3(url, user, pass, starttls).code, CURLE_OK);
        // The delivered mailbox is logged in with the password from TP_POP3_ANYPASS.
        const Abruf a = pop3(url, box, qEnvironmentVariable("TP_POP3_ANYPASS"), starttls);
        EXPECT_EQ(a.code, CURLE_OK);
        // LIST lines have the form "number size". Without a multiline option, ^ anchors at the
        // start of the body, so the first listed message must be number 1 with a size.
        EXPECT_TRUE(QString::fromStdString(a.antwort).contains(QRegularExpression(QStringLiteral("^1 \\d+")))) << a.antwort;
        // A wrong password must give CURLE_LOGIN_DENIED in particular, not just any error.
        EXPECT_EQ(pop3(url, user, QStringLiteral("falsch"), starttls).code, CURLE_LOGIN_DENIED);
    }
    // the certificate is checked: without the test CA the TLS login fails
    qputenv("TORMANDPRO_CA_FILE", "/nonexistent");
    // With the CA path pointing at nothing, certificate verification cannot succeed, so any
    // failure code counts.
    EXPECT_NE(pop3(tls, user, pass, false).code, CURLE_OK);
}

TEST(Testserver, SmtpNimmtMitAnmeldungAn)
{
    if (qEnvironmentVariableIsEmpty("TP_SMTP_PORT"))
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    const QString betreff = QStringLiteral("Rauchtest %1").arg(QCoreApplication::applicationPid());
    const std::string text = "From: tp@example.org\r\nTo: b@example.org\r\nSubject: " + betreff.toStdString() +
                             "\r\n\r\nHallo\r\n";
    size_t gelesen = 0;
    // The unary plus turns the capture-free lambda into a plain function pointer, which the C
    // variadic curl_easy_setopt needs. Each call copies at most g*n bytes from the offset held in
    // gelesen and moves that offset on. Once everything is sent it returns 0, and curl takes that
    // as the end of the upload. For an 80-byte message, the first call copies 80 and the second
    // returns 0.
    auto lesen = +[](char *ziel, size_t g, size_t n, void *quelle) -> size_t {
        auto *q = static_cast<std::pair<const std::string *, size_t *> *>(quelle);
        const size_t rest = q->first->size() - *q->second;
        const size_t k = std::min(rest, g * n);
        memcpy(ziel, q->first->data() + *q->second, k);
        *q->second += k;
        return k;
    };
    // quelle and gelesen must live until curl_easy_perform returns, because only their address is
    // handed to curl.
    std::pair<const std::string *, size_t *> quelle{&text, &gelesen};
    CURL *c = curl_easy_init();
    const QByteArray url = QStringLiteral("smtp://127.0.0.1:%1").arg(qEnvironmentVariable("TP_SMTP_PORT")).toUtf8();
    const QByteArray user = qgetenv("TP_SMTP_USER"), pass = qgetenv("TP_SMTP_PASS"), ca = qgetenv("TORMANDPRO_CA_FILE");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // CURLUSESSL_ALL makes STARTTLS mandatory before the login, so a server without TLS fails the
    // send.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<tp@example.org>");
    curl_slist *an = curl_slist_append(nullptr, "<b@example.org>");
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, an);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lesen);
    curl_easy_setopt(c, CURLOPT_READDATA, &quelle);
    // Upload mode makes curl send the message body as SMTP DATA, pulled through lesen.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 20L);
    EXPECT_EQ(curl_easy_perform(c), CURLE_OK);
    curl_slist_free_all(an);
    curl_easy_cleanup(c);
    // The subject carries the process id, so only this run's message can match, whatever .eml
    // files earlier runs left in TP_SMTP_DIR.
    bool gefunden = false;
    const QDir ordner(qEnvironmentVariable("TP_SMTP_DIR"));
    for (const QString &f : ordner.entryList({QStringLiteral("*.eml")}))
        gefunden = gefunden || testenv::readFile(ordner.filePath(f)).contains(betreff.toUtf8());
    EXPECT_TRUE(gefunden);
}

TEST(Testserver, SkriptPeerVerweigertDieAnmeldung)
{
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"), {peers() + QStringLiteral("skript_peer.py"), QStringLiteral("pop3"),
                                                    QStringLiteral("login-refused")});
    // The peer announces its listening port as its first output line; 10 s is the limit for it to
    // start.
    ASSERT_TRUE(peer.waitForReadyRead(10000));
    const QString zeile = QString::fromLatin1(peer.readLine()).trimmed();
    ASSERT_TRUE(zeile.startsWith(QStringLiteral("port "))) << zeile.toStdString();
    // mid(5) drops the "port " prefix and keeps the number.
    const QString url = QStringLiteral("pop3://127.0.0.1:%1/").arg(zeile.mid(5));
    EXPECT_EQ(pop3(url, QStringLiteral("x"), QStringLiteral("y"), false).code, CURLE_LOGIN_DENIED);
    // The peer is killed instead of awaited, then given up to 3 s to be reaped.
    peer.kill();
    peer.waitForFinished(3000);
}
