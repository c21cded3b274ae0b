// TormandPRO-Recorder end to end: TormandPRO (the real reading window in a process of its own, on
// the test display) reads a paragraph aloud through the default sound output while the recorder
// (its window and wave layer on the real audio input) records the default source, the monitor
// of the test sound server's null sink itself (a monitor, which Qt's device list leaves out). The saved WAV file holds that speech: loud, and about as
// long as the paragraph takes to speak.
//
// The recorder records the default source by design, so the speech goes to the default sink too;
// ctest runs no other sound test at the same time (SOUND).
#include "e2e/E2E.h"
#include "e2e/ProtokollAgent.h"

#include "platform/agent/SpeechEngine.h"
#include "platform/audio/MciGeraet.h"
#include "platform/audio/Wav.h"
#include "platform/richtext/TextField.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "reading/modes/Lesemodi.h"
#include "platform/ui/ScriptedDialoge.h"
#include "recorder/Steuerung.h"
#include "recorder/frmTormandRecorder.h"
#include "settings/OptionenKeys.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <iostream>
#include <string>

using agent::SpeechEngine;
using agent::setAgentControl;

namespace Optionen = optionen::Optionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using namespace e2e;

using audio::MciGeraet;

using ui::ScriptedDialoge;

namespace {
const QString kAbsatz = QStringLiteral("Dieser Absatz wird vom Recorder aufgenommen. Er hat genau zwei Sätze.");

// The samples of a WAVE file as 16-bit mono (first channel).
QByteArray alsMono16(const QString &pfad, const wav::Info &i)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(i.datenOffset))
        return {};
    const QByteArray d = f.read(i.datenBytes);
    const int schritt = i.format.blockAlign();
    QByteArray out;
    for (qsizetype k = 0; k + schritt <= d.size(); k += schritt) {
        qint16 v = i.format.bits == 8 ? qint16((int(quint8(d[k])) - 128) << 8)
                                      : qFromLittleEndian<qint16>(d.constData() + k);
        out.append(reinterpret_cast<const char *>(&v), 2);
    }
    return out;
}
} // namespace

