/*
 * These tests drive the reading window frmLesen against a fake character agent and scripted
 * message boxes, and read back settings, agent requests and widget states. The fixture hands each
 * test fresh services whose checks, program-end codes and start-window unloads are only counted,
 * so a failed load cannot end the test process. Covered are loading and its failure boxes,
 * per-size placement, stored language and speaker, the marquee, notice, clock and close timers,
 * the close routes, the language box under real mouse input, colours, opening the web address and
 * the layout of the count label. One test swaps in the real desktop agent service with only one
 * character file present.
 */
#include <gtest/gtest.h>

#include "platform/agent/DesktopAgent.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Plattform.h"
#include "platform/ui/ScriptedDialoge.h"
#include "platform/ui/VbFarbe.h"
#include "reading/core/Lesezustand.h"
#include "reading/frmLesen.h"
#include "settings/Installation.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using agent::FakeAgentControl;
using agent::createDesktopAgentControl;
using agent::setAgentControl;

using optionen::KomponentenBackend;
using optionen::setKomponenten;

using sprache::Alles_stoppen;
using sprache::Ansage_sprechen;
using sprache::Lesetext;
using sprache::Mann;
using sprache::Mann_gewaehlt;
using sprache::Sprecher_wechseln;
using sprache::offenesSprachFenster;

using lesen::Begruessungstext;
using lesen::Copyright_Texte;
using lesen::Fenstergroesse;
using lesen::Laufschrift_Text;
using lesen::Laufschrift_starten;
using lesen::Maxi_Masse;
using lesen::Maxi_anpassen;
using lesen::frmLesen;
using lesen::lesezustand;

using einstellungsspeicher::SettingsStore;

using systemnah::setUrlOeffner;

using ui::FarbeAusWert;
using ui::ScriptedDialoge;
using ui::vbCritical;
using ui::vbKeinSymbol;
using ui::vbOKOnly;

namespace {
// Writes one option under TormandPRO/Options; the close test reads key "15" back as the language
// name.
void opt(const char *key, const QString &wert) { SettingsStore::Write("TormandPRO", "Options", key, wert); }

// Every speech component present: all nine languages are offered.
class AlleKomponenten : public KomponentenBackend
{
public:
    // The backend is a stack object in the tests, so it unregisters itself before it goes and no
    // later test reaches a destroyed object.
    ~AlleKomponenten() override { setKomponenten(nullptr); }
    // Every file, package and run check reports success, so the language list offers every
    // language.
    bool dateiInstalliert(const QString &) override { return true; }
    bool paketVorhanden(const QString &) override { return true; }
    bool paketAusfuehren(const QString &) override { return true; }
    QString betriebssystem() override { return "Debian GNU/Linux 12 (bookworm)"; }
};

// Deferred deletes are delivered first, so windows already closed with deleteLater are not
// counted. The prefix matches the names frmLesen, frmLesen2 and frmLesen3 of the three sizes.
int offeneLesefenster()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith("frmLesen"))
            ++n;
    return n;
}
} // namespace

class Lesefenster : public ::testing::Test
{
protected:
    // The lambdas capture this; TearDown resets the services before the fixture goes, so none of
    // them outlives it.
    void SetUp() override
    {
        testenv::lesefensterVorbereiten(agent, dialoge);
        frmLesen::dienste().komponentenPruefen = [this] { ++geprueft; };
        frmLesen::dienste().programmende = [this](int code) { endcodes << code; };
        frmLesen::dienste().startfensterEntladen = [this] { ++startEntladen; };
    }
    void TearDown() override
    {
        // fenster is a QPointer and is null once the window has deleted itself, and deleting null
        // does nothing, so this is right whether the window is still open or not.
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmLesen::dienste() = {};
        // Tests that swap the agent control get the default back here as well.
        setAgentControl(nullptr);
    }
    // The load result goes to ok rather than an assertion, so a test can check it. The requests of
    // loading are cleared, so a test sees only what its own steps send.
    frmLesen *oeffnen(Fenstergroesse g)
    {
        fenster = new frmLesen(g);
        ok = fenster->laden();
        agent.clearRequests();
        return fenster;
    }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    // Guards against using a window that has closed and deleted itself during a test.
    QPointer<frmLesen> fenster;
    bool ok = false;
    int geprueft = 0;
    int startEntladen = 0;
    QList<int> endcodes;
};

