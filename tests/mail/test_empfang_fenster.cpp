#include "mail/empfang/Empfang.h"
#include "mail/empfang/frmMessages.h"
#include "mail/empfang/frmRecieve.h"
#include "mail/MailKonten.h"
#include "mail/MailOrdner.h"
#include "mail/frm_eMail.h"
#include "mail/frmMailKonten.h"
#include "mail/pop3/Postablage.h"
#include "mail/tls/Verbindungsschutz.h"

#include "FakeNetz.h"
#include "Pop3Peers.h"
#include "mail/Onlinepruefung.h"
#include "common/Beenden.h"
#include "common/ProgrammInfo.h"
#include "platform/files/SafeFile.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/InteraktiveDialoge.h"
#include "platform/ui/ScriptedDialoge.h"
#include "platform/ui/Twips.h"
#include "settings/OptionenKeys.h"
#include "support/Schirmbild.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using namespace mail;

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

using ui::ScriptedDialoge;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;

namespace {

testpop3::Dovecot *server = nullptr;
QString serverGrund;

testpop3::Dovecot &dovecot()
{
    if (!server && serverGrund.isEmpty()) {
        server = new testpop3::Dovecot;
        server->starten(&serverGrund);
    }
    return *server;
}

struct Aufraeumen : ::testing::Environment {
    void TearDown() override { delete server; }
};
const auto *aufraeumen = ::testing::AddGlobalTestEnvironment(new Aufraeumen);

const QList<QByteArray> annasPost = {
    testpop3::nachricht("=?utf-8?q?J=C3=BCrgen?= <j@example.org>", "=?iso-8859-1?q?Gr=FC=DFe_aus_K=F6ln?=", "eins"),
    testpop3::nachricht("b@example.org", "Zweite", "zwei")};
const QList<QByteArray> bertsPost = {testpop3::nachricht("c@example.org", "=?utf-8?b?w5xiZXJ3ZWlzdW5n?=", "a"),
                                     testpop3::nachricht("d@example.org", "Termin", "b"),
                                     testpop3::nachricht("e@example.org", "Straße", "c")};

// Two stored accounts on the test server, online through the router setting.
void zweiKonten(bool annaFalsch = false)
{
    testenv::clearSettings();
    if (!dovecot().port)
        return;
    dovecot().postfach("anna", annasPost);
    dovecot().postfach("bert", bertsPost);
    const QString port = QString::number(dovecot().port);
    const QString kennwort = testpop3::Dovecot::kennwort();
    CheckMail_schreiben(QStringList{"localhost|" + testpop3::Dovecot::benutzer("anna") + "|"
                                        + (annaFalsch ? "falsch" : kennwort) + "|" + port,
                                    "localhost|" + testpop3::Dovecot::benutzer("bert") + "|" + kennwort + "|" + port}
                            .join(Satztrenner));
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router),
                         "1");
}

bool warteAufArbeit(frmRecieve &w, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (w.arbeitet() && t.elapsed() < ms)
        QTest::qWait(20);
    return !w.arbeitet();
}

QStringList keys(QTreeWidget *l)
{
    QStringList k;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        k << l->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return k;
}

void leeren(const QString &ordner)
{
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);
}

} // namespace

TEST(frmRecieve, SeiteNullUndKnoepfe)
{
    testenv::clearSettings();
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    QApplication::setActiveWindow(&w);
    // after loading
    EXPECT_EQ(w.seite(), 0);
    EXPECT_FALSE(w.cmdBack->isEnabled());
    EXPECT_TRUE(w.cmdNext->isEnabled());
    EXPECT_EQ(w.cmdNext->text(), "&Fertig");
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_FALSE(w.cmdFetch->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.txtServerPort->text(), "110");
    EXPECT_EQ(w.txtServerPort->maxLength(), 5);
    // nothing typed: the focus goes to the server box, "Diese Angaben speichern" is cleared
    w.chkSave->setChecked(true);
    w.txtServerName->setText("x");
    w.txtServerName->clear();
    w.cmdNext->click();
    EXPECT_EQ(w.seite(), 0);
    EXPECT_TRUE(w.txtServerName->hasFocus());
    EXPECT_FALSE(w.chkSave->isChecked());
    // a port that is no port is refused like an empty one
    w.txtServerName->setText("localhost");
    w.txtUserName->setText("u");
    w.txtPassword->setText("p");
    w.txtServerPort->setText("70000");
    w.cmdNext->click();
    EXPECT_EQ(w.seite(), 0);
    EXPECT_TRUE(w.txtServerPort->hasFocus());
    // title-bar close: No keeps the wizard, Yes ends it with an empty tag
    d.antworte(vbNo);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    d.antworte(vbYes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.tag(), "");
    ASSERT_EQ(d.boxen.size(), 2);
    EXPECT_EQ(d.boxen[0].text, "Soll der Assistent jetzt wirklich beendet werden?");
    EXPECT_EQ(d.boxen[0].titel, "Neue Nachrichten abrufen");
}

TEST(frmRecieve, NeueMailadresseVergleichtGanzeSaetze)
{
    testenv::clearSettings();
    CheckMail_schreiben("srv|u|pw|110");
    ScriptedDialoge d;
    frmRecieve w;
    EXPECT_EQ(w.txtServerName->text(), "srv");
    EXPECT_TRUE(w.chkSave->isChecked());
    auto tippen = [&](const QString &server, const QString &pw, const QString &port) {
        w.txtServerName->setText(server);
        w.txtUserName->setText("u");
        w.txtPassword->setText(pw);
        w.txtServerPort->setText(port);
        w.ALLE_Felder();
    };
    tippen("srv", "pw", "11"); // a part of a stored record is a new mailbox
    EXPECT_EQ(CheckMail_lesen(), "srv|u|pw|11~||*srv|u|pw|110");
    tippen("srv", "neu", "110"); // another password replaces the old one
    EXPECT_EQ(CheckMail_lesen(), "srv|u|pw|11~||*srv|u|neu|110");
    for (int i = 3; i <= 7; ++i)
        tippen(QStringLiteral("s%1").arg(i), "p", "110");
    EXPECT_EQ(Datensaetze(CheckMail_lesen()).size(), 6); // a seventh is not stored
    EXPECT_FALSE(CheckMail_lesen().contains("s7|"));
    EXPECT_TRUE(d.boxen.isEmpty());
}

