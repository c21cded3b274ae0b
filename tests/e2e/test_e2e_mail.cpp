// The mail end to end: the real reading window on the test display, the real characters and the
// test sound server. A German mail waits on the test POP3 server; "&E-Mail Programm" opens
// the mail panel, "Mails &abrufen" fetches it, the message list shows it in the viewer, which reads
// it aloud (heard on a null sink of the test's own); "&Beantworten" fills the send window, which
// sends the reply to the test SMTP server. Screenshots of the viewer and of the send window are
// left in the build folder.
#include "e2e/E2E.h"
#include "e2e/ProtokollAgent.h"
#include "mail/Pop3Peers.h"

#include "documents/MimeMessage.h"
#include "mail/ansicht/Nachrichtenleser.h"
#include "mail/empfang/Empfang.h"
#include "mail/empfang/frmMessages.h"
#include "mail/empfang/frmRecieve.h"
#include "mail/frm_eMail.h"
#include "mail/senden/frmSend.h"
#include "platform/agent/SpeechEngine.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "settings/OptionenKeys.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

using agent::SpeechEngine;
using agent::agentControl;
using agent::setAgentControl;

namespace Optionen = optionen::Optionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using namespace e2e;

using ui::ScriptedDialoge;
using ui::vbYes;

namespace {
// Turns UTF-8 source literals into QString, so the umlauts in the sender, subject and body texts
// survive unchanged.
QString u(const char *s) { return QString::fromUtf8(s); }
// The four screenshots are deleted by the parent before the child starts and checked for
// loadability at the end, so an image left from an earlier run cannot pass.
const QString kBildLeser = QStringLiteral(TP_BUILD_DIR "/tests/e2e_mail_leser.png");
const QString kBildSenden = QStringLiteral(TP_BUILD_DIR "/tests/e2e_mail_senden.png");
const QString kBildEmpfaenger = QStringLiteral(TP_BUILD_DIR "/tests/e2e_mail_senden_empfaenger.png");
const QString kBildServer = QStringLiteral(TP_BUILD_DIR "/tests/e2e_mail_senden_server.png");
const QString kAbsender = QStringLiteral("juergen@example.org");
// The parent stores this body as UTF-8 in the POP3 mailbox. The child expects it in the third
// speech request and as the quoted text of the reply.
const QString kRumpf = u("Liebe Anna, die Brötchen für Samstag sind bestellt. Schöne Grüße aus Köln, Jürgen.");
const QString kDank = u("Danke für die Brötchen! Bis Samstag.");

// The subject of this run: the process id makes it ours among what the servers hold.
QString betreff(const QString &nummer) { return u("Grüße aus Köln ") + nummer; }

// Grabs the window through the primary screen by its native window id; the result is false only
// when the image cannot be written to the path.
bool bildSpeichern(QWidget *w, const QString &pfad)
{
    return QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage().save(pfad);
}
} // namespace

