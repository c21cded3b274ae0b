/*
 * Tests the mail panel's entry point and its helpers against a fake network (FakeNetz) and
 * scripted message boxes (ScriptedDialoge). They cover when eMail_starten opens the panel, where
 * it places it, how its buttons reach the mail windows, the hang-up offer on closing, the
 * frmTrennen dialog, the offline check with its dial offer, and the list and progress helpers. The
 * Panel fixture shares one reading window and one dialog script per test. The tests replace global
 * hooks (browserkomponente, frm_eMail::fenster, trennenZeigen, waehlauswahl) to observe or steer
 * the code, and TearDown empties those hooks so no override carries into the next test.
 */
#include "FakeNetz.h"
#include "NmFake.h"
#include "mail/Einstieg.h"
#include "mail/Fortschritt.h"
#include "mail/MailOrdner.h"
#include "mail/Onlinepruefung.h"
#include "mail/frmTrennen.h"
#include "mail/frm_eMail.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "common/ProgrammInfo.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace mail;

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

using ui::ScriptedDialoge;
using ui::vbInformation;
using ui::vbOK;

namespace {
// Stores one value in the program's "Options" section under the given key;
// SchliessenBietetDasAuflegenAn uses it to vary the two keys that decide whether closing offers
// the hang-up dialog.
void option(const char *key, const QString &wert)
{
    SettingsStore::Write(ProgrammName(), QStringLiteral("Options"), QString::fromLatin1(key), wert);
}

class Panel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears stored settings so options written by one test cannot change the outcome of the
        // next.
        testenv::clearSettings();
        // Any message box the test did not queue an answer for is reported as a failure carrying
        // the box text, instead of passing unnoticed.
        dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &b) { ADD_FAILURE() << b.text.toStdString(); };
        // The reading window needs a real frame: the panel's position is compared with it, and its
        // enabled state shows whether a panel is open.
        lesefenster.setGeometry(100, 80, 640, 480);
        lesefenster.show();
    }
    void TearDown() override
    {
        // Deletes the panel first, then empties every hook the tests may have replaced, so the
        // next test starts with the hooks empty.
        delete frm_eMail::offen();
        browserkomponente() = {};
        frm_eMail::fenster() = {};
        trennenZeigen() = {};
        waehlauswahl() = {};
    }
    ScriptedDialoge dialoge;
    FakeNetz netz;
    QWidget lesefenster;
};
} // namespace

TEST_F(Panel, TorNachDerGanzenHauptversion)
{
    struct Fall {
        bool vorhanden;
        const char *version;
        bool oeffnet;
        bool meldung;
    };
    // Each row gives whether the component is present, its version string, whether the panel opens
    // and whether a message box comes. Versions "3" and "3.9" are refused, while "5", "6.4.2",
    // "10.0" and an empty string open the panel; "10.0" opening shows that the major number is
    // read whole, not by its first digit.
    const Fall faelle[] = {
        {true, "5", true, false},    {true, "", true, false},   {true, "3", false, false},
        {true, "10.0", true, false}, {true, "6.4.2", true, false}, {true, "3.9", false, false},
        {false, "6.4.2", false, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.version);
        // The lambdas capture the row by reference, so the hook reports this row's presence and
        // version.
        browserkomponente() = {[&] { return f.vorhanden; }, [&] { return QString::fromLatin1(f.version); }};
        // Clears recorded boxes so the size check below counts only boxes from this row.
        dialoge.boxen.clear();
        // An answer is queued only for the row that expects a box; any other box would reach
        // beiFehlenderAntwort and fail the test.
        if (f.meldung)
            dialoge.antworte(vbOK);
        eMail_starten(&lesefenster);
        EXPECT_EQ(frm_eMail::offen() != nullptr, f.oeffnet);
        EXPECT_EQ(!lesefenster.isEnabled(), f.oeffnet);
        ASSERT_EQ(dialoge.boxen.size(), f.meldung ? 1 : 0);
        if (f.meldung) {
            EXPECT_EQ(dialoge.boxen[0].text, KomponenteFehltText);
            EXPECT_EQ(dialoge.boxen[0].symbol, vbInformation);
        }
        // Deleting the panel must enable the reading window again; when no panel opened, offen()
        // is null and the delete does nothing.
        delete frm_eMail::offen();
        EXPECT_TRUE(lesefenster.isEnabled());
    }
    // the real component answers with its own version
    browserkomponente() = {};
    EXPECT_FALSE(GetIEVersion().isEmpty());
}

