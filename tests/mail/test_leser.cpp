/*
 * Tests the Nachrichtenleser viewer by loading .eml files with zeigen and checking its header
 * boxes, attachment list and views. Each test builds a Leser, which sets the web engine's
 * environment, clears the settings, stores "0" for Ansage/Sofort and creates the viewer.
 * optMsgFormat picks the view: index 1 is the HTML view and index 2 the source. The HTML test
 * starts a Python HTTP server on loopback whose stderr log records each request. It then checks
 * that the viewer's page causes none, while a plain QWebEngineView showing the same HTML does.
 * warten drives the event loop while the tests wait.
 */
#include "documents/MimeMessage.h"
#include "mail/ansicht/Nachrichtenleser.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace mail;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;

namespace {

// TP_MAIL_TESTS_DIR is joined to "/eml/" by literal concatenation, so the macro must expand to a
// string literal.
QString fixture(const char *name) { return QStringLiteral(TP_MAIL_TESTS_DIR "/eml/") + QLatin1String(name); }

// Polls bis between event-loop passes of up to 50 ms each until it holds or ms have passed; it
// reports nothing, so callers test the condition again afterwards.
void warten(const std::function<bool()> &bis, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!bis() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Leser {
    Leser()
    {
        // Set before the viewer, and with it any web engine object, exists, because Qt WebEngine
        // reads these variables when it starts.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        testenv::clearSettings();
        SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
        l = std::make_unique<Nachrichtenleser>();
        l->ansageUebernehmen(); // as the list's activation does
    }
    std::unique_ptr<Nachrichtenleser> l;
};

} // namespace

// Header boxes, the attachment list, the views' texts; a failed load leaves nothing of the message
// before to be read aloud.
TEST(Leser, ShowsAMessageAndForgetsItOnAFailedLoad)
{
    Leser t;
    Nachrichtenleser &l = *t.l;
    EXPECT_FALSE(l.chkAnsagen->isChecked());
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Ansage", "Sofort"), "0");
    ASSERT_TRUE(l.zeigen(fixture("beides.eml")));
    EXPECT_EQ(l.txtFrom->text(), "anna@example.org");
    EXPECT_EQ(l.txtReplyTo->text(), "Antwort Stelle <antwort@example.org>");
    EXPECT_EQ(l.txtSubject->text(), "Beides");
    // Without attachments the list holds only "(keine)" and the save button stays disabled.
    EXPECT_EQ(l.cmbAttachments->currentText(), "(keine)");
    EXPECT_FALSE(l.cmdAttSave->isEnabled());
    EXPECT_EQ(l.txtMessage->toPlainText(), QString::fromUtf8("Schöne Grüße"));
    l.optMsgFormat[2]->click();
    EXPECT_TRUE(l.rtfQuelltext->toPlainText().startsWith("From: anna@example.org"));

    // A load that fails returns false and empties the boxes and the view, and oMessage becomes
    // null, so nothing of beides.eml is left.
    EXPECT_FALSE(l.zeigen(testenv::tempFolder() + "/fehlt.eml"));
    EXPECT_TRUE(l.txtFrom->text().isEmpty());
    EXPECT_TRUE(l.txtSubject->text().isEmpty());
    EXPECT_TRUE(l.txtMessage->toPlainText().isEmpty());
    EXPECT_EQ(l.oMessage(), nullptr);
}

// The attachment goes to the chosen file under its safe name.
TEST(Leser, SavesAnAttachment)
{
    Leser t;
    Nachrichtenleser &l = *t.l;
    ScriptedDialoge d;
    ASSERT_TRUE(l.zeigen(fixture("anlagen.eml")));
    EXPECT_TRUE(l.cmdAttSave->isEnabled());
    l.cmbAttachments->setCurrentIndex(1);
    const QString ziel = testenv::tempFolder() + "/gespeichert.txt";
    // The scripted save dialog answers with this path; the recorded box shows the name and title
    // the viewer proposed.
    d.antworteText(ziel);
    l.cmdAttSave->click();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].datei.dateiname, "boese.txt");
    EXPECT_EQ(d.boxen[0].datei.titel, "Anlage speichern unter");
    EXPECT_EQ(testenv::readFile(ziel), "klein");
}