TEST(frmRecieve, OfflineBleibtAufSeiteNullBisGewaehltIst)
{
    testenv::clearSettings();
    CheckMail_schreiben("localhost|u|p|110");
    FakeNetz netz;
    netz.waehlbar = {{"/c/1", "UMTS", "gsm", ""}};
    std::optional<QString> wahl;
    waehlauswahl() = [&](QWidget *, const QList<Verbindung> &) { return wahl; };
    ScriptedDialoge d;
    frmRecieve w;
    w.chkSave->setChecked(false);
    // the message comes when the wizard is back on page 0
    int seiteBeiMeldung = -1, seiteBeimWaehlen = -1;
    d.beiFehlenderAntwort = [&](const ScriptedDialoge::Box &) { seiteBeiMeldung = w.seite(); };
    waehlauswahl() = [&](QWidget *, const QList<Verbindung> &) {
        seiteBeimWaehlen = w.seite();
        return wahl;
    };
    w.cmdNext->click();
    d.beiFehlenderAntwort = {};
    EXPECT_EQ(seiteBeiMeldung, 0);
    EXPECT_EQ(seiteBeimWaehlen, 0);
    EXPECT_EQ(w.seite(), 0);
    EXPECT_FALSE(w.arbeitet());
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].titel, "Keine Verbindung zum Internet!");
    // without "Diese Angaben speichern" the stored accounts are gone, but still listed in this run
    EXPECT_EQ(CheckMail_lesen(), "");
    // dialled: the list is built
    wahl = QStringLiteral("/c/1");
    d.antworte(vbOK);
    w.txtServerName->setText("localhost");
    w.txtUserName->setText("u");
    w.txtPassword->setText("p");
    w.cmdNext->click();
    EXPECT_EQ(w.seite(), 1);
    EXPECT_TRUE(w.arbeitet());
    ASSERT_TRUE(warteAufArbeit(w));
    waehlauswahl() = {};
}

// "Weitere Mailkonten anlegen bzw. verwalten": the accounts dialog, modal; what it stores fills
// page 0 afresh, with "Diese Angaben speichern" checked and the focus on "&Weiter >".
TEST(frmRecieve, WeitereMailkontenFuelltSeiteNull)
{
    testenv::clearSettings();
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.txtServerName->text().isEmpty());
    EXPECT_FALSE(w.chkSave->isChecked());
    bool modal = false;
    auto *uhr = new QTimer(&w);
    QObject::connect(uhr, &QTimer::timeout, uhr, [&, uhr] {
        auto *k = qobject_cast<frmMailKonten *>(QApplication::activeModalWidget());
        if (!k)
            return;
        uhr->stop();
        modal = k->isModal();
        k->txtMail[0]->setText("pop.example.org");
        k->txtMail[1]->setText("anna");
        k->txtMail[2]->setText("geheim");
        k->txtMail[3]->setText("995");
        k->cmdNext->click();
    });
    uhr->start(50);
    QTest::mouseClick(w.cmdMailkonten, Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_EQ(w.txtServerName->text(), "pop.example.org");
    EXPECT_EQ(w.txtUserName->text(), "anna");
    EXPECT_EQ(w.txtPassword->text(), "geheim");
    EXPECT_EQ(w.txtServerPort->text(), "995");
    EXPECT_TRUE(w.chkSave->isChecked());
    EXPECT_EQ(w.focusWidget(), w.cmdNext);
    EXPECT_TRUE(d.boxen.isEmpty());
}

// A fetch that fails (the line drops during the first retrieval) keeps the wizard open with
// "Fehler:" in the status line and no "OK".
TEST(frmRecieve, MisslungenerAbrufLaesstDenAssistentenOffen)
{
    testenv::clearSettings();
    const QByteArray boxen = R"([[{"uid": "a", "data": "Subject: A\r\n\r\n)" + QByteArray(4000, 'a')
                             + R"(\r\n"}, {"uid": "b", "data": "Subject: B\r\n\r\nb\r\n"}]])";
    testpop3::FehlerPeer peer(R"({"user": "u", "pass": "p", "drop_retr": 1, "boxes": )" + boxen + "}");
    ASSERT_TRUE(peer.laeuft());
    CheckMail_schreiben("127.0.0.1|u|p|" + QString::number(peer.port));
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    ASSERT_TRUE(warteAufArbeit(w));
    ASSERT_EQ(w.lvwMails->topLevelItemCount(), 2);
    {
        // the date column as wide as a date: "Größe" stays in view
        QHeaderView *kopf = w.lvwMails->header();
        EXPECT_LE(kopf->sectionSize(0), w.lvwMails->fontMetrics().horizontalAdvance("00.00.0000 00:00:00") + 50);
        EXPECT_LE(kopf->sectionViewportPosition(3) + kopf->fontMetrics().horizontalAdvance("Größe") + 8,
                  w.lvwMails->viewport()->width());
        testenv::schirmbild("empfang");
    }
    QTest::mouseClick(w.cmdFetch, Qt::LeftButton);
    ASSERT_TRUE(warteAufArbeit(w));
    EXPECT_TRUE(w.isVisible()) << "the wizard stays open";
    EXPECT_EQ(w.tag(), "");
    EXPECT_TRUE(w.lblStatus->text().startsWith("Fehler: ")) << w.lblStatus->text().toStdString();
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(d.boxen.isEmpty());
}