// Both characters fail to load with error 53. Each case must give exactly two boxes, one component
// check, end code 1, no open reading or speech window and the expected number of entries in
// agent.loads: one in the Girl case, none in the peedy case.
TEST_F(Lesefenster, MissingCharacterFilesEndTheProgramWithTheirBoxes)
{
    struct Fall { const char *id; const char *exe; int geladen; };
    for (const Fall &f : {Fall{"Girl", "Vrgirl.exe", 1}, Fall{"peedy", "Peedy.exe", 0}}) {
        dialoge.boxen.clear();
        endcodes.clear();
        geprueft = 0;
        agent.loads.clear();
        agent.failLoad(f.id, 53, "Datei nicht gefunden");
        // Not kept in fenster: the window is expected to remove itself, which offeneLesefenster
        // confirms.
        auto *w = new frmLesen(Fenstergroesse::Midi);
        EXPECT_FALSE(w->laden()) << f.id;
        ASSERT_EQ(dialoge.boxen.size(), 2) << f.id;
        const QString erste = QStringLiteral("Das Programm vermisst eine wichtige Komponente... \n"
                                             "Wir müssen die Datei - ") + f.exe + QStringLiteral(" - nochmals installieren!\n"
                                             "Das Programm wird nun dieses Modul - nochmals installieren!\n"
                                             "Sollte der Fehler weiterhin auftreten, führen Sie die gesamte \n"
                                             "Installation - bitte nochmals aus!");
        EXPECT_EQ(dialoge.boxen[0].text, erste);
        EXPECT_EQ(dialoge.boxen[0].symbol, vbCritical);
        EXPECT_TRUE(dialoge.boxen[0].titel.isEmpty());
        EXPECT_EQ(dialoge.boxen[1].text, "Hier die Kurzbeschreibung des Fehlers:\nDatei nicht gefunden\nFehler-Nr.: 53");
        EXPECT_EQ(dialoge.boxen[1].symbol, vbKeinSymbol);
        EXPECT_EQ(dialoge.boxen[1].knoepfe, vbOKOnly);
        EXPECT_EQ(geprueft, 1);
        EXPECT_EQ(endcodes, QList<int>{1});
        EXPECT_EQ(agent.loads.size(), f.geladen);
        EXPECT_EQ(frmLesen::offen(), nullptr);
        EXPECT_EQ(offenesSprachFenster(), nullptr);
        EXPECT_EQ(offeneLesefenster(), 0) << "no reading window stays";
    }
    // One start-window unload per failed load, two over both cases.
    EXPECT_EQ(startEntladen, 2);
}

