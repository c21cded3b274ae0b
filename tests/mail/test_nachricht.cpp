/*
 * Tests dokumente::MimeMessage on .eml fixtures taken from two folders set at build time. The
 * tests check decoded headers, bodies and attachment names, single-line header values, sanitised
 * file names (SichererName) and the escaping done by TextToHtml. They also cover attachment saving
 * with progress, cancelling and errors, and the plain text that Mail_Klartext gives for mail
 * written by other mailers. The last test starts this same test binary again as a child process
 * that runs the otherwise disabled DISABLED_SpeichernBisZumKill, kills it in the middle of a save,
 * and checks what the interrupted save leaves behind.
 */
#include "documents/MailText.h"
#include "documents/MimeMessage.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using dokumente::MimeMessage;

namespace {

// Path of a fixture under the compile-time TP_MAIL_TESTS_DIR, in its "eml" subfolder.
QString fixture(const char *name) { return QStringLiteral(TP_MAIL_TESTS_DIR "/eml/") + QLatin1String(name); }

// Builds a QString from UTF-8 source text; used for expected values with non-ASCII characters.
QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

// Headers decoded, bodies in UTF-8 whatever their charset, attachments under safe names.
TEST(Nachricht, FixtureTable)
{
    // Per fixture: subject, sender, reply-to address, text body, a fragment the HTML body must
    // contain, and the expected attachment names in order.
    const struct {
        const char *datei;
        QString betreff, von, antwortAn, text, htmlEnthaelt;
        QStringList anhaenge;
    } faelle[] = {
        {"nur_text.eml", "Nur Text", "Anna Berg <anna@example.org>", "", "Zeile eins\r\nZeile zwei\r\n", "", {}},
        {"nur_html.eml", "Nur HTML", "anna@example.org", "", "", "<b>Welt</b>", {}},
        {"beides.eml", "Beides", "anna@example.org", "Antwort Stelle <antwort@example.org>",
         u("Schöne Grüße"), u("Schöne Grüße"), {}},
        {"rfc2047_latin1.eml", u("Ärger über die Straße"), u("Jürgen Müller <juergen@example.org>"), "",
         u("Grüße aus München\r\n"), "", {}},
        {"utf8.eml", "UTF-8 8bit", "anna@example.org", "", u("Äpfel, Öl und Übermut €\r\n"), "", {}},
        {"anlagen.eml", "Anlagen", "anna@example.org", "", "Siehe Anlagen.", "",
         {"daten.bin", "boese.txt", "tmpxy.txt", "Anlage"}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei);
        MimeMessage m;
        ASSERT_TRUE(m.LoadFromFile(fixture(f.datei)));
        EXPECT_EQ(m.Subject(), f.betreff);
        EXPECT_EQ(m.From(), f.von);
        EXPECT_EQ(m.ReplyTo(), f.antwortAn);
        EXPECT_EQ(m.TextBody(), f.text);
        // Without an HTML fragment to check, an HTML body is allowed only when the message also
        // has a text body.
        if (f.htmlEnthaelt.isEmpty())
            EXPECT_TRUE(m.HtmlBody().isEmpty() || !f.text.isEmpty());
        else
            EXPECT_TRUE(m.HtmlBody().contains(f.htmlEnthaelt)) << m.HtmlBody().toStdString();
        EXPECT_EQ(m.AttachmentNames(), f.anhaenge);
        // The count must agree with the name list, so no attachment is counted without a name.
        EXPECT_EQ(m.AttachmentCount(), f.anhaenge.size());
    }
}

// An encoded line break in a header does not survive decoding: no second header line.
TEST(Nachricht, HeaderValuesStayOneLine)
{
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromFile(fixture("rfc2047_latin1.eml")));
    // The decoded X-Falle value must keep no CR or LF and still begin with "eins".
    const QString falle = m.Header("X-Falle");
    EXPECT_FALSE(falle.contains('\r'));
    EXPECT_FALSE(falle.contains('\n'));
    EXPECT_TRUE(falle.startsWith("eins")) << falle.toStdString();
}

