// The web window against a loopback HTTP server with German pages, over the recording characters:
// the read buttons and the caption, reading the page, the selection and the clipboard, typed
// addresses with the online check, refused new windows, and the favourites picker.
#include "web/Webserver.h"

#include "platform/agent/FakeAgentControl.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Zwischenablage.h"
#include "platform/ui/ScriptedDialoge.h"
#include "platform/ui/VbFarbe.h"
#include "reading/frmLesen.h"
#include "settings/frmOptionen.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"
#include "common/Sonderordner.h"
#include "speech/Sprechen.h"
#include "web/Favoriten.h"
#include "web/FrmBookmarks.h"
#include "web/Webfenster.h"
#include "web/frmTormandWEB.h"
#include "mail/Einstieg.h"
#include "mail/Netzwerk.h"
#include "mail/Onlinepruefung.h"
#include "mail/frmTrennen.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using agent::FakeAgentControl;

using optionen::frmOptionen;

using sprache::Sprachtags_Peedy;

using lesen::Fenstergroesse;
using lesen::frmLesen;

using namespace web;

using einstellungsspeicher::SettingsStore;

using systemnah::Zwischenablage;

using gemeinsam::CSIDL_FAVORITES;
using gemeinsam::GetSpecialFolder;

using ui::FarbeAusWert;
using ui::ScriptedDialoge;
using ui::vbInformation;
using ui::vbNo;
using ui::vbYes;
using ui::vbYesNo;

namespace {
// The network as the online check sees it: offline with nothing to dial, or with dial-up
// connections active.
struct TestNetz : mail::Netzwerk
{
    // The dial-up connections the check finds active. The list is empty by default and is set in
    // the closing test to bring up the hang-up offer.
    QList<mail::Verbindung> aktiv;
    bool verfuegbar() override { return true; }
    QList<mail::Verbindung> aktiveWaehlverbindungen() override { return aktiv; }
    bool andereVerbindungOnline() override { return false; }
    // There is nothing to dial and dialing returns false, so a check can never bring a connection
    // up.
    QList<mail::Verbindung> waehlbareVerbindungen() override { return {}; }
    bool waehlen(const QString &, QString *) override { return false; }
    bool auflegen(const QString &, QString *) override { return true; }
};

// A long page: its text is spoken in pieces.
QByteArray langeSeite()
{
    // 700 sentences of 33 characters make one paragraph of 23100 characters; three paragraphs give
    // 69300 characters, more than the 25000-character pieces the reading test allows.
    QByteArray absatz;
    for (int i = 0; i < 700; ++i)
        absatz += "Ein langer Satz über das Wetter. ";   // 33 characters
    QByteArray s = "<html><body>";
    for (int i = 0; i < 3; ++i)
        s += "<p>" + absatz + "</p>";
    return s + "</body></html>";
}
} // namespace

