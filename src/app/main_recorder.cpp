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
using gemeinsam::Einstellungsfehler_melden;
using gemeinsam::Qt_Texte_deutsch;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(recorder::Titel);
    Qt_Texte_deutsch(app);
    Einstellungsfehler_melden();

    Einzelinstanz einzeln(Einzelinstanz::standardName(recorder::Titel));
    if (!einzeln.ersteInstanz())
        return 0; // the running recorder comes to the front

    Beenden_bei_Signal();
    MciGeraet geraet;
    recorder::Steuerung steuerung(geraet);
    recorder::frmTormandRecorder fenster(steuerung);
    QObject::connect(&einzeln, &Einzelinstanz::aktivieren, &fenster, [&fenster] {
        fenster.showNormal();
        fenster.raise();
        fenster.activateWindow();
    });
    fenster.show();
    return app.exec();
}