TEST(Nachricht, SafeNames)
{
    // Each case pairs a raw name with its expected safe name. Only the last path segment is kept
    // for both separators, "." at the front is dropped, control characters and <>:"|?* are
    // removed, and empty or ".." names become "Anlage".
    const struct {
        QString ein, aus;
    } faelle[] = {
        {"bericht.pdf", "bericht.pdf"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Windows\\system.ini", "system.ini"},
        {"..", "Anlage"},
        {"", "Anlage"},
        {"a\x01\x1f" "b<>:\"|?*.txt", "ab.txt"},
        {".versteckt", "versteckt"},
        {u("Grüße.txt"), u("Grüße.txt")},
        {QString(300, 'x'), QString(200, 'x')},
        // shortened, the extension stays
        {QString(296, 'x') + ".txt", QString(196, 'x') + ".txt"},
        {QString(150, QChar(0x00FC)) + ".pdf", QString(98, QChar(0x00FC)) + ".pdf"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(MimeMessage::SichererName(f.ein), f.aus) << f.ein.toStdString();
}

TEST(Nachricht, TextToHtmlEscapes)
{
    // The input contains markup, CRLF line breaks and a non-ASCII letter to exercise each kind of
    // escaping at once.
    const QString h = MimeMessage::TextToHtml(u("a < b & c > d\r\n<script>x</script>\r\nÜbermut"));
    EXPECT_FALSE(h.contains("<script>"));
    EXPECT_TRUE(h.contains("&lt;script&gt;"));
    EXPECT_TRUE(h.contains("a &lt; b &amp; c &gt; d<br>")) << h.toStdString();
    // A non-ASCII character becomes a numeric entity, so "Ü" is written as &#220;.
    EXPECT_TRUE(h.contains("&#220;bermut")) << h.toStdString();
    EXPECT_TRUE(h.contains("Verdana"));
    EXPECT_TRUE(h.contains("charset=\"utf-8\""));
}

// Saving decodes, reports progress in steps, and a cancel leaves neither a partial file nor a
// changed older one.
TEST(Nachricht, SaveAttachmentWithProgressAndCancel)
{
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromFile(fixture("anlagen.eml")));
    ASSERT_EQ(m.AttachmentSize(0), 70000);
    EXPECT_EQ(m.AttachmentSize(1), 5); // "klein"
    const QString ziel = testenv::tempFolder() + "/daten.bin";

    QList<qint64> schritte;
    // Returning false from the callback lets the save go on; the callback gets the position
    // written so far and the total size.
    ASSERT_TRUE(m.SaveAttachment(0, ziel, [&](qint64 pos, qint64 groesse) {
        EXPECT_EQ(groesse, 70000);
        schritte << pos;
        return false;
    }));
    // Progress comes after each 65536-byte block and once at the end: 70000 bytes give 65536, then
    // 70000.
    EXPECT_EQ(schritte, (QList<qint64>{65536, 70000}));
    const QByteArray inhalt = testenv::readFile(ziel);
    ASSERT_EQ(inhalt.size(), 70000);
    // The decoded bytes follow (i*7+3) mod 256; offset 65535 ends the first block and 69999 is the
    // last byte.
    for (int i : {0, 1, 65535, 69999})
        EXPECT_EQ(uchar(inhalt[i]), uchar((i * 7 + 3) % 256));

    ASSERT_TRUE(testenv::writeFile(ziel, "alt"));
    // A callback returning true cancels; the save returns false, sets SaveError, and leaves the
    // older file's content "alt" untouched.
    EXPECT_FALSE(m.SaveAttachment(0, ziel, [](qint64, qint64) { return true; }));
    EXPECT_EQ(m.SaveError(), "Abgebrochen.");
    EXPECT_EQ(testenv::readFile(ziel), "alt");
    const QString neu = testenv::tempFolder() + "/neu.bin";
    EXPECT_FALSE(m.SaveAttachment(0, neu, [](qint64, qint64) { return true; }));
    EXPECT_FALSE(QFile::exists(neu));
    // A cancelled save to a new target leaves no visible file beside daten.bin; QDir::Files
    // without Hidden does not list hidden entries.
    EXPECT_EQ(QDir(testenv::tempFolder()).entryList(QDir::Files), QStringList{"daten.bin"});

    // A target in a missing folder fails with an error text, and attachment index 9 does not exist
    // in this fixture.
    EXPECT_FALSE(m.SaveAttachment(0, testenv::tempFolder() + "/fehlt/x.bin"));
    EXPECT_FALSE(m.SaveError().isEmpty());
    EXPECT_FALSE(m.SaveAttachment(9, ziel));
}

namespace {
// Path of a fixture under the compile-time TP_FIXTURES_DIR, in its "mail" subfolder.
QString weltFixture(const char *name) { return QStringLiteral(TP_FIXTURES_DIR "/mail/") + QLatin1String(name); }
} // namespace

// Mail as other mailers write it (tests/fixtures/mail/README.md): headers of several encoded
// words, 8-bit bytes in headers, bodies whose label does not fit their bytes, a forwarded mail,
// HTML that is never closed, careless Content-Type headers. What the viewer and the import show:
// the headers, the attachment list and the text (Mail_Klartext).
TEST(Nachricht, MailAsOtherMailersWriteIt)
{
    const struct {
        const char *datei;
        QString betreff, von, an, klartext;
        QStringList anhaenge;
    } faelle[] = {
        {"kopf_mehrere_woerter.eml", u("Grüße aus Berlin"), u("Jörg Müller <joerg@example.org>"),
         u("Anna Bäcker <anna@example.org>"), "Siehe Anlagen.",
         {u("Grüße aus Berlin.pdf"), u("Straße und Plätze.txt"), u("Grüße aus Köln.zip")}},
        {"kopf_8bit.eml", u("Grüße aus München"), u("Jürgen Müller <info@müller.de>"), u("Jürgen <juergen@example.org>"),
         "Hallo\r\n", {}},
        {"latin1_als_utf8.eml", "Zeichensatz", "a@example.org", "", u("Grüße aus Köln\r\n"), {}},
        {"latin1_als_ascii.eml", "Zeichensatz", "a@example.org", "", u("Grüße aus Köln\r\n"), {}},
        {"latin1_ohne_zeichensatz.eml", "Zeichensatz", "a@example.org", "", u("Grüße aus Köln\r\n"), {}},
        {"windows1252_als_latin1.eml", "Preis", "a@example.org", "", u("„Angebot“: 5 € – nur heute\r\n"), {}},
        {"utf8_als_windows1251.eml", "Etikett", "a@example.org", "", u("Grüße aus Köln\r\n"), {}},
        {"gemischt_utf8_latin1.eml", "Zitat", "a@example.org", "", u("Schöne Grüße\r\n> Grüße zurück\r\n"), {}},
        {"html_mit_weitergeleiteter.eml", "Fwd: Urlaub", "anna@example.org", "", "Hier die Mail von Bernd.",
         {u("Urlaub im März.eml")}},
        {"html_kopf_offen.eml", "Kopf offen", "a@example.org", "",
         u("Guten Tag,\r\nbis morgen – Ihr Team © 2026\r\nViele Grüße\r\nAnna"), {}},
        {"typ_ohne_schraegstrich.eml", "Typ", "a@example.org", "", "Der Text ist trotzdem da.\r\n", {}},
        {"zwei_typen.eml", "Zwei Typen", "a@example.org", "", "Hallo Anna,\r\nanbei die Liste.", {"liste.txt"}},
        {"zwei_typen_umgekehrt.eml", "Zwei Typen", "a@example.org", "", "Nur der Text.", {}},
        {"leerzeile_vorn.eml", "Vorn leer", "a@example.org", "", "Text\r\n", {}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei);
        MimeMessage m;
        ASSERT_TRUE(m.LoadFromFile(weltFixture(f.datei)));
        EXPECT_EQ(m.Subject(), f.betreff);
        EXPECT_EQ(m.From(), f.von);
        EXPECT_EQ(m.To(), f.an);
        // Rows whose mail has only HTML, such as html_kopf_offen.eml, still expect plain lines,
        // which Mail_Klartext gives where TextBody alone may be empty.
        EXPECT_EQ(dokumente::Mail_Klartext(m), f.klartext);
        EXPECT_EQ(m.AttachmentNames(), f.anhaenge);
    }
}

// Header details: a character split over two encoded words, raw Latin-1 in an address header, an
// umlaut domain kept as written; the forwarded mail saved whole as an attachment.
TEST(Nachricht, HeaderDetailsAndTheForwardedMailAsAttachment)
{
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromFile(weltFixture("kopf_mehrere_woerter.eml")));
    EXPECT_EQ(m.Header("X-Geteilt"), u("Straße"));
    MimeMessage b;
    ASSERT_TRUE(b.LoadFromFile(weltFixture("kopf_8bit.eml")));
    EXPECT_EQ(b.Cc(), u("Sabine Weiß <sabine@straße.example>"));

    MimeMessage w;
    ASSERT_TRUE(w.LoadFromFile(weltFixture("html_mit_weitergeleiteter.eml")));
    const QString ziel = testenv::tempFolder() + "/weiter.eml";
    // The forwarded message is written out whole and loads again as a message with its own subject
    // and text.
    ASSERT_TRUE(w.SaveAttachment(0, ziel));
    MimeMessage innen;
    ASSERT_TRUE(innen.LoadFromFile(ziel));
    EXPECT_EQ(innen.Subject(), u("Urlaub im März"));
    EXPECT_EQ(innen.TextBody(), u("Ich bin im März nicht da."));
    // For the forwarded message, AttachmentSize equals the number of bytes the save wrote.
    EXPECT_EQ(w.AttachmentSize(0), testenv::readFile(ziel).size());
}

// In a child: saves the large attachment into the folder it is given and, halfway, notes that it
// is writing and waits to be killed.
TEST(Nachricht, DISABLED_SpeichernBisZumKill)
{
    // Runs only with TP_ANLAGE_ORDNER set, which the parent test sets; otherwise it skips, even
    // when disabled tests are run.
    const QString ordner = qEnvironmentVariable("TP_ANLAGE_ORDNER");
    if (ordner.isEmpty())
        GTEST_SKIP();
    MimeMessage m;
    ASSERT_TRUE(m.LoadFromFile(fixture("anlagen.eml")));
    // At the first progress call, after the first 65536-byte block, the callback leaves a marker
    // file and then sleeps until the parent kills the process; its return is never reached.
    m.SaveAttachment(0, ordner + "/daten.bin", [&](qint64, qint64) {
        testenv::writeFile(ordner + "/schreibt", "1");
        for (;;)
            QThread::sleep(1);
        return false;
    });
}

// A save killed halfway leaves its temporary file hidden beside the target, named with its
// process; the next attachment saved into that folder (another one) removes it.
TEST(Nachricht, AKilledAttachmentSaveLeavesNothingForGood)
{
    QTemporaryDir d;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TP_ANLAGE_ORDNER", d.path());
    p.setProcessEnvironment(env);
    // Merged channels let readAll below show all of the child's output when the marker never
    // comes.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test binary, running only the disabled child test.
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=Nachricht.DISABLED_SpeichernBisZumKill", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForStarted(10000));
    QElapsedTimer uhr;
    uhr.start();
    // Polls for the marker for up to 60 s, and stops early if the child exits.
    while (!QFile::exists(d.path() + "/schreibt") && p.state() == QProcess::Running && uhr.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(d.path() + "/schreibt")) << p.readAll().toStdString();
    const qint64 pid = p.processId();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    // Removes the marker so that only what the save left behind is listed.
    QFile::remove(d.path() + "/schreibt");
    // The Hidden flag is needed because the leftover temporary name starts with a dot.
    const QStringList rest = QDir(d.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(rest.size(), 1) << rest.join(' ').toStdString();
    // The leftover is named ".daten.bin.<pid>-" followed by more text, with <pid> being the killed
    // process's id.
    EXPECT_TRUE(rest[0].startsWith(QStringLiteral(".daten.bin.%1-").arg(pid))) << rest[0].toStdString();
    // The leftover is not empty because the first block was already written.
    EXPECT_GT(QFileInfo(d.path() + "/" + rest[0]).size(), 0);

    MimeMessage m;
    ASSERT_TRUE(m.LoadFromFile(fixture("anlagen.eml")));
    // Saving a different attachment to a different name in the same folder removes the stale
    // temporary file, leaving only klein.txt.
    ASSERT_TRUE(m.SaveAttachment(1, d.path() + "/klein.txt")) << m.SaveError().toStdString();
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"klein.txt"});
}
