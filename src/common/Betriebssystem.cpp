/*
 * Maps a version record to a system name and stores it in the global Betriebssystem. The record
 * comes from a replaceable source function; with none installed, a default record is used, and its
 * Andere platform falls to the default branch and yields an empty name.
 */
#include "common/Betriebssystem.h"

namespace gemeinsam {

QString Betriebssystem;

namespace {
std::function<Versionsangabe()> g_quelle;
}

QString Betriebssystem_aus(const Versionsangabe &v)
{
    switch (v.plattform) {
    case Versionsangabe::Win32NT:
        if (v.major == 4)
            return QStringLiteral("Windows NT");
        if (v.major == 5 && v.minor == 0)
            return QStringLiteral("Windows 2000");
        if (v.major == 5 && v.minor == 1)
            return QStringLiteral("Windows XP");
        return QString();
    case Versionsangabe::Win32Windows:
        // Major above 4, or exactly 4.10, counts as the 98 family; only the build's low 16 bits
        // then choose between the two names, so 4.90 falls through to the ME check below.
        if (v.major > 4 || (v.major == 4 && v.minor == 10))
            return (v.build & 0xFFFF) == 1998 ? QStringLiteral("Windows 98") : QStringLiteral("Windows 98 SE");
        if (v.major == 4 && v.minor == 0)
            return QStringLiteral("Windows 95");
        if (v.major == 4 && v.minor == 90)
            return QStringLiteral("Windows ME");
        return QString();
    case Versionsangabe::Win32s:
        return QStringLiteral("Windows 32s");
    default:
        return QString();
    }
}

void Betriebssystem_ermitteln()
{
    const Versionsangabe v = g_quelle ? g_quelle() : Versionsangabe{};
    Betriebssystem = Betriebssystem_aus(v);
}

void setVersionsquelle(std::function<Versionsangabe()> quelle)
{
    g_quelle = std::move(quelle);
}

} // namespace gemeinsam
