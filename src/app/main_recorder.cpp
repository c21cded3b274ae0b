#include <QApplication>

#include "common/Beenden.h"
#include "common/Einstellungsfehler.h"
#include "common/QtDeutsch.h"
#include "platform/audio/MciGeraet.h"
#include "platform/system/Einzelinstanz.h"
#include "recorder/RecDialoge.h"
#include "recorder/frmTormandRecorder.h"
#include "recorder/modWave.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TormandPRO-Recorder"));
    Qt_Texte_deutsch(app);
    Einstellungsfehler_melden();

    Einzelinstanz einzeln(Einzelinstanz::standardName(QStringLiteral("TormandPRO-Recorder")));
    if (!einzeln.ersteInstanz())
        return 0; // the running recorder comes to the front

    Beenden_bei_Signal();
    MciGeraet geraet;
    QtRecDialoge dialoge;
    modWave wave(geraet, dialoge);
    frmTormandRecorder fenster(wave, dialoge);
    dialoge.eltern = &fenster;
    QObject::connect(&einzeln, &Einzelinstanz::aktivieren, &fenster, [&fenster] {
        fenster.showNormal();
        fenster.raise();
        fenster.activateWindow();
    });
    fenster.show();
    return app.exec();
}