TEST_F(Panel, UntenRechtsAmLesefensterUndOrdnerAngelegt)
{
    // Removing the inbox first proves that eMail_starten creates the folders rather than finding
    // them.
    QDir(Pfad_Posteingang()).removeRecursively();
    eMail_starten(&lesefenster);
    frm_eMail *p = frm_eMail::offen();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(lesefenster.isEnabled());
    const QRect f = lesefenster.frameGeometry();
    // The panel sits in the reading window's bottom-right corner, with the frame corners matching
    // exactly.
    EXPECT_EQ(p->frameGeometry().bottomRight(), f.bottomRight());
    EXPECT_TRUE(QFileInfo(Pfad_Posteingang()).isDir());
    EXPECT_TRUE(QFileInfo(Pfad_Versandt()).isDir());
    // a second start brings up the same panel
    eMail_starten(&lesefenster);
    EXPECT_EQ(frm_eMail::offen(), p);
    // closing enables the reading window again
    QSignalSpy weg(p, &QObject::destroyed);
    // The panel is deleted later, not during the click, so posted deferred deletes must be
    // processed before the destroyed signal and offen() can show the result.
    p->cmdExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(weg.count(), 1);
    EXPECT_TRUE(lesefenster.isEnabled());
    EXPECT_EQ(frm_eMail::offen(), nullptr);
}

TEST_F(Panel, KnoepfeOeffnenDieMailfensterUndDasPanelKommtZurueck)
{
    eMail_starten(&lesefenster);
    frm_eMail *p = frm_eMail::offen();
    ASSERT_TRUE(p);
    QStringList log;
    bool abgerufen = true;
    // The three hooks, in order, open the message list, the send window and the fetch step; the
    // fetch hook's return value decides whether the list follows.
    frm_eMail::fenster() = {
        [&](QWidget *) { log << QStringLiteral("liste") << (p->isVisible() ? "sichtbar" : "versteckt"); },
        [&](QWidget *) { log << QStringLiteral("senden"); },
        [&](QWidget *) { log << QStringLiteral("abrufen"); return abgerufen; },
    };
    p->cmdItem[2]->click();   // fetched: the message list opens
    // Fetching runs before the list, and the panel is hidden while the list is open, then shown
    // again afterwards.
    EXPECT_EQ(log, (QStringList{"abrufen", "liste", "versteckt"}));
    EXPECT_TRUE(p->isVisible());
    log.clear();
    abgerufen = false;        // cancelled: the panel comes back
    p->cmdItem[2]->click();
    p->cmdItem[1]->click();
    EXPECT_EQ(log, (QStringList{"abrufen", "senden"}));
    EXPECT_TRUE(p->isVisible());
    // a window that is not in the program yet says so
    frm_eMail::fenster() = {};
    // Answers the box that reports the missing window, which must name the "Nachrichten" button.
    dialoge.antworte(vbOK);
    p->cmdItem[0]->click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].text.contains(QStringLiteral("\"Nachrichten\"")));
    EXPECT_TRUE(p->isVisible());
}

TEST_F(Panel, SchliessenBietetDasAuflegenAn)
{
    netz.aktiv = {{"h1", "T-Mobile", "gsm", "ttyUSB0"}};
    int gezeigt = 0;
    trennenZeigen() = [&](frmTrennen &) { ++gezeigt; };
    // Each row is (key 25, key 26, expected number of offers): only "1" for key 25 combined with
    // key 26 not being "1" shows the dialog, and "x" for key 26 behaves like "0".
    for (const auto &[k25, k26, erwartet] : {std::tuple{"1", "0", 1}, {"0", "0", 0}, {"1", "1", 0}, {"1", "x", 1}}) {
        option("25", QString::fromLatin1(k25));
        option("26", QString::fromLatin1(k26));
        gezeigt = 0;
        eMail_starten(&lesefenster);
        ASSERT_TRUE(frm_eMail::offen());
        frm_eMail::offen()->close();
        // The panel is deleted later, so deferred deletes are processed before the offer is
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(gezeigt, erwartet) << k25 << " " << k26;
        EXPECT_TRUE(lesefenster.isEnabled());
    }
    // no dial-up connection: nothing to offer
    netz.aktiv.clear();
    // Key 25 is still "1" from the last row, so only the missing dial-up connection keeps the
    // offer away here.
    option("26", QStringLiteral("0"));
    gezeigt = 0;
    eMail_starten(&lesefenster);
    frm_eMail::offen()->close();
    EXPECT_EQ(gezeigt, 0);
}