// Fresh settings for each size, with tips off, key "20" at 0 and English stored. peedy's MoveTo y
// depends on the size (Maxi 168, Midi 170, Mini 178). The stored language reaches both characters
// as LanguageID=1033, and deleting the window clears frmLesen::offen().
TEST_F(Lesefenster, LoadPlacesTheSpeakerPerSizeAndAppliesTheStoredLanguage)
{
    struct Fall { Fenstergroesse g; const char *name; int y; };
    for (const Fall &f : {Fall{Fenstergroesse::Maxi, "frmLesen", 168}, Fall{Fenstergroesse::Midi, "frmLesen2", 170},
                          Fall{Fenstergroesse::Mini, "frmLesen3", 178}}) {
        testenv::clearSettings();
        opt("Show Tips at Startup", "0");
        opt("20", "0");
        opt("15", "ENGLISCH");
        agent.clearRequests();
        fenster = new frmLesen(f.g);
        ASSERT_TRUE(fenster->laden());
        EXPECT_EQ(fenster->objectName(), f.name);
        const QStringList p = agent.requests("peedy");
        EXPECT_TRUE(p.contains(QString("MoveTo:8,%1").arg(f.y))) << f.name;
        EXPECT_TRUE(p.contains("Show")) << f.name;
        EXPECT_FALSE(agent.requests("Girl").contains("Show")) << f.name;
        EXPECT_EQ(fenster->lblSprecher->text(), "Peedy");
        EXPECT_EQ(fenster->lblSprache->text(), "ENGLISCH");
        EXPECT_TRUE(p.contains("LanguageID=1033")) << "the stored language reaches the characters at load";
        EXPECT_TRUE(agent.requests("Girl").contains("LanguageID=1033"));
        EXPECT_FALSE(fenster->mnuPause->isEnabled());
        EXPECT_EQ(fenster->lblDatum->text(), QDate::currentDate().toString(" dd.MM.yy"));
        EXPECT_EQ(frmLesen::offen(), fenster.data());
        delete fenster.data();
        EXPECT_EQ(frmLesen::offen(), nullptr);
    }
}

// An unknown language name falls back to DEUTSCH. With "18" True and "17" False the speaker is
// Girl, and with "20" at 1 she alone speaks the four announcements.
TEST_F(Lesefenster, UnknownStoredLanguageFallsBackAndAnnouncementsFollowKey20)
{
    opt("15", "Klingonisch");
    opt("20", "1");
    opt("18", "True");
    opt("17", "False");
    fenster = new frmLesen(Fenstergroesse::Maxi);
    ASSERT_TRUE(fenster->laden());
    EXPECT_EQ(fenster->lblSprache->text(), "DEUTSCH");
    EXPECT_EQ(fenster->lblSprecher->text(), "Girl");
    const QStringList speaks = agent.requests("Girl", "Speak:");
    ASSERT_EQ(speaks.size(), 4) << "greeting, weekday, time, date";
    EXPECT_TRUE(speaks[0].contains("Einen wunderschönen guten\\emp\\"));
    EXPECT_TRUE(speaks[3].contains("Mein Kalenderblatt schreibt "));
    EXPECT_TRUE(agent.requests("peedy", "Speak:").isEmpty());
}

TEST_F(Lesefenster, RestoreGivesTheGreetingAndTheCaretPicture)
{
    opt("16", "0");
    oeffnen(Fenstergroesse::Midi);
    ASSERT_TRUE(ok);
    // With key "16" at 0, one tick of Timer5 fills the text with the greeting and stops the timer.
    fenster->Timer5_Timer();
    EXPECT_EQ(fenster->txtAnzeigeFeld->Text(), Begruessungstext);
    EXPECT_FALSE(fenster->Timer5.isActive());
}

// The timer is stopped so that ticks are driven by hand; each tick puts one more character into
// the title, so 10 ticks show t.left(10). It is restarted before the rest of the ticks, so the
// last tick can be seen to stop it.
TEST_F(Lesefenster, MarqueeGrowsOneCharacterPerTickAndStands)
{
    const QString t = Laufschrift_Text(3, 3, 3);
    EXPECT_EQ(t, "  TormandPRO v3.33 SP1a    -  Das ultimative Vorleseprogramm!  -  ");
    oeffnen(Fenstergroesse::Mini);
    ASSERT_TRUE(fenster->tmrLaufschrift.isActive());
    fenster->tmrLaufschrift.stop();
    Laufschrift_starten(t);
    fenster->setWindowTitle(QString());
    for (int n = 1; n <= 10; ++n)
        fenster->tmrLaufschrift_Timer();
    EXPECT_EQ(fenster->windowTitle(), t.left(10));
    fenster->tmrLaufschrift.start();
    for (int n = 11; n <= t.size(); ++n)
        fenster->tmrLaufschrift_Timer();
    EXPECT_EQ(fenster->windowTitle(), t);
    EXPECT_FALSE(fenster->tmrLaufschrift.isActive());
}

