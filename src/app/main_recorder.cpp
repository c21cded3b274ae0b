/*
 * Starts the recorder with German Qt texts, a report of settings errors and an end on signals set
 * up first. Only the first instance per name goes on, and a later start brings its window to the
 * front. The window, built on a Steuerung over an MciGeraet, is shown before the main loop runs.
 */
#include <QApplication>

#include "common/Beenden.h"
#include "common/Einstellungsfehler.h"
#include "common/QtDeutsch.h"
#include "platform/audio/MciGeraet.h"
#include "platform/system/Einzelinstanz.h"
#include "recorder/Steuerung.h"
#include "recorder/frmTormandRecorder.h"

using audio::MciGeraet;

using systemnah::Einzelinstanz;

using gemeinsam::Beenden_bei_Signal;
using gemeinsam::Beenden_durch_Signal;
using gemeinsam::Einstellungsfehler_melden;
using gemeinsam::Qt_Texte_deutsch;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(recorder::Titel);
    Qt_Texte_deutsch(app);
    Einstellungsfehler_melden();
    Beenden_bei_Signal(gemeinsam::Notausgang_Ms);

    Einzelinstanz einzeln(Einzelinstanz::standardName(recorder::Titel));
    if (!einzeln.ersteInstanz())
        return 0; // the running recorder comes to the front

    // Declared in this order, they are destroyed in reverse: the window first, then the Steuerung,
    // then the device.
    MciGeraet geraet;
    recorder::Steuerung steuerung(geraet);
    recorder::frmTormandRecorder fenster(steuerung);
    QObject::connect(&einzeln, &Einzelinstanz::aktivieren, &fenster, [&fenster] {
        fenster.showNormal();
        fenster.raise();
        fenster.activateWindow();
    });
    fenster.show();
    if (Beenden_durch_Signal())
        return 0;   // ended while a box of the start was up
    return app.exec();
}