TEST_F(Panel, TrennenZeigtAlleUndMeldetEinMisslungenesAuflegen)
{
    netz.aktiv = {{"h1", "T-Mobile", "gsm", "ttyUSB0"}, {"h2", "DSL", "pppoe", "ppp0"}};
    frmTrennen d;
    ASSERT_TRUE(d.Laden());
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Wollen Sie Onlinekosten sparen?"));
    ASSERT_EQ(d.List1->count(), 2);
    EXPECT_EQ(d.List1->currentRow(), 0);
    // The text lists the second, fourth and third field of each connection, each block closed by a
    // dashed line.
    EXPECT_EQ(d.Text1->toPlainText(),
              QStringLiteral("T-Mobile\nttyUSB0\ngsm\n------------------\nDSL\nppp0\npppoe\n------------------\n"));
    // With hanging up made to fail, only the selected first row is tried, the error label names
    // it, and Timer1 runs.
    netz.auflegenKlappt = false;
    d.cmdAuflegen->click();
    EXPECT_EQ(netz.aufgelegt, QStringList{"h1"});
    EXPECT_FALSE(d.lblFehler->isHidden());
    EXPECT_TRUE(d.lblFehler->text().contains(QStringLiteral("T-Mobile")));
    EXPECT_TRUE(d.Timer1.isActive());
    // nothing selected: nothing hung up, the dialog closes all the same
    frmTrennen leer;
    ASSERT_TRUE(leer.Laden());
    leer.List1->clearSelection();
    leer.List1->setCurrentRow(-1);
    netz.aufgelegt.clear();
    leer.show();
    leer.cmdAuflegen->click();
    EXPECT_TRUE(netz.aufgelegt.isEmpty());
    // With nothing selected, the dialog closes itself through Timer1 after 1500 ms; the 3000 ms
    // wait leaves room for that.
    EXPECT_EQ(leer.Timer1.interval(), 1500);
    QSignalSpy zu(&leer, &QDialog::finished);
    EXPECT_TRUE(zu.wait(3000));
    // in the middle of the screen, with its connections listed
    const QRect schirm = QGuiApplication::primaryScreen()->geometry();
    // Two pixels of tolerance allow for rounding when the frame is centred.
    EXPECT_LE(qAbs(d.frameGeometry().center().x() - schirm.center().x()), 2) << d.frameGeometry().x();
    EXPECT_LE(qAbs(d.frameGeometry().center().y() - schirm.center().y()), 2) << d.frameGeometry().y();
    // no connection: the dialog does not come at all
    netz.aktiv.clear();
    frmTrennen nichts;
    // Laden returns false with no active connection, so callers do not show the dialog.
    EXPECT_FALSE(nichts.Laden());
}

TEST_F(Panel, OfflineMeldungUndWaehlangebot)
{
    netz.waehlbar = {{"/c/1", "UMTS", "gsm", ""}, {"/c/2", "DSL", "pppoe", ""}};
    QList<Verbindung> angeboten;
    std::optional<QString> wahl = QStringLiteral("/c/2");
    // The dial hook records the connections offered and returns the path to dial; an empty
    // optional counts as cancelling.
    waehlauswahl() = [&](QWidget *, const QList<Verbindung> &a) {
        angeboten = a;
        return wahl;
    };
    // Answers the offline message box that comes before the dial offer.
    dialoge.antworte(vbOK);
    EXPECT_TRUE(Online_pruefen(&lesefenster));
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text, QStringLiteral("Es besteht z.Zt. keine Online-Verbindung!\r\nBitte stellen Sie zunächst eine Verbindung her."));
    EXPECT_EQ(dialoge.boxen[0].titel, QStringLiteral("Keine Verbindung zum Internet!"));
    EXPECT_EQ(dialoge.boxen[0].symbol, vbInformation);
    EXPECT_EQ(angeboten.size(), 2);
    EXPECT_EQ(netz.gewaehlt, QStringList{"/c/2"});
    // online now: no message any more
    EXPECT_TRUE(Online_pruefen(&lesefenster));
    EXPECT_EQ(dialoge.boxen.size(), 1);
    // cancelled dial offer: still offline
    netz.aktiv.clear();
    wahl.reset();
    dialoge.antworte(vbOK);
    EXPECT_FALSE(Online_pruefen(&lesefenster));
    // a named connection is dialled without asking; unattended never asks
    angeboten.clear();
    EXPECT_TRUE(RASConnect(&lesefenster, QStringLiteral("UMTS"), true));
    EXPECT_FALSE(RASConnect(&lesefenster, QString(), true));
    // The list of offers stays empty, so neither RASConnect call went through the dial hook.
    EXPECT_TRUE(angeboten.isEmpty());
}