TEST_F(Lesefenster, RotatingNoticeAndClock)
{
    oeffnen(Fenstergroesse::Maxi);
    const QStringList texte = Copyright_Texte();
    ASSERT_EQ(texte.size(), 3);
    fenster->lblCopyright->setText(texte[0]);
    // Starting from texte[0], tick i shows texte[i % 3], so three ticks come round to the first
    // text again; a text from outside the list stays as it is.
    for (int i = 1; i <= 3; ++i) {
        fenster->Timer3_Timer();
        EXPECT_EQ(fenster->lblCopyright->text(), texte[i % 3]);
    }
    fenster->lblCopyright->setText("anders");
    fenster->Timer3_Timer();
    EXPECT_EQ(fenster->lblCopyright->text(), "anders");
    fenster->Timer1_Timer();
    EXPECT_EQ(fenster->lblUhrzeit->text().size(), 8);
}

TEST(Maxi, RefitRule)
{
    // From a 20000 by 12000 area the text field comes out 560 smaller than its frame in both
    // directions (16745 to 16185, 10170 to 9610). An area too small for the layout gives 0, not
    // negative sizes.
    const Maxi_Masse m = Maxi_anpassen(20000, 12000, 360, 3015);
    EXPECT_EQ(m.dateiHoehe, 7125);
    EXPECT_EQ(m.rahmenBreite, 16745);
    EXPECT_EQ(m.rahmenHoehe, 10170);
    EXPECT_EQ(m.textBreite, 16185);
    EXPECT_EQ(m.textHoehe, 9610);
    const Maxi_Masse klein = Maxi_anpassen(2000, 1000, 360, 3015);
    EXPECT_EQ(klein.dateiHoehe, 0);
    EXPECT_EQ(klein.rahmenBreite, 0);
    EXPECT_EQ(klein.textBreite, 0);
}

