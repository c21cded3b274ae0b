#pragma once
// The start window's choice of the reading window's size, apart from the widgets.
//
//   Groessenwahl w(ScreenWidthPixels());   // preselects by the width
//   w.waehlen(Fenstergroesse::Maxi);        // a click; falls back on a narrow screen

#include "startup/Aufloesung.h"

#include <QString>

namespace startup {

class Groessenwahl
{
public:
    // Preselects Mini below 800 pixels, Midi from 800 to 1023, Maxi from 1024 (runs the choice).
    explicit Groessenwahl(int bildschirmbreite);

    static lesen::Fenstergroesse vorwahl(int bildschirmbreite);

    // The click on an option: Midi needs 800 and Maxi 1024 pixels; on a narrower screen the next
    // smaller choice runs instead and the options that do not fit are disabled. Sets the flags.
    void waehlen(lesen::Fenstergroesse g);

    lesen::Fenstergroesse gewaehlt() const { return m_gewaehlt; }
    bool aktiv(lesen::Fenstergroesse g) const;   // the option can be chosen (not disabled)
    int breite() const { return m_breite; }

private:
    int m_breite;
    lesen::Fenstergroesse m_gewaehlt = lesen::Fenstergroesse::Mini;
    bool m_midiAktiv = true;
    bool m_maxiAktiv = true;
};

// The start counter (settings key "21"): read (missing or unreadable: 0), increased by one and
// written back. Returns the new count.
long long Startzaehler_erhoehen();

// The version number as the start window and the caption show it: "3.33" for 3, 3, 3 (the
// revision written directly after the minor number).
QString Versionsnummer(int major, int minor, int revision);

} // namespace startup
