#pragma once
#include <QAbstractTextDocumentLayout>

class QPainter;

namespace wp {

class Document;

// Draws page n (from 1) of the document with the page's top left at the painter's origin: the white
// sheet and the part of the text that lies on it. Scale 1 is 96 dots per inch at 100 %. The screen,
// the print preview, the printer and PDF all draw their pages here; the editor passes its caret and
// selection in editing.
void paintPage(QPainter &painter, const Document &doc, int page, double scale,
               const QAbstractTextDocumentLayout::PaintContext *editing = nullptr);

} // namespace wp
