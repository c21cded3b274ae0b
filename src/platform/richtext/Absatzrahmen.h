#pragma once
// Paragraph lines: lines left, right, above and below a paragraph and at its tab stops, single or
// double, with a width and a distance to the text in twips. Kept as properties of the paragraph's
// block format; adjacent paragraphs with joined frames and equal lines form one box.
#include <QByteArray>

class QTextBlockFormat;
class QTextCursor;

namespace absatzrahmen {

// Style bits: the parts, the kind of line, joined frames, and the parts named as off.
enum Bits {
    Links = 1, Rechts = 2, Oben = 4, Unten = 8, TabLinien = 16, Einfach = 32, Doppelt = 64, Verbunden = 128,
    LinksAus = 256, RechtsAus = 512, ObenAus = 1024, UntenAus = 2048, TabLinienAus = 4096
};
// The five parts with their off bits.
inline constexpr int Teile = Links | Rechts | Oben | Unten | TabLinien;

inline constexpr int StandardBreite = 20; // 1 pt

struct Rahmen
{
    int teile = 0;            // Links | Rechts | Oben | Unten | TabLinien
    bool doppelt = false;
    bool verbunden = false;
    int breite = StandardBreite; // twips
    int abstand = 0;             // twips
    bool sichtbar() const { return teile != 0; }
    bool operator==(const Rahmen &) const = default;
};

Rahmen lesen(const QTextBlockFormat &f);
// Lines on: the properties set; no part on: the properties removed.
void schreiben(QTextBlockFormat &f, const Rahmen &r);

// The paragraphs of a selection (the cursor's paragraph without one). The style holds the bits of
// the parts all paragraphs have on and of those all have off, 64 or 32 when all agree on the kind
// of line, 128 when all are joined. Width and distance are -1 when the paragraphs differ.
int stil(const QTextCursor &sel);
int breite(const QTextCursor &sel);
int abstand(const QTextCursor &sel);
// A part's bit switches it on, its off bit off; a part with neither stays. 64 makes the lines
// double, 32 single; joined follows bit 128. Width and distance below 0 are ignored, above 32767
// cut. Each call is one step of undo.
void setzeStil(const QTextCursor &sel, int stil);
void setzeBreite(const QTextCursor &sel, int twips);
void setzeAbstand(const QTextCursor &sel, int twips);

// RTF: the paragraph's lines as control words (\brdrt\brdrs\brdrw20\brsp0 ..., \brdrbtw for
// frames that are not joined); empty without lines. With tab lines the tab stops are written as
// bar tabs (\tbN) in place of \txN.
QByteArray rtf(const QTextBlockFormat &f);
bool tabLinien(const QTextBlockFormat &f);
// The reader's state while a paragraph's properties come in.
struct RtfLeser
{
    Rahmen rahmen;
    int seite = 0;          // the part the next \brdrs, \brdrw, \brsp belong to (0 none)
    bool zwischen = false;  // \brdrbtw: a line between paragraphs, so the frames are not joined
    // Takes a control word of paragraph lines; false for any other word. \tb is taken for the tab
    // lines and still returns false, so the reader keeps it as a tab stop.
    bool wort(const char *word, int len, bool hasParam, int param);
    // The frame of the paragraph read.
    Rahmen ergebnis() const;
};

} // namespace absatzrahmen
