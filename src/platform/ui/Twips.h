#pragma once
// Measures in twips (1/1440 inch) at the program's fixed 15 twips to a pixel (a 96 dpi screen):
// window measures, page and paragraph measures of documents.
#include <QtGlobal>

namespace ui {

inline constexpr double TwipsProPixel = 15.0;

// Exact, for the text layout.
constexpr double pixelAusTwips(double twips) { return twips / TwipsProPixel; }
constexpr double twipsAusPixel(double pixel) { return pixel * TwipsProPixel; }

// Rounded to whole pixels and whole twips.
inline int twips(double twips) { return qRound(pixelAusTwips(twips)); }
inline int inTwips(double pixel) { return qRound(twipsAusPixel(pixel)); }

} // namespace ui