TEST(AuflegenGegenNetworkManager, JaBeendetNurDieGewaehlteVerbindung)
{
    // The test runs only when the fake NetworkManager is available, and it clears settings itself
    // because it uses no fixture.
    if (!NmFake::da())
        GTEST_SKIP() << "no fake NetworkManager (scripts/test.sh starts it)";
    testenv::clearSettings();
    NmFake nm;
    nm.waehlverbindung(QStringLiteral("UMTS"), QStringLiteral("ttyUSB0"));
    nm.waehlverbindung(QStringLiteral("ISDN"), QStringLiteral("ippp0"), QStringLiteral("pppoe"));
    nm.lan(QStringLiteral("Kabel"), QStringLiteral("eth0"));
    bool gezeigt = false;
    // The hook acts on the dialog in place of showing it. Only the two dial connections are
    // listed, not the LAN connection; hanging up row 1 removes it from the list and raises no
    // error.
    trennenZeigen() = [&](frmTrennen &d) {
        gezeigt = true;
        ASSERT_EQ(d.List1->count(), 2);
        d.List1->setCurrentRow(1);
        d.cmdAuflegen->click();
        EXPECT_EQ(d.List1->count(), 1);
        EXPECT_TRUE(d.lblFehler->isHidden());
    };
    Auflegen_anbieten(nullptr);
    // Empties the hook at once, because this test has no fixture TearDown to do it.
    trennenZeigen() = {};
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(nm.aktiveNamen(), (QStringList{"UMTS", "Kabel"}));
}

TEST(Listenhelfer, AddListItemUndShowProgress)
{
    QTreeWidget liste;
    liste.setColumnCount(4);
    // The single sub-item fills column 1 and leaves columns 2 and 3 empty; the key is kept as
    // UserRole data of column 0.
    AddListItem(&liste, {.key = QStringLiteral("Msg_00_1"), .text = QStringLiteral("erste"), .subItems = QStringLiteral("nur eins")});
    const QTreeWidgetItem *z = liste.topLevelItem(0);
    EXPECT_EQ(z->text(1), QStringLiteral("nur eins"));
    EXPECT_EQ(z->text(2), QString());
    EXPECT_EQ(z->text(3), QString());
    EXPECT_EQ(z->data(0, Qt::UserRole).toString(), QStringLiteral("Msg_00_1"));
    // Index 0 inserts the row at the top. The tab-split sub-items fill columns 1 to 3 with "a",
    // "b" and "c", so "d" finds no column; colour and bold apply to all four columns.
    AddListItem(&liste, {.index = 0, .text = QStringLiteral("davor"), .subItems = QStringLiteral("a\tb\tc\td"),
                         .farbe = QColor(Qt::red), .fett = true});
    z = liste.topLevelItem(0);
    EXPECT_EQ(z->text(0), QStringLiteral("davor"));
    EXPECT_EQ(z->text(3), QStringLiteral("c"));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(z->foreground(j).color(), QColor(Qt::red));
        EXPECT_TRUE(z->font(j).bold());
    }
    // The formatting stays on its own row: the earlier row, now second, is not bold.
    EXPECT_FALSE(liste.topLevelItem(1)->font(1).bold());

    QLabel bild;
    bild.resize(120, 16);
    ShowProgress(&bild, 30, 0, 60, true);
    // The pixmap that ShowProgress sets on the label has the label's own 120×16 size.
    EXPECT_EQ(bild.pixmap().size(), QSize(120, 16));
}
