// The web window end to end: the real reading window on the test display, the real characters
// and the test sound server. "&Webbrowser" (Ctrl+I) opens the web window through the browser
// gate; a page on a loopback HTTP server is loaded by typing its address; "Seite lesen" is heard
// on a null sink of the test's own. A screenshot of the window is left in the build folder.
#include "e2e/E2E.h"
#include "e2e/ProtokollAgent.h"
#include "web/Webserver.h"

#include "platform/agent/SpeechEngine.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "settings/OptionenKeys.h"
#include "web/frmTormandWEB.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

using agent::SpeechEngine;
using agent::agentControl;
using agent::setAgentControl;

namespace Optionen = optionen::Optionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using namespace e2e;

using einstellungsspeicher::SettingsStore;

namespace {
// The paragraph served as /koeln.html; the one speech request must end with it, so the "ö" also
// has to survive the UTF-8 page and the page text handed to speech.
const QString kText = QStringLiteral("Heute scheint in Köln die Sonne. Am Abend ziehen Wolken auf.");
// The child writes this screenshot and the parent test reads it after the child has ended, which
// is why the parent deletes it first.
const QString kBild = QStringLiteral(TP_BUILD_DIR "/tests/e2e_webfenster.png");

// runJavaScript answers asynchronously, so this polls up to 5 s for the callback; the shared
// pointers keep the result alive if the callback fires after a timeout, and a timeout returns an
// empty string.
QString js(QWebEngineView *v, const QString &code)
{
    auto ergebnis = std::make_shared<QString>();
    auto fertig = std::make_shared<bool>(false);
    v->page()->runJavaScript(code, [ergebnis, fertig](const QVariant &r) {
        *ergebnis = r.toString();
        *fertig = true;
    });
    wartenBis([&] { return *fertig; }, 5000);
    return *ergebnis;
}
// Polls until the page reports, for example, "/koeln.html complete"; each poll may itself wait 5
// s, within 20 s overall.
bool geladen(web::frmTormandWEB *f, const QString &pfad)
{
    return wartenBis([&] { return js(f->Web, QStringLiteral("location.pathname + ' ' + document.readyState")) == pfad + " complete"; },
                     20000);
}
} // namespace

