#pragma once
#include <QObject>
#include <functional>

class QTimer;

namespace optionen {

// The wave-out volume of the options dialog's slider (20..255): slider value times 256 on both
// channels, i.e. value*256/65536 of full volume on the sound server's default output. Changes
// while the slider moves are gathered; only the latest value is sent, one call at a time.
class Wellenlautstaerke : public QObject
{
    Q_OBJECT
public:
    // setzer: the call that sets the volume in percent (default: the sound server's output).
    explicit Wellenlautstaerke(QObject *eltern = nullptr, std::function<bool(int prozent)> setzer = {});
    void setzen(int sliderWert);
    static int prozentAus(int sliderWert);   // 255 -> 100, 128 -> 50
    // Another call for the values still to come (empty: the sound server's output).
    void setSetzer(std::function<bool(int prozent)> setzer);

private:
    void senden();
    std::function<bool(int)> m_setzer;
    QTimer *m_timer;
    int m_wert = -1;
};

} // namespace optionen