// The HTML view fetches nothing that the mail names from a loopback HTTP server and runs no script.
TEST(Leser, HtmlViewLoadsNothingAndRunsNoScript)
{
    QProcess http;
    const QString log = testenv::tempFolder() + "/http.log";
    http.setStandardErrorFile(log);
    // Port 0 lets the system pick a free port, and -u keeps stdout unbuffered so the startup line
    // arrives at once; http.server writes each request to stderr, which goes to the log.
    http.start("/usr/bin/python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory",
                                    testenv::tempFolder()});
    // Waits until a whole line is readable, giving up after 10 s without new data.
    while (!http.canReadLine() && http.waitForReadyRead(10000)) {
    }
    const QString zeile = QString::fromLatin1(http.readLine());
    const QString port = zeile.section("port ", 1).section(' ', 0, 0);
    ASSERT_FALSE(port.isEmpty()) << zeile.toStdString();
    const QString basis = "http://127.0.0.1:" + port;
    // Each of the stylesheet, the refresh, the image, the iframe and the script would send a GET
    // to the server if it were allowed to act.
    const QByteArray mail = "From: a@example.org\r\nSubject: Falle\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                            "<html><head><title>Start</title><link rel=stylesheet href=\"" + basis.toUtf8() + "/stil.css\">"
                            "<meta http-equiv=\"refresh\" content=\"0;url=" + basis.toUtf8() + "/weiter\"></head><body>"
                            "<img src=\"" + basis.toUtf8() + "/bild.png\"><iframe src=\"" + basis.toUtf8() + "/rahmen\"></iframe>"
                            "<script>document.title='lief'; new Image().src='" + basis.toUtf8() + "/skript';</script>"
                            "<p>Inhalt</p></body></html>\r\n";
    const QString datei = testenv::tempFolder() + "/falle.eml";
    ASSERT_TRUE(testenv::writeFile(datei, mail));

    Leser t;
    Nachrichtenleser &l = *t.l;
    l.resize(600, 400);
    l.show();
    ASSERT_TRUE(l.zeigen(datei));
    l.optMsgFormat[1]->click();
    warten([&] { return l.browserTag() == "OK"; }, 30000);
    ASSERT_EQ(l.browserTag(), "OK");
    // Waits a fixed 1.5 s so that late requests, such as the refresh, would still reach the log.
    warten([] { return false; }, 1500);
    QString text;
    // toPlainText answers through a callback, so the text is awaited below.
    l.WebBrowser1->page()->toPlainText([&](const QString &s) { text = s; });
    warten([&] { return !text.isEmpty(); }, 5000);
    EXPECT_TRUE(text.contains("Inhalt"));
    // The script would set the title to "lief"; any other title shows it did not run.
    EXPECT_NE(l.WebBrowser1->page()->title(), "lief");
    const QByteArray anfragen = testenv::readFile(log);
    EXPECT_FALSE(anfragen.contains("GET")) << anfragen.toStdString();

    // The same page in a plain web view at the server's address does fetch: the server is reachable
    // and its log shows requests.
    QWebEngineView offen;
    offen.resize(300, 200);
    offen.show();
    bool fertig = false;
    QObject::connect(&offen, &QWebEngineView::loadFinished, [&] { fertig = true; });
    // Only the part from "<html>" on, with the server as the base URL.
    offen.setHtml(QString::fromUtf8(mail.mid(mail.indexOf("<html>"))), QUrl(basis + "/"));
    warten([&] { return fertig && testenv::readFile(log).contains("GET"); }, 20000);
    EXPECT_TRUE(testenv::readFile(log).contains("GET /bild.png"));
    // The server is stopped before the viewer is shown again.
    http.kill();
    http.waitForFinished();
    // Shown again without a new message, the view is not loaded again.
    l.optMsgFormat[0]->click();
    l.optMsgFormat[1]->click();
    EXPECT_EQ(l.browserTag(), "OK");
}

// Mail as other mailers write it, shown in the viewer: headers of several encoded words, the
// attachment list with a forwarded mail, the HTML mail's own text in the plain view.
TEST(Leser, ShowsMailAsOtherMailersWriteIt)
{
    Leser t;
    Nachrichtenleser &l = *t.l;
    const QString fixtures = QStringLiteral(TP_FIXTURES_DIR "/mail/");
    ASSERT_TRUE(l.zeigen(fixtures + "kopf_mehrere_woerter.eml"));
    EXPECT_EQ(l.txtSubject->text(), QString::fromUtf8("Grüße aus Berlin"));
    EXPECT_EQ(l.txtFrom->text(), QString::fromUtf8("Jörg Müller <joerg@example.org>"));
    EXPECT_EQ(l.txtTo->text(), QString::fromUtf8("Anna Bäcker <anna@example.org>"));
    ASSERT_EQ(l.cmbAttachments->count(), 3);
    // The first entry begins with the decoded file name followed by " (".
    EXPECT_TRUE(l.cmbAttachments->itemText(0).startsWith(QString::fromUtf8("Grüße aus Berlin.pdf ("))) << l.cmbAttachments->itemText(0).toStdString();

    ASSERT_TRUE(l.zeigen(fixtures + "html_mit_weitergeleiteter.eml"));
    // The plain view shows the HTML mail's own text, and the forwarded mail appears as a single
    // .eml attachment that can be saved.
    EXPECT_EQ(l.txtMessage->toPlainText(), "Hier die Mail von Bernd.");
    ASSERT_EQ(l.cmbAttachments->count(), 1);
    EXPECT_TRUE(l.cmbAttachments->itemText(0).startsWith(QString::fromUtf8("Urlaub im März.eml ("))) << l.cmbAttachments->itemText(0).toStdString();
    EXPECT_TRUE(l.cmdAttSave->isEnabled());

    ASSERT_TRUE(l.zeigen(fixtures + "kopf_8bit.eml"));
    // Unencoded 8-bit headers, including non-ASCII domain names, are shown as written.
    EXPECT_EQ(l.txtFrom->text(), QString::fromUtf8("Jürgen Müller <info@müller.de>"));
    EXPECT_EQ(l.txtCC->text(), QString::fromUtf8("Sabine Weiß <sabine@straße.example>"));
}
