#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "mail/empfang/Empfang.h"
#include "mail/senden/frmSend.h"
#include "mail/ansicht/Nachrichtenleser.h"
#include "wordproc/Uebergabe.h"
#include "wordproc/Wiederherstellung.h"
#include "common/Beenden.h"
#include "common/Einstellungsfehler.h"
#include "common/ProgrammInfo.h"
#include "common/QtDeutsch.h"
#include "platform/agent/AgentControl.h"
#include "platform/agent/DesktopAgent.h"
#include "platform/agent/SpeechEngine.h"
#include "platform/system/Einzelinstanz.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "startup/FensterNachVorn.h"
#include "startup/Tonhinweis.h"
#include "startup/frmStart.h"

#include "settings/Installation.h"

using agent::DesktopAgentControl;
using agent::SpeechEngine;
using agent::agentControl;
using agent::setAgentControl;

using optionen::Erstinstallation;
using optionen::Komponenten_pruefen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_oeffnen;
using lesen::Menues_einrichten;
using lesen::frmLesen;

using gemeinsam::Beenden_bei_Signal;
using gemeinsam::Beenden_durch_Signal;
using gemeinsam::Einstellungsfehler_melden;
using gemeinsam::Qt_Texte_deutsch;
using gemeinsam::setProgrammName;

using systemnah::Einzelinstanz;

// Main: one instance per user; the start window chooses the size and opens the reading window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TormandPRO"));
    Qt_Texte_deutsch(app);
    Einstellungsfehler_melden();
    // The general settings live under the program file's own name.
    setProgrammName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    Beenden_bei_Signal(gemeinsam::Notausgang_Ms);
    // The characters: windows on the desktop, speaking through the sound device. They go at the
    // end of main, while the application still runs.
    DesktopAgentControl figuren;
    setAgentControl(&figuren);
    // The sound device by name (tests give each run a sink of its own); default: the system's.
    if (const QByteArray geraet = qgetenv("TP_AUDIO_SINK"); !geraet.isEmpty())
        SpeechEngine::setOutputDevice(geraet);

    Einzelinstanz instanz(Einzelinstanz::standardName(QStringLiteral("TormandPRO")));
    if (!instanz.ersteInstanz())
        return 0;   // the running program was asked to come to the front
    QObject::connect(&instanz, &Einzelinstanz::aktivieren, [] { startup::Fenster_nach_vorn(); });
    // Ended by force (a hang after a signal): no lock or socket of ours stays behind.
    gemeinsam::Beim_Notausgang_entfernen(instanz.sperrdatei());
    gemeinsam::Beim_Notausgang_entfernen(instanz.socketPfad());
    // After a signal the reading window's text and the settings are written before any other
    // window closes (that window then closes the others in its order).
    gemeinsam::Beenden_zuerst([] {
        if (frmLesen *f = frmLesen::offen())
            f->close();
    });
    startup::Tonhinweis();   // without sound the characters speak unheard: say so once, then go on
    if (Beenden_durch_Signal())
        return 0;   // ended (logout, kill) while the notice was up
    // Documents of the word processor kept at the last end by a signal: where they are.
    wp::Wiederherstellung_melden();
    if (Beenden_durch_Signal())
        return 0;

    startup::frmStart::setInstallation([](long long startzahl) {
        if (startzahl == 1)
            Erstinstallation();
        else
            Komponenten_pruefen();
    });
    Menues_einrichten();   // the reading window builds its menus and toolbar through this
    mail::Empfang_einrichten();
    mail::Senden_einrichten();
    mail::Leser_einrichten();
    wp::Versandfenster() = mail::Versand_mit_Anlage;   // the word processor's "&Versand als E-Mail Anhang"
    bool lesefensterGeoeffnet = false;
    auto *start = new startup::frmStart;
    startup::frmStart::setLesefensterOeffner([&lesefensterGeoeffnet](Fenstergroesse g) {
        lesefensterGeoeffnet = true;
        Lesefenster_oeffnen(g);
    });
    frmLesen::dienste().startfensterEntladen = [start] {
        start->hide();
        start->deleteLater();
    };
    start->laden();
    start->show();
    // For the start-up benchmark: end as soon as the start window is on screen.
    if (qEnvironmentVariableIsSet("TP_NUR_STARTFENSTER"))
        QTimer::singleShot(0, &app, [] { QApplication::quit(); });
    // A signal while a box of the start was up (a settings file that cannot be written) ended
    // every loop; the main loop would not see it any more.
    if (Beenden_durch_Signal())
        return 0;
    const int ergebnis = app.exec();

    // A goodbye may still be speaking: let it end (at most 3 seconds).
    if (lesefensterGeoeffnet) {
        QElapsedTimer uhr;
        uhr.start();
        while (agentControl()->AudioOutput_Status() != 0 && uhr.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
    }
    return ergebnis;
}