class Webfenster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts with an empty data folder, and XDG_DATA_HOME points there, so the
        // favourites folder lies inside it (checked in Favoritenwahl::SetUp).
        datenordner = testenv::tempFolder() + "/daten";
        QDir(datenordner).removeRecursively();
        qputenv("XDG_DATA_HOME", QFile::encodeName(datenordner));
        testenv::lesefensterVorbereiten(agent, dialoge);
        testenv::lesefensterMenues();
        lesen = new frmLesen(Fenstergroesse::Midi);
        ASSERT_TRUE(lesen->laden());
        server.seiten.insert("/wetter.html", seiten::Wetter);
        server.seiten.insert("/leer.html", seiten::Leer);
        server.seiten.insert("/ziel.html", seiten::Ziel);
        server.seiten.insert("/lang.html", langeSeite());
        // The pages are registered before listening starts. The home and search page settings need
        // the port that starten picked, so they are written after it.
        ASSERT_TRUE(server.starten());
        SettingsStore::Write("TormandPRO", "Web", "Startseite", server.url("/wetter.html").toString());
        SettingsStore::Write("TormandPRO", "Web", "Suchseite", server.url("/ziel.html").toString());
        // each online check finds no connection and offers to dial (counted here)
        mail::setNetzwerk(&netz);
        // The chooser returns no connection, so the check ends without dialing; live counts how
        // often it was asked.
        mail::waehlauswahl() = [this](QWidget *, const QList<mail::Verbindung> &) {
            ++live;
            return std::optional<QString>();
        };
        Zwischenablage::leeren();
    }
    void TearDown() override
    {
        // The window is deleted directly and its deferred deletions are flushed before the hooks
        // and settings it may use are reset.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each hook the tests replaced goes back to its empty default, so the next test starts
        // without it.
        webdienste() = {};
        if (frmOptionen::geladen())
            frmOptionen::entladen();
        mail::waehlauswahl() = {};
        mail::trennenZeigen() = {};
        mail::browserkomponente() = {};
        mail::setNetzwerk(nullptr);
        testenv::lesefensterAufraeumen(lesen);
        Zwischenablage::leeren();
    }

    // The web window open on its home page, its timers stopped (the tests drive them).
    void oeffnen()
    {
        w = Webfenster_oeffnen();
        ASSERT_TRUE(w);
        ASSERT_TRUE(seite("/wetter.html"));
        // Both timers are stopped, so the read buttons and the caption change only when a test
        // calls Timer1_Timer itself.
        w->Timer1->stop();
        w->Timer2->stop();
        // Requests made while loading are dropped, so each test sees only what it caused.
        agent.clearRequests();
    }
    // Runs a script in the page and returns its result.
    QVariant js(const QString &code)
    {
        // an answer after the wait (or as the page goes) finds its own copy
        auto ergebnis = std::make_shared<std::pair<bool, QVariant>>();
        w->Web->page()->runJavaScript(code, [ergebnis](const QVariant &v) { *ergebnis = {true, v}; });
        (void)QTest::qWaitFor([&] { return ergebnis->first; }, 5000);
        return ergebnis->second;
    }
    // Waits until the page `pfad` has loaded.
    bool seite(const QString &pfad, int ms = 20000)
    {
        const QString pruefen = QStringLiteral("location.pathname + ' ' + document.readyState");
        // The expected path also goes through QUrl::fromUserInput, so a file path such as the
        // local test file is compared by its path as well.
        const QString erwartet = QUrl::fromUserInput(pfad).path() + QStringLiteral(" complete");
        // The view's URL and the document's own location and readyState must agree, because the
        // URL changes before the document has finished loading.
        return QTest::qWaitFor([&] { return w->Web->url().path() == QUrl::fromUserInput(pfad).path() && js(pruefen) == erwartet; }, ms);
    }
    void laden(const QString &pfad)
    {
        w->navigieren(server.url(pfad));
        ASSERT_TRUE(seite(pfad));
    }
    void markieren(const char *id)
    {
        // The range covers the whole content of the element with that id and becomes the only
        // selection range.
        js(QStringLiteral("var r=document.createRange();r.selectNodeContents(document.getElementById('%1'));"
                          "var s=getSelection();s.removeAllRanges();s.addRange(r);")
               .arg(QLatin1String(id)));
    }
    // One run of the read-button timer, to its end.
    void zustandLesen()
    {
        // The spy is set up before the timer step, and the step counts as done only once gelesen
        // is emitted.
        QSignalSpy gelesen(w.data(), &frmTormandWEB::gelesen);
        w->Timer1_Timer();
        ASSERT_TRUE(gelesen.wait(5000));
    }
    // Only the Speak requests to the peedy character, each holding its tags and text.
    QStringList gesprochen() const { return agent.requests("peedy", "Speak:"); }
    bool sichtbar(int knopf) const { return !w->CmdCommand[knopf]->isHidden(); }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    frmLesen *lesen = nullptr;
    Webserver server;
    QPointer<frmTormandWEB> w;
    QString datenordner;
    TestNetz netz;
    int live = 0;
    // The boxes other than the online check's.
    qsizetype meldungen() const
    {
        // Boxes whose text is mail::OfflineText belong to the online check and are left out of the
        // count.
        return std::count_if(dialoge.boxen.begin(), dialoge.boxen.end(),
                             [](const ScriptedDialoge::Box &b) { return b.text != mail::OfflineText; });
    }
};

TEST_F(Webfenster, OpensOnTheHomePageWithFifteenButtonsAndAnEmptyClipboard)
{
    Zwischenablage::setText("Meine Notiz");
    w = Webfenster_oeffnen();
    EXPECT_EQ(w->windowTitle(), "TormandPRO-Web  ") << "the caption before its first update";
    EXPECT_FALSE(Zwischenablage::hatText()) << "opening the window empties the clipboard";
    ASSERT_TRUE(seite("/wetter.html"));
    EXPECT_FALSE(Zwischenablage::hatText());
    Zwischenablage::setText("Meine Notiz"); // copied later: a second call leaves it
    EXPECT_EQ(Webfenster_oeffnen(), w.data());
    EXPECT_EQ(Zwischenablage::text(), "Meine Notiz");
    EXPECT_EQ(w->TxtUrl->text(), server.url("/wetter.html").toString()) << "the address follows the page";
    EXPECT_EQ(live, 0) << "loading the home page runs no online check";
    EXPECT_EQ(Webfenster_oeffnen(), w.data()) << "a second call brings the same window";

    // the buttons from left to right, with their tooltips
    const int reihe[] = {0, 1, 5, 6, 10, 2, 3, 12, 4, 14, 13, 11, 7, 8, 9};
    // tips is indexed by button number, not by screen order; button 14 has no tooltip.
    const char *tips[] = {"Zurück", "Vorwärts", "Seite lesen", "Markierte Auswahl lesen", "Stop Lesen", "Stop",
                          "Aktualisieren", "Favoriten", "Hinzufügen zu Favoriten", "Browser schließen!",
                          "Zur Startseite", "Suche im Web", "Zwischenablage lesen", "Seite Drucken", ""};
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(w->CmdCommand[k]->toolTip(), QString::fromUtf8(tips[k])) << k;
        if (k > 0) {
            EXPECT_GT(w->CmdCommand[reihe[k]]->x(), w->CmdCommand[reihe[k - 1]]->x()) << reihe[k];
        }
    }
    // the timers: the second one starts the first
    EXPECT_TRUE(w->Timer2->isActive());
    EXPECT_EQ(w->Timer2->interval(), 1000);
    EXPECT_EQ(w->Timer1->interval(), 500);
    // Timer1 need not run at once; it only has to be started within three seconds, that is, after
    // a few one-second Timer2 ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Timer1->isActive(); }, 3000));

    // resizing keeps the browser and the address box 300 twips narrower than the window
    w->resize(900, 700);
    QCoreApplication::processEvents();
    // The 20 pixels are the comment's 300 twips at 15 twips per pixel; the height also leaves 27
    // pixels below the browser.
    EXPECT_EQ(w->Web->width(), 900 - 20);
    EXPECT_EQ(w->TxtUrl->width(), 900 - 20);
    EXPECT_EQ(w->Web->height(), 700 - w->TxtUrl->y() - w->TxtUrl->height() - 27);
}

