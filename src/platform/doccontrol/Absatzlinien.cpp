#include "platform/doccontrol/Absatzlinien.h"

#include "platform/doccontrol/Document.h"
#include "platform/richtext/Absatzrahmen.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <functional>

using ui::pixelAusTwips;

namespace wp {

using absatzrahmen::Rahmen;

namespace {

// Where a paragraph's text lies in document coordinates: between its indents (a first-line indent
// and pictures beside it left out), from its first line's top to its last line's bottom. Null for
// a paragraph not laid out.
QRectF textBereich(const QTextBlock &b)
{
    const QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0 || !b.isVisible())
        return {};
    QAbstractTextDocumentLayout *lay = b.document()->documentLayout();
    const QRectF br = lay->blockBoundingRect(b);
    if (br.isNull())
        return {};
    const QPointF o = br.topLeft();
    const QTextBlockFormat bf = b.blockFormat();
    const QTextLine erste = tl->lineAt(0), letzte = tl->lineAt(tl->lineCount() - 1);
    int einzug = bf.indent();
    if (const QTextList *liste = b.textList())
        einzug += liste->format().indent();
    const qreal links = o.x() + bf.leftMargin() + einzug * b.document()->indentWidth();
    qreal rechts = 0;
    QTextFrame *rahmen = QTextCursor(b).currentFrame();
    if (rahmen == b.document()->rootFrame()) {
        const QTextFrameFormat ff = rahmen->frameFormat();
        rechts = lay->frameBoundingRect(rahmen).right() - ff.rightMargin() - ff.border() - ff.padding()
                 - bf.rightMargin();
    } else {
        for (int i = 0; i < tl->lineCount(); ++i)
            rechts = std::max(rechts, o.x() + tl->lineAt(i).x() + tl->lineAt(i).width());
    }
    return QRectF(QPointF(links, o.y() + erste.y()), QPointF(rechts, o.y() + letzte.y() + letzte.height()));
}

// The frame a paragraph lies in (a table's cell counts as its table plus the cell).
QPair<const QTextFrame *, int> ort(const QTextBlock &b)
{
    QTextCursor c(b);
    if (QTextTable *t = c.currentTable()) {
        const QTextTableCell z = t->cellAt(c);
        return {t, z.row() * 1000 + z.column()};
    }
    return {c.currentFrame(), -1};
}

// The lines of the sides set in teile around innen, each w thick outside it.
void umriss(QPainter &p, const QRectF &innen, qreal w, int teile)
{
    using namespace absatzrahmen;
    const qreal l = innen.left() - ((teile & Links) ? w : 0), r = innen.right() + ((teile & Rechts) ? w : 0);
    const qreal o = innen.top() - ((teile & Oben) ? w : 0), u = innen.bottom() + ((teile & Unten) ? w : 0);
    if (teile & Links)
        p.fillRect(QRectF(innen.left() - w, o, w, u - o), Qt::black);
    if (teile & Rechts)
        p.fillRect(QRectF(innen.right(), o, w, u - o), Qt::black);
    if (teile & Oben)
        p.fillRect(QRectF(l, innen.top() - w, r - l, w), Qt::black);
    if (teile & Unten)
        p.fillRect(QRectF(l, innen.bottom(), r - l, w), Qt::black);
}

void kasten(QPainter &p, const QRectF &text, const Rahmen &r, int teile, const QTextBlock &erster)
{
    using namespace absatzrahmen;
    // a line at least a hair wide, so a very thin line still shows
    const qreal w = std::max(pixelAusTwips(r.breite), 0.25);
    const qreal d = pixelAusTwips(r.abstand);
    const QRectF innen = text.adjusted(-d, -d, d, d);
    umriss(p, innen, w, teile);
    if (r.doppelt)
        umriss(p, innen.adjusted(-2 * w, -2 * w, 2 * w, 2 * w), w, teile);
    if (teile & TabLinien) {
        const qreal x0 = erster.document()->documentLayout()->blockBoundingRect(erster).left();
        for (const QTextOption::Tab &t : erster.blockFormat().tabPositions())
            p.fillRect(QRectF(x0 + t.position - w / 2, innen.top(), w, innen.height()), Qt::black);
    }
}


// The first paragraph that may reach down to y: found by halving the paragraphs (the layout
// places them top down), in a table the first cell of that row of the outermost table, and those
// before it whose text reaches y.
QTextBlock abHoehe(const QTextDocument &doc, qreal y)
{
    QAbstractTextDocumentLayout *lay = doc.documentLayout();
    int lo = 0, hi = doc.blockCount() - 1;
    while (lo < hi) {
        const int mitte = (lo + hi) / 2;
        if (lay->blockBoundingRect(doc.findBlockByNumber(mitte)).bottom() <= y)
            lo = mitte + 1;
        else
            hi = mitte;
    }
    QTextBlock b = doc.findBlockByNumber(lo);
    if (!b.isValid())
        return doc.begin();
    const QTextFrame *root = doc.rootFrame();
    QTextTable *aussen = nullptr;
    for (QTextFrame *f = QTextCursor(b).currentFrame(); f && f != root; f = f->parentFrame())
        if (auto *t = qobject_cast<QTextTable *>(f))
            aussen = t;
    if (aussen) {
        const int zeile = aussen->cellAt(b.position()).row();
        b = doc.findBlock(aussen->cellAt(std::max(0, zeile), 0).firstPosition());
    }
    while (b.previous().isValid() && lay->blockBoundingRect(b.previous()).bottom() > y)
        b = b.previous();
    return b;
}

// Whether the paragraph and all after it lie below y: the layout places the text top down, a
// table row by row (a row's cells are looked at from its first one).
bool unterhalb(const QTextBlock &b, qreal y)
{
    QTextCursor c(b);
    if (QTextTable *t = c.currentTable(); t && t->cellAt(b.position()).column() != 0)
        return false;
    return b.document()->documentLayout()->blockBoundingRect(b).top() > y;
}

} // namespace

