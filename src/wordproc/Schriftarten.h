#pragma once
// The installed font families by kind, as fontconfig knows them.
//
//   for (const Schriftfamilie &s : Schriftfamilien()) ...   // sorted by name
#include <QList>
#include <QString>

namespace wp {

// Font kinds as the font viewer names them.
enum Schriftart : int {
    Schrift_Vektor = 0,     // Type 1 outlines
    Schrift_Raster = 1,     // bitmap fonts
    Schrift_Geraet = 2,     // printer fonts: none on this system
    Schrift_TrueType = 4,   // TrueType and OpenType outlines
};

struct Schriftfamilie {
    QString name;
    int art = Schrift_TrueType;
    bool operator==(const Schriftfamilie &) const = default;
};

// Every installed family once per kind it has files of, sorted by name (case-insensitive), then
// by kind. A family with TrueType and Type 1 files is listed under both kinds.
QList<Schriftfamilie> Schriftfamilien();

// The kind of one font file by fontconfig's format name and outline flag.
int Schriftart_von(const QString &format, bool umriss);

} // namespace wp