TEST_F(Webfenster, ReadButtonsAndCaptionFollowPageSelectionAndClipboard)
{
    oeffnen();
    const QString kopieren = "TormandPRO-Web  +++ Kopieren Sie den vorzulesenden Text bitte in die Zwischenablage. +++";
    const QString markieren_ = "TormandPRO-Web  +++ Markieren Sie wahlweise einen Textabschnitt zum Vorlesen. +++";
    struct Fall {
        const char *seite;
        bool auswahl;
        const char *ablage;
        bool k2, k3, k12;
        QString titel;
    };
    // Each row gives the page, whether p2 is selected, the clipboard text, the expected visibility
    // of the three read buttons and the caption. The caption asks for text to copy when neither
    // the page nor the clipboard has any, and asks for a selection when only the selection is
    // missing.
    const Fall faelle[] = {
        {"/leer.html", false, "", false, false, false, kopieren},
        {"/leer.html", false, "Notiz", false, false, true, markieren_},
        {"/wetter.html", false, "", true, false, false, markieren_},
        {"/wetter.html", true, "", true, true, false, "TormandPRO-Web"},
        {"/wetter.html", true, "Notiz", true, true, true, "TormandPRO-Web"},
        {"/leer.html", false, "", false, false, false, kopieren},
    };
    // The last row repeats the first, so the state must also go back after a selection and
    // clipboard text were set.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.seite) + (f.auswahl ? " selected" : "") + " clipboard:" + f.ablage);
        laden(f.seite);
        if (f.auswahl)
            markieren("p2");
        // An empty clipboard string means the clipboard is emptied, not set to empty text.
        if (*f.ablage)
            Zwischenablage::setText(f.ablage);
        else
            Zwischenablage::leeren();
        zustandLesen();
        EXPECT_EQ(sichtbar(frmTormandWEB::Seite_lesen), f.k2);
        EXPECT_EQ(sichtbar(frmTormandWEB::Auswahl_lesen), f.k3);
        EXPECT_EQ(sichtbar(frmTormandWEB::Ablage_lesen), f.k12);
        EXPECT_EQ(w->windowTitle(), f.titel);
    }
}

