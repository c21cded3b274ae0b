// Paragraph and sentence reading end to end: the real reading window on the test display, the real
// characters and the test sound server. F12 on a text of three paragraphs reads them one after the
// other, each heard on a null sink of the test's own, and then stops by itself with the caret
// behind the last paragraph; F2 reads three sentences the same way.
#include "e2e/E2E.h"
#include "e2e/ProtokollAgent.h"
#include "support/Pausen.h"

#include "platform/agent/SpeechEngine.h"
#include "platform/richtext/TextField.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "reading/modes/Lesemodi.h"
#include "settings/OptionenKeys.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

using agent::SpeechEngine;
using agent::agentControl;
using agent::setAgentControl;

namespace Optionen = optionen::Optionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using namespace e2e;

namespace {
const QStringList kAbsaetze = {QStringLiteral("Der erste Absatz ist kurz."),
                               QStringLiteral("Dann folgt der zweite Absatz mit ein paar Wörtern mehr."),
                               QStringLiteral("Zum Schluss kommt der dritte.")};

// In the child: the reading window (Midi) speaking through `agent` into the parent's sink, recorded
// by `mikro`, with `text` in its text field, the caret at 0 and the request log empty.
void fensterMitText(ProtokollAgent &agent, Mikro &mikro, const QString &text, frmLesen **fenster)
{
    const QString senke = qEnvironmentVariable("TP_E2E_SINK");
    SpeechEngine::setOutputDevice(senke.toUtf8());
    Optionen::Schreiben(QStringLiteral("20"), QStringLiteral("0"));   // no greeting: straight to the text
    setAgentControl(&agent);
    Menues_einrichten();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(stillWerden(500, 20000));
    ASSERT_NE(w->modi(), nullptr);
    ASSERT_TRUE(mikro.starten(senke + QStringLiteral(".monitor")));
    warten(300);
    w->txtAnzeige().setText(text);
    ASSERT_EQ(w->txtAnzeige().Text(), text);
    w->txtAnzeige().setSelStart(0);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtAnzeige().setFocus();
    agent.auftraege.clear();
    *fenster = w;
}

void schliessen(frmLesen *w)
{
    w->cmdEnde_Click();
    wartenBis([] { return frmLesen::offen() == nullptr; }, 5000);
    stillWerden(300, 3000);
    setAgentControl(nullptr);
}

QStringList gesprocheneTexte(const ProtokollAgent &agent)
{
    QStringList t;
    for (const SprechAuftrag &a : agent.auftraege)
        t << a.text;
    return t;
}

} // namespace

