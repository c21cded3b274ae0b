#pragma once
#include <QSizeF>
#include <QTimer>
#include <QtGui/private/qfixed_p.h>
#include <QtGui/private/qtextdocumentlayout_p.h>
#include <memory>

class QTextBlock;
class QTextBlockFormat;

namespace wp {

// The layout of a document in pages. It is Qt's document layout, with a shorter way for changes
// of the main text: the changed paragraphs are laid out anew, and the paragraphs and tables behind
// them only move (their lines keep their breaks and go down or up, over page ends as the layout's
// page rules say) until one of them begins where it began before: from there on nothing moved
// (a hard page break that takes the shift, a paragraph that pulls the next one up exactly, or a
// typed character that left its paragraph as tall as it was). The layout's own checkpoints
// and the document's height are brought up to date with it.
// A change in a table or right behind one, and a table that crosses a page end on the walk, are
// laid out by Qt's layout from the checkpoint in front of the table to the first one a little
// behind it; the walk goes on from there. Changes that reach into a table from outside, and
// documents with pictures beside the text, go Qt's whole way (from the change to the end).
class SeitenLayout : public QTextDocumentLayout
{
    Q_OBJECT
public:
    explicit SeitenLayout(QTextDocument *doc);
    ~SeitenLayout() override;

    struct CheckPoint;
    struct Gang;

    // The Qt version the short way was checked against; on any other Qt every change goes Qt's
    // whole way (said once on stderr).
    static const char *geprueftesQt();
    // for tests: the Qt version the layouts made from now on take as the running one (nullptr:
    // qVersion()), and whether the warning has been given
    static void laufendesQtFuerTests(const char *version);
    static bool qtGewarnt();

    // A walk that reaches far lays out at once the changed paragraphs and what follows them for
    // two pages (and as much more as fits in 3 ms), the rest in steps of 4 ms on the event loop;
    // until it is done the document keeps its former height and page count. Drawing below the
    // part laid out, a click, or a paragraph's place asked for behind it finish it at once, and
    // a new change while it waits lets Qt's layout lay out from there to the end.
    void fertigLegen();
    bool wartet() const { return m_gang != nullptr; }
    // for tests: pages and time laid out at once, time per step
    void stufenFuerTests(int seiten, qint64 sofortNs, qint64 schrittNs);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;

    // How many changes took the short way, how many of those moved paragraphs behind the changed
    // ones, and how many went the whole way (for tests and benchmarks).
    int kurzeWege() const { return m_kurz; }
    int schiebeWege() const { return m_schieben; }
    int ganzeWege() const { return m_ganz; }
    // short ways on which Qt's layout laid out a stretch (a table over a page end)
    int uebergaben() const { return m_uebergaben; }
    // short ways that laid out the rest in steps, and those whose walk reached the document's end
    int gestufteWege() const { return m_gestuft; }
    int wegeBisZumEnde() const { return m_bisEnde; }

protected:
    void documentChanged(int from, int oldLength, int length) override;

private:
    struct LayoutStruct;
    bool kurzerWeg(int from, int oldLength, int length);
    bool gehen(Gang &g, qint64 budgetNs, QFixed mindestY);
    bool qtLegtAus(Gang &g, int pos, const QFixed *vorY);
    void anhalten(Gang &g, int pos, QFixed vorY);
    void abschliessen(Gang &g);
    void checkPointSetzen(Gang &g, int pos);
    void alteAnhaengen(const Gang &g, QList<CheckPoint> &liste, int pos, const QFixed *y) const;
    void schritt();
    bool datenGeprueft();
    void setzen(const QTextBlock &b, const QTextBlockFormat &bf, LayoutStruct &fl);
    void schieben(const QTextBlock &b, const QTextBlockFormat &bf, LayoutStruct &fl);

    int m_kurz = 0, m_schieben = 0, m_ganz = 0, m_uebergaben = 0, m_gestuft = 0, m_bisEnde = 0;
    std::unique_ptr<Gang> m_gang; // the walk that waits for the next step
    QTimer m_schritt;
    int m_sofortSeiten = 2;
    qint64 m_sofortNs = 3000000, m_schrittNs = 4000000;
    QSizeF m_seite; // the page size when the last change was seen
    int m_daten = 0; // the layout's own data: 0 not yet checked, 1 as expected, -1 not usable
};

} // namespace wp