TEST_F(Webfenster, ReadPageSpeaksThePageAndReadSelectionOnlyTheSelection)
{
    oeffnen();
    w->CmdCommand_Click(frmTormandWEB::Seite_lesen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gesprochen().isEmpty(); }, 5000));
    ASSERT_EQ(gesprochen().size(), 1);
    EXPECT_TRUE(gesprochen()[0].contains("Wetter in Köln")) << gesprochen()[0].toStdString();
    EXPECT_TRUE(gesprochen()[0].contains("Morgen wird es sonnig und warm."));
    EXPECT_TRUE(gesprochen()[0].contains("Am Wochenende regnet es über der Stadt."));
    // The full request list for peedy shows the order: a StopAll must come before the first Speak.
    const QStringList folge = agent.requests("peedy");
    const auto erstesSpeak = std::find_if(folge.begin(), folge.end(), [](const QString &r) { return r.startsWith("Speak:"); });
    EXPECT_LT(folge.indexOf("StopAll"), erstesSpeak - folge.begin()) << "speech stops first";
    // indexOf gives -1 when StopAll is missing, which would pass the comparison above, so its
    // presence is checked separately.
    EXPECT_GE(folge.indexOf("StopAll"), 0);

    agent.clearRequests();
    markieren("p2");
    w->CmdCommand_Click(frmTormandWEB::Auswahl_lesen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gesprochen().isEmpty(); }, 5000));
    ASSERT_EQ(gesprochen().size(), 1);
    // The spoken text ends with p2's sentence and lacks p1's, so only the selection was read after
    // the tags.
    EXPECT_TRUE(gesprochen()[0].endsWith("Am Wochenende regnet es über der Stadt.")) << gesprochen()[0].toStdString();
    EXPECT_FALSE(gesprochen()[0].contains("sonnig"));

    // a long page goes out in pieces of at most 25000 characters, in order
    agent.clearRequests();
    laden("/lang.html");
    w->CmdCommand_Click(frmTormandWEB::Seite_lesen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gesprochen().size() >= 3; }, 5000));
    // A wait of 200 ms after three pieces arrive lets a fourth one show up if it were sent.
    QTest::qWait(200);
    const QStringList teile = gesprochen();
    ASSERT_EQ(teile.size(), 3);
    qsizetype summe = 0;
    for (const QString &t : teile) {
        // Each piece starts with "Speak:" and the character's tags, and only what follows is
        // counted as text.
        const QString kopf = "Speak:" + Sprachtags_Peedy();
        ASSERT_TRUE(t.startsWith(kopf));
        const QString ohneTags = t.mid(kopf.size());
        EXPECT_LE(ohneTags.size(), 25000);
        summe += ohneTags.size();
    }
    // The pieces add up to nearly all of 3 × 700 × 33 = 69300 characters; 10 less leaves room for
    // small losses at the piece boundaries.
    EXPECT_GE(summe, 3 * 700 * 33 - 10);

    // "Stop Lesen"
    agent.clearRequests();
    w->CmdCommand_Click(frmTormandWEB::Stop_Lesen);
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll"));
}

TEST_F(Webfenster, ClipboardButtonSpeaksTheClipboardOrSaysItIsEmpty)
{
    oeffnen();
    w->CmdCommand_Click(frmTormandWEB::Ablage_lesen);
    // The clipboard was emptied in SetUp, so the button shows one box and speaks nothing.
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text, "Die Zwischenablage enthält derzeit keinen Text!");
    EXPECT_EQ(dialoge.boxen[0].titel, "Hinweis!");
    EXPECT_EQ(dialoge.boxen[0].symbol, vbInformation);
    EXPECT_TRUE(gesprochen().isEmpty());

    Zwischenablage::setText("Guten Morgen aus der Zwischenablage.");
    w->CmdCommand_Click(frmTormandWEB::Ablage_lesen);
    ASSERT_EQ(gesprochen().size(), 1);
    EXPECT_TRUE(gesprochen()[0].endsWith("Guten Morgen aus der Zwischenablage."));
    // The box count stays at one, so speaking the clipboard shows no new box.
    EXPECT_EQ(dialoge.boxen.size(), 1);
}

TEST_F(Webfenster, NewWindowsAndScriptCloseAreRefused)
{
    oeffnen();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // a click on a link with target _blank
    const QVariantList r = js("var r=document.getElementById('neu').getBoundingClientRect();[r.left+r.width/2,r.top+r.height/2]").toList();
    ASSERT_EQ(r.size(), 2);
    QWidget *ziel = w->Web->focusProxy() ? w->Web->focusProxy() : w->Web;
    // The link's centre comes from the script; its large font makes it an easy target for the
    // click.
    const QPoint p(r[0].toInt(), r[1].toInt());
    QTest::mouseMove(ziel, p);
    QTest::mousePress(ziel, Qt::LeftButton, {}, p);
    QTest::mouseRelease(ziel, Qt::LeftButton, {}, p, 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->abgelehnteFenster() >= 1; }, 5000)) << "the click asked for a window";
    // a script's window.open
    js("window.open('/ziel.html', 'neu');");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->abgelehnteFenster() >= 2; }, 5000));
    // a script's window.close
    js("window.close();");
    // A second of waiting gives window.close time to act; the window must still exist and be
    // shown.
    QTest::qWait(1000);
    EXPECT_TRUE(w);
    EXPECT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->Web->url().path(), "/wetter.html") << "nothing opened";
    EXPECT_FALSE(server.anfragen.contains("/ziel.html"));
    int fenster = 0;
    // No top-level QWebEngineView is shown, so no popup window was made for either request.
    for (QWidget *t : QApplication::topLevelWidgets())
        fenster += t->isVisible() && qobject_cast<QWebEngineView *>(t) != nullptr;
    EXPECT_EQ(fenster, 0);
}