// TormandPRO's side, in a child process: ready, then on "LOS" F12 on one paragraph.
TEST(E2ERecorder, DISABLED_Sprecher)
{
    if (!imKind())
        GTEST_SKIP();
    Optionen::Schreiben(QStringLiteral("20"), QStringLiteral("0"));   // no greeting
    ProtokollAgent agent;
    setAgentControl(&agent);
    Menues_einrichten();
    frmLesen *w = Lesefenster_oeffnen(Fenstergroesse::Midi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(stillWerden(500, 20000));
    w->txtAnzeige().setText(kAbsatz);
    w->txtAnzeige().setSelStart(0);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtAnzeige().setFocus();
    std::printf("BEREIT\n");
    std::fflush(stdout);
    std::string zeile;
    ASSERT_TRUE(std::getline(std::cin, zeile) && zeile == "LOS");

    agent.auftraege.clear();
    QTest::keyClick(&w->txtAnzeige(), Qt::Key_F12);
    ASSERT_TRUE(wartenBis([&] { return !agent.auftraege.isEmpty(); }, 2000)) << "F12 starts the reading";
    ASSERT_TRUE(wartenBis([&] { return !w->modi()->absatzPollLaeuft(); }, 30000));
    ASSERT_TRUE(stillWerden(500, 10000));
    ASSERT_EQ(agent.auftraege.size(), 1);
    const SprechAuftrag &a = agent.auftraege[0];
    EXPECT_TRUE(a.text.endsWith(kAbsatz));
    const QVector<qint16> s = SpeechEngine::instance().synthesize(a.text, agent.figur(a.figur)->voice());
    melden("ms_erwartet", double(s.size()) * 1000 / SpeechEngine::instance().sampleRate());
    std::printf("FERTIG\n");
    std::fflush(stdout);

    w->cmdEnde_Click();
    wartenBis([] { return frmLesen::offen() == nullptr; }, 5000);
    stillWerden(300, 3000);
    setAgentControl(nullptr);
}

TEST(E2ERecorder, SpeechOfTormandPROIsRecordedIntoTheSavedWaveFile)
{
    if (const QString fehlt = fehlendeUmgebung(); !fehlt.isEmpty())
        GTEST_SKIP() << fehlt.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.path() + "/prog/", cfg = dir.path() + "/cfg";
    ASSERT_TRUE(programmOrdner(prog));
    QDir().mkpath(cfg);

    // the default source is a monitor, as a user sets it to record what plays
    QProcess pactl;
    pactl.start("pactl", {"get-default-source"});
    ASSERT_TRUE(pactl.waitForFinished(10000));
    ASSERT_TRUE(pactl.readAllStandardOutput().trimmed().endsWith(".monitor")) << "the test server's default source";

    // the recorder, as its program builds it, with the real device and answers from a script
    testenv::clearSettings();
    MciGeraet geraet;
    ScriptedDialoge dialoge;
    recorder::Steuerung steuerung(geraet);
    const recorder::modWave &wave = steuerung.wave();
    recorder::frmTormandRecorder recorder(steuerung);
    recorder.show();
    ASSERT_TRUE(recorder.cmdRecord->isEnabled());

    // TormandPRO in a process of its own, speaking through the default output
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", qEnvironmentVariable("TP_XVFB_DISPLAY"));
    env.insert("TORMANDPRO_HOME", prog);
    env.insert("TP_E2E_CFG", cfg);
    env.insert("TP_E2E_KIND", "1");
    env.insert("TP_TEST", "1");
    QProcess tormand;
    tormand.setProcessEnvironment(env);
    tormand.setProcessChannelMode(QProcess::MergedChannels);
    tormand.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=E2ERecorder.DISABLED_Sprecher", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(tormand.waitForStarted(5000));
    QByteArray aus;
    auto ausgabe = [&] { aus += tormand.readAll(); return QString::fromLocal8Bit(aus); };
    struct Ende {
        QProcess &p;
        ~Ende()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(3000);
            }
        }
    } ende{tormand};
    ASSERT_TRUE(wartenBis([&] { return ausgabe().contains("BEREIT") || tormand.state() == QProcess::NotRunning; },
                          40000) && ausgabe().contains("BEREIT"))
        << ausgabe().toStdString();

    // record, let TormandPRO read, stop after it ended, save
    recorder.cmdRecord->click();
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(wartenBis([&] { return recorder.windowTitle().contains("Aufnahme"); }, 2000))
        << recorder.windowTitle().toStdString();
    warten(400);
    tormand.write("LOS\n");
    ASSERT_TRUE(wartenBis([&] { return ausgabe().contains("FERTIG") || tormand.state() == QProcess::NotRunning; },
                          40000) && ausgabe().contains("FERTIG"))
        << ausgabe().toStdString();
    warten(400);
    recorder.cmdStop->click();
    const qint64 aufnahmeMs = uhr.elapsed();
    const QString pfad = dir.path() + "/Aufnahme.wav";
    dialoge.antworteText(pfad);
    ASSERT_TRUE(recorder.cmdSave->isEnabled());
    recorder.cmdSave->click();
    EXPECT_TRUE(tormand.waitForFinished(15000));
    const QString protokoll = ausgabe();
    std::printf("%s\n", qPrintable(protokoll));
    EXPECT_TRUE(protokoll.contains("[  PASSED  ] 1 test")) << "TormandPRO's side";
    for (const auto &b : dialoge.boxen)
        if (b.art != ScriptedDialoge::Art::Speichern)
            ADD_FAILURE() << "box " << b.titel.toStdString() << ": " << b.text.toStdString();

    // the file: the recorder's format, the speech in it
    ASSERT_TRUE(QFile::exists(pfad)) << "saved";
    const wav::Info info = wav::lesen(pfad);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.format, (wav::Format{wave.Rate, wave.Channels, wave.Resolution}));
    const int rate = info.format.rate;
    const QByteArray mono = alsMono16(pfad, info);
    const qint64 dateiMs = qint64(mono.size() / 2) * 1000 / rate;
    const double erwartetMs = gemeldet(protokoll, "ms_erwartet");
    ASSERT_GT(erwartetMs, 1000);
    const std::vector<Abschnitt> teile = sprechabschnitte(mono, 300, 400, rate);
    ASSERT_FALSE(teile.empty()) << "the file holds no speech";
    const int sprache = teile.back().bisMs - teile.front().vonMs;
    std::printf("file %lld ms (recorded %lld ms), speech %d ms in %zu parts, peak %d; spoken %0.f ms\n",
                (long long)dateiMs, (long long)aufnahmeMs, sprache, teile.size(), spitze(mono, rate), erwartetMs);
    EXPECT_GT(spitze(mono, rate), 1500) << "clearly audible";
    EXPECT_NEAR(sprache, erwartetMs, 0.25 * erwartetMs + 400) << "the whole paragraph, once";
    EXPECT_GE(dateiMs, sprache);
    EXPECT_LE(dateiMs, aufnahmeMs + 500) << "no more than the time it recorded";
}