// The DISABLED_ prefix keeps this out of a normal run, and imKind() limits it to the child process
// the parent test starts.
TEST(E2EWeb, DISABLED_Kind)
{
    if (!imKind())
        GTEST_SKIP();
    // The web window opens on the stored start page, so it loads from this loopback server and not
    // the network.
    Webserver server;
    server.seiten.insert("/start.html", "<html><head><title>Start</title></head><body><p>Startseite</p></body></html>");
    server.seiten.insert("/koeln.html", "<html><head><title>Köln</title></head><body><p>" + kText.toUtf8() + "</p></body></html>");
    ASSERT_TRUE(server.starten());
    SettingsStore::Write("TormandPRO", "Web", "Startseite", server.url("/start.html").toString());
    Optionen::Schreiben(QStringLiteral("20"), QStringLiteral("0"));   // no greeting
    Optionen::Schreiben(QStringLiteral("26"), QStringLiteral("1"));   // a permanent connection: no dial offer

    const QString senke = qEnvironmentVariable("TP_E2E_SINK");
    SpeechEngine::setOutputDevice(senke.toUtf8());
    ProtokollAgent agent;
    setAgentControl(&agent);
    Menues_einrichten();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(stillWerden(500, 20000));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // "&Webbrowser" (Ctrl+I)
    QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(wartenBis([] { return web::frmTormandWEB::offen() != nullptr; }, 5000)) << "the web window opens";
    web::frmTormandWEB *f = web::frmTormandWEB::offen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    // Waiting for the start page first keeps the typed address from racing the initial load.
    ASSERT_TRUE(geladen(f, "/start.html"));

    // the address typed into the box
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->TxtUrl->setFocus();
    // Selecting all makes the typed address replace the start page's URL.
    f->TxtUrl->selectAll();
    QTest::keyClicks(f->TxtUrl, QStringLiteral("127.0.0.1:%1/koeln.html").arg(server.serverPort()));
    QTest::keyClick(f->TxtUrl, Qt::Key_Return);
    ASSERT_TRUE(geladen(f, "/koeln.html"));
    ASSERT_TRUE(wartenBis([&] { return !f->CmdCommand[web::frmTormandWEB::Seite_lesen]->isHidden(); }, 5000))
        << "\"Seite lesen\" shows once the page has text";
    warten(500);
    // The parent test later checks that this image exists and is wider than 400 pixels.
    const QImage bild = QGuiApplication::primaryScreen()->grabWindow(f->winId()).toImage();
    EXPECT_TRUE(bild.save(kBild));

    Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke + QStringLiteral(".monitor")));
    const qint64 abMs = mikro.ms();
    // Cleared so only the click's request is counted, and exactly one is required.
    agent.auftraege.clear();
    QTest::mouseClick(f->CmdCommand[web::frmTormandWEB::Seite_lesen], Qt::LeftButton);
    ASSERT_TRUE(wartenBis([&] { return !agent.auftraege.isEmpty(); }, 5000)) << "the page is spoken";
    warten(500);
    // Each poll calls mikro.pumpen, so the capture keeps being drained while speech plays for up
    // to 30 s.
    ASSERT_TRUE(wartenBis([&] { mikro.pumpen(); return agentControl()->AudioOutput_Status() == 0; }, 30000));
    ASSERT_TRUE(stillWerden(1000, 20000));
    const QByteArray roh = mikro.stoppen().mid(int(abMs * Rate / 1000) * 2);
    ASSERT_EQ(agent.auftraege.size(), 1);
    EXPECT_TRUE(agent.auftraege[0].text.endsWith(kText)) << agent.auftraege[0].text.toStdString();
    const QVector<qint16> s = SpeechEngine::instance().synthesize(agent.auftraege[0].text,
                                                                  agent.figur(agent.auftraege[0].figur)->voice());
    // Synthesizing the same text with the same voice gives the expected length: 64000 samples at
    // 16000 Hz are 4000 ms.
    const qint64 erwartetMs = qint64(s.size()) * 1000 / SpeechEngine::instance().sampleRate();
    const std::vector<Abschnitt> teile = sprechabschnitte(roh);
    ASSERT_FALSE(teile.empty()) << "nothing heard";
    // Measured from the start of the first part to the end of the last, so the pause between the
    // two sentences counts.
    const int gehoertMs = teile.back().bisMs - teile.front().vonMs;
    melden("erwartet", erwartetMs);
    melden("gehoert", gehoertMs);
    EXPECT_GT(spitze(roh), 1500) << "clearly audible";
    // An expected 4000 ms allows 1400 ms either way.
    EXPECT_NEAR(gehoertMs, erwartetMs, 0.25 * erwartetMs + 400);

    f->close();
    w->cmdEnde_Click();
    wartenBis([] { return frmLesen::offen() == nullptr; }, 5000);
    stillWerden(300, 3000);
    // The agent is a local of this test, so the global pointer is reset before it goes away.
    setAgentControl(nullptr);
}

TEST(E2EWeb, WebbrowserOpensTheWindowAndReadsATypedPageAloud)
{
    QFile::remove(kBild);
    // Runs DISABLED_Kind in a child for up to 120 s and returns its output, which carries the
    // values it reported.
    const QString aus = imKindPruefen("E2EWeb.DISABLED_Kind", QStringLiteral("web"), 120000);
    // A skip or failure has already been reported by the child run, so nothing is left to check.
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_GT(gemeldet(aus, "gehoert"), 1000);
    const QImage bild(kBild);
    ASSERT_FALSE(bild.isNull()) << "the screenshot";
    EXPECT_GT(bild.width(), 400);
}