// A page's script, a link and a server's redirect meet the same check of schemes as a typed
// address: the window never shows a resource of the program, a page the script made itself or
// an empty page; pages on the net still open by script.
TEST_F(Webfenster, ScriptLinkAndRedirectNavigationsAreCheckedLikeTypedAddresses)
{
    oeffnen();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const struct {
        const char *was;
        QString skript;
    } faelle[] = {
        {"qrc", "location.href = 'qrc:/tormandpro/web/Home.svg';"},
        {"blob", "location.href = URL.createObjectURL(new Blob(['<p>selbst gemacht</p>'], {type: 'text/html'}));"},
        {"about:blank", "location.href = 'about:blank';"},
        {"Formular nach qrc", "var f = document.createElement('form'); f.action = 'qrc:/'; document.body.appendChild(f); f.submit();"},
        {"Link nach qrc", "var a = document.createElement('a'); a.href = 'qrc:/'; document.body.appendChild(a); a.click();"},
    };
    // verweigerteAdressen counts refused navigations. Each case must raise it, and the page must
    // then still be the weather page over http, with its title.
    int verweigert = w->verweigerteAdressen();
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.was);
        js(f.skript);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->verweigerteAdressen() > verweigert; }, 10000));
        verweigert = w->verweigerteAdressen();
        // The 300 ms let a navigation that got past the check show in the URL before the URL is
        // compared.
        QTest::qWait(300);
        EXPECT_EQ(w->Web->url().path(), "/wetter.html");
        EXPECT_EQ(w->Web->url().scheme(), "http");
        EXPECT_EQ(js("document.title").toString(), QString::fromUtf8("Wetter für Köln"));
    }
    // a redirect from the net to a resource of the program
    server.umleitungen.insert("/weiter.html", "qrc:/tormandpro/web/Home.svg");
    js("location.href = '/weiter.html';");
    // The request reaching the server proves the redirect was sent, and the wait after it lets the
    // view act on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.anfragen.contains("/weiter.html"); }, 10000));
    QTest::qWait(1000);
    EXPECT_NE(w->Web->url().scheme(), "qrc");
    // a page on the net, by script
    js("location.href = '/ziel.html';");
    // An http page on the same server still loads by script, so the check does not refuse
    // everything.
    EXPECT_TRUE(seite("/ziel.html"));
}

TEST_F(Webfenster, TypedAddressesLoadWithTheOnlineCheckForWebAddressesOnly)
{
    oeffnen();
    const QString datei = testenv::tempFolder() + "/lokal.html";
    ASSERT_TRUE(testenv::writeFile(datei, "<html><body><p>Eine Datei auf der Platte.</p></body></html>"));
    struct Fall {
        QString eingabe;
        QString pfad;   // loaded afterwards; empty: stays
        int live;
        int meldungen;
    };
    const QString port = QString::number(server.serverPort());
    // Rows give the typed text, the path expected to load, the online checks and the other boxes.
    // A host and port without a scheme gets http and one check, a local file gets none, and each
    // refused scheme gets a box but no check.
    const Fall faelle[] = {
        {"127.0.0.1:" + port + "/ziel.html", "/ziel.html", 1, 0},
        {"HTTP://127.0.0.1:" + port + "/leer.html", "/leer.html", 1, 0},
        {datei, datei, 0, 0},
        {"javascript:document.body.innerHTML='weg'", "", 0, 1},
        {"data:text/html,<p>fremd</p>", "", 0, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString());
        // The path before the input is kept, to see that a refused address leaves the page
        // unchanged.
        const QString vorher = w->Web->url().path();
        live = 0;
        dialoge.boxen.clear();
        w->TxtUrl->setText(f.eingabe);
        QTest::keyClick(w->TxtUrl, Qt::Key_Return);
        if (!f.pfad.isEmpty()) {
            EXPECT_TRUE(seite(f.pfad));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(w->Web->url().path(), vorher);
        }
        EXPECT_EQ(live, f.live);
        EXPECT_EQ(meldungen(), f.meldungen);
    }
    // The javascript row must not have run in the page.
    EXPECT_NE(js("document.body.innerText").toString(), "weg");

    // F5: the online check for a web page, then the page again
    laden("/ziel.html");
    live = 0;
    // The server's count of requests for this page shows whether F5 really reloads it.
    const qsizetype anfragen = server.anfragen.count("/ziel.html");
    QTest::keyClick(w.data(), Qt::Key_F5);
    EXPECT_EQ(live, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.anfragen.count("/ziel.html") > anfragen; }, 5000));
    // a permanent connection ("26" = 1): no check
    SettingsStore::Write("TormandPRO", "Options", "26", "1");
    QTest::keyClick(w.data(), Qt::Key_F5);
    // live stays at 1, so this setting turns the check off.
    EXPECT_EQ(live, 1);
    SettingsStore::Write("TormandPRO", "Options", "26", "0");

    // home and search page run the online check first
    live = 0;
    w->CmdCommand_Click(frmTormandWEB::Suche);
    EXPECT_TRUE(seite("/ziel.html"));
    w->CmdCommand_Click(frmTormandWEB::Startseite);
    EXPECT_TRUE(seite("/wetter.html"));
    // Search and home page ran one check each.
    EXPECT_EQ(live, 2);
    w->CmdCommand_Click(frmTormandWEB::Zurueck);
    EXPECT_TRUE(seite("/ziel.html"));
    w->CmdCommand_Click(frmTormandWEB::Vorwaerts);
    EXPECT_TRUE(seite("/wetter.html"));
}