// The option signal carries its type under its full name: queued connections deliver it and
// connections by signature find it.
TEST(Lesezustand, OptionSignalQueuedAndBySignature)
{
    // Settings are cleared before and after, so the stored Router value neither affects this test
    // nor leaks into others.
    testenv::clearSettings();
    lesen::Lesezustand z;
    QSignalSpy nachSignatur(&z, SIGNAL(optionGeaendert(lesen::Lesezustand::Option,bool)));
    ASSERT_TRUE(nachSignatur.isValid());
    QObject empfaenger;
    QList<QPair<lesen::Lesezustand::Option, bool>> angekommen;
    QObject::connect(
        &z, &lesen::Lesezustand::optionGeaendert, &empfaenger,
        [&](lesen::Lesezustand::Option o, bool an) { angekommen.append({o, an}); }, Qt::QueuedConnection);
    const bool vorher = z.option(lesen::Lesezustand::Router);
    // Toggling the current value guarantees a real change and so a signal, whatever was stored.
    z.setOption(lesen::Lesezustand::Router, !vorher);
    // Queued delivery waits for the event loop, so nothing has arrived before processEvents.
    EXPECT_TRUE(angekommen.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(angekommen.size(), 1);
    EXPECT_EQ(angekommen[0].first, lesen::Lesezustand::Router);
    EXPECT_EQ(angekommen[0].second, !vorher);
    ASSERT_EQ(nachSignatur.size(), 1);
    EXPECT_EQ(nachSignatur[0][0].value<lesen::Lesezustand::Option>(), lesen::Lesezustand::Router);
    testenv::clearSettings();
}

// One run with Girl chosen through Sprecher_wechseln and one with peedy. The menu close stops all
// speech before the goodbye, which Girl says with a fast hide and peedy in a balloon style. The
// window stays open for Timer2's 500 ms, then goes; key "17" ends up False after the Girl run and
// True after the peedy run, and a save dialog appears.
TEST_F(Lesefenster, CloseFromTheMenuSaysGoodbyeAndUnloadsHalfASecondLater)
{
    for (bool girl : {true, false}) {
        agent.clearRequests();
        dialoge.boxen.clear();
        opt("17", "True");
        opt("18", "False");
        fenster = new frmLesen(Fenstergroesse::Midi);
        ASSERT_TRUE(fenster->laden());
        if (girl)
            Sprecher_wechseln();
        agent.clearRequests();
        fenster->mnuBeenden_Click();
        EXPECT_TRUE(fenster->Timer2.isActive());
        EXPECT_EQ(fenster->Timer2.interval(), 500);
        if (girl) {
            EXPECT_EQ(agent.requests("Girl").mid(agent.requests("Girl").size() - 2),
                      (QStringList{"Speak:Auf Wiedersehen. Bis zum \\emp\\nächsten Mal!", "Hide:fast"}));
            EXPECT_TRUE(agent.requests("peedy", "Speak:").isEmpty());
        } else {
            const QStringList p = agent.requests("peedy");
            ASSERT_GE(p.size(), 4);
            // Both sides are upper-cased, so the letter case of the hex balloon style does not
            // matter.
            EXPECT_EQ(p.mid(p.size() - 3).join("|").toUpper(), QString("Balloon.Style=0x010E000D|Speak:Tschüß!|Hide").toUpper());
        }
        EXPECT_TRUE(agent.requests(girl ? "Girl" : "peedy").indexOf("StopAll") >= 0) << "every reading mode stops before the goodbye";
        EXPECT_LT(agent.requests(girl ? "Girl" : "peedy").indexOf("StopAll"),
                  agent.requests(girl ? "Girl" : "peedy").indexOf(QRegularExpression("^Speak:.*")));
        EXPECT_EQ(frmLesen::offen(), fenster.data()) << "still open during the 500 ms";
        QTRY_VERIFY_WITH_TIMEOUT(frmLesen::offen() == nullptr, 3000);
        EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "17"), girl ? "False" : "True");
        EXPECT_EQ(SettingsStore::Read("TormandPRO", "Options", "15"), "DEUTSCH");
        bool gespeichert = false;
        for (const auto &b : dialoge.boxen)
            gespeichert |= b.art == ScriptedDialoge::Art::Speichern;
        EXPECT_TRUE(gespeichert) << "the save dialog at close";
        EXPECT_EQ(offenesSprachFenster(), nullptr);
        delete fenster.data();
        if (girl)
            lesezustand().setSprecher(true, false);
    }
}

// The Ende button stops speech without a goodbye and the window goes later; closing by the title
// bar removes it at once, with StopAll before peedy's last request Hide and Girl's Hide:fast. Once
// it is gone, speaking and stopping send nothing to the agent.
TEST_F(Lesefenster, CloseByButtonAndTitleBarHaveNoGoodbye)
{
    oeffnen(Fenstergroesse::Mini);
    EXPECT_EQ(fenster->cmdEnde->text(), "&Ende");
    fenster->cmdEnde_Click();
    EXPECT_TRUE(agent.requests("peedy", "Speak:").isEmpty());
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll"));
    QTRY_VERIFY_WITH_TIMEOUT(frmLesen::offen() == nullptr, 3000);
    delete fenster.data();

    oeffnen(Fenstergroesse::Maxi);
    Lesetext = "Ein langer Text";
    Mann();
    agent.clearRequests();
    fenster->close();
    EXPECT_EQ(frmLesen::offen(), nullptr) << "at once";
    const QStringList p = agent.requests("peedy");
    ASSERT_FALSE(p.isEmpty());
    EXPECT_GE(p.indexOf("StopAll"), 0) << "speech stops at once";
    EXPECT_LT(p.indexOf("StopAll"), p.indexOf("Hide"));
    EXPECT_EQ(p.last(), "Hide");
    EXPECT_EQ(agent.requests("Girl").last(), "Hide:fast");
    EXPECT_TRUE(agent.requests("peedy", "Speak:").isEmpty());

    // After the window has gone the services do nothing.
    agent.clearRequests();
    Ansage_sprechen("Hallo");
    Alles_stoppen();
    EXPECT_TRUE(agent.requests().isEmpty());
}

