/*
 * Passes the options dialog's volume slider to a volume setter at most once per 40 ms burst.
 * setzen only records the newest value and arms a single-shot timer, and senden sends that value
 * when the timer fires.
 */
#include "settings/Wellenlautstaerke.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/system/Lautstaerke.h"
#include "platform/system/Prozess.h"

using systemnah::Prozess;
using systemnah::setWaveOutLautstaerke;

namespace optionen {

Wellenlautstaerke::Wellenlautstaerke(QObject *eltern, std::function<bool(int)> setzer)
    : QObject(eltern), m_timer(new QTimer(this))
{
    setSetzer(std::move(setzer));
    m_timer->setSingleShot(true);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, &Wellenlautstaerke::senden);
}

int Wellenlautstaerke::prozentAus(int sliderWert)
{
    // For slider value 255, 255*256/65535 is 0.996, which rounds to 100 percent; for 20 it is
    // 0.078, which rounds to 8.
    const double anteil = double(sliderWert) * 256.0 / 65535.0;
    return std::clamp(int(std::lround(anteil * 100.0)), 0, 100);
}

void Wellenlautstaerke::setSetzer(std::function<bool(int)> setzer)
{
    if (setzer)
        m_setzer = std::move(setzer);
    else
        m_setzer = [](int prozent) { return setWaveOutLautstaerke(prozent); };
}

void Wellenlautstaerke::setzen(int sliderWert)
{
    m_wert = sliderWert;
    if (!m_timer->isActive())
        m_timer->start();
}

void Wellenlautstaerke::senden()
{
    if (m_wert < 0)
        return;
    if (Prozess::laeuft()) {   // another outside program is running: try again shortly
        m_timer->start();
        return;
    }
    const int wert = m_wert;
    // -1 marks that nothing is pending, so a later timeout with no new value sends nothing.
    m_wert = -1;
    m_setzer(prozentAus(wert));
}

} // namespace optionen
