/*
 * Breaks a number of seconds into years, days, hours, minutes and seconds. It writes them either
 * as a compact clock-style text or as a long text with units, dropping zero parts.
 */
#include "common/Zeitdauer.h"

#include "common/FastReplace.h"

namespace gemeinsam {

QString Zeitdauer_Text(int32_t sekunden, bool kompakt)
{
    // For 90061 seconds: a = 1501 minutes, reduced to 1; b = 1 day; c = 25 hours, reduced to 1
    // because a day was counted; d = 0; s = 1.
    int64_t a = sekunden / 60; // minutes
    if (a >= 60)
        a = a % 60;
    int64_t b = (int64_t(sekunden) - 60 * a) / 86400; // days
    int64_t c = (int64_t(sekunden) - 60 * a) / 3600;  // hours
    if (b > 0)
        c = c % 24;
    const int64_t d = b / 365; // years
    if (d > 0)
        b = b % 365;
    const int64_t s = sekunden % 60;

    const auto z = [](int64_t v) { return QString::number(v); };
    QString t;
    if (kompakt) {
        t = z(d) + " Jahre " + z(b) + " Tage " + z(c) + " : " + z(a) + " : " + z(s) + " ";
        if (d == 0)
            t = FastReplace(t, "0 Jahre", "");
        if (b == 0)
            t = FastReplace(t, "0 Tage", "");
        // Pads single-digit fields to two digits before all spaces are removed and the unit words
        // get their spacing back.
        for (int i = 0; i <= 9; ++i)
            t = FastReplace(t, " " + z(i) + " ", " 0" + z(i) + " ");
        t = FastReplace(t, " ", "");
        t = FastReplace(t, "Jahre", " Jahre  ");
        t = FastReplace(t, "Tage", " Tage  ");
        if (d == 1)
            t = FastReplace(t, "Jahre", "Jahr");
        if (b == 1)
            t = FastReplace(t, "Tage", "Tag");
    } else {
        t = z(d) + " Jahre  " + z(b) + " Tage  " + z(c) + " h " + z(a) + " min " + z(s) + " s";
        if (d == 0)
            t = FastReplace(t, "0 Jahre", "");
        if (b == 0)
            t = FastReplace(t, "0 Tage", "");
        // The singular is used only for exactly one year or day.
        if (d == 1)
            t = FastReplace(t, "Jahre", "Jahr");
        if (b == 1)
            t = FastReplace(t, "Tage", "Tag");
        if (c == 0)
            t = FastReplace(t, "0 h", "");
        if (a == 0)
            t = FastReplace(t, "0 min", "");
        if (s == 0)
            t = FastReplace(t, "0 s", "");
    }
    return t;
}

} // namespace gemeinsam
