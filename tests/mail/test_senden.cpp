/*
 * Tests the reply helpers (reply address, reply and forward templates, Val) and the frmSend send
 * window: its first opening and pages, stored settings, attachments, the signature frame, offline
 * handling, sending, aborting and closing while a send runs, stopping on a signal, and the
 * question about sending a password without TLS. Tests that need the SMTP test server read its
 * port, user, password and folder from environment variables and skip if the port is not set.
 * Other tests start skript_peer.py with a scenario, which prints a line whose second word is its
 * port. Answers to message boxes are queued on ScriptedDialoge before the action that asks, and
 * Seite_anzeigen(3) returns only after a send has ended.
 */
#include "documents/MimeMessage.h"
#include "mail/MailKonten.h"
#include "mail/MailOrdner.h"
#include "mail/Verschluesselung.h"
#include "mail/senden/frmSend.h"
#include "mail/Onlinepruefung.h"
#include "FakeNetz.h"
#include "mail/smtp/Antwort.h"
#include "mail/smtp/SmtpClient.h"

#include "common/ProgrammInfo.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "settings/OptionenKeys.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "common/Beenden.h"
#include "platform/ui/InteraktiveDialoge.h"

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using namespace mail;

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

using ui::ScriptedDialoge;
using ui::vbNo;
using ui::vbYes;

namespace {

// Literals with umlauts are read as UTF-8, so they compare equal to the texts the window builds.
QString u(const char *s) { return QString::fromUtf8(s); }
// Fixture messages lie in the "eml" folder under the compile-time TP_MAIL_TESTS_DIR.
QString fixture(const char *name) { return QStringLiteral(TP_MAIL_TESTS_DIR "/eml/") + QLatin1String(name); }

void option(const char *key, const char *wert)
{
    // Writes one key in the program's options section of SettingsStore.
    SettingsStore::Write(ProgrammName(), Optionen::Abschnitt, key, wert);
}

// Only ".eml" files count, so the size of this list is the number of copies kept in "Versandt".
QStringList versandt() { return QDir(Pfad_Versandt()).entryList({"*.eml"}, QDir::Files); }

// The window filled for the test SMTP server; "26" = 1 (a router: no dial-up check).
void fuellen(frmSend &f, const QString &betreff)
{
    option(OptKey::Router, "1");
    f.txtSenderName->setText(u("Jürgen Müller"));
    f.txtSenderEMail->setText("juergen@example.org");
    f.txtRecipient->setText("anna@example.org");
    f.txtSubject->setText(betreff);
    f.txtMessage->setPlainText(u("Grüße aus Köln"));
    f.txtServerName->setText("127.0.0.1");
    // Port, user and password come from the environment set by the script that starts the test
    // server.
    f.txtServerPort->setText(qEnvironmentVariable("TP_SMTP_PORT"));
    f.chkSMTPAUTH->setChecked(true);
    f.txtUserName->setText(qEnvironmentVariable("TP_SMTP_USER"));
    f.txtPassword->setText(qEnvironmentVariable("TP_SMTP_PASS"));
}

} // namespace

