/*
 * Holds the start window's size choice apart from the widgets. The constructor preselects by
 * screen width and runs waehlen, which falls back to smaller sizes on narrow screens, disables
 * options that do not fit and writes the global flags. The start counter in the settings and the
 * version text are kept here too.
 */
#include "common/ProgrammInfo.h"
#include "startup/Groessenwahl.h"

#include "settings/OptionenKeys.h"

#include <QString>
#include <limits>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using lesen::Fenstergroesse;

namespace startup {

Groessenwahl::Groessenwahl(int bildschirmbreite) : m_breite(bildschirmbreite)
{
    waehlen(vorwahl(bildschirmbreite));
}

Fenstergroesse Groessenwahl::vorwahl(int breite)
{
    if (breite < MidiBreite)
        return Fenstergroesse::Mini;
    if (breite < MaxiBreite)
        return Fenstergroesse::Midi;
    return Fenstergroesse::Maxi;
}

void Groessenwahl::waehlen(Fenstergroesse g)
{
    switch (g) {
    case Fenstergroesse::Mini:
        m_gewaehlt = Fenstergroesse::Mini;
        break;
    case Fenstergroesse::Midi:
        // With a width of 700, Midi runs the Mini choice, which writes the flags; then both larger
        // options are disabled.
        if (m_breite < MidiBreite) {
            waehlen(Fenstergroesse::Mini);
            m_midiAktiv = false;
            m_maxiAktiv = false;
            return;
        }
        m_gewaehlt = Fenstergroesse::Midi;
        break;
    case Fenstergroesse::Maxi:
        // With a width of 900, Maxi runs Midi, which fits, and only Maxi is disabled; with 700,
        // Maxi goes on through Midi to Mini and both are disabled.
        if (m_breite < MaxiBreite) {
            waehlen(Fenstergroesse::Midi);
            m_maxiAktiv = false;
            return;
        }
        m_gewaehlt = Fenstergroesse::Maxi;
        break;
    }
    Fenstergroesse_setzen(m_gewaehlt);
}

bool Groessenwahl::aktiv(Fenstergroesse g) const
{
    switch (g) {
    case Fenstergroesse::Midi: return m_midiAktiv;
    case Fenstergroesse::Maxi: return m_maxiAktiv;
    default: return true;
    }
}

long long Startzaehler_erhoehen()
{
    bool ok = false;
    long long n = Optionen::Lesen(QLatin1String(OptKey::Startzaehler))
                      .trimmed()
                      .toLongLong(&ok);
    // An unreadable, negative or maximal value is reset to 0, so the increment cannot overflow and
    // the count starts over at 1.
    if (!ok || n < 0 || n == std::numeric_limits<long long>::max())
        n = 0;
    ++n;
    Optionen::Schreiben(QLatin1String(OptKey::Startzaehler), QString::number(n));
    return n;
}

QString Versionsnummer(int major, int minor, int revision)
{
    // No dot between minor and revision: 3, 3, 12 gives "3.312".
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QString::number(revision);
}

} // namespace startup