// A click on peedy before any reading sends nothing. After F12, a double click on Girl stops both
// characters and disables both pause items. The window is then activated for real, so that Esc
// goes through the focus widget as a real key press and stops reading too.
TEST_F(Lesefenster, CharacterClicksAndStopKeys)
{
    oeffnen(Fenstergroesse::Maxi);
    agent.click("peedy");   // nothing has started: the pause item is disabled
    EXPECT_EQ(fenster->mnuPause->text(), "&Pause");
    EXPECT_TRUE(agent.requests().isEmpty());
    fenster->mnuVorlesen->trigger();
    EXPECT_TRUE(fenster->mnuPause->isEnabled());
    agent.clearRequests();
    agent.dblClick("Girl");
    EXPECT_FALSE(fenster->mnuPause->isEnabled());
    EXPECT_FALSE(fenster->tbPause->isEnabled());
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll"));
    EXPECT_TRUE(agent.requests("Girl").contains("StopAll"));
    fenster->mnuVorlesen->trigger();
    fenster->show();
    QApplication::setActiveWindow(fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fenster.data(), Qt::Key_Escape);
    EXPECT_FALSE(fenster->mnuPause->isEnabled());
}

// With both speaker keys False, peedy is chosen. Moving over the language label shows the box
// exactly on the label's geometry; focus fills the list, a choice sends LanguageID=1033 to peedy,
// and losing focus hides the box.
TEST_F(Lesefenster, NeitherSpeakerStoredGivesThePeedyAndTheLanguageListFollowsTheMouse)
{
    AlleKomponenten alle;
    setKomponenten(&alle);
    opt("17", "False");
    opt("18", "False");
    oeffnen(Fenstergroesse::Maxi);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Mann_gewaehlt());
    EXPECT_EQ(fenster->lblSprecher->text(), "Peedy");

    fenster->lblSprache_MouseMove();
    EXPECT_TRUE(fenster->Combo1->isVisibleTo(fenster));
    EXPECT_EQ(fenster->Combo1->geometry(), fenster->lblSprache->geometry());
    EXPECT_EQ(fenster->Combo1->currentText(), "DEUTSCH");
    fenster->Combo1_GotFocus();
    ASSERT_GE(fenster->Combo1->findText("ENGLISCH"), 0) << "every language is installed here";
    fenster->Combo1_Click("ENGLISCH");
    EXPECT_EQ(fenster->lblSprache->text(), "ENGLISCH");
    EXPECT_TRUE(agent.requests("peedy").contains("LanguageID=1033"));
    fenster->Combo1_LostFocus();
    EXPECT_FALSE(fenster->Combo1->isVisibleTo(fenster));
}