TEST_F(Webfenster, PrintOptionsAndCloseReachTheirServices)
{
    oeffnen();
    // the options window, modeless, after speech stopped
    w->CmdCommand_Click(frmTormandWEB::Optionen);
    ASSERT_TRUE(frmOptionen::geladen());
    EXPECT_TRUE(frmOptionen::instanz().isVisible());
    EXPECT_FALSE(frmOptionen::instanz().isModal());
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll"));
    frmOptionen::instanz().hide();

    QWebEngineView *vorschau = nullptr;
    // The hook takes the place of the print preview and records the view it receives.
    webdienste().druckvorschau = [&](QWebEngineView *v) { vorschau = v; };
    w->CmdCommand_Click(frmTormandWEB::Drucken);
    EXPECT_EQ(vorschau, w->Web) << "the web component's version is 5 or more";
    // what the preview shows: the page printed
    const QString pdf = testenv::tempFolder() + "/seite.pdf";
    QFile::remove(pdf);
    QPrinter drucker;
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    // The printer writes a PDF file, which is checked by its header.
    w->seiteDrucken(&drucker);
    EXPECT_TRUE(testenv::readFile(pdf).startsWith("%PDF")) << "the page went to the printer";
    {
        // with its text, not as a picture of it
        QProcess text;
        // pdftotext extracts the text layer; finding the sentence there shows the page was printed
        // as text.
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Morgen wird es sonnig und warm."));
    }
    // an old version prints through the print dialog (cancelled here)
    vorschau = nullptr;
    // A version below 5 sends printing through the print dialog, which the scripted dialogs answer
    // with cancel, so no preview is asked for.
    mail::browserkomponente().version = [] { return QStringLiteral("4.72"); };
    dialoge.antworteAbbrechen();
    w->CmdCommand_Click(frmTormandWEB::Drucken);
    EXPECT_EQ(vorschau, nullptr);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].art, ScriptedDialoge::Art::Drucken);

    // closing with a dial-up connection up offers to hang up
    int auflegen = 0;
    // One active dial-up connection makes closing offer to hang up, which the trennenZeigen hook
    // counts.
    netz.aktiv = {{"/verbindung/1", "Modem", "gsm", "ttyUSB0"}};
    mail::trennenZeigen() = [&](mail::frmTrennen &) { ++auflegen; };
    w->CmdCommand_Click(frmTormandWEB::Schliessen);
    // Posted deletions run here so that the QPointer sees the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(auflegen, 1);
    EXPECT_FALSE(w);
    EXPECT_EQ(frmTormandWEB::offen(), nullptr);
}

// ---- favourites ------------------------------------------------------------------------------

class Favoritenwahl : public Webfenster
{
protected:
    void SetUp() override
    {
        Webfenster::SetUp();
        // The favourites folder must lie inside the test's data folder, so each test writes into
        // its own emptied folder.
        ordner = GetSpecialFolder(CSIDL_FAVORITES);
        ASSERT_TRUE(ordner.startsWith(datenordner));
    }
    void favorit(const QString &name, const QUrl &url)
    {
        QString grund;
        ASSERT_TRUE(Favorit_schreiben(ordner, name, url.toString(), &grund));
    }
    FrmBookmarks *wahlOeffnen()
    {
        w->CmdCommand_Click(frmTormandWEB::Favoriten);
        FrmBookmarks *p = w->favoritenwahl();
        EXPECT_NE(p, nullptr);
        if (p)
            p->TmrSpeak->stop();
        return p;
    }
    QString ordner;
};

