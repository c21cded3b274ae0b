/*
 * Lists the installed font families through fontconfig, sorted into the kinds the font viewer
 * shows. Each font's family, format and outline flag is mapped to a kind by Schriftart_von. Only
 * the first entry of each family and kind pair is kept, and the list is then sorted. The
 * fontconfig objects sit in unique_ptr with their destroy functions, so they are freed on each
 * early return.
 */
#include "wordproc/Schriftarten.h"

#include <fontconfig/fontconfig.h>

#include <QSet>
#include <algorithm>
#include <memory>

namespace wp {

int Schriftart_von(const QString &format, bool umriss)
{
    // A font without outlines is a bitmap font, whatever its format.
    if (!umriss)
        return Schrift_Raster;
    if (format == QLatin1String("Type 1") || format == QLatin1String("CID Type 1"))
        return Schrift_Vektor;
    return Schrift_TrueType;
}

QList<Schriftfamilie> Schriftfamilien()
{
    QList<Schriftfamilie> liste;
    if (!FcInit())
        return liste;
    // An empty pattern matches every installed font.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> muster(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> felder(
        FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_OUTLINE, nullptr), FcObjectSetDestroy);
    if (!muster || !felder)
        return liste;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> satz(FcFontList(nullptr, muster.get(), felder.get()),
                                                                 FcFontSetDestroy);
    if (!satz)
        return liste;
    QSet<QPair<QString, int>> gesehen;
    for (int i = 0; i < satz->nfont; ++i) {
        FcPattern *p = satz->fonts[i];
        FcChar8 *familie = nullptr;
        // Only a font's first family name counts; a font without one is skipped.
        if (FcPatternGetString(p, FC_FAMILY, 0, &familie) != FcResultMatch || !familie || !*familie)
            continue;
        FcChar8 *format = nullptr;
        FcPatternGetString(p, FC_FONTFORMAT, 0, &format);
        // Preset to true, so a font whose outline flag cannot be read counts as an outline font.
        FcBool umriss = FcTrue;
        FcPatternGetBool(p, FC_OUTLINE, 0, &umriss);
        const Schriftfamilie s{QString::fromUtf8(reinterpret_cast<const char *>(familie)),
                               Schriftart_von(format ? QString::fromUtf8(reinterpret_cast<const char *>(format))
                                                     : QString(),
                                              umriss == FcTrue)};
        if (!gesehen.contains({s.name, s.art})) {
            gesehen.insert({s.name, s.art});
            liste.append(s);
        }
    }
    std::sort(liste.begin(), liste.end(), [](const Schriftfamilie &a, const Schriftfamilie &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Within one name the higher kind comes first: TrueType, then bitmap, then Type 1.
        return c != 0 ? c < 0 : a.art > b.art;
    });
    return liste;
}

} // namespace wp
