#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace gemeinsam {

// The system's name as the program has always named it, set by Betriebssystem_ermitteln;
// empty until it first runs and on every system outside the table (so on Linux too).
extern QString Betriebssystem;

// The classic version record: platform, major and minor version and build number.
struct Versionsangabe {
    enum Plattform : int { Win32s = 0, Win32Windows = 1, Win32NT = 2, Andere = -1 };
    int plattform = Andere;
    int major = 0;
    int minor = 0;
    int build = 0;
};

// The name for a version record (the table).
QString Betriebssystem_aus(const Versionsangabe &v);

// Reads the version record and sets Betriebssystem. The record comes from the installed source;
// the real one on Linux is not one of the table's platforms.
void Betriebssystem_ermitteln();
void setVersionsquelle(std::function<Versionsangabe()> quelle); // empty = the real system

} // namespace gemeinsam