void paintParagraphLines(QPainter &painter, const QTextDocument &doc, const QRectF &clip)
{
    using namespace absatzrahmen;
    // Only the paragraphs near the clip are looked at; a joined box that begins above it is
    // followed back as far as its top would show.
    // how far a box reaches beyond its text, at most, in this document
    qreal weit = 1;
    bool irgendeiner = false;
    const QList<QTextFormat> formate = doc.allFormats(); // shared, not copied
    for (const QTextFormat &f : formate)
        if (f.isBlockFormat()) {
            const Rahmen r = lesen(f.toBlockFormat());
            if (r.sichtbar()) {
                weit = std::max(weit, pixelAusTwips(r.abstand) + 3 * pixelAusTwips(r.breite) + 2);
                irgendeiner = true;
            }
        }
    if (!irgendeiner)
        return; // no paragraph of this document has a box
    QTextBlock b = abHoehe(doc, clip.top() - weit);
    for (QTextBlock v = b.previous(); v.isValid(); v = v.previous()) {
        const Rahmen r = lesen(b.blockFormat());
        if (!r.sichtbar() || !r.verbunden || lesen(v.blockFormat()) != r || ort(v) != ort(b))
            break;
        const QRectF t = textBereich(b);
        if (t.isNull() || t.top() - pixelAusTwips(r.abstand) - 3 * pixelAusTwips(r.breite) - 1 < clip.top())
            break; // a box beginning here would not show its top in the clip
        b = v;
    }
    while (b.isValid()) {
        const Rahmen r = lesen(b.blockFormat());
        QRectF text = r.sichtbar() ? textBereich(b) : QRectF();
        if (unterhalb(b, clip.bottom() + weit))
            break;
        if (text.isNull()) {
            b = b.next();
            continue;
        }
        // joined frames: the paragraphs that follow with the same lines in the same place
        const QTextBlock erster = b;
        if (r.verbunden) {
            const auto hier = ort(b);
            for (QTextBlock n = b.next(); n.isValid() && lesen(n.blockFormat()) == r && ort(n) == hier; n = n.next()) {
                const QRectF t = textBereich(n);
                if (t.isNull() || !qFuzzyCompare(t.left() + 1, text.left() + 1)
                    || !qFuzzyCompare(t.right() + 1, text.right() + 1))
                    break;
                text.setBottom(t.bottom());
                b = n;
            }
        }
        const qreal rand = pixelAusTwips(r.abstand) + 3 * pixelAusTwips(r.breite) + 1;
        if (text.adjusted(-rand, -rand, rand, rand).intersects(clip))
            kasten(painter, text, r, r.teile, erster);
        b = b.next();
    }
}