// Runs only in the child process the parent test starts. It takes the subject number and the POP3
// user from environment variables the parent set.
TEST(E2EMail, DISABLED_Kind)
{
    if (!imKind())
        GTEST_SKIP();
    const QString nummer = qEnvironmentVariable("TP_E2E_MAIL_NUMMER");
    Optionen::Schreiben(QStringLiteral("20"), QStringLiteral("0")); // no greeting
    Optionen::Schreiben(QStringLiteral("26"), QStringLiteral("1")); // a permanent connection: no dial offer
    Optionen::Schreiben(QStringLiteral("25"), QStringLiteral("0")); // no hang-up offer

    const QString senke = qEnvironmentVariable("TP_E2E_SINK");
    SpeechEngine::setOutputDevice(senke.toUtf8());
    ProtokollAgent agent;
    setAgentControl(&agent);
    // A box with no queued answer goes to an empty handler. Only the quit question at the end of
    // the send wizard gets an answer, vbYes, queued in step 5.
    ScriptedDialoge dialoge;
    dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    // The menus and the receive, send and viewer parts are set up before the reading window opens.
    Menues_einrichten();
    mail::Empfang_einrichten();
    mail::Senden_einrichten();
    mail::Leser_einrichten();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(stillWerden(500, 20000));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Recording starts only once the window is idle, so millisecond positions such as abrufMs
    // count from this point, not from program start.
    Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke + QStringLiteral(".monitor")));
    // Dropping any requests made while opening lets the later checks index the mail's three
    // requests from 0.
    agent.auftraege.clear();

    // The steps run from a timer inside the modal windows' own loops; a click that opens a modal
    // window is posted, so that the timer goes on meanwhile.
    int schritt = 0;
    // A non-empty fehler ends the outer wait early; the empty strings are filled from the windows
    // in steps 2 and 4.
    QString fehler, empfaenger, antwortBetreff, antwortText, gesehenVon, gesehenBetreff;
    // -1 means not yet: abrufMs until the fetch is clicked, stillSeit while the speech output is
    // busy.
    qint64 abrufMs = -1, stillSeit = -1;
    QElapsedTimer uhr;
    uhr.start();
    QTimer takt;
    takt.setInterval(50);
    int gemeldeterSchritt = -1;
    // Every 50 ms this pumps the recording and advances a step machine by looking at whichever
    // modal window is active.
    QObject::connect(&takt, &QTimer::timeout, [&] {
        mikro.pumpen();
        if (schritt != gemeldeterSchritt)
            melden("schritt", gemeldeterSchritt = schritt); // in the output when the child hangs
        QWidget *modal = QApplication::activeModalWidget();
        // After 150 s the child prints the state and ends at once with _Exit, which skips
        // destructors and exit handlers because control is stuck inside nested modal loops. The
        // parent's limit of 200 s leaves time for this message to appear first.
        if (uhr.elapsed() > 150000) {
            // the waits below run inside the modal windows: end here with what is on the screen
            QString lage = modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("-");
            if (auto *r = qobject_cast<mail::frmRecieve *>(modal))
                lage += " " + r->lblStatus->text() + QStringLiteral(" rows %1").arg(r->lvwMails->topLevelItemCount());
            if (auto *s = qobject_cast<mail::frmSend *>(modal))
                lage += " " + s->lblStatus->text() + " " + s->lblError->text();
            for (const auto &b : dialoge.boxen)
                lage += " | " + b.titel + ": " + b.text;
            std::printf("E2E hangs in step %d: %s\n", schritt, qPrintable(lage));
            std::fflush(stdout);
            std::_Exit(1);
        }
        // Each case acts only when its expected window is the active modal one; otherwise nothing
        // happens until the next tick.
        switch (schritt) {
        case 0:
            // Step 0: the receive wizard has opened modally from the panel button; its first page
            // is filled.
            if (auto *r = qobject_cast<mail::frmRecieve *>(modal)) {
                // the first mailbox typed in, as a new user does
                r->txtServerName->setText(QStringLiteral("localhost"));
                r->txtServerPort->setText(qEnvironmentVariable("TP_POP3_PORT"));
                r->txtUserName->setText(qEnvironmentVariable("TP_E2E_POP3_USER"));
                r->txtPassword->setText(qEnvironmentVariable("TP_POP3_ANYPASS"));
                r->chkSave->click(); // "Diese Angaben speichern": the wizard fetches from stored mailboxes
                QTest::mouseClick(r->cmdNext, Qt::LeftButton);
                schritt = 1;
            }
            break;
        case 1:
            // Step 1 waits until the wizard is idle with exactly one listed mail and fetching
            // enabled. abrufMs is taken just before the click, so any sound before it counts
            // against the silence check.
            if (auto *r = qobject_cast<mail::frmRecieve *>(modal);
                r && !r->arbeitet() && r->lvwMails->topLevelItemCount() == 1 && r->cmdFetch->isEnabled()) {
                abrufMs = mikro.ms();
                QTest::mouseClick(r->cmdFetch, Qt::LeftButton);
                schritt = 2;
            }
            break;
        case 2:
            // the list with the new mail, shown in the viewer and read aloud
            if (auto *l = qobject_cast<mail::frmMessages *>(modal)) {
                auto *leser = l->findChild<mail::Nachrichtenleser *>();
                // The viewer must show a subject and at least three requests must exist (sender,
                // subject, body) before step 3 begins.
                if (!leser || leser->txtSubject->text().isEmpty() || agent.auftraege.size() < 3)
                    break;
                gesehenVon = leser->txtFrom->text();
                gesehenBetreff = leser->txtSubject->text();
                schritt = 3;
            }
            break;
        case 3:
            // until the reading has ended
            if (agentControl()->AudioOutput_Status() != 0) {
                stillSeit = -1;
            } else if (stillSeit < 0) {
                stillSeit = uhr.elapsed();
            } else if (uhr.elapsed() - stillSeit > 1000) {
                auto *l = qobject_cast<mail::frmMessages *>(modal);
                if (!l) {
                    fehler = "the list is gone";
                    schritt = 99;
                    break;
                }
                if (!bildSpeichern(l, kBildLeser))
                    fehler = "no screenshot of the viewer";
                QTimer::singleShot(0, l, [l] { QTest::mouseClick(l->cmdAntwort, Qt::LeftButton); });
                schritt = 4;
            }
            break;
        case 4:
            // The prefilled recipient, subject and text are read before anything is typed. The two
            // direct cmdNext clicks only turn wizard pages, while the last one is posted because
            // it sends.
            if (auto *s = qobject_cast<mail::frmSend *>(modal)) {
                empfaenger = s->txtRecipient->text();
                antwortBetreff = s->txtSubject->text();
                antwortText = s->txtMessage->toPlainText();
                s->txtSenderName->setText(u("Anna Bäcker"));
                s->txtSenderEMail->setText(QStringLiteral("anna@example.org"));
                // The pause lets the window repaint, so the screenshot shows the typed sender.
                QTest::qWait(300);
                if (!bildSpeichern(s, kBildEmpfaenger))
                    fehler = "no screenshot of the send window";
                QTest::mouseClick(s->cmdNext, Qt::LeftButton);
                // the reply's own words above the quoted mail
                s->txtMessage->moveCursor(QTextCursor::Start);
                s->txtMessage->insertPlainText(kDank + QStringLiteral("\n\n"));
                QTest::qWait(300);
                if (!bildSpeichern(s, kBildSenden))
                    fehler = "no screenshot of the send window";
                QTest::mouseClick(s->cmdNext, Qt::LeftButton);
                s->txtServerName->setText(QStringLiteral("127.0.0.1"));
                s->txtServerPort->setText(qEnvironmentVariable("TP_SMTP_PORT"));
                s->chkSMTPAUTH->setChecked(true);
                s->txtUserName->setText(qEnvironmentVariable("TP_SMTP_USER"));
                s->txtPassword->setText(qEnvironmentVariable("TP_SMTP_PASS"));
                QTest::qWait(300);
                if (!bildSpeichern(s, kBildServer))
                    fehler = "no screenshot of the send window";
                QTimer::singleShot(0, s, [s] { QTest::mouseClick(s->cmdNext, Qt::LeftButton); }); // "&Fertig"
                schritt = 5;
            }
            break;
        case 5:
            // Page 3 with Cancel enabled is taken as sending finished; the status line must then
            // begin with "Nachricht versandt (".
            if (auto *s = qobject_cast<mail::frmSend *>(modal); s && s->seite() == 3 && s->cmdCancel->isEnabled()) {
                if (!s->lblStatus->text().startsWith(QStringLiteral("Nachricht versandt (")))
                    fehler = "sending: " + s->lblStatus->text() + " " + s->lblError->text();
                // The answer is queued before the posted Cancel click raises the question.
                dialoge.antworte(vbYes); // "Soll der Assistent jetzt wirklich beendet werden?"
                QTimer::singleShot(0, s, [s] { QTest::mouseClick(s->cmdCancel, Qt::LeftButton); });
                schritt = 6;
            }
            break;
        case 6:
            if (auto *l = qobject_cast<mail::frmMessages *>(modal)) {
                QTimer::singleShot(0, l, [l] { QTest::mouseClick(l->cmdExit, Qt::LeftButton); });
                schritt = 7;
            }
            break;
        case 7:
            // Step 7 waits until no modal window is left and the mail panel is visible again, then
            // closes the panel.
            if (mail::frm_eMail *p = mail::frm_eMail::offen(); p && p->isVisible() && !modal) {
                QTimer::singleShot(0, p, [p] { QTest::mouseClick(p->cmdExit, Qt::LeftButton); });
                schritt = 8;
            }
            break;
        default: break;
        }
    });
    takt.start();
    Lesefenster_Menues *menues = Lesefenster_Menues::von(*w);
    ASSERT_NE(menues, nullptr);
    menues->punkt(QStringLiteral("mnuEMail"))->trigger(); // "&E-Mail Programm"
    ASSERT_TRUE(wartenBis([] { return mail::frm_eMail::offen() != nullptr; }, 5000)) << "the mail panel opens";
    mail::frm_eMail *panel = mail::frm_eMail::offen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The panel button opens the receive wizard modally, so its click is posted and the wait below
    // keeps the event loop running.
    QTimer::singleShot(0, panel, [panel] { QTest::mouseClick(panel->cmdItem[2], Qt::LeftButton); });
    // The wait's own result is not checked; the step number compared just after it decides
    // success.
    wartenBis([&] { return schritt >= 8 || !fehler.isEmpty(); }, 150000);
    takt.stop();
    // The recording stops after the timer, so nothing pumps into it once it has stopped.
    const QByteArray roh = mikro.stoppen();
    ASSERT_EQ(schritt, 8) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_TRUE(wartenBis([] { return mail::frm_eMail::offen() == nullptr; }, 5000));
    EXPECT_TRUE(w->isEnabled()) << "the reading window works again";

    // shown and read aloud: sender's name, subject, body, in three requests
    EXPECT_EQ(gesehenVon, u("Jürgen Müller <juergen@example.org>"));
    EXPECT_EQ(gesehenBetreff, betreff(nummer));
    ASSERT_GE(agent.auftraege.size(), 3);
    EXPECT_TRUE(agent.auftraege[0].text.endsWith(u("Von: Jürgen Müller "))) << agent.auftraege[0].text.toStdString();
    EXPECT_TRUE(agent.auftraege[1].text.endsWith("Betreff:" + betreff(nummer))) << agent.auftraege[1].text.toStdString();
    EXPECT_TRUE(agent.auftraege[2].text.contains(kRumpf)) << agent.auftraege[2].text.toStdString();
    // heard on the sink after the fetch, not before
    ASSERT_GE(abrufMs, 0);
    // Converts the fetch time to a sample index; doubling it gives bytes for 16-bit samples. For
    // example, 12000 ms at a rate of 16000 gives 192000 samples, or 384000 bytes.
    const qsizetype ab = qsizetype(abrufMs * Rate / 1000);
    EXPECT_EQ(testton::ersterLaut(roh.left(ab * 2), 0, 300), -1) << "silence before the fetch";
    const QByteArray danach = roh.mid(ab * 2);
    melden("laut", lautMs(danach));
    EXPECT_GT(lautMs(danach), 2000) << "the mail is heard";
    EXPECT_GT(spitze(danach), 1500) << "clearly audible";

    // the send window filled as a reply
    EXPECT_EQ(empfaenger, kAbsender);
    EXPECT_EQ(antwortBetreff, "Re: " + betreff(nummer));
    EXPECT_TRUE(antwortText.startsWith(u("ANTWORT ZU FOLGENDER NACHRICHT:\n==========================\n") + kRumpf))
        << antwortText.toStdString();

    w->cmdEnde_Click();
    wartenBis([] { return frmLesen::offen() == nullptr; }, 5000);
    stillWerden(300, 3000);
    setAgentControl(nullptr);
}

