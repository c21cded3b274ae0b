/*
 * Tests an SMTP client against two kinds of peer: a real test server whose ports, credentials and
 * spool folder come from environment variables, and a Python script peer started per test that
 * plays one named scenario. Tests either run full sessions through connect, send and disconnect,
 * or call buildMessage alone to inspect the built bytes without any network. A message the server
 * received is found by its unique subject in the spool folder, where each .eml file has a .json
 * sibling holding the envelope sender and recipients. Tests that need the real server skip when
 * TP_SMTP_PORT is unset. The script peer reports its port on its first stdout line and logs the
 * dialogue on stderr.
 */
#include "documents/MimeMessage.h"
#include "mail/smtp/SmtpClient.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>
#include <thread>
#include <zip.h>

using dokumente::MimeMessage;

using mail::SmtpClient;

namespace {

// Turns a UTF-8 literal into a QString, so that expected strings with umlauts compare equal to
// what the client produced.
QString u(const char *s) { return QString::fromUtf8(s); }

// Every real-server test depends on this check: an unset or empty port variable makes the test
// skip instead of fail.
bool smtpDa() { return !qEnvironmentVariableIsEmpty("TP_SMTP_PORT"); }

// What the test server received under this subject: the message and its envelope.
struct Empfangen {
    QByteArray daten;
    QJsonObject umschlag;
};
// Parses every .eml file in the spool folder and returns the first one whose subject matches,
// together with the envelope from the file of the same base name. n.chopped(4) drops ".eml", so
// "x1.eml" pairs with "x1.json". With no match, both members stay empty, and callers check
// daten.isEmpty().
Empfangen empfangen(const QString &betreff)
{
    const QDir ordner(qEnvironmentVariable("TP_SMTP_DIR"));
    for (const QString &n : ordner.entryList({"*.eml"}, QDir::Files)) {
        const QByteArray d = testenv::readFile(ordner.filePath(n));
        MimeMessage m;
        if (m.LoadFromData(d) && m.Subject() == betreff) {
            const QByteArray j = testenv::readFile(ordner.filePath(n.chopped(4) + ".json"));
            return {d, QJsonDocument::fromJson(j).object()};
        }
    }
    return {};
}

// Points the client at the local server with credentials from the environment. Callers may
// override a field afterwards, as the refused-login test does with the password.
void anmelden(SmtpClient &c, int port)
{
    c.serverName = "127.0.0.1";
    c.port = port;
    c.useAuthentication = true;
    c.userName = qEnvironmentVariable("TP_SMTP_USER");
    c.password = qEnvironmentVariable("TP_SMTP_PASS");
}

// The scripted peer on a port of its own, ended with the object.
struct SkriptPeer {
    QProcess p;
    int port = 0;
    // Waits up to 10 s per wait until a whole first line is ready, then takes its second
    // space-separated word as the port. A line whose second word is 40123 gives 40123, and
    // anything unparsable gives 0. A zero is recorded as a failure together with the script's
    // stderr, and callers then assert a nonzero port.
    explicit SkriptPeer(const char *szenario)
    {
        p.start("/usr/bin/python3", {TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py", "smtp", szenario});
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {
        }
        port = QString::fromLatin1(p.readLine()).trimmed().section(' ', 1).toInt();
        if (port == 0)
            ADD_FAILURE() << "skript peer: " << p.readAllStandardError().toStdString();
    }
    // Kills the process and then waits, so it is reaped before the QProcess member is destroyed.
    ~SkriptPeer()
    {
        p.kill();
        p.waitForFinished();
    }
};

} // namespace

// Sent with STARTTLS and with TLS from the start: what the server received parses back to the
// same fields, blind copies only in the envelope, the large attachment zipped, and the copy is
// byte for byte what went out.
TEST(Smtp, SendsAndKeepsACopy)
{
    if (!smtpDa())
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    const QString klein = testenv::tempFolder() + "/klein.txt", gross = testenv::tempFolder() + "/gross.bin";
    ASSERT_TRUE(testenv::writeFile(klein, "kleine Anlage"));
    // 30 KiB is over the zipThresholdKB of 10 set below, so this file must arrive zipped. Every
    // seventh byte becomes a letter, so the content is not uniform and the unzip comparison
    // catches misplaced bytes.
    QByteArray grossInhalt(30 * 1024, 'x');
    for (int i = 0; i < grossInhalt.size(); i += 7)
        grossInhalt[i] = char('a' + i % 26);
    ASSERT_TRUE(testenv::writeFile(gross, grossInhalt));

    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "STARTTLS");
        const int port = qEnvironmentVariableIntValue(tls ? "TP_SMTPS_PORT" : "TP_SMTP_PORT");
        // The TLS port is set on the class before each client is created, in both rounds, so it is
        // the same whichever port the client connects to.
        SmtpClient::setTlsPort(qEnvironmentVariableIntValue("TP_SMTPS_PORT"));
        SmtpClient c;
        anmelden(c, port);
        // The random UUID makes the subject unique, so empfangen finds this run's message and not
        // one left by an earlier run.
        const QString betreff = u("Grüße vom Versand ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        c.senderName = u("Jürgen Müller");
        c.senderEMail = "juergen@example.org";
        c.organization = u("Bäckerei Müller");
        c.replyTo = "antwort@example.org";
        c.recipients = "Anna <anna@example.org>, bernd@example.org";
        c.cc = "carla@example.org";
        c.bcc = "geheim@example.org";
        c.subject = betreff;
        // The line starting with a dot exercises SMTP dot-stuffing, and the run of empty lines
        // checks that blank lines survive. TextBody must later give back exactly this text.
        c.bodyText = u("Hallo,\r\nÄpfel, Öl und Übermut.\r\n.Punkt am Anfang\r\n\r\n\r\nSignatur");
        c.readReceipt = true;
        c.priority = 1;
        c.zipThresholdKB = 10;
        c.addAttachment(klein);
        c.addAttachment(gross);
        c.copyFile = testenv::tempFolder() + (tls ? "/kopie-tls.eml" : "/kopie.eml");
        QList<int> prozente;
        int starts = 0;
        // The lambdas record the signals, and the checks after sending expect exactly one
        // sendStart and a final progress of 100.
        QObject::connect(&c, &SmtpClient::progress, [&](int p) { prozente << p; });
        QObject::connect(&c, &SmtpClient::sendStart, [&] { ++starts; });

        ASSERT_TRUE(c.connect()) << c.errorText().toStdString();
        const int r = c.send();
        ASSERT_GT(r, 0) << c.errorText().toStdString();
        c.disconnect();
        EXPECT_EQ(starts, 1);
        ASSERT_FALSE(prozente.isEmpty());
        EXPECT_EQ(prozente.last(), 100);

        const Empfangen e = empfangen(betreff);
        ASSERT_FALSE(e.daten.isEmpty());
        // A successful send returns a positive count, which must equal the number of bytes the
        // server stored.
        EXPECT_EQ(r, e.daten.size());
        EXPECT_EQ(testenv::readFile(c.copyFile), e.daten);
        EXPECT_EQ(e.umschlag.value("from").toString(), "juergen@example.org");
        // The envelope lists To, Cc and Bcc recipients in that order. The Bcc address appears only
        // here, never in the message bytes.
        EXPECT_EQ(e.umschlag.value("to").toVariant().toStringList(),
                  (QStringList{"anna@example.org", "bernd@example.org", "carla@example.org", "geheim@example.org"}));
        EXPECT_FALSE(e.daten.contains("geheim@example.org"));
        EXPECT_FALSE(e.daten.toLower().contains("\nbcc:"));

        MimeMessage m;
        ASSERT_TRUE(m.LoadFromData(e.daten));
        EXPECT_EQ(m.From(), u("Jürgen Müller <juergen@example.org>"));
        EXPECT_EQ(m.Cc(), "carla@example.org");
        EXPECT_EQ(m.ReplyTo(), "antwort@example.org");
        EXPECT_EQ(m.Header("Organization"), u("Bäckerei Müller"));
        EXPECT_EQ(m.Header("X-Priority"), "1 (Highest)");
        EXPECT_EQ(m.Header("Disposition-Notification-To"), "juergen@example.org");
        EXPECT_EQ(m.TextBody(), c.bodyText);
        EXPECT_EQ(m.AttachmentNames(), (QStringList{"klein.txt", "gross.bin.zip"}));

        const QString zipPfad = testenv::tempFolder() + "/gross.zip";
        // Index 1 is the second attachment, the zipped large file.
        ASSERT_TRUE(m.SaveAttachment(1, zipPfad));
        int fehler = 0;
        zip_t *z = zip_open(zipPfad.toLocal8Bit().constData(), ZIP_RDONLY, &fehler);
        ASSERT_NE(z, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat(z, "gross.bin", 0, &st), 0);
        // The buffer is sized from the entry's stat, so a short read fails the next assertion.
        QByteArray entpackt(qsizetype(st.size), 0);
        zip_file_t *f = zip_fopen(z, "gross.bin", 0);
        ASSERT_EQ(zip_fread(f, entpackt.data(), st.size), zip_int64_t(st.size));
        zip_fclose(f);
        zip_close(z);
        EXPECT_EQ(entpackt, grossInhalt);
    }
}

// A refused login: connect and send fail with the server's text, and no copy is written.
TEST(Smtp, RefusedLoginLeavesNoCopy)
{
    if (!smtpDa())
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    SmtpClient c;
    anmelden(c, qEnvironmentVariableIntValue("TP_SMTP_PORT"));
    // A wrong password makes the server refuse the login, and the expected reply code is 535.
    c.password = "falsch";
    c.senderEMail = "a@example.org";
    c.recipients = "b@example.org";
    c.subject = "Abgewiesen";
    c.copyFile = testenv::tempFolder() + "/nie.eml";
    EXPECT_FALSE(c.connect());
    EXPECT_FALSE(c.errorText().isEmpty());
    // send after a failed connect still returns a negative value and must not create the copy
    // file.
    EXPECT_LT(c.send(), 0);
    EXPECT_TRUE(c.errorText().contains("535")) << c.errorText().toStdString();
    EXPECT_FALSE(QFile::exists(c.copyFile));
}

// Outside input in headers and addresses: line breaks never reach the wire, a bad address stops
// the send before anything is sent.
TEST(Smtp, HeaderAndAddressInput)
{
    // ok says whether buildMessage should succeed. Only the subject case passes, because a line
    // break there is turned into harmless text, while bad addresses are refused.
    const struct {
        const char *fall;
        QString empfaenger, betreff;
        bool ok;
    } faelle[] = {
        {"subject with a line break", "b@example.org", "Hallo\r\nBcc: boese@example.org", true},
        {"recipient with a command", "b@example.org\r\nRCPT TO:<boese@example.org>", "x", false},
        {"recipient with brackets", "b@exa<mple.org", "x", false},
        {"no recipient", "", "x", false},
        {"not an address", "kein Empfaenger", "x", false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        SmtpClient c;
        c.senderEMail = "a@example.org";
        c.recipients = f.empfaenger;
        c.subject = f.betreff;
        QByteArray daten, von;
        QList<QByteArray> an;
        // buildMessage builds the bytes and the envelope without opening a connection, so these
        // cases need no server.
        ASSERT_EQ(c.buildMessage(daten, von, an), f.ok) << c.errorText().toStdString();
        if (!f.ok) {
            EXPECT_FALSE(c.errorText().isEmpty());
            continue;
        }
        EXPECT_EQ(an, QList<QByteArray>{"b@example.org"});
        EXPECT_FALSE(daten.contains("\nBcc:"));
        MimeMessage m;
        ASSERT_TRUE(m.LoadFromData(daten));
        // The CRLF in the subject becomes a single space, so "Hallo\r\nBcc: ..." turns into "Hallo
        // Bcc: ..." in one header.
        EXPECT_EQ(m.Subject(), "Hallo Bcc: boese@example.org");
    }
    SmtpClient c;
    // A line break in the sender address is refused as well.
    c.senderEMail = "a@example.org\r\nRCPT TO:<x@example.org>";
    c.recipients = "b@example.org";
    QByteArray daten, von;
    QList<QByteArray> an;
    EXPECT_FALSE(c.buildMessage(daten, von, an));
}

// A server that offers STARTTLS and then refuses it gets neither the password nor the message:
// the session ends with a German message.
TEST(Smtp, RefusedStarttlsEndsBeforeTheLogin)
{
    SkriptPeer peer("starttls-refused");
    ASSERT_NE(peer.port, 0);
    SmtpClient c;
    c.serverName = "127.0.0.1";
    c.port = peer.port;
    c.useAuthentication = true;
    c.userName = "anna";
    c.password = "geheim";
    c.senderEMail = "a@example.org";
    c.recipients = "b@example.org";
    c.subject = "Klartext";
    c.copyFile = testenv::tempFolder() + "/klartext.eml";
    // send is called without a prior connect, so it opens the session itself.
    EXPECT_LT(c.send(), 0);
    EXPECT_TRUE(c.errorText().contains(u("verweigert"))) << c.errorText().toStdString();
    EXPECT_FALSE(QFile::exists(c.copyFile));
    // The peer is killed before its stderr is read, so the whole log is there. The destructor then
    // kills it once more.
    peer.p.kill();
    peer.p.waitForFinished();
    const QByteArray log = peer.p.readAllStandardError();
    // Log lines starting with "C: " are commands the client sent. STARTTLS must appear, but AUTH
    // and MAIL must not.
    EXPECT_TRUE(log.contains("C: STARTTLS")) << log.toStdString();
    EXPECT_FALSE(log.contains("C: AUTH")) << log.toStdString();
    EXPECT_FALSE(log.contains("C: MAIL")) << log.toStdString();
}

// An attachment's file name is a header value: its line break cannot add a header line.
TEST(Smtp, AttachmentNameCannotAddAHeader)
{
    // The file name itself carries CRLF and a header-like text, and the file system must accept it
    // for the test to proceed.
    const QString pfad = testenv::tempFolder() + u("/brief\r\nX-Injected: ja.txt");
    ASSERT_TRUE(testenv::writeFile(pfad, "Inhalt"));
    SmtpClient c;
    c.senderEMail = "a@example.org";
    c.recipients = "b@example.org";
    c.subject = "Anlage";
    c.addAttachment(pfad);
    QByteArray daten, von;
    QList<QByteArray> an;
    ASSERT_TRUE(c.buildMessage(daten, von, an)) << c.errorText().toStdString();
    EXPECT_FALSE(daten.contains("\nX-Injected:")) << daten.toStdString();
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromData(daten));
    ASSERT_EQ(m.AttachmentNames().size(), 1);
    EXPECT_FALSE(m.AttachmentNames()[0].contains(QLatin1Char('\n')));
    QFile::remove(pfad);
}

// A stalled server times out with a message; abort breaks a running send at once; a refused
// recipient shows the server's text.
TEST(Smtp, StallAbortAndRefusal)
{
    // Returns a unique_ptr, so the abort thread below can reach the client through c while send
    // blocks.
    auto client = [](int port) {
        auto c = std::make_unique<SmtpClient>();
        c->serverName = "127.0.0.1";
        c->port = port;
        c->senderEMail = "a@example.org";
        c->recipients = "b@example.org";
        c->subject = "Skript";
        c->copyFile = testenv::tempFolder() + "/skript.eml";
        return c;
    };
    {
        SkriptPeer peer("stall");
        ASSERT_NE(peer.port, 0);
        auto c = client(peer.port);
        // A 2 s timeout against a peer that never answers. The 15 s bound leaves room while still
        // catching a missing timeout.
        c->timeoutSeconds = 2;
        QElapsedTimer t;
        t.start();
        EXPECT_LT(c->send(), 0);
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_TRUE(c->errorText().contains(u("Zeitüberschreitung"))) << c->errorText().toStdString();
    }
    {
        SkriptPeer peer("stall");
        auto c = client(peer.port);
        // Calls abort from a second thread after 500 ms, while send is blocked on the stalled
        // peer. send must then return within 5 s.
        std::thread abbrecher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            c->abort();
        });
        QElapsedTimer t;
        t.start();
        EXPECT_LT(c->send(), 0);
        abbrecher.join();
        EXPECT_LT(t.elapsed(), 5000);
        // Aborting yields this exact fixed text, not a timeout message.
        EXPECT_EQ(c->errorText(), "Der Vorgang wurde abgebrochen.");
    }
    {
        SkriptPeer peer("refuse-rcpt");
        auto c = client(peer.port);
        EXPECT_LT(c->send(), 0);
        EXPECT_TRUE(c->errorText().contains("550")) << c->errorText().toStdString();
    }
    {
        SkriptPeer peer("ok");
        auto c = client(peer.port);
        EXPECT_GT(c->send(), 0) << c->errorText().toStdString();
        EXPECT_TRUE(QFile::exists(c->copyFile));
        // Mail is for its user only, the sent copy like the inbox.
        EXPECT_EQ(QFile::permissions(c->copyFile) & 0x0077, 0) << std::hex << QFile::permissions(c->copyFile);
        // A server that never offered TLS: sent in the clear, and the client says so.
        EXPECT_TRUE(c->hinweis().contains(u("unverschlüsselt"))) << c->hinweis().toStdString();
    }
    // The three failed sends left no copy, so the only file in the folder is the copy from the
    // successful send.
    EXPECT_EQ(QDir(testenv::tempFolder()).entryList(QDir::Files), QStringList{"skript.eml"});
}
