#pragma once
// Where a picture stands: as a character in the line, or beside the text at the left or right
// edge, moved from that edge and from the top of its anchor's line, with four distances to the
// text around it. Kept as properties of the picture's character format; the choice of export
// format for the picture goes with them.
#include <QByteArray>

class QTextDocument;
class QTextFormat;
class QTextImageFormat;

namespace bildlage {

enum Lage { AlsZeichen = 0, Links = 1, Rechts = 2 };

struct Bildlage
{
    int lage = AlsZeichen;
    int versatzX = 0, versatzY = 0; // twips from the edge and from the anchor's line
    int rand[4] = {0, 0, 0, 0};     // twips: left, top, right, bottom
    int exportFormat = 0;           // 1-based entry of the export formats, 0 none
    bool operator==(const Bildlage &) const = default;
};

// Where the picture of format f stands: beside the text when its frame floats.
int lageVon(const QTextDocument *doc, const QTextFormat &f);

// The offsets, distances and export format as stored; lage is not among them (a picture beside
// the text has a frame that says where it floats).
Bildlage lesen(const QTextImageFormat &f);
void schreiben(QTextImageFormat &f, const Bildlage &b);

// RTF: the picture's place and distances as control words inside its \pict group
// (\tplageN \tpxN \tpyN \tpdlN \tpdtN \tpdrN \tpdbN \tpexpN); empty for a picture as a character
// without settings.
QByteArray rtf(const Bildlage &b);
// Takes one of these words for the picture being read; false for any other word.
bool rtfWort(Bildlage &b, const char *word, int len, int param);

} // namespace bildlage