void paintTableGrid(QPainter &painter, const QTextDocument &doc, const QRectF &clip)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // only tables without borders get the grid: none in the document, nothing to look for
    const std::function<bool(const QTextFrame *)> ohneRand = [&](const QTextFrame *f) {
        const QList<QTextFrame *> kinder = f->childFrames();
        for (const QTextFrame *k : kinder) {
            if (auto *t = qobject_cast<const QTextTable *>(k); t && t->format().border() <= 0)
                return true;
            if (ohneRand(k))
                return true;
        }
        return false;
    };
    if (!ohneRand(doc.rootFrame()))
        return;
    // the tables of the paragraphs in sight, each found by the paragraph's place
    QList<QTextTable *> tabellen;
    for (QTextBlock b = abHoehe(doc, clip.top()); b.isValid(); b = b.next()) {
        if (unterhalb(b, clip.bottom()))
            break;
        QTextTable *t = QTextCursor(b).currentTable();
        for (QTextFrame *f = t; f; f = f->parentFrame())
            if (auto *tt = qobject_cast<QTextTable *>(f); tt && !tabellen.contains(tt))
                tabellen.append(tt);
    }
    painter.save();
    QPen stift(Qt::gray, 0, Qt::DotLine);
    stift.setCosmetic(true);
    painter.setPen(stift);
    painter.setBrush(Qt::NoBrush);
    for (QTextTable *t : tabellen) {
        const QTextTableFormat f = t->format();
        const QRectF tabelle = layout->frameBoundingRect(t);
        if (f.border() > 0 || tabelle.isNull() || !tabelle.intersects(clip))
            continue; // a table with borders shows its cells
        const qreal innen = f.cellPadding() + f.border();
        // a cell's edge: where its first paragraph begins, less the padding and border
        auto anfang = [&](int zeile, int spalte) {
            const QTextTableCell z = t->cellAt(zeile, spalte);
            return layout->blockBoundingRect(doc.findBlock(z.firstPosition()));
        };
        // the rows in sight (their tops grow from row to row)
        auto ersteZeileAb = [&](qreal y) {
            int lo = 0, hi = t->rows();
            while (lo < hi) {
                const int mitte = (lo + hi) / 2;
                if (anfang(mitte, 0).top() - innen < y)
                    lo = mitte + 1;
                else
                    hi = mitte;
            }
            return lo;
        };
        const int von = std::max(1, ersteZeileAb(clip.top()) - 1);
        const int bis = std::min(t->rows() - 1, ersteZeileAb(clip.bottom()) + 1);
        painter.drawRect(tabelle);
        for (int s = 1; s < t->columns(); ++s) {
            // every row that has a cell beginning in this column puts the line in the same place
            qreal x = tabelle.right();
            bool gefunden = false;
            for (int z = von - 1; z <= bis; ++z)
                if (t->cellAt(z, s).column() == s) {
                    x = std::min(x, anfang(z, s).left() - innen);
                    gefunden = true;
                }
            for (int z = 0; !gefunden && z < t->rows(); ++z)
                if (t->cellAt(z, s).column() == s) {
                    x = std::min(x, anfang(z, s).left() - innen);
                    gefunden = true;
                }
            painter.drawLine(QPointF(x, tabelle.top()), QPointF(x, tabelle.bottom()));
        }
        for (int z = von; z <= bis; ++z) {
            qreal y = tabelle.bottom();
            for (int s = 0; s < t->columns(); ++s)
                if (t->cellAt(z, s).row() == z)
                    y = std::min(y, anfang(z, s).top() - innen);
            painter.drawLine(QPointF(tabelle.left(), y), QPointF(tabelle.right(), y));
        }
    }
    painter.restore();
}

// ---- the document's paragraph lines ----

int Document::FrameStyle(const QTextCursor &sel) const { return absatzrahmen::stil(sel); }
void Document::setFrameStyle(const QTextCursor &sel, int style) { absatzrahmen::setzeStil(sel, style); }
int Document::FrameLineWidth(const QTextCursor &sel) const { return absatzrahmen::breite(sel); }
void Document::setFrameLineWidth(const QTextCursor &sel, int twips) { absatzrahmen::setzeBreite(sel, twips); }
int Document::FrameDistance(const QTextCursor &sel) const { return absatzrahmen::abstand(sel); }
void Document::setFrameDistance(const QTextCursor &sel, int twips) { absatzrahmen::setzeAbstand(sel, twips); }

} // namespace wp
