#pragma once
// Pictures of a document: as characters in the line, or beside the text, where the text flows
// around them at their four distances. A picture beside the text stands at the left or right edge,
// moved from that edge and down from the top of the line that holds its anchor; placing it at a
// point moves the anchor to the line there.
#include "platform/richtext/Bildlage.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class QTextCursor;
class QTextDocument;
class QTextFormat;

namespace wp::bilder {

// Draws the pictures beside the text of doc with their distances and offsets (once per document).
void anmelden(QTextDocument *doc);

// The picture a selection holds: exactly one character, a picture; its position, else -1.
int gewaehlt(const QTextCursor &sel);
// Whether the picture at pos lies beside the text.
bool nebenText(const QTextDocument *doc, int pos);
// Where the picture at pos lies in document coordinates, without its distances; null when it is
// not laid out.
QRectF rechteck(const QTextDocument *doc, int pos);
// The picture under a point (document coordinates): its position, else -1. Pictures beside the
// text come first, they lie over the text.
int an(const QTextDocument *doc, const QPointF &punkt);
// Puts the picture at pos (beside the text, or a character that goes beside the text) with its
// top left at ziel (document coordinates) as one step of undo; returns its new position. It floats
// at the edge nearer its middle, its anchor on the line at ziel.
int platzieren(QTextDocument *doc, int pos, const QPointF &ziel);

// To be called when text went (the document's contentsChange with characters removed): a picture
// beside the text that went with it would otherwise still keep the text away from its place.
void nachEntfernen(QTextDocument *doc);

// The settings of the picture at pos.
bildlage::Bildlage lage(const QTextDocument *doc, int pos);
void setzeLage(QTextDocument *doc, int pos, const bildlage::Bildlage &b);

// The formats pictures can be written in, as "description|pattern" pairs joined by "|".
QString exportFilter();

} // namespace wp::bilder