TEST(frmRecieve, ListetHoltUndMeldetOK)
{
    zweiKonten();
    if (!serverGrund.isEmpty())
        GTEST_SKIP() << serverGrund.toStdString();
    leeren(Pfad_Posteingang());
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    EXPECT_EQ(w.txtUserName->text(), testpop3::Dovecot::benutzer("anna"));
    w.cmdNext->click();
    // while listing: every button off but "Abbrechen", which stops the work
    EXPECT_EQ(w.seite(), 1);
    EXPECT_TRUE(w.arbeitet());
    for (QPushButton *b : {w.cmdBack, w.cmdNext, w.cmdFetch, w.cmdDelete})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    ASSERT_TRUE(warteAufArbeit(w));
    EXPECT_TRUE(d.boxen.isEmpty());
    EXPECT_EQ(keys(w.lvwMails), QStringList({"Msg_00_1", "Msg_00_2", "Msg_01_1", "Msg_01_2", "Msg_01_3"}));
    EXPECT_EQ(w.lvwMails->topLevelItem(0)->text(2), "Grüße aus Köln");
    EXPECT_EQ(w.lvwMails->topLevelItem(0)->text(1), "Jürgen <j@example.org>");
    EXPECT_EQ(w.lvwMails->topLevelItem(0)->text(3), "1 KB");
    EXPECT_EQ(w.lvwMails->topLevelItem(2)->text(2), "Überweisung");
    EXPECT_TRUE(w.cmdBack->isEnabled());
    EXPECT_FALSE(w.cmdNext->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.cmdFetch->isEnabled());
    EXPECT_TRUE(w.cmdDelete->isEnabled());

    // nothing checked: the message, the wizard stays
    w.cmdCheck->click();
    EXPECT_EQ(w.cmdCheck->text(), "Alle &markieren");
    w.cmdFetch->click();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].text, "Es sind keine Nachrichten zum Abrufen markiert!  ");
    EXPECT_EQ(d.boxen[0].titel, "Nachrichten abrufen");
    EXPECT_TRUE(w.isVisible());

    w.cmdCheck->click();
    w.cmdFetch->click();
    ASSERT_TRUE(warteAufArbeit(w));
    EXPECT_EQ(w.tag(), "OK") << w.lblStatus->text().toStdString();
    EXPECT_FALSE(w.isVisible());
    const QStringList eml = QDir(Pfad_Posteingang()).entryList({"*.eml"}, QDir::Files);
    const QStringList neu = QDir(Pfad_Posteingang()).entryList({"*.new"}, QDir::Files);
    EXPECT_EQ(eml.size(), 5);
    EXPECT_EQ(neu.size(), 5);
    EXPECT_EQ(dovecot().inhalt("bert").size(), 3);
}

TEST(frmRecieve, AbgewieseneAnmeldungUndLoeschenAufDemServer)
{
    zweiKonten(true);
    if (!serverGrund.isEmpty())
        GTEST_SKIP() << serverGrund.toStdString();
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    w.cmdNext->click();
    ASSERT_TRUE(warteAufArbeit(w));
    EXPECT_EQ(keys(w.lvwMails), QStringList({"Msg_01_1", "Msg_01_2", "Msg_01_3"}));
    // only the last one stays checked
    for (int i = 0; i < 2; ++i)
        w.lvwMails->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    d.antworte(vbYes);
    w.cmdDelete->click();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].text, "Wirklich  a l l e  aktuell markierten Nachrichten vom Server löschen?");
    ASSERT_TRUE(warteAufArbeit(w));
    // the list is built anew
    QTest::qWait(50);
    ASSERT_TRUE(warteAufArbeit(w));
    EXPECT_EQ(keys(w.lvwMails), QStringList({"Msg_01_1", "Msg_01_2"}));
    EXPECT_EQ(dovecot().inhalt("bert"), bertsPost.mid(0, 2));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("2 Nachrichten (%1 Bytes)").arg(bertsPost[0].size() + bertsPost[1].size()));
}