TEST(Antwort, ReplyAddress)
{
    // Each case gives Reply-To, From and the expected address. A non-empty Reply-To wins, the
    // address inside angle brackets is taken, a comment in parentheses is dropped, and the first
    // of several addresses is used. "<  >" comes back as it stands, and "x >y< z" yields an empty
    // string.
    const struct {
        QString replyTo, from, aus;
    } faelle[] = {
        {"", "Anna Berg <anna@example.org>", "anna@example.org"},
        {"Antwort Stelle <antwort@example.org>", "anna@example.org", "antwort@example.org"},
        {"antwort@example.org", "anna@example.org", "antwort@example.org"},
        {"<  >", "anna@example.org", "<  >"},
        {"", "anna@example.org (Anna Berg)", "anna@example.org"},
        {"", "anna@example.org", "anna@example.org"},
        {"", "x >y< z", ""},
        {"a <eins@example.org>, b <zwei@example.org>", "", "eins@example.org"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Antwort_senden(f.replyTo, f.from), f.aus) << f.replyTo.toStdString() << " / " << f.from.toStdString();
}

TEST(Antwort, ReplyAndForwardFill)
{
    const struct {
        const char *datei;
        bool antwort;
        QString empfaenger, betreff, text;
    } faelle[] = {
        {"beides.eml", true, "antwort@example.org", "Re: Beides",
         u("ANTWORT ZU FOLGENDER NACHRICHT:\r\n==========================\r\nSchöne Grüße")},
        {"nur_text.eml", true, "anna@example.org", "Re: Nur Text",
         u("ANTWORT ZU FOLGENDER NACHRICHT:\r\n==========================\r\nZeile eins\r\nZeile zwei\r\n")},
        {"nur_html.eml", false, "", "FW: Nur HTML", "Hallo Welt"},
        {"rfc2047_latin1.eml", false, "", u("FW: Ärger über die Straße"), u("Grüße aus München\r\n")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei);
        dokumente::MimeMessage m;
        ASSERT_TRUE(m.LoadFromFile(fixture(f.datei)));
        // Replies get "Re: ", the reply address and a header line above the quoted text; forwards
        // get "FW: " and an empty recipient. An HTML-only body yields its text, and a Latin-1
        // encoded subject comes out decoded.
        const Vorlage v = f.antwort ? Antwortvorlage(m) : Weiterleitungsvorlage(m);
        EXPECT_EQ(v.empfaenger, f.empfaenger);
        EXPECT_EQ(v.betreff, f.betreff);
        EXPECT_EQ(v.text, f.text);
    }
}

TEST(Antwort, Val)
{
    const struct {
        QString ein;
        int aus;
    } faelle[] = {{"25", 25}, {" 587", 587}, {"25x", 25}, {"abc", 0}, {"", 0}, {"2525", 2525}, {"-5", 0}};
    for (const auto &f : faelle)
        EXPECT_EQ(Val(f.ein), f.aus) << f.ein.toStdString();
}

// A first opening: nothing stored, "NEIN" preselected, the default signature; the pages' buttons.
TEST(frmSend, FirstOpeningAndPages)
{
    testenv::clearSettings();
    frmSend f;
    EXPECT_EQ(f.windowTitle(), "Neue Nachricht");
    EXPECT_TRUE(f.optSaveMode[1]->isChecked());
    EXPECT_EQ(f.txtServerPort->text(), "25");
    EXPECT_EQ(f.txtServerPort->maxLength(), 5);
    // The plain text edit holds "\n" while Standardsignatur uses "\r\n", so the text is converted
    // before comparing.
    EXPECT_EQ(f.txtSignatur->toPlainText().replace('\n', "\r\n"), frmSend::Standardsignatur());
    EXPECT_TRUE(frmSend::Standardsignatur().startsWith(QString(66, '_') + "\r\n"));
    EXPECT_TRUE(f.chkE_Mailanhang->isChecked());
    EXPECT_TRUE(f.chkAutoZIP->isChecked());
    EXPECT_EQ(f.cmbImportance->currentText(), "Normal");
    // The user and password fields are enabled only while SMTP-AUTH is checked.
    EXPECT_FALSE(f.txtUserName->isEnabled());
    f.chkSMTPAUTH->setChecked(true);
    EXPECT_TRUE(f.txtPassword->isEnabled());

    const struct {
        int seite;
        bool zurueck, weiter;
        QString weiterText;
    } seiten[] = {{0, false, true, "&Weiter >"}, {1, true, true, "&Weiter >"}, {2, true, true, "&Fertig"}};
    f.show();
    for (const auto &s : seiten) {
        // Page 0 is shown at the start; each later page is reached with one click on Next.
        if (s.seite > 0)
            f.cmdNext->click();
        EXPECT_EQ(f.seite(), s.seite);
        EXPECT_TRUE(f.picMain[s.seite]->isVisible());
        EXPECT_EQ(f.cmdBack->isEnabled(), s.zurueck);
        EXPECT_EQ(f.cmdNext->text(), s.weiterText);
    }
    f.cmdBack->click();
    EXPECT_EQ(f.seite(), 1);
}

// "JA" stores the settings ("Email" read back as "EMail", user and password scrambled); "NEIN"
// deletes the sections, the signature with them.
TEST(frmSend, SaveModes)
{
    testenv::clearSettings();
    option(OptKey::Router, "1");
    {
        frmSend f;
        f.txtSenderEMail->setText("a@example.org");
        f.txtServerName->setText("127.0.0.1");
        f.txtServerPort->setText("1"); // nothing listens: the send fails fast
        f.chkSMTPAUTH->setChecked(true);
        f.txtUserName->setText("benutzer");
        f.txtPassword->setText("Geheim 1");
        f.optSaveMode[0]->setChecked(true);
        f.txtSignatur->setPlainText("Meine Signatur");
        // The signature frame's OK stores the signature. Showing page 3 runs the send, which fails
        // fast here because nothing listens on port 1.
        f.cmdOKAY->click();
        f.Seite_anzeigen(3);
        EXPECT_EQ(f.lblStatus->text(), "Fehler!");
        EXPECT_FALSE(f.lblError->text().isEmpty());
        // After a failed send the abort button offers "Erneut senden" and cancel reads "Beenden".
        EXPECT_EQ(f.cmdAbort->text(), "Erneut senden");
        EXPECT_EQ(f.cmdCancel->text(), "Beenden");
    }
    // The stored keys are read back after the window is gone; "SeverPort" is the key name as
    // written.
    EXPECT_EQ(SettingsStore::Read(MailApp, "Sender", "EMail"), "a@example.org");
    EXPECT_EQ(SettingsStore::Read(MailApp, "SMTP", "SeverPort"), "1");
    EXPECT_EQ(SettingsStore::Read(MailApp, "SMTP", "SMTP-AUTH"), "1");
    EXPECT_NE(SettingsStore::Read(MailApp, "SMTP", "Password"), "Geheim 1");
    // The stored password differs from the plain text, and decrypting it with Schluessel1 gives it
    // back.
    EXPECT_EQ(Entschluesseln(SettingsStore::Read(MailApp, "SMTP", "Password"), Schluessel1()), "Geheim 1");
    {
        frmSend f;
        EXPECT_TRUE(f.optSaveMode[0]->isChecked());
        EXPECT_EQ(f.txtSenderEMail->text(), "a@example.org");
        EXPECT_EQ(f.txtPassword->text(), "Geheim 1");
        EXPECT_EQ(f.txtSignatur->toPlainText(), "Meine Signatur");
        // Switching to "NEIN" and sending again removes what the first window stored.
        f.optSaveMode[1]->setChecked(true);
        f.Seite_anzeigen(3);
    }
    frmSend f;
    EXPECT_TRUE(f.optSaveMode[1]->isChecked());
    EXPECT_TRUE(f.txtSenderEMail->text().isEmpty());
    // With the sections deleted, the third window falls back to the default signature.
    EXPECT_EQ(f.txtSignatur->toPlainText().replace('\n', "\r\n"), frmSend::Standardsignatur());
}

TEST(frmSend, AttachmentList)
{
    testenv::clearSettings();
    ScriptedDialoge d;
    frmSend f;
    // Each click asks for a file through the scripted dialog; the fourth, cancelled, adds nothing.
    for (const char *p : {"/tmp/a", "/tmp/b", "/tmp/c"}) {
        d.antworteText(p);
        f.cmdAttAdd->click();
    }
    d.antworteAbbrechen();
    f.cmdAttAdd->click();
    ASSERT_EQ(f.lstAttachments->count(), 3);
    EXPECT_EQ(d.boxen.last().datei.titel, u("Anlage hinzufügen"));
    // The entry added last becomes the current row.
    EXPECT_EQ(f.lstAttachments->currentRow(), 2);
    EXPECT_TRUE(f.cmdAttDel->isEnabled());
    f.cmdAttDel->click();
    // Deleting the last row selects the new last row, here "/tmp/b".
    EXPECT_EQ(f.lstAttachments->currentRow(), 1);
    EXPECT_EQ(f.lstAttachments->currentItem()->text(), "/tmp/b");
    f.lstAttachments->setCurrentRow(0);
    f.cmdAttDel->click();
    // Deleting row 0 leaves "/tmp/b" as the only and current entry.
    EXPECT_EQ(f.lstAttachments->currentItem()->text(), "/tmp/b");
    f.cmdAttDel->click();
    EXPECT_EQ(f.lstAttachments->count(), 0);
    EXPECT_FALSE(f.cmdAttDel->isEnabled());

    f.lstAttachments->addItems({"eins", "zwei"});
    f.show();
    // ListBox_ToolTip takes a y position: h + 1 lies in the second row, so the tooltip is "zwei".
    // 10 * h lies below both items, so the fallback text is used.
    const int h = f.lstAttachments->visualItemRect(f.lstAttachments->item(0)).height();
    frmSend::ListBox_ToolTip(f.lstAttachments, h + 1, "leer");
    EXPECT_EQ(f.lstAttachments->toolTip(), "zwei");
    frmSend::ListBox_ToolTip(f.lstAttachments, 10 * h, "leer");
    EXPECT_EQ(f.lstAttachments->toolTip(), "leer");
}

// Sent through the window: the status texts, the copy in "Versandt" equal to what the server
// received; with "24" = 0 the body ends in three line breaks and no signature.
TEST(frmSend, SendsThroughTheWindow)
{
    if (qEnvironmentVariableIsEmpty("TP_SMTP_PORT"))
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    testenv::clearSettings();
    // The folder is emptied so that the count of kept copies starts at zero.
    QDir(Pfad_Versandt()).removeRecursively();
    option(OptKey::Signatur, "0");
    frmSend f;
    // A unique subject lets the copy be matched among everything the server has stored.
    const QString betreff = "Fenster " + QUuid::createUuid().toString(QUuid::WithoutBraces);
    fuellen(f, betreff);
    f.txtCC->setText("carla@example.org");
    f.txtBCC->setText("geheim@example.org");
    // Importance index 0 is sent as priority 1.
    f.cmbImportance->setCurrentIndex(0);
    f.show();
    // Clicking "&Fertig" on page 2 starts the send.
    f.Seite_anzeigen(2);
    f.cmdNext->click();
    EXPECT_TRUE(f.lblStatus->text().startsWith("Nachricht versandt (")) << f.lblStatus->text().toStdString();
    EXPECT_TRUE(f.lblError->text().isEmpty()) << f.lblError->text().toStdString();
    EXPECT_EQ(f.client().bodyText, u("Grüße aus Köln\r\n\r\n\r\n"));
    EXPECT_EQ(f.client().priority, 1);
    EXPECT_EQ(f.cmdAbort->text(), "Erneut senden");
    EXPECT_TRUE(f.cmdBack->isEnabled());
    ASSERT_EQ(versandt().size(), 1);
    const QByteArray kopie = testenv::readFile(Pfad_Versandt() + versandt().first());
    bool gefunden = false;
    // The server stores each received message in TP_SMTP_DIR; the kept copy must equal one of them
    // byte for byte.
    const QDir ordner(qEnvironmentVariable("TP_SMTP_DIR"));
    for (const QString &n : ordner.entryList({"*.eml"}, QDir::Files))
        gefunden = gefunden || testenv::readFile(ordner.filePath(n)) == kopie;
    EXPECT_TRUE(gefunden);
    EXPECT_TRUE(kopie.contains(betreff.toUtf8()));
    // The BCC address must not appear in the kept copy.
    EXPECT_FALSE(kopie.contains("geheim@example.org"));

    // "Erneut senden" sends again (a second copy)
    f.cmdAbort->click();
    EXPECT_TRUE(f.lblStatus->text().startsWith("Nachricht versandt ("));
    EXPECT_EQ(versandt().size(), 2);
}

// A refused login: "Fehler!" and the server's text, nothing in "Versandt".
TEST(frmSend, RefusedLogin)
{
    if (qEnvironmentVariableIsEmpty("TP_SMTP_PORT"))
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    testenv::clearSettings();
    QDir(Pfad_Versandt()).removeRecursively();
    frmSend f;
    fuellen(f, "Abgewiesen");
    f.txtPassword->setText("falsch");
    // Showing page 3 directly starts the send without going through the pages.
    f.Seite_anzeigen(3);
    EXPECT_EQ(f.lblStatus->text(), "Fehler!");
    EXPECT_FALSE(f.lblError->text().isEmpty());
    EXPECT_TRUE(versandt().isEmpty());
}

// While a send runs, the title-bar close is refused; "Ja" to the abort question breaks it off; a
// "Ja" after the send has ended changes nothing.
TEST(frmSend, CloseRefusedAndAbortWhileSending)
{
    testenv::clearSettings();
    QProcess peer;
    peer.start("/usr/bin/python3", {TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py", "smtp", "stall"});
    // Waits until the peer prints its port line, or until 10 seconds pass with no output.
    while (!peer.canReadLine() && peer.waitForReadyRead(10000)) {
    }
    const QString port = QString::fromLatin1(peer.readLine()).trimmed().section(' ', 1);
    ASSERT_FALSE(port.isEmpty());
    ScriptedDialoge d;
    frmSend f;
    option(OptKey::Router, "1");
    f.txtSenderEMail->setText("a@example.org");
    f.txtRecipient->setText("b@example.org");
    f.txtServerName->setText("127.0.0.1");
    f.txtServerPort->setText(port);
    f.show();
    bool offenNachSchliessen = false;
    // The send blocks inside Seite_anzeigen while the event loop runs, so this timer fires during
    // the send.
    QTimer::singleShot(300, &f, [&] {
        // the close during the send asks; "Nein" keeps sending
        d.antworte(vbNo);
        f.close();
        offenNachSchliessen = f.isVisible();
        d.antworte(vbYes);
        f.cmdAbort->click();
    });
    f.Seite_anzeigen(3);
    EXPECT_TRUE(offenNachSchliessen);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.lblStatus->text(), "Fehler!");
    EXPECT_EQ(f.lblError->text(), "Der Vorgang wurde abgebrochen.");
    // Both the close and the abort click ask the same question.
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Sendevorgang wirklich abbrechen?", "Sendevorgang wirklich abbrechen?"}));
    EXPECT_EQ(f.cmdAbort->text(), "Erneut senden");
    EXPECT_TRUE(f.cmdAbort->isEnabled());


    // after the end the close asks; "Nein" keeps the window
    d.antworte(vbNo);
    f.close();
    EXPECT_TRUE(f.isVisible());
    d.antworte(vbYes);
    f.close();
    EXPECT_FALSE(f.isVisible());

    // Esc during a send, answered yes: the send stops and the window closes
    QProcess peer2;
    peer2.start("/usr/bin/python3", {TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py", "smtp", "stall"});
    while (!peer2.canReadLine() && peer2.waitForReadyRead(10000)) {
    }
    frmSend g;
    g.txtSenderEMail->setText("a@example.org");
    g.txtRecipient->setText("b@example.org");
    g.txtServerName->setText("127.0.0.1");
    g.txtServerPort->setText(QString::fromLatin1(peer2.readLine()).trimmed().section(' ', 1));
    g.show();
    QTimer::singleShot(300, &g, [&] {
        d.antworte(vbYes);
        // Esc answered with "Ja" must stop the send and close the window.
        QTest::keyClick(&g, Qt::Key_Escape);
    });
    g.Seite_anzeigen(3);
    QElapsedTimer uhr;
    uhr.start();
    // The window may close only after Seite_anzeigen has returned, so visibility is polled for up
    // to 20 seconds.
    while (g.isVisible() && uhr.elapsed() < 20000)
        QTest::qWait(20);
    EXPECT_FALSE(g.isVisible());
    peer2.kill();
    peer2.waitForFinished();
}

// The signature frame: "&OK" stores the text, "&Abbrechen" hides the frame and keeps what was
// stored, "&Löschen" empties the text and deletes the stored signature.
TEST(frmSend, SignatureFrameOkCancelAndDelete)
{
    testenv::clearSettings();
    ScriptedDialoge d;
    frmSend f;
    f.show();
    const auto gespeichert = [] {
        // The signature is stored encrypted with Schluessel2 in section "SMTP" under "TormandPRO".
        return Entschluesseln(SettingsStore::Read("TormandPRO", "SMTP", "Signatur"), Schluessel2());
    };
    QTest::mouseClick(f.cmdSignatur, Qt::LeftButton);
    ASSERT_TRUE(f.fraSignatur->isVisible());
    f.txtSignatur->setPlainText("Alt");
    QTest::mouseClick(f.cmdOKAY, Qt::LeftButton);
    EXPECT_FALSE(f.fraSignatur->isVisible());
    EXPECT_EQ(gespeichert(), "Alt");

    QTest::mouseClick(f.cmdSignatur, Qt::LeftButton);
    f.txtSignatur->setPlainText(QString::fromUtf8("Geändert"));
    QTest::mouseClick(f.cmdAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(f.fraSignatur->isVisible());
    EXPECT_EQ(gespeichert(), "Alt") << "cancel stores nothing";

    QTest::mouseClick(f.cmdSignatur, Qt::LeftButton);
    QTest::mouseClick(f.cmdClear, Qt::LeftButton);
    EXPECT_TRUE(f.txtSignatur->toPlainText().isEmpty());
    EXPECT_FALSE(SettingsStore::Exists("TormandPRO", "SMTP", "Signatur"));
    // None of the three buttons opens a message box.
    EXPECT_TRUE(d.boxen.isEmpty());
}

// Offline on "&Fertig": back to page 2 first, then the offline message and the dial offer; without
// a dial nothing is sent and the window stays on page 2.
TEST(frmSend, OfflineGoesBackAndOffersToDial)
{
    testenv::clearSettings();
    // With the router option at 0 the online check runs; FakeNetz offers one dialable connection
    // and records any dial.
    option(OptKey::Router, "0");
    FakeNetz netz;
    netz.waehlbar = {{"/c/1", "UMTS", "gsm", ""}};
    ScriptedDialoge d;
    frmSend f;
    int seiteBeimWaehlen = -1;
    // The dial choice records the page shown when it is offered and returns no connection, so
    // nothing is dialled.
    waehlauswahl() = [&](QWidget *, const QList<Verbindung> &) {
        seiteBeimWaehlen = f.seite();
        return std::optional<QString>();
    };
    f.show();
    f.txtRecipient->setText("b@example.org");
    QTest::mouseClick(f.cmdNext, Qt::LeftButton);
    QTest::mouseClick(f.cmdNext, Qt::LeftButton);
    ASSERT_EQ(f.seite(), 2);
    // One OK is queued for the offline message.
    d.antworte(ui::vbOK);
    QTest::mouseClick(f.cmdNext, Qt::LeftButton);
    EXPECT_EQ(f.seite(), 2);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].text, OfflineText);
    EXPECT_EQ(d.boxen[0].titel, OfflineTitel);
    EXPECT_EQ(seiteBeimWaehlen, 2);
    EXPECT_TRUE(netz.gewaehlt.isEmpty());
    // The dial choice is reset so later tests use the default one.
    waehlauswahl() = {};
}

// In a child: a send to a server that greets and then answers nothing, with the program's dialogs
// and signal handling.
TEST(frmSend, DISABLED_SignalImSenden)
{
    // Runs only in the child started by the next test with TP_SIGNAL_KIND=1; the DISABLED prefix
    // keeps it out of normal runs.
    if (qEnvironmentVariable("TP_SIGNAL_KIND") != "1")
        GTEST_SKIP();
    testenv::clearSettings();
    // Real dialogs and the program's signal handling are installed, so the send runs as in the
    // program.
    ui::InteraktiveDialoge echte;
    ui::setDialoge(&echte);
    gemeinsam::Beenden_bei_Signal(gemeinsam::Notausgang_Ms);
    {
        frmSend f;
        option(OptKey::Router, "1");
        f.txtSenderEMail->setText("a@example.org");
        f.txtRecipient->setText("b@example.org");
        f.txtServerName->setText("127.0.0.1");
        f.txtServerPort->setText(qEnvironmentVariable("TP_SIGNAL_PORT"));
        f.show();
        // The printed line tells the parent that the send is under way, so it can send SIGTERM
        // then.
        QTimer::singleShot(300, &f, [] {
            std::printf("E2E bereit=1\n");
            std::fflush(stdout);
        });
        f.Seite_anzeigen(3);
        // Seite_anzeigen returns once the signal has stopped the send.
        EXPECT_TRUE(gemeinsam::Beenden_durch_Signal());
        EXPECT_EQ(f.lblError->text(), "Der Vorgang wurde abgebrochen.");
    }
    EXPECT_TRUE(versandt().isEmpty());
    // The dialogs set for this process are reset.
    ui::setDialoge(nullptr);
}

// SIGTERM during a send: it stops as after "Sendevorgang abbrechen", nothing asks, and the
// program ends normally (not by the forced end); no copy is kept.
TEST(frmSend, SignalStopsARunningSendAsTheAbortDoes)
{
    QProcess peer;
    peer.start("/usr/bin/python3", {TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py", "smtp", "stall"});
    while (!peer.canReadLine() && peer.waitForReadyRead(10000)) {
    }
    const QString port = QString::fromLatin1(peer.readLine()).trimmed().section(' ', 1);
    ASSERT_FALSE(port.isEmpty());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TP_SIGNAL_KIND", "1");
    env.insert("TP_SIGNAL_PORT", port);
    p.setProcessEnvironment(env);
    // Output channels are merged so the child's gtest summary and the program's messages end up in
    // one text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary again with only the disabled test, which is allowed to run.
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=frmSend.DISABLED_SignalImSenden", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForStarted(10000));
    QString aus;
    QElapsedTimer t;
    t.start();
    // Reads until the ready line appears, the child ends, or 90 seconds pass.
    while (!aus.contains("E2E bereit=1") && p.state() == QProcess::Running && t.elapsed() < 90000) {
        p.waitForReadyRead(100);
        aus += QString::fromLocal8Bit(p.readAll());
    }
    ASSERT_TRUE(aus.contains("E2E bereit=1")) << aus.toStdString();
    ::kill(pid_t(p.processId()), SIGTERM);
    const bool beendet = p.waitForFinished(60000);
    // A child still running after 60 seconds is killed so the run cannot hang; beendet stays false
    // and the assert below fails.
    if (!beendet)
        p.kill(), p.waitForFinished(3000);
    aus += QString::fromLocal8Bit(p.readAll());
    peer.kill();
    peer.waitForFinished();
    ASSERT_TRUE(beendet) << aus.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << aus.toStdString();
    // The child must report its one test as passed and must not print the text of the forced end.
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test")) << aus.toStdString();
    EXPECT_FALSE(aus.contains(QString::fromUtf8("ohne geordnetes Schließen"))) << "ended by force";
}

namespace {

// The scripted SMTP peer with these flags; its port, and its log read as it grows.
struct SmtpPeer {
    QProcess p;
    QString port, log;
    // Starts the peer with the given scenario and takes the port from its first line.
    explicit SmtpPeer(const char *szenario)
    {
        p.start("/usr/bin/python3", {TP_MAIL_TESTS_DIR "/../../scripts/peers/skript_peer.py", "smtp", szenario});
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {
        }
        port = QString::fromLatin1(p.readLine()).trimmed().section(' ', 1);
    }
    ~SmtpPeer()
    {
        p.kill();
        p.waitForFinished();
    }
    // readAllStandardError returns only new output, so each call appends it and returns the whole
    // log so far.
    const QString &lesen()
    {
        log += QString::fromUtf8(p.readAllStandardError());
        return log;
    }
};

void fuerPeer(frmSend &f, const QString &port)
{
    option(OptKey::Router, "1");
    f.txtSenderEMail->setText("a@example.org");
    f.txtRecipient->setText("b@example.org");
    f.txtSubject->setText("Abbruch");
    f.txtServerName->setText("127.0.0.1");
    f.txtServerPort->setText(port);
    // AutoZIP is switched off for every peer test.
    f.chkAutoZIP->setChecked(false);
}

} // namespace

// "Sendevorgang abbrechen" and "Ja" while a slow server takes the data: the window says so, keeps
// no copy, and the server never gets the end of the data, so it delivers nothing.
TEST(frmSend, AbbruchGegenLangsamenServerStelltNichtsZu)
{
    testenv::clearSettings();
    QDir(Pfad_Versandt()).removeRecursively();
    SmtpPeer peer("slow");
    ASSERT_FALSE(peer.port.isEmpty());
    const QString anlage = testenv::tempFolder() + "/gross.bin";
    // One MiB filled from (i * 7919) >> 3, so the data is not uniform and the data phase lasts
    // while the slow server reads.
    QByteArray inhalt(1 << 20, 0);
    for (qsizetype i = 0; i < inhalt.size(); ++i)
        inhalt[i] = char((i * 7919) >> 3);
    ASSERT_TRUE(testenv::writeFile(anlage, inhalt));
    ScriptedDialoge d;
    frmSend f;
    fuerPeer(f, peer.port);
    f.Anlage_hinzufuegen(anlage);
    f.show();
    QTimer warten;
    bool geklickt = false;
    QObject::connect(&warten, &QTimer::timeout, &f, [&] {
        // once the data flows (and the server has some of it): the real button, then "Ja"
        if (geklickt || !peer.lesen().contains("C: DATA"))
            return;
        geklickt = true;
        d.antworte(vbYes);
        QTest::mouseClick(f.cmdAbort, Qt::LeftButton);
    });
    warten.start(100);
    f.Seite_anzeigen(3);
    warten.stop();
    ASSERT_TRUE(geklickt);
    EXPECT_EQ(d.meldungsTexte(), QStringList({"Sendevorgang wirklich abbrechen?"}));
    EXPECT_EQ(f.lblStatus->text(), "Fehler!");
    EXPECT_EQ(f.lblError->text(), "Der Vorgang wurde abgebrochen.");
    EXPECT_TRUE(versandt().isEmpty());
    // The server sees the line end; the message never arrives whole.
    QElapsedTimer uhr;
    uhr.start();
    // Waits up to 120 seconds for the peer to log that the connection closed.
    while (!peer.lesen().contains("CLOSED") && uhr.elapsed() < 120000)
        QTest::qWait(50);
    EXPECT_TRUE(peer.lesen().contains("CLOSED"));
    EXPECT_FALSE(peer.lesen().contains("DELIVERED")) << peer.lesen().toStdString();
}

// A cancel after the end of the data has gone: the server has the message, so the window waits
// for its answer, says that it was sent and keeps the copy.
TEST(frmSend, AbbruchNachDemEndeDerDatenMeldetGesendet)
{
    testenv::clearSettings();
    QDir(Pfad_Versandt()).removeRecursively();
    SmtpPeer peer("late-ok");
    ASSERT_FALSE(peer.port.isEmpty());
    ScriptedDialoge d;
    frmSend f;
    fuerPeer(f, peer.port);
    f.show();
    QTimer warten;
    QString statusNachKlick;
    QObject::connect(&warten, &QTimer::timeout, &f, [&] {
        // Clicks once, only after the peer has logged DELIVERED, so the end of the data has
        // already gone out.
        if (!statusNachKlick.isEmpty() || !peer.lesen().contains("DELIVERED"))
            return;
        d.antworte(vbYes);
        QTest::mouseClick(f.cmdAbort, Qt::LeftButton);
        statusNachKlick = f.lblStatus->text();
    });
    warten.start(50);
    f.Seite_anzeigen(3);
    warten.stop();
    // Right after the click the status says the message is already complete at the server.
    EXPECT_TRUE(statusNachKlick.contains(QString::fromUtf8("bereits vollständig beim Server"))) << statusNachKlick.toStdString();
    EXPECT_TRUE(f.lblStatus->text().startsWith("Nachricht versandt (")) << f.lblStatus->text().toStdString();
    EXPECT_EQ(versandt().size(), 1);
}

// With SMTP-AUTH against a server without TLS the window asks once (default "Nein"): "Nein"
// sends nothing, not even the login; "Ja" is kept and sends.
TEST(frmSend, KennwortImKlartextNurNachJa)
{
    testenv::clearSettings();
    QDir(Pfad_Versandt()).removeRecursively();
    SmtpPeer peer("ok");
    ASSERT_FALSE(peer.port.isEmpty());
    ScriptedDialoge d;
    frmSend f;
    fuerPeer(f, peer.port);
    f.chkSMTPAUTH->setChecked(true);
    f.txtUserName->setText("anna");
    f.txtPassword->setText("geheim");
    f.show();
    // "Nein" is queued for the question about the unencrypted connection.
    d.antworte(vbNo);
    f.Seite_anzeigen(3);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].titel, QString::fromUtf8("Unverschlüsselte Verbindung"));
    // The box's default button is "Nein".
    EXPECT_EQ(ui::msgVorgabeErgebnis(d.boxen[0].stil), vbNo);
    EXPECT_EQ(f.lblStatus->text(), "Fehler!");
    EXPECT_TRUE(versandt().isEmpty());
    // Neither the MAIL nor the AUTH command reached the peer.
    EXPECT_FALSE(peer.lesen().contains("C: MAIL")) << peer.lesen().toStdString();
    EXPECT_FALSE(peer.lesen().contains("C: AUTH")) << peer.lesen().toStdString();

    // "Nein" is kept: "Erneut senden" does not ask again and sends nothing
    f.cmdAbort->click();
    EXPECT_EQ(d.boxen.size(), 1);
    EXPECT_TRUE(f.lblError->text().contains("festgelegt")) << f.lblError->text().toStdString();

    // another account (user) says "Ja": sent, and the note says it went in the clear
    f.txtUserName->setText("bert");
    d.antworte(vbYes);
    f.Seite_anzeigen(3);
    EXPECT_EQ(d.boxen.size(), 2);
    EXPECT_TRUE(f.lblStatus->text().startsWith("Nachricht versandt (")) << f.lblError->text().toStdString();
    EXPECT_EQ(versandt().size(), 1);
    // The same account sends again without a new question, so the count of boxes stays at 2.
    d.antworte(vbYes);
    f.Seite_anzeigen(3);
    EXPECT_EQ(d.boxen.size(), 2) << "asked once";
}
