// Several hundred random requests with real sound: speech, stops, pauses and resumes (a stop, then
// the same speech again), language and voice changes, characters loaded anew while they speak and
// the whole control replaced. Nothing may crash, and at the end all is quiet. scripts/asan.sh runs
// this under AddressSanitizer, where nothing may be used after it was freed and nothing may leak.
//
// TP_STRESS_SEED repeats a run (its seed is printed); TP_STRESS_OPS sets the number of requests.
#include "agent/AgentTestSupport.h"
#include "support/TestTon.h"

#include <QRandomGenerator>
#include <cstdio>
#include <gtest/gtest.h>

using agent::DesktopCharacter;
using agent::SpeechEngine;

namespace {

const QStringList kTexte = {
    QStringLiteral("Ja."),
    QStringLiteral("Guten Tag."),
    QStringLiteral("Dies ist ein Satz. Und hier kommt noch einer, mit einem Komma."),
    QStringLiteral("\\spd=200\\Schnell gesprochen.\\spd=90\\ Und langsam."),
    QStringLiteral("\\Chr=\"Whisper\"\\Leise geflüstert \\emp\\ mit Betonung."),
    QStringLiteral("\\vol=20000\\Etwas leiser. \\pit=150\\ Und höher."),
    QString(), // only the prefix: nothing to hear
};
const int kSprachen[] = {1031, 1033, 2057, 1036, 1043, 1040, 3082, 1046, 1049};

} // namespace

TEST(AgentStress, RandomSpeechStopsPausesAndLanguagesWithRealSound)
{
    SpeechEngine::setTimeScale(1);
    std::unique_ptr<testton::EigeneSenke> senke;
    if (!qEnvironmentVariableIsEmpty("TP_PULSE")) {
        senke = std::make_unique<testton::EigeneSenke>(QStringLiteral("tp_agent_stress"));
        if (senke->ok())
            SpeechEngine::setOutputDevice(senke->name.toUtf8());
    }
    const quint32 seed = qEnvironmentVariableIsSet("TP_STRESS_SEED") ? quint32(qEnvironmentVariableIntValue("TP_STRESS_SEED"))
                                                                      : QRandomGenerator::global()->generate();
    const int ops = qEnvironmentVariableIsSet("TP_STRESS_OPS") ? qEnvironmentVariableIntValue("TP_STRESS_OPS") : 400;
    std::printf("TP_STRESS_SEED=%u, %d requests\n", seed, ops);
    std::fflush(stdout);
    QRandomGenerator zufall(seed);
    auto bis = [&](int n) { return int(zufall.bounded(n)); };

    auto agents = std::make_unique<DesktopAgents>();
    auto figur = [&](int i) -> DesktopCharacter * { return i == 0 ? agents->peedy : agents->girl; };
    QString zuletzt[2]; // what each character was last asked to say (resumed after a pause)
    int gesprochen = 0, gehoert = 0;

    for (int n = 0; n < ops; ++n) {
        const int wer = bis(2);
        DesktopCharacter *c = figur(wer);
        switch (bis(24)) {
        case 0: case 1: case 2: case 3: case 4: case 5:
            zuletzt[wer] = defaultPrefix() + kTexte[bis(int(kTexte.size()))];
            c->Show();
            c->Speak(zuletzt[wer]);
            ++gesprochen;
            break;
        case 6: case 7:
            c->StopAll();
            break;
        case 8: case 9: // pause, and later the same again
            c->StopAll();
            testton::warten(bis(200));
            if (!zuletzt[wer].isEmpty())
                c->Speak(zuletzt[wer]);
            break;
        case 10: // a language change stops the speech and sets the voices
            c->StopAll();
            figur(0)->setLanguageID(kSprachen[bis(9)]);
            figur(1)->setLanguageID(kSprachen[bis(9)]);
            figur(1)->setTTSModeID(bis(2) ? QString() : QStringLiteral("{A0000000-0000-0000-0000-000000000000}"));
            break;
        case 11:
            c->Hide(bis(2) == 1);
            break;
        case 12:
            c->Play(bis(2) ? QStringLiteral("Pleased") : QStringLiteral("Announce"));
            c->Think(QStringLiteral("Hmm ..."));
            break;
        case 13:
            c->MoveTo(bis(600), bis(400), bis(2) ? 0 : 300);
            c->Activate();
            break;
        case 14: { // to the end of the speech: the output runs empty
            QElapsedTimer u;
            u.start();
            while (agents->control->AudioOutput_Status() != 0 && u.elapsed() < 1200)
                testton::warten(20);
            ++gehoert;
            break;
        }
        case 15: // a character loaded anew while it may be speaking
            agents->control->Characters().Load(wer == 0 ? QStringLiteral("peedy") : QStringLiteral("Girl"),
                                               wer == 0 ? QStringLiteral(TP_RESOURCES_DIR "/peedy.acs")
                                                        : QStringLiteral(TP_RESOURCES_DIR "/Vrgirl.acs"));
            agents->peedy = agents->control->desktopCharacter(QStringLiteral("peedy"));
            agents->girl = agents->control->desktopCharacter(QStringLiteral("Girl"));
            break;
        case 16:
            if (bis(4) == 0) { // the whole control goes, speaking or not
                agents.reset();
                agents = std::make_unique<DesktopAgents>();
            }
            break;
        default:
            agents->control->AudioOutput_Status();
            break;
        }
        testton::warten(bis(4) == 0 ? 0 : bis(80));
    }

    agents->peedy->StopAll();
    agents->girl->StopAll();
    EXPECT_EQ(agents->control->AudioOutput_Status(), 0);
    agents->peedy->Speak(defaultPrefix() + QStringLiteral("Zum Schluss."));
    EXPECT_NE(agents->control->AudioOutput_Status(), 0);
    EXPECT_TRUE(waitFor([&] { return agents->control->AudioOutput_Status() == 0; }, 10000)) << "the last speech ends";
    std::printf("%d speeches, %d heard to their end\n", gesprochen, gehoert);
    agents.reset();
    SpeechEngine::setOutputDevice({});
}