// A retrieval at two bytes a second: a click on "Abbrechen" stops it at once and the wizard stays;
// in the next one Esc (answered yes) stops it and closes the wizard. Nothing is left in the inbox.
TEST(frmRecieve, AbbrechenUndEscBeendenEinenLaufendenAbruf)
{
    testenv::clearSettings();
    testpop3::FehlerPeer peer(R"({"user": "u", "pass": "p", "drop_retr": 0, "slow_retr": 2, "boxes": [[)"
                              R"({"uid": "a", "data": "Subject: Langsam\r\n\r\n)" + QByteArray(2000, 'x') + R"(\r\n"}]]})");
    ASSERT_TRUE(peer.laeuft());
    CheckMail_schreiben("127.0.0.1|u|p|" + QString::number(peer.port));
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    ScriptedDialoge d;
    frmRecieve w;
    w.show();
    w.cmdNext->click();
    ASSERT_TRUE(warteAufArbeit(w));
    ASSERT_EQ(w.lvwMails->topLevelItemCount(), 1);
    const auto lesen = [&] {
        QElapsedTimer t;
        t.start();
        while (!w.lblStatus->text().startsWith("Lese Nachricht") && t.elapsed() < 30000)
            QTest::qWait(20);
        QTest::qWait(300); // well inside the transfer
        return w.arbeitet();
    };
    w.cmdFetch->click();
    ASSERT_TRUE(lesen());
    ASSERT_TRUE(w.cmdCancel->isEnabled());
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(d.boxen.isEmpty()); // no question: the work stops
    ASSERT_TRUE(warteAufArbeit(w, 20000)); // the message alone would take a quarter of an hour
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblStatus->text(), "Abgebrochen.");
    EXPECT_TRUE(w.cmdFetch->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());

    w.cmdFetch->click();
    ASSERT_TRUE(lesen());
    d.antworte(vbYes);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].text, "Soll der Assistent jetzt wirklich beendet werden?");
    QElapsedTimer t;
    t.start();
    while (w.isVisible() && t.elapsed() < 20000)
        QTest::qWait(20);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.arbeitet());
    EXPECT_NE(w.tag(), "OK");
    EXPECT_TRUE(QDir(Pfad_Posteingang()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The program quits (as on SIGTERM) during a retrieval at two bytes a second: the wizard's loop
// ends and the wizard goes at once, the fetch stopped, nothing left in the inbox.
TEST(frmRecieve, BeendenDesProgrammsStopptDenAbruf)
{
    testenv::clearSettings();
    testpop3::FehlerPeer peer(R"({"user": "u", "pass": "p", "drop_retr": 0, "slow_retr": 2, "boxes": [[)"
                              R"({"uid": "a", "data": "Subject: Langsam\r\n\r\n)" + QByteArray(2000, 'x') + R"(\r\n"}]]})");
    ASSERT_TRUE(peer.laeuft());
    CheckMail_schreiben("127.0.0.1|u|p|" + QString::number(peer.port));
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    ScriptedDialoge d;
    QElapsedTimer uhr;
    {
        frmRecieve w;
        w.show();
        w.cmdNext->click();
        ASSERT_TRUE(warteAufArbeit(w));
        w.cmdFetch->click();
        QTimer pruefer;
        QObject::connect(&pruefer, &QTimer::timeout, [&] {
            if (w.lblStatus->text().startsWith("Lese Nachricht")) {
                pruefer.stop();
                QTimer::singleShot(300, [&] {
                    uhr.start();
                    QCoreApplication::exit(0);
                });
            }
        });
        pruefer.start(20);
        w.exec();
        EXPECT_TRUE(uhr.isValid());
        EXPECT_TRUE(w.arbeitet());
    } // the wizard goes with the work stopped
    EXPECT_LT(uhr.elapsed(), 20000); // the message alone would take a quarter of an hour
    RecordProperty("ende_ms", int(uhr.elapsed()));
    EXPECT_TRUE(QDir(Pfad_Posteingang()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// At the start, what a killed fetch or a killed save left in the mail folders goes; files of a
// running process stay.
TEST(Empfang, StartRaeumtResteAuf)
{
    testenv::clearSettings();
    Ordner_anlegen();
    const QString maschine = dateien::SafeFile::ownerPart().section('-', 1, 1);
    const QString lebend = Pfad_Versandt() + ".1.eml." + dateien::SafeFile::ownerPart() + "AbC123";
    const QStringList tot = {Pfad_Posteingang() + ".abruf-2147483000-" + maschine + "-AbC123",
                             Pfad_Versandt() + ".20261215_010203_0.eml.2147483000-" + maschine + "-AbC123"};
    for (const QString &p : tot + QStringList{lebend})
        ASSERT_TRUE(testenv::writeFile(p, "x"));
    Empfang_einrichten();
    for (const QString &p : tot)
        EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    EXPECT_TRUE(QFile::exists(lebend));
    QFile::remove(lebend);
}

// ---- the message list ----------------------------------------------------------------------------

namespace {

void ablegen(const QString &ordner, const QString &name, const QByteArray &betreff, bool ungelesen,
             const QByteArray &extra = {})
{
    testenv::writeFile(ordner + name, "From: a@example.org\r\nSubject: " + betreff
                                          + "\r\nDate: Mon, 14 Dec 2026 10:00:00 +0100\r\n" + extra + "\r\nText\r\n");
    if (ungelesen)
        testenv::writeFile(Postablage::markerPfad(ordner + name), {});
}

QStringList spalte(QTreeWidget *l, int s)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(s);
    return r;
}

} // namespace

TEST(frmMessages, ListeAusDemOrdner)
{
    testenv::clearSettings();
    const QString o = Pfad_Posteingang();
    leeren(o);
    {
        frmMessages w;
        EXPECT_EQ(w.lblCount->text(), "keine Nachrichten");
    }
    ablegen(o, "20261214_100000_1.eml", "Bravo", true);
    ablegen(o, "20261214_100000_2.eml", "=?utf-8?q?Alpha=09mit_Tab?=", false, "X-Priority: 1\r\n");
    ablegen(o, "20261214_100000_3.eml", "Charlie", false);
    testenv::writeFile(o + "20261214_100000_4.eml", QByteArray("\x01\x02 kein Brief", 12));
    frmMessages w;
    EXPECT_EQ(w.lblCount->text(), "3 Nachricht(en)");
    // newest file name first; a tab in a subject stays in its column
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Charlie", "Alpha\tmit Tab", "Bravo"}));
    EXPECT_EQ(spalte(w.lvwMessages, 3), QStringList({"1 KB", "1 KB", "1 KB"}));
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->data(0, Qt::UserRole).toString(), "k20261214_100000_3.eml");
    EXPECT_EQ(w.lvwMessages->currentItem(), w.lvwMessages->topLevelItem(0));
    // unread: blue and bold in every column; read: black
    QTreeWidgetItem *bravo = w.lvwMessages->topLevelItem(2);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(bravo->foreground(s).color(), QColor(0, 0, 255));
        EXPECT_TRUE(bravo->font(s).bold());
    }
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->foreground(1).color(), QColor(Qt::black));
    EXPECT_FALSE(w.lvwMessages->topLevelItem(0)->font(1).bold());

    // sorting: ascending, the same header again descending, another header ascending
    w.spalteGeklickt(2);
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Alpha\tmit Tab", "Bravo", "Charlie"}));
    w.spalteGeklickt(2);
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Charlie", "Bravo", "Alpha\tmit Tab"}));
    w.spalteGeklickt(1);
    w.spalteGeklickt(2);
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Alpha\tmit Tab", "Bravo", "Charlie"}));
    w.ShowMails(); // sorting stays on for later rebuilds
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Alpha\tmit Tab", "Bravo", "Charlie"}));

    // widths are kept in twips
    w.lvwMessages->setColumnWidth(1, 100);
    w.close();
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "LView", "ListHeader 2"), "1500");
    SettingsStore::Write("TormandPRO", "LView", "ListHeader 3", "3000");
    frmMessages w2;
    EXPECT_EQ(w2.lvwMessages->columnWidth(1), 100);
    EXPECT_EQ(w2.lvwMessages->columnWidth(2), 200);
}