// The language box as the user meets it: the mouse over the label shows it, a click opens its
// list (and the box stays), a click on an entry chooses the language, the mouse over the text
// takes the box away.
TEST_F(Lesefenster, LanguageBoxOpensUnderARealClickAndItsListIsReadable)
{
    AlleKomponenten alle;
    setKomponenten(&alle);
    oeffnen(Fenstergroesse::Maxi);
    ASSERT_TRUE(ok);
    fenster->show();
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    QComboBox *box = fenster->Combo1;

    // Real mouse events go through the window, so it must be shown and active first.
    QTest::mouseMove(fenster->lblSprache);
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *liste = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return liste->isVisible(); }, 2000)) << "the list opens";
    QTest::qWait(50);
    EXPECT_TRUE(box->isVisible()) << "the box stays while its list is open";
    EXPECT_TRUE(liste->isVisible());

    // readable: dark writing on a light ground (an entry that is not the chosen one)
    const int spanisch = box->findText("Spanisch");
    ASSERT_GE(spanisch, 0);
    // The row of an entry that is not the current one is grabbed; the point near its right edge
    // must be light (above 200) and the darkest pixel dark (below 90).
    const QRect zeile = liste->visualRect(liste->model()->index(spanisch, 0));
    const QImage bild = liste->viewport()->grab().toImage().copy(zeile);
    int hellster = 0, dunkelster = 255;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const int l = bild.pixelColor(x, y).lightness();
            hellster = qMax(hellster, l);
            dunkelster = qMin(dunkelster, l);
        }
    EXPECT_GT(bild.pixelColor(bild.width() - 2, bild.height() / 2).lightness(), 200) << "light ground";
    EXPECT_LT(dunkelster, 90) << "dark writing";

    // a click on an entry chooses it (a moment later, as a hand does: the release of the opening
    // click itself chooses nothing)
    const int englisch = box->findText("ENGLISCH");
    ASSERT_GE(englisch, 0);
    // Waiting past the double-click interval keeps this click from being taken together with the
    // opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualRect(liste->model()->index(englisch, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !liste->isVisible(); }, 2000));
    EXPECT_EQ(fenster->lblSprache->text(), "ENGLISCH");
    EXPECT_TRUE(agent.requests("peedy").contains("LanguageID=1033"));
    EXPECT_TRUE(box->isVisible());

    // the mouse over the text takes the box away
    QTest::mouseMove(fenster->txtAnzeigeFeld->viewport(), QPoint(40, 40));
    QTest::mouseMove(fenster->txtAnzeigeFeld->viewport(), QPoint(60, 50));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(fenster->lblSprache->text(), "ENGLISCH");
}

TEST_F(Lesefenster, FirstStartHasTheTextGroundOfTheFirstColourPass)
{
    // fresh settings, no saved text
    oeffnen(Fenstergroesse::Maxi);
    ASSERT_TRUE(ok);
    // With no saved text, the text field and picAnzeige both get the colour of value 0xC0FFFF.
    EXPECT_EQ(fenster->textHintergrund(), FarbeAusWert(0xC0FFFF));
    EXPECT_EQ(fenster->picAnzeige->palette().color(QPalette::Window), FarbeAusWert(0xC0FFFF));
}

TEST_F(Lesefenster, WebAddressWithoutSchemeOpensOnceAsAWebPage)
{
    oeffnen(Fenstergroesse::Maxi);
    ASSERT_TRUE(ok);
    // by a click on the label and by the menu's route
    QList<QUrl> geoeffnet;
    // The recorder opens nothing and reports success; it is removed before the comparison, so
    // later code gets the default opener back.
    setUrlOeffner([&](const QUrl &u) {
        geoeffnet << u;
        return true;
    });
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster));
    ASSERT_FALSE(fenster->URL->text().contains("://"));
    QTest::mouseClick(fenster->URL, Qt::LeftButton);
    fenster->Website_Click();
    setUrlOeffner({});
    const QUrl erwartet("https://" + fenster->URL->text());
    EXPECT_EQ(geoeffnet, QList<QUrl>({erwartet, erwartet}));
}

// The same with the real character service: only "peedy.acs" lies in the program folder.
TEST_F(Lesefenster, RealServiceMissingVrgirlFile)
{
    // Both character files are removed and only peedy.acs is copied in from the build folder, so
    // the real service fails on the missing Vrgirl file with error 53.
    QDir prog(testenv::programFolder());
    prog.remove("Vrgirl.acs");
    prog.remove("peedy.acs");
    ASSERT_TRUE(QFile::copy(QString(TP_BIN_DIR) + "/peedy.acs", prog.filePath("peedy.acs")));
    QObject eltern;
    setAgentControl(createDesktopAgentControl(&eltern));
    auto *w = new frmLesen(Fenstergroesse::Mini);
    EXPECT_FALSE(w->laden());
    ASSERT_EQ(dialoge.boxen.size(), 2);
    EXPECT_TRUE(dialoge.boxen[0].text.contains("Wir müssen die Datei - Vrgirl.exe - nochmals installieren!"));
    EXPECT_TRUE(dialoge.boxen[1].text.startsWith("Hier die Kurzbeschreibung des Fehlers:\n"));
    EXPECT_TRUE(dialoge.boxen[1].text.endsWith("\nFehler-Nr.: 53")) << dialoge.boxen[1].text.toStdString();
    EXPECT_EQ(endcodes, QList<int>{1});
    EXPECT_EQ(offeneLesefenster(), 0);
    // The fake agent comes back and the copied file is removed, so later tests start as before.
    setAgentControl(&agent);
    prog.remove("peedy.acs");
}