// The parent side needs the mail test servers' environment and skips without it.
TEST(E2EMail, FetchedMailIsReadAloudAndTheReplyArrives)
{
    for (const char *v : {"TP_POP3_PORT", "TP_POP3_MAILDIR", "TP_SMTP_PORT", "TP_SMTP_DIR"})
        if (qEnvironmentVariableIsEmpty(v))
            GTEST_SKIP() << v << " unset: no mail test servers (scripts/test.sh starts them)";
    // The parent's process id makes the subject unique, so this run's mail and reply can be told
    // apart on the servers.
    const QString nummer = QString::number(QCoreApplication::applicationPid());
    testpop3::Dovecot dovecot;
    QString grund;
    if (!dovecot.starten(&grund))
        GTEST_SKIP() << grund.toStdString();
    // Sender name and subject are RFC 2047 Q-encoded UTF-8, so the viewer must decode them to
    // match the plain-text values the child compares.
    const QByteArray mail = testpop3::nachricht("=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <juergen@example.org>",
                                                "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln_" + nummer.toLatin1() + "?=",
                                                kRumpf.toUtf8());
    // The mailbox "e2e" holds exactly this one message; the child's step 1 waits for one listed
    // row.
    dovecot.postfach("e2e", {mail});
    // The child reads the mailbox user from this variable when it fills the wizard.
    qputenv("TP_E2E_POP3_USER", testpop3::Dovecot::benutzer("e2e").toUtf8());
    qputenv("TP_E2E_MAIL_NUMMER", nummer.toUtf8());
    QFile::remove(kBildLeser);
    QFile::remove(kBildSenden);
    QFile::remove(kBildEmpfaenger);
    QFile::remove(kBildServer);

    // The 200000 ms limit is above the child's own 150000 ms hang limit.
    const QString aus = imKindPruefen("E2EMail.DISABLED_Kind", QStringLiteral("mail"), 200000);
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_EQ(dovecot.inhalt("e2e").size(), 1) << "fetched, and kept on the server as the wizard's default";

    // what the SMTP server received: the reply to the sender, umlauts intact
    const QDir eingang(qEnvironmentVariable("TP_SMTP_DIR"));
    QString gefunden;
    // Files are read in name order and the last match by subject wins; only replies to this run's
    // subject qualify.
    for (const QString &n : eingang.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
        dokumente::MimeMessage m;
        if (m.LoadFromFile(eingang.filePath(n)) && m.Subject() == "Re: " + betreff(nummer))
            gefunden = eingang.filePath(n);
    }
    ASSERT_FALSE(gefunden.isEmpty()) << "the reply arrived";
    dokumente::MimeMessage antwort;
    ASSERT_TRUE(antwort.LoadFromFile(gefunden));
    EXPECT_TRUE(antwort.To().contains(kAbsender)) << antwort.To().toStdString();
    EXPECT_TRUE(antwort.From().contains("anna@example.org")) << antwort.From().toStdString();
    EXPECT_TRUE(antwort.From().contains(u("Anna Bäcker"))) << antwort.From().toStdString();
    const QString text = antwort.TextBody();
    EXPECT_TRUE(text.startsWith(kDank)) << text.toStdString();
    EXPECT_TRUE(text.contains(kRumpf)) << text.toStdString();
    // The envelope is a JSON file beside the message with the same name, where chopped(4) drops
    // ".eml". Its "to" and "from" are the SMTP envelope, checked apart from the headers.
    QFile umschlag(gefunden.chopped(4) + ".json");
    ASSERT_TRUE(umschlag.open(QIODevice::ReadOnly));
    const QJsonObject j = QJsonDocument::fromJson(umschlag.readAll()).object();
    EXPECT_EQ(j.value("to").toArray(), QJsonArray({kAbsender}));
    EXPECT_EQ(j.value("from").toString(), "anna@example.org");

    // Each screenshot must load as an image, which shows the child saved it in this run.
    EXPECT_FALSE(QImage(kBildLeser).isNull()) << "the viewer's screenshot";
    EXPECT_FALSE(QImage(kBildSenden).isNull()) << "the send window's screenshot";
    EXPECT_FALSE(QImage(kBildEmpfaenger).isNull()) << "the send window's first page";
    EXPECT_FALSE(QImage(kBildServer).isNull()) << "the send window's server page";
}