TEST(frmMessages, Loeschregeln)
{
    testenv::clearSettings();
    const QString o = Pfad_Posteingang();
    leeren(o);
    for (int i = 1; i <= 4; ++i)
        ablegen(o, QStringLiteral("20261214_100000_%1.eml").arg(i), "Nr" + QByteArray::number(i), true);
    ScriptedDialoge d;
    frmMessages w;
    ASSERT_EQ(spalte(w.lvwMessages, 2), QStringList({"Nr4", "Nr3", "Nr2", "Nr1"}));

    // two marked with the boxes shown: the question with the count; No keeps everything
    w.chkCheckBox->click();
    w.lvwMessages->topLevelItem(1)->setCheckState(0, Qt::Checked);
    w.lvwMessages->topLevelItem(2)->setCheckState(0, Qt::Checked);
    d.antworte(vbNo);
    w.Loesche_Mails();
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_TRUE(d.boxen[0].text.startsWith("Sollen die 2 markierten Nachrichten endgültig gelöschen werden?\r\n\r\n\r\nHINWEIS:"));
    EXPECT_EQ(d.boxen[0].titel, "Löschen");
    EXPECT_EQ(w.lvwMessages->topLevelItemCount(), 4);
    // Yes deletes both, with their unread markers
    d.antworte(vbYes);
    w.Loesche_Mails();
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Nr4", "Nr1"}));
    EXPECT_EQ(QDir(o).entryList({"*.new"}, QDir::Files).size(), 2);

    // two marked, then the boxes hidden: the marks go, the selected message is offered
    w.lvwMessages->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.lvwMessages->topLevelItem(1)->setCheckState(0, Qt::Checked);
    w.chkCheckBox->click();
    w.lvwMessages->setCurrentItem(w.lvwMessages->topLevelItem(1));
    d.antworte(vbYes);
    w.Loesche_Mails();
    ASSERT_EQ(d.boxen.size(), 3);
    EXPECT_EQ(d.boxen[2].text, "Die aktuell angezeigte Nachricht :\r\n\r\n---Nr1---\r\n von a@example.org\r\n\r\n jetzt endgültig löschen?");
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Nr4"}));
    EXPECT_EQ(QDir(o).entryList(QDir::Files), QStringList({"20261214_100000_4.eml", "20261214_100000_4.new"}));

    // "Alle &markieren" shows the boxes, marks all and turns into "Alle &demarkieren"
    w.Check1->click();
    EXPECT_TRUE(w.chkCheckBox->isChecked());
    EXPECT_EQ(w.Check1->text(), "Alle &demarkieren");
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->checkState(0), Qt::Checked);
    w.Check1->click();
    EXPECT_EQ(w.Check1->text(), "Alle &markieren");
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST(frmMessages, AbholenBautDieListeNeu)
{
    testenv::clearSettings();
    const QString o = Pfad_Posteingang();
    leeren(o);
    ScriptedDialoge d;
    frmMessages::empfangen() = [&](QWidget *) {
        ablegen(o, "20261214_100000_9.eml", "Neu", true);
        return QStringLiteral("OK");
    };
    frmMessages w;
    EXPECT_EQ(w.lvwMessages->topLevelItemCount(), 0);
    w.cmdPost_abholen->click();
    EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Neu"}));
    w.cmdNeue_Mail->click(); // the send window is not there yet: it says so
    ASSERT_EQ(d.boxen.size(), 1);
    frmMessages::empfangen() = nullptr;
}

namespace {

// A message with its own date and body size (the file name keeps the order of writing).
void datiert(const QString &ordner, const QString &name, const QByteArray &betreff, const QByteArray &datum,
             int textlaenge, const QByteArray &von = "a@example.org")
{
    testenv::writeFile(ordner + name, "From: " + von + "\r\nSubject: " + betreff + "\r\nDate: " + datum + "\r\n\r\n"
                                          + QByteArray(textlaenge, 'x') + "\r\n");
}

// A real click in the middle of a column header, on the header's viewport.
void kopfKlick(QTreeWidget *liste, int spalte)
{
    QHeaderView *kopf = liste->header();
    const QPoint mitte(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2);
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, mitte);
}

} // namespace

