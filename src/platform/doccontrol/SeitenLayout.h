#pragma once
#include <QSizeF>
#include <QtGui/private/qtextdocumentlayout_p.h>

class QTextBlock;

namespace wp {

// The layout of a document in pages. It is Qt's document layout, with one short way: a change
// inside one paragraph of the main text (a typed character, a deleted one, a format) lays out that
// paragraph alone, as long as it ends where it ended before (same height, same page), so nothing
// behind it moves. Any other change (a paragraph that gains or loses a line, paragraphs joined or
// split, tables, pictures beside the text) goes the whole way: the paragraph and everything after
// it, as Qt lays it out.
class SeitenLayout : public QTextDocumentLayout
{
    Q_OBJECT
public:
    explicit SeitenLayout(QTextDocument *doc);

    // How many changes took the short way and how many the whole way (for tests).
    int kurzeWege() const { return m_kurz; }
    int ganzeWege() const { return m_ganz; }

    void draw(QPainter *painter, const PaintContext &context) override;

protected:
    void documentChanged(int from, int oldLength, int length) override;

private:
    bool nurAbsatz(int from, int oldLength, int length);

    int m_kurz = 0, m_ganz = 0;
    int m_bloecke = -1;     // paragraphs when the last change was seen
    QSizeF m_seite;         // the page size then
    // Characters added by the short way since the whole way last ran, and where the first of
    // those changes was: the layout's resting points behind it still count the old positions.
    int m_zuwachs = 0;
    int m_erste = -1;
    int m_laenge = 0; // the document's length when the whole way last ran
};

} // namespace wp
