#pragma once
#include <QSizeF>
#include <QtGui/private/qtextdocumentlayout_p.h>

class QTextBlock;
class QTextBlockFormat;

namespace wp {

// The layout of a document in pages. It is Qt's document layout, with a shorter way for changes
// of the main text: the changed paragraphs are laid out anew, and the paragraphs and tables behind
// them only move (their lines keep their breaks and go down or up, over page ends as the layout's
// page rules say) until one of them begins where it began before: from there on nothing moved
// (a hard page break that takes the shift, a paragraph that pulls the next one up exactly, or a
// typed character that left its paragraph as tall as it was). The layout's own resting points
// and the document's height are brought up to date with it.
// A change in a table, and a table that crosses a page end on the walk, are laid out by Qt's layout
// from the resting point in front of the table to the first one a little behind it; the walk goes
// on from there. Changes right behind a table, changes that reach into a table from outside, and
// documents with pictures beside the text go Qt's whole way (from the change to the end).
class SeitenLayout : public QTextDocumentLayout
{
    Q_OBJECT
public:
    explicit SeitenLayout(QTextDocument *doc);

    // How many changes took the short way, how many of those moved paragraphs behind the changed
    // ones, and how many went the whole way (for tests and benchmarks).
    int kurzeWege() const { return m_kurz; }
    int schiebeWege() const { return m_schieben; }
    int ganzeWege() const { return m_ganz; }
    // short ways on which Qt's layout laid out a stretch (a table over a page end)
    int uebergaben() const { return m_uebergaben; }

protected:
    void documentChanged(int from, int oldLength, int length) override;

private:
    struct Fluss;
    bool kurzerWeg(int from, int oldLength, int length);
    bool datenGeprueft();
    void setzen(const QTextBlock &b, const QTextBlockFormat &bf, Fluss &fl);
    void schieben(const QTextBlock &b, const QTextBlockFormat &bf, Fluss &fl);

    int m_kurz = 0, m_schieben = 0, m_ganz = 0, m_uebergaben = 0;
    QSizeF m_seite; // the page size when the last change was seen
    int m_daten = 0; // the layout's own data: 0 not yet checked, 1 as expected, -1 not usable
};

} // namespace wp