// Clicking "Datum", "Betreff" or "Größe" sorts the list in either folder, with the arrow: the date
// by date and time (not by its text), the size by bytes; a second click reverses.
TEST(frmMessages, KlickAufDenSpaltenkopfSortiert)
{
    testenv::clearSettings();
    for (const QString &o : {Pfad_Posteingang(), Pfad_Versandt()}) {
        leeren(o);
        // file order is neither date nor text order: 02.01.2027 < 14.12.2026 as text
        datiert(o, "20261214_100000_1.eml", "Mitte", "Mon, 14 Dec 2026 10:00:00 +0100", 3000);
        datiert(o, "20261214_100000_2.eml", "Neueste", "Sat, 02 Jan 2027 08:00:00 +0100", 500);
        datiert(o, "20261214_100000_3.eml", "Aelteste", "Tue, 01 Dec 2026 23:59:59 +0100", 12000);
        datiert(o, "20261214_100000_4.eml", "Spaeter am Tag", "Mon, 14 Dec 2026 18:30:00 +0100", 2000);
    }
    frmMessages w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // the folder chooser shows its names whole
    EXPECT_GE(w.cmbFolder->width(), w.cmbFolder->sizeHint().width());
    EXPECT_GE(w.cmbFolder->width(), w.cmbFolder->fontMetrics().horizontalAdvance("Posteingang") + 40);
    testenv::schirmbild("nachrichtenliste");
    QHeaderView *kopf = w.lvwMessages->header();
    for (int ordner = 0; ordner < 2; ++ordner) {
        SCOPED_TRACE(ordner);
        w.cmbFolder->setCurrentIndex(ordner);
        w.Ordnerwechsel();
        kopfKlick(w.lvwMessages, 0);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Aelteste", "Mitte", "Spaeter am Tag", "Neueste"}));
        EXPECT_TRUE(kopf->isSortIndicatorShown());
        EXPECT_EQ(kopf->sortIndicatorSection(), 0);
        EXPECT_EQ(kopf->sortIndicatorOrder(), Qt::AscendingOrder);
        kopfKlick(w.lvwMessages, 0);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Neueste", "Spaeter am Tag", "Mitte", "Aelteste"}));
        EXPECT_EQ(kopf->sortIndicatorOrder(), Qt::DescendingOrder);
        kopfKlick(w.lvwMessages, 2);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Aelteste", "Mitte", "Neueste", "Spaeter am Tag"}));
        EXPECT_EQ(kopf->sortIndicatorSection(), 2);
        kopfKlick(w.lvwMessages, 2);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Spaeter am Tag", "Neueste", "Mitte", "Aelteste"}));
        kopfKlick(w.lvwMessages, 3);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Neueste", "Spaeter am Tag", "Mitte", "Aelteste"}))
            << spalte(w.lvwMessages, 3).join(", ").toStdString();
        kopfKlick(w.lvwMessages, 3);
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Aelteste", "Mitte", "Spaeter am Tag", "Neueste"}));
        // the order stays for the next rebuild
        w.ShowMails();
        EXPECT_EQ(spalte(w.lvwMessages, 2), QStringList({"Aelteste", "Mitte", "Spaeter am Tag", "Neueste"}));
    }
    // the date column shows date and time whole, also with check boxes and in bold
    w.chkCheckBox->click();
    EXPECT_GE(w.lvwMessages->columnWidth(0), static_cast<QAbstractItemView *>(w.lvwMessages)->sizeHintForColumn(0));
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->text(0).size(), 19) << "dd.MM.yyyy HH:mm:ss";
    w.close();
}

// 300 fetched messages stand in file order; one click on "Datum" puts them in date order.
TEST(frmMessages, DreihundertNachDatum)
{
    testenv::clearSettings();
    const QString o = Pfad_Posteingang();
    leeren(o);
    const QDateTime start(QDate(2026, 12, 15), QTime(9, 3, 0), QTimeZone::utc());
    for (int i = 0; i < 300; ++i) {
        // numbers and dates in a scrambled order
        const int n = (i * 7919) % 300;
        const QDateTime zeit = start.addSecs(qint64(n) * 3613);
        datiert(o, QStringLiteral("20261215_090300_%1.eml").arg(i), "Nr" + QByteArray::number(n),
                QLocale::c().toString(zeit, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss +0000")).toLatin1(), 10);
    }
    frmMessages w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.lvwMessages->topLevelItemCount(), 300);
    kopfKlick(w.lvwMessages, 0);
    QStringList erwartet;
    for (int n = 0; n < 300; ++n)
        erwartet << QStringLiteral("Nr%1").arg(n);
    EXPECT_EQ(spalte(w.lvwMessages, 2), erwartet);
}

// Esc closes the list and keeps the column widths changed meanwhile, as the title bar does.
TEST(frmMessages, EscSpeichertDieSpaltenbreiten)
{
    testenv::clearSettings();
    leeren(Pfad_Posteingang());
    ablegen(Pfad_Posteingang(), "20261214_100000_1.eml", "Eins", false);
    {
        frmMessages w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.lvwMessages->setColumnWidth(1, 123);
        w.lvwMessages->setColumnWidth(2, 201);
        w.lvwMessages->setFocus();
        QTest::keyClick(w.lvwMessages, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    frmMessages w2;
    EXPECT_EQ(w2.lvwMessages->columnWidth(1), 123);
    EXPECT_EQ(w2.lvwMessages->columnWidth(2), 201);
}

// A sender that cannot be read as an address is listed as the header holds it.
TEST(frmMessages, KaputterAbsenderWieErDasteht)
{
    testenv::clearSettings();
    const QString o = Pfad_Posteingang();
    leeren(o);
    datiert(o, "20261214_100000_1.eml", "Kaputt", "Mon, 14 Dec 2026 10:00:00 +0100", 10, "Kaputt <<@@ >>> x");
    frmMessages w;
    ASSERT_EQ(w.lvwMessages->topLevelItemCount(), 1);
    EXPECT_EQ(w.lvwMessages->topLevelItem(0)->text(1), "Kaputt <<@@ >>> x");
}

// ---- end to end on the test display: panel, wizard, message list ---------------------------------

TEST(EndeZuEnde, AbrufenUeberDasPanel)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no test display (TP_XVFB_DISPLAY unset; scripts/test.sh starts one)";
    const testenv::KindLauf l =
        testenv::imKindAufDisplay(display, "EndeZuEndeKind.*", "TP_MAIL_E2E_KIND", 120000);
    EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    EXPECT_TRUE(l.ausgabe.contains("[  PASSED  ] 1 test")) << l.ausgabe.toStdString();
}

TEST(EndeZuEndeKind, DISABLED_AufDemDisplay)
{
    if (qEnvironmentVariable("TP_MAIL_E2E_KIND") != "1")
        GTEST_SKIP();
    zweiKonten();
    ASSERT_TRUE(serverGrund.isEmpty()) << serverGrund.toStdString();
    leeren(Pfad_Posteingang());
    Empfang_einrichten();
    QWidget lesefenster;
    lesefenster.resize(800, 600);
    lesefenster.show();
    auto *panel = new frm_eMail(&lesefenster);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));

    // The steps run from a timer inside the modal windows' own loops.
    int schritt = 0;
    QStringList betreffs;
    QString fehler;
    QTimer takt;
    takt.setInterval(50);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (schritt == 0) {
            if (auto *w = qobject_cast<frmRecieve *>(modal)) {
                if (w->txtServerName->text() != "localhost" || w->txtUserName->text() != testpop3::Dovecot::benutzer("anna")
                    || w->cmdNext->text() != "&Fertig")
                    fehler = "Seite 0 nicht gefüllt";
                w->cmdNext->click();
                schritt = 1;
            }
        } else if (schritt == 1) {
            auto *w = qobject_cast<frmRecieve *>(modal);
            if (w && !w->arbeitet() && w->lvwMails->topLevelItemCount() == 5 && w->cmdFetch->isEnabled()) {
                w->cmdFetch->click();
                schritt = 2;
            }
        } else if (schritt == 2) {
            if (auto *w = qobject_cast<frmMessages *>(modal)) {
                betreffs = spalte(w->lvwMessages, 2);
                w->close();
                schritt = 3;
            }
        }
    });
    takt.start();
    QTimer::singleShot(0, panel, [panel] { panel->cmdItem[2]->click(); });
    QElapsedTimer t;
    t.start();
    while (schritt < 3 && t.elapsed() < 60000)
        QTest::qWait(50);
    EXPECT_EQ(schritt, 3);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(betreffs.size(), 5);
    EXPECT_TRUE(betreffs.contains("Grüße aus Köln"));
    EXPECT_TRUE(betreffs.contains("Überweisung"));
    QTest::qWait(100);
    EXPECT_TRUE(panel->isVisible()); // the panel comes back
    panel->close();
}

