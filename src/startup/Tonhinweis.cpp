/*
 * Checks for an audio output device through Qt Multimedia and, when there is none, warns once per
 * run with the reason and a remedy.
 */
#include "startup/Tonhinweis.h"

#include "platform/ui/Dialoge.h"

#include <QAudioDevice>
#include <QMediaDevices>

using ui::MsgBox;
using ui::vbExclamation;

namespace startup {

bool Tonausgabe_vorhanden()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

QString Tonhinweis_Text()
{
    return QStringLiteral(
        "Es wurde keine Tonausgabe gefunden: Es läuft kein Sound-Server (PulseAudio), oder es ist kein "
        "Audiogerät vorhanden.\r\n\r\n"
        "TormandPRO läuft weiter, aber die Sprecher sind nicht zu hören.\r\n\r\n"
        "Abhilfe: Starten Sie PulseAudio (zum Beispiel mit \"pulseaudio --start\") oder schließen Sie ein "
        "Audiogerät an, und starten Sie TormandPRO danach neu.");
}

bool Tonhinweis(QWidget *eltern, const std::function<bool()> &vorhanden)
{
    static bool gezeigt = false;
    // The static flag keeps it to once per run across all calls; the variable is trimmed and
    // lowercased, so " None " also counts, and the device check only runs when neither of the
    // other conditions already ends it.
    if (gezeigt || qgetenv("TP_AGENT_AUDIO").trimmed().toLower() == "none" || vorhanden())
        return false;
    gezeigt = true;
    MsgBox(Tonhinweis_Text(), vbExclamation, QString(), eltern);
    return true;
}

} // namespace startup