TEST_F(Favoritenwahl, TenEntriesStackWithPaddedNumbersAndTheWindowWaits)
{
    const char *namen[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliett"};
    // All ten favourites are written before the window opens, and all point at the same page.
    for (const char *n : namen)
        favorit(n, server.url("/ziel.html"));
    oeffnen();
    QPointer<FrmBookmarks> p = wahlOeffnen();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), "Favoriten");
    EXPECT_FALSE(w->isEnabled()) << "the web window waits while the picker is open";
    ASSERT_EQ(p->LblBook.size(), 10);
    EXPECT_EQ(p->LblBook[0]->text(), "   1Alpha");
    EXPECT_EQ(p->LblBook[9]->text(), "  10Juliett");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(p->LblBook[i]->y(), p->LblBook[i - 1]->y() + p->LblBook[i - 1]->height());
    EXPECT_EQ(p->LblBook[0]->height(), 41);
    EXPECT_EQ(p->PicBookmarks->height(), p->LblBook[9]->y() + p->LblBook[9]->height() + 1)
        << "the panel ends below the last shown entry";

    // resting on "Abwärts" scrolls until the last entry shows above the box, then stops
    const int start = p->PicBookmarks->y();
    // Index 1 is the down arrow: it gets a frame, and the up arrow has none.
    p->LblUPDn_MouseMove(1);
    EXPECT_EQ(p->Box[1]->frameShape(), QFrame::Box);
    EXPECT_EQ(p->Box[0]->frameShape(), QFrame::NoFrame);
    // Twenty ticks are more than ten entries need, so the scrolling must stop by itself.
    for (int i = 0; i < 20; ++i)
        p->TmrSpeak_Timer();
    p->TmrSpeak->stop();
    const int unten = p->PicBookmarks->y();
    EXPECT_LT(unten, start);
    EXPECT_EQ((start - unten) % 41, 0) << "one entry per tick";
    // The panel's bottom ends no lower than 3 pixels below the down box's top, and less than one
    // entry above that point, so the scrolling stopped at the first step that showed the last
    // entry.
    EXPECT_LE(unten + p->PicBookmarks->height(), p->Box[1]->y() + 3);
    EXPECT_GT(unten + p->PicBookmarks->height() + 41, p->Box[1]->y() + 3);
    // and "Aufwärts" back to the top
    p->LblUPDn_MouseMove(0);
    for (int i = 0; i < 20; ++i)
        p->TmrSpeak_Timer();
    p->TmrSpeak->stop();
    // Scrolled back up, the panel returns exactly to its start and no further.
    EXPECT_EQ(p->PicBookmarks->y(), start);
    EXPECT_TRUE(agent.requests("peedy", "Speak:").isEmpty()) << "the arrows say nothing";

    // closing the picker frees the web window
    p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The picker deletes itself on close.
    EXPECT_FALSE(p);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Favoritenwahl, RestingOnAnEntryForASecondSpeaksItsNameOnce)
{
    favorit("alpha", server.url("/ziel.html"));
    favorit("bravo", server.url("/leer.html"));
    oeffnen();
    FrmBookmarks *p = wahlOeffnen();
    ASSERT_TRUE(p);
    // 86,399,500 ms is 500 ms short of a full day in milliseconds, so the ticks of 300 and 600 ms
    // cross the 86,400,000 mark, and the rest must be measured across it.
    qint64 jetzt = 86'399'500;   // a clock that runs on past midnight
    p->setUhr([&] { return jetzt; });
    // Each tick advances the test clock, runs one timer step and reports how many names have been
    // spoken so far.
    const auto tick = [&](qint64 ms) {
        jetzt += ms;
        p->TmrSpeak_Timer();
        p->TmrSpeak->stop();
        return gesprochen().size();
    };
    p->LblBook_MouseMove(0);
    // The entry under the mouse is highlighted with white text on the colour that FarbeAusWert
    // gives for 0x800000.
    EXPECT_EQ(p->LblBook[0]->palette().color(QPalette::Window), FarbeAusWert(0x800000));
    EXPECT_EQ(p->LblBook[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(tick(300), 0);
    EXPECT_EQ(tick(600), 0);
    // 300 + 600 = 900 ms are not enough; at 1200 ms the name is spoken.
    EXPECT_EQ(tick(300), 1) << "after more than a second";
    EXPECT_TRUE(gesprochen()[0].endsWith("Alpha"));
    EXPECT_FALSE(gesprochen()[0].contains("1Alpha")) << "without its number";
    // Another move over the same entry neither restarts the wait nor repeats the name.
    p->LblBook_MouseMove(0);   // the mouse moves on the same entry
    EXPECT_EQ(tick(2000), 1) << "once per rest";

    // to the other entry and back: spoken again after another second
    p->LblBook_MouseMove(1);
    // Leaving the entry gives it back the picker's button colour.
    EXPECT_EQ(p->LblBook[0]->palette().color(QPalette::Window), p->palette().color(QPalette::Button));
    EXPECT_EQ(tick(300), 1);
    p->LblBook_MouseMove(0);
    // Back on entry 0, 900 ms pass in silence and the name follows at 1200 ms, so the wait
    // restarted on return.
    EXPECT_EQ(tick(900), 1);
    EXPECT_EQ(tick(300), 2);
    EXPECT_TRUE(gesprochen()[1].endsWith("Alpha"));
    // off the entries nothing is spoken
    p->Form_MouseMove();
    EXPECT_EQ(tick(5000), 2);
}

TEST_F(Favoritenwahl, ClickOpensTheFavouriteWithoutTheOnlineCheck)
{
    favorit("ziel", server.url("/ziel.html"));
    oeffnen();
    QPointer<FrmBookmarks> p = wahlOeffnen();
    ASSERT_TRUE(p);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    live = 0;
    // live is reset after opening, and opening a favourite must not raise it.
    QTest::mouseClick(p->LblBook[0], Qt::LeftButton);
    EXPECT_TRUE(seite("/ziel.html"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p) << "the picker is gone";
    // The web window is enabled again once the picker has gone.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(live, 0);
}

TEST_F(Favoritenwahl, AddingAFavouriteWritesAShortcutAndAsksBeforeReplacing)
{
    oeffnen();
    const QString datei = ordner + "/Wetter für Köln.url";
    // The scripted text answer gives the name, while the default the box offers is the page title.
    dialoge.antworteText("Wetter für Köln");
    w->CmdCommand_Click(frmTormandWEB::Favorit_hinzufuegen);
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].vorgabe, "Wetter für Köln") << "the page title is offered";
    EXPECT_EQ(Verknuepfungsadresse(testenv::readFile(datei)), server.url("/wetter.html").toString());

    // again: asked, "Nein" keeps the file, "Ja" replaces it
    ASSERT_TRUE(testenv::writeFile(datei, "[InternetShortcut]\r\nURL=http://alt.example/\r\n"));
    dialoge.antworteText("Wetter für Köln");
    dialoge.antworte(vbNo);
    w->CmdCommand_Click(frmTormandWEB::Favorit_hinzufuegen);
    // Three boxes: the first run's input, this run's input and the Yes/No question.
    ASSERT_EQ(dialoge.boxen.size(), 3);
    EXPECT_EQ(dialoge.boxen[2].knoepfe, vbYesNo);
    EXPECT_EQ(Verknuepfungsadresse(testenv::readFile(datei)), "http://alt.example/");
    dialoge.antworteText("Wetter für Köln");
    dialoge.antworte(vbYes);
    w->CmdCommand_Click(frmTormandWEB::Favorit_hinzufuegen);
    EXPECT_EQ(Verknuepfungsadresse(testenv::readFile(datei)), server.url("/wetter.html").toString());

    // cancelled: nothing written; the new favourite is in the picker
    dialoge.antworteAbbrechen();
    w->CmdCommand_Click(frmTormandWEB::Favorit_hinzufuegen);
    // Only the one shortcut exists after the cancelled add.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files).size(), 1);
    FrmBookmarks *p = wahlOeffnen();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->LblBook.size(), 1);
    // The picker lists the file under its name, with its non-ASCII letters kept.
    EXPECT_EQ(p->LblBook[0]->text(), "   1Wetter für Köln");
}