namespace {
// A test of this program in a child process with the interactive dialogs, as the program has
// them, and the program's handling of SIGTERM; it reports on its output when the state to end in
// is reached, and gets SIGTERM then. Its exit code (-1 when it did not end) and output.
struct SignalKind { int code = -1; QString ausgabe; };
SignalKind mitSignal(const char *test, const QProcessEnvironment &zusatz)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(zusatz);
    env.insert("TP_SIGNAL_KIND", "1");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + test, "--gtest_also_run_disabled_tests"});
    SignalKind k;
    if (!p.waitForStarted(10000))
        return k;
    QElapsedTimer t;
    t.start();
    while (!k.ausgabe.contains("E2E bereit=1") && p.state() == QProcess::Running && t.elapsed() < 90000) {
        p.waitForReadyRead(100);
        k.ausgabe += QString::fromLocal8Bit(p.readAll());
    }
    if (k.ausgabe.contains("E2E bereit=1"))
        ::kill(pid_t(p.processId()), SIGTERM);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        k.code = p.exitCode();
    else
        p.kill(), p.waitForFinished(3000);
    k.ausgabe += QString::fromLocal8Bit(p.readAll());
    return k;
}
} // namespace

// In a child: a fetch at two bytes a second with the program's dialogs and signal handling.
TEST(frmRecieve, DISABLED_SignalImAbruf)
{
    if (qEnvironmentVariable("TP_SIGNAL_KIND") != "1")
        GTEST_SKIP();
    testenv::clearSettings();
    CheckMail_schreiben("127.0.0.1|u|p|" + qEnvironmentVariable("TP_SIGNAL_PORT"));
    // the peer offers no TLS: this account's user has said yes to the password in the clear
    mail::Verbindungsschutz(mail::Dienst::Pop3, "127.0.0.1", qEnvironmentVariable("TP_SIGNAL_PORT").toInt(), "u")
        .klartextMerken(true);
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    ui::InteraktiveDialoge echte;
    ui::setDialoge(&echte);
    gemeinsam::Beenden_bei_Signal(gemeinsam::Notausgang_Ms);
    {
        frmRecieve w;
        w.show();
        w.cmdNext->click();
        ASSERT_TRUE(warteAufArbeit(w, 60000));
        ASSERT_EQ(w.lvwMails->topLevelItemCount(), 1);
        w.cmdFetch->click();
        QTimer pruefer;
        QObject::connect(&pruefer, &QTimer::timeout, [&] {
            if (w.lblStatus->text().startsWith("Lese Nachricht")) {
                pruefer.stop();
                std::printf("E2E bereit=1\n");
                std::fflush(stdout);
            }
        });
        pruefer.start(20);
        w.exec();
        EXPECT_TRUE(gemeinsam::Beenden_durch_Signal());
    }
    EXPECT_TRUE(QDir(Pfad_Posteingang()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ui::setDialoge(nullptr);
}

// SIGTERM while a message is being fetched: the fetch stops as after "Abbrechen", nothing asks,
// and the program ends normally (not by the forced end); nothing was deleted on the server and no
// part of the message is stored.
TEST(frmRecieve, SignalStopsARunningFetchAsAbbrechenDoes)
{
    testpop3::FehlerPeer peer(R"({"user": "u", "pass": "p", "drop_retr": 0, "slow_retr": 2, "boxes": [[)"
                              R"({"uid": "a", "data": "Subject: Langsam\r\n\r\n)" + QByteArray(2000, 'x') + R"(\r\n"}]]})");
    ASSERT_TRUE(peer.laeuft());
    QProcessEnvironment env;
    env.insert("TP_SIGNAL_PORT", QString::number(peer.port));
    const SignalKind k = mitSignal("frmRecieve.DISABLED_SignalImAbruf", env);
    ASSERT_TRUE(k.ausgabe.contains("E2E bereit=1")) << k.ausgabe.toStdString();
    EXPECT_EQ(k.code, 0) << k.ausgabe.toStdString();
    EXPECT_TRUE(k.ausgabe.contains("[  PASSED  ] 1 test")) << k.ausgabe.toStdString();
    EXPECT_FALSE(k.ausgabe.contains(QString::fromUtf8("ohne geordnetes Schließen"))) << "ended by force";
    const QStringList log = peer.protokoll();
    EXPECT_TRUE(log.filter(QRegularExpression(" RETR ")).size() >= 1) << log.join('|').toStdString();
    EXPECT_TRUE(log.filter(QRegularExpression(" DELE ")).isEmpty()) << log.join('|').toStdString();
}

// A server that offers no TLS: the wizard asks once per account whether the password may go in
// the clear, with "Nein" as the default. "Nein" sends no password and is kept with the account
// (the next listing does not ask again); "Ja" lists that account's messages at once.
TEST(frmRecieve, KennwortImKlartextNurNachJa)
{
    testenv::clearSettings();
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    for (const ui::MsgErgebnis antwort : {vbNo, vbYes}) {
        SCOPED_TRACE(antwort == vbYes ? "Ja" : "Nein");
        testpop3::SkriptPeer peer("ok", {testpop3::nachricht("a@example.org", "Eins", "eins")}, false);
        ASSERT_TRUE(peer.laeuft());
        CheckMail_schreiben("127.0.0.1|u|p|" + QString::number(peer.port));
        ScriptedDialoge d;
        frmRecieve w;
        w.show();
        d.antworte(antwort);
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        ASSERT_TRUE(warteAufArbeit(w));
        ASSERT_EQ(d.boxen.size(), 1);
        EXPECT_EQ(d.boxen[0].titel, QString::fromUtf8("Unverschlüsselte Verbindung"));
        EXPECT_TRUE(d.boxen[0].text.contains("127.0.0.1")) << d.boxen[0].text.toStdString();
        EXPECT_EQ(ui::msgVorgabeErgebnis(d.boxen[0].stil), vbNo);
        if (antwort == vbNo) {
            EXPECT_EQ(w.lvwMails->topLevelItemCount(), 0);
            EXPECT_EQ(peer.befehle("PASS"), 0) << peer.protokoll().join('\n').toStdString();
            EXPECT_EQ(peer.befehle("USER"), 0);
            // kept: listed again, no question and no password
            QTest::mouseClick(w.cmdBack, Qt::LeftButton);
            QTest::mouseClick(w.cmdNext, Qt::LeftButton);
            ASSERT_TRUE(warteAufArbeit(w));
            EXPECT_EQ(d.boxen.size(), 1);
            EXPECT_EQ(peer.befehle("PASS"), 0);
            EXPECT_EQ(peer.befehle("USER"), 0);
        } else {
            EXPECT_EQ(w.lvwMails->topLevelItemCount(), 1);
            EXPECT_EQ(peer.befehle("PASS"), 1);
            EXPECT_TRUE(w.lblStatus->text().contains(QString::fromUtf8("unverschlüsselt")))
                << w.lblStatus->text().toStdString();
        }
        w.abbrechen();
    }
}

// A message stored before is listed grey and unchecked, and "Abrufen" does not bring it again.
TEST(frmRecieve, GespeicherteNachrichtWirdMarkiertUndNichtNochmalGeholt)
{
    testenv::clearSettings();
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(OptKey::Router), "1");
    leeren(Pfad_Posteingang());
    const QList<QByteArray> post = {testpop3::nachricht("a@example.org", "Eins", "eins"),
                                    testpop3::nachricht("b@example.org", "Zwei", "zwei")};
    testpop3::SkriptPeer peer("ok", post);
    ASSERT_TRUE(peer.laeuft());
    CheckMail_schreiben("127.0.0.1|u|p|" + QString::number(peer.port));
    for (int runde = 0; runde < 2; ++runde) {
        ScriptedDialoge d;
        frmRecieve w;
        w.show();
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        ASSERT_TRUE(warteAufArbeit(w));
        ASSERT_EQ(w.lvwMails->topLevelItemCount(), 2);
        if (runde == 0) {
            // only the first
            w.lvwMails->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        } else {
            QTreeWidgetItem *erste = w.lvwMails->topLevelItem(0);
            EXPECT_EQ(erste->checkState(0), Qt::Unchecked);
            EXPECT_EQ(erste->foreground(0).color(), QColor(Qt::gray));
            EXPECT_EQ(erste->toolTip(0), "Bereits im Posteingang gespeichert");
            EXPECT_EQ(w.lvwMails->topLevelItem(1)->checkState(0), Qt::Checked);
            w.cmdCheck->click(); // unmark all
            w.cmdCheck->click(); // mark all, the stored one too
        }
        QTest::mouseClick(w.cmdFetch, Qt::LeftButton);
        ASSERT_TRUE(warteAufArbeit(w));
        EXPECT_EQ(w.tag(), "OK") << w.lblStatus->text().toStdString();
        EXPECT_TRUE(d.boxen.isEmpty());
    }
    EXPECT_EQ(peer.befehle("RETR"), 2);
    EXPECT_EQ(Postablage::nachrichten(Pfad_Posteingang()).size(), 2);
}