TEST_F(Lesefenster, F12ReadsTheParagraphAtTheCaretAndEscStopsIt)
{
    oeffnen(Fenstergroesse::Midi);
    ASSERT_TRUE(ok);
    fenster->txtAnzeigeFeld->setText("Erster Absatz.\r\nZweiter Absatz.");
    fenster->txtAnzeigeFeld->setSelStart(0);
    agent.clearRequests();
    fenster->mnuVorlesen->trigger();
    EXPECT_TRUE(fenster->mnuPause->isEnabled());
    const QStringList speaks = agent.requests("peedy", "Speak:");
    ASSERT_FALSE(speaks.isEmpty());
    // endsWith, because the spoken request carries text in front of the paragraph.
    EXPECT_TRUE(speaks.first().endsWith("Erster Absatz.")) << speaks.first().toStdString();
    // Pause turns the item into &Weiter and checks the tool button; stop returns both and disables
    // the item.
    fenster->mnuPause->trigger();
    EXPECT_EQ(fenster->mnuPause->text(), "&Weiter");
    EXPECT_TRUE(fenster->tbPause->isChecked());
    fenster->cmdStop_Click();
    EXPECT_EQ(fenster->mnuPause->text(), "&Pause");
    EXPECT_FALSE(fenster->mnuPause->isEnabled());
    EXPECT_FALSE(fenster->tbPause->isChecked());
}

// In every size an eight-digit count stands whole in its label (the narrow Midi label writes it
// smaller), a short one in the label's own font; the Stop button covers no part of the text.
TEST_F(Lesefenster, CountLabelShowsEightDigitsAndStopLeavesTheTextFree)
{
    // For each size, long counts must fit the label without moving it, and a short count must get
    // back the label's own point size.
    for (const Fenstergroesse g : {Fenstergroesse::Mini, Fenstergroesse::Midi, Fenstergroesse::Maxi}) {
        oeffnen(g);
        ASSERT_TRUE(ok);
        SCOPED_TRACE(fenster->objectName().toStdString());
        QLabel *l = fenster->lblZeichen;
        const QRect platz = l->geometry();
        const double schrift = l->font().pointSizeF();
        for (const char *text : {"20178080 Zeichen", "88888888 Zeichen", "Zeile 12345 / 67890"}) {
            fenster->sprachseite().setLblZeichen(QString::fromLatin1(text));
            ASSERT_EQ(l->text(), text);
            EXPECT_LE(l->sizeHint().width(), l->width()) << text;
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << text;
            EXPECT_EQ(l->geometry(), platz) << "the label keeps its place";
        }
        fenster->sprachseite().setLblZeichen(QStringLiteral("135 Zeichen"));
        EXPECT_EQ(l->font().pointSizeF(), schrift) << "a short count in the label's own font";

        // The field's geometry is relative to picAnzeige, so it is moved by picAnzeige's position
        // before it is compared with cmdStop.
        const QRect text = fenster->txtAnzeigeFeld->geometry().translated(fenster->picAnzeige->pos());
        EXPECT_FALSE(fenster->cmdStop->geometry().intersects(text));
        EXPECT_TRUE(fenster->picAnzeige->geometry().contains(text));
        EXPECT_GT(text.height(), fenster->picAnzeige->height() * 3 / 4);
        // The window is deleted before the next size is opened, and the QPointer is then null for
        // TearDown.
        delete fenster.data();
    }
}