// The program side, in a child process (see below).
TEST(E2EAbsatz, DISABLED_Kind)
{
    if (!imKind())
        GTEST_SKIP();
    QElapsedTimer dauer;
    dauer.start();
    ProtokollAgent agent;
    Mikro mikro;
    const QString text = kAbsaetze.join(QStringLiteral("\r\n"));
    frmLesen *w = nullptr;
    fensterMitText(agent, mikro, text, &w);
    if (HasFatalFailure())
        return;
    const qint64 f12Ms = mikro.ms();
    const qint64 f12Uhr = agent.uhr().elapsed();
    QTest::keyClick(&w->txtAnzeige(), Qt::Key_F12);
    ASSERT_TRUE(wartenBis([&] { return !agent.auftraege.isEmpty(); }, 2000)) << "F12 starts the reading";
    EXPECT_TRUE(w->pauseMenueAktiv()) << "\"&Pause\" is enabled while reading";
    EXPECT_TRUE(w->modi()->absatzPollLaeuft());

    // the end: the poll stops by itself and the output stays idle
    ASSERT_TRUE(wartenBis([&] { mikro.pumpen(); return !w->modi()->absatzPollLaeuft(); }, 40000))
        << "reading ends by itself";
    const qint64 endeUhr = agent.uhr().elapsed();
    ASSERT_TRUE(stillWerden(1500, 10000));
    EXPECT_FALSE(w->modi()->absatzPollLaeuft()) << "nothing starts again";
    const QByteArray roh = mikro.stoppen().mid(int(f12Ms * Rate / 1000) * 2);

    // the requests: the three paragraphs in order, each one request, by the chosen speaker (Peedy)
    ASSERT_EQ(agent.auftraege.size(), 3);
    qint64 erwartetMs = 0;
    for (int i = 0; i < 3; ++i) {
        const SprechAuftrag &a = agent.auftraege[i];
        EXPECT_EQ(a.figur.toLower(), "peedy");
        EXPECT_TRUE(a.text.endsWith(kAbsaetze[i])) << a.text.toStdString();
        EXPECT_TRUE(a.text.startsWith(QLatin1String("\\"))) << "with the speech-tag prefix";
        if (i > 0) {
            EXPECT_GT(a.ms, agent.auftraege[i - 1].ms + 500) << "each after the one before was spoken";
        }
        const QVector<qint16> s = SpeechEngine::instance().synthesize(a.text, agent.figur(a.figur)->voice());
        erwartetMs += qint64(s.size()) * 1000 / SpeechEngine::instance().sampleRate();
    }

    // heard: speech from the first request to the end, as long as the three paragraphs together
    const std::vector<Abschnitt> teile = sprechabschnitte(roh);
    ASSERT_FALSE(teile.empty()) << "nothing heard";
    const int gehoertMs = teile.back().bisMs - teile.front().vonMs;
    const int lautGesamt = lautMs(roh);
    std::printf("expected %lld ms, heard %d ms (loud %d ms) in %zu parts, reading took %lld ms\n",
                (long long)erwartetMs, gehoertMs, lautGesamt, teile.size(), (long long)(endeUhr - f12Uhr));
    EXPECT_GT(spitze(roh), 1500) << "clearly audible";
    EXPECT_NEAR(gehoertMs, erwartetMs, 0.25 * erwartetMs + 400);
    EXPECT_GE(int(teile.size()), 3) << "three paragraphs, three stretches of speech at least";
    // the last paragraph was heard: speech ends after the third request was made
    EXPECT_GT(teile.back().bisMs + f12Uhr, agent.auftraege[2].ms - 200);

    // the caret behind the last paragraph, the reader reset
    EXPECT_EQ(w->txtAnzeige().SelStart(), text.size());
    EXPECT_EQ(w->modi()->Absatznummer, 0);
    EXPECT_FALSE(w->modi()->Pausiert());
    EXPECT_EQ(agentControl()->AudioOutput_Status(), 0);

    // between two paragraphs no more silence than the engine's own pause
    pausen::pruefeLuecken(roh, Rate, gesprocheneTexte(agent), agent.figur(QStringLiteral("peedy"))->voice());

    schliessen(w);
    std::printf("child took %lld ms\n", (long long)dauer.elapsed());
}

TEST(E2EAbsatz, F12ReadsThreeParagraphsAloudInOrderAndStops)
{
    imKindPruefen("E2EAbsatz.DISABLED_Kind", QStringLiteral("absatz"));
}

// Continuous reading (F2) of three sentences: one request per sentence, and between two sentences
// no more silence than the engine's own pause.
TEST(E2ESaetze, DISABLED_Kind)
{
    if (!imKind())
        GTEST_SKIP();
    ProtokollAgent agent;
    Mikro mikro;
    const QString text = kAbsaetze.join(QLatin1Char(' '));
    frmLesen *w = nullptr;
    fensterMitText(agent, mikro, text, &w);
    if (HasFatalFailure())
        return;
    const qint64 f2Ms = mikro.ms();
    QTest::keyClick(&w->txtAnzeige(), Qt::Key_F2);
    ASSERT_TRUE(wartenBis([&] { return !agent.auftraege.isEmpty(); }, 2000)) << "F2 starts the reading";
    ASSERT_TRUE(wartenBis([&] { mikro.pumpen(); return !w->modi()->Dauerlesen; }, 40000)) << "reading ends by itself";
    ASSERT_TRUE(stillWerden(1500, 10000));
    const QByteArray roh = mikro.stoppen().mid(int(f2Ms * Rate / 1000) * 2);
    ASSERT_EQ(agent.auftraege.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(agent.auftraege[i].text.trimmed().endsWith(kAbsaetze[i])) << agent.auftraege[i].text.toStdString();
    pausen::pruefeLuecken(roh, Rate, gesprocheneTexte(agent), agent.figur(QStringLiteral("peedy"))->voice());
    schliessen(w);
}

TEST(E2ESaetze, F2ReadsSentenceAfterSentenceWithoutAPause)
{
    imKindPruefen("E2ESaetze.DISABLED_Kind", QStringLiteral("saetze"));
}
