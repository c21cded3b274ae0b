#pragma once
// Drawing the paragraph lines and the tables' grid lines of a laid-out document.
#include <QRectF>

class QPainter;
class QTextDocument;

namespace wp {

// The paragraph lines of every paragraph that reaches into clip (document coordinates): single or
// double lines around the text at its distance, lines at the tab stops, and one box around
// adjacent paragraphs with joined frames and the same lines.
void paintParagraphLines(QPainter &painter, const QTextDocument &doc, const QRectF &clip);

// Dotted lines around the cells of every table without borders that reaches into clip.
void paintTableGrid(QPainter &painter, const QTextDocument &doc, const QRectF &clip);

} // namespace wp