// The mouse resting on a favourite (small moves over it, as a hand does) speaks its name after a
// second; the picker's own timer drives it.
TEST_F(Favoritenwahl, MouseRestingOnAFavouriteSpeaksItsName)
{
    favorit("alpha", server.url("/ziel.html"));
    favorit("bravo", server.url("/leer.html"));
    oeffnen();
    FrmBookmarks *p = wahlOeffnen();
    ASSERT_TRUE(p);
    p->TmrSpeak->start();
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    QLabel *l = p->LblBook[1];
    // The centre of entry 1 in picker coordinates. The mouse comes from 20 pixels to the left and
    // then moves a few pixels, like a resting hand.
    const QPoint mitte = l->mapTo(p, l->rect().center());
    QTest::mouseMove(p->windowHandle(), mitte - QPoint(20, 0));
    QTest::mouseMove(p->windowHandle(), mitte);
    QTest::mouseMove(p->windowHandle(), mitte + QPoint(3, 1));
    // The picker's running timer must speak Bravo within eight seconds, and never Alpha.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gesprochen().join('\n').contains("Bravo"); }, 8000))
        << gesprochen().join('\n').toStdString();
    EXPECT_FALSE(gesprochen().join('\n').contains("Alpha"));
    EXPECT_EQ(gesprochen().size(), 1) << "once per rest";
    p->close();
}

// The toolbar's pictures are our own where the style has none that fits.
TEST_F(Webfenster, ToolbarPicturesAreOurOwn)
{
    oeffnen();
    const struct {
        int knopf;
        const char *datei;
    } bilder[] = {{frmTormandWEB::Drucken, "Print.svg"}, {frmTormandWEB::Startseite, "Home.svg"},
                  {frmTormandWEB::Suche, "Suchen.svg"}, {frmTormandWEB::Favoriten, "Stern.svg"},
                  {frmTormandWEB::Favorit_hinzufuegen, "SternPlus.svg"}, {frmTormandWEB::Ablage_lesen, "Ablage.svg"},
                  {frmTormandWEB::Optionen, "wrench.svg"}}; // the options' picture, not an "i"
    for (const auto &b : bilder) {
        // The expected picture comes from the program's resources at a fixed path.
        const QIcon eigen(QStringLiteral(":/tormandpro/web/") + QLatin1String(b.datei));
        ASSERT_FALSE(eigen.pixmap(20, 20).isNull()) << b.datei;
        // The pictures are compared as 20x20 images, because QIcon has no equality operator.
        EXPECT_EQ(w->CmdCommand[b.knopf]->icon().pixmap(20, 20).toImage(), eigen.pixmap(20, 20).toImage()) << b.datei;
    }
    // the longest caption fits the window's width
    QFont titel = w->font();
    titel.setBold(true);
    // The caption for no page text, no selection and no clipboard text is the one taken as
    // longest; the window must be at least 100 pixels wider than that caption in bold.
    EXPECT_GE(w->width(), QFontMetrics(titel).horizontalAdvance(
                              Leseknoepfe_fuer(false, false, false).titel) + 100);
}
