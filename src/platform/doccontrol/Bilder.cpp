/*
 * Handles pictures in a text document, both inline ones and ones that float beside the text in a
 * frame. anmelden wraps the layout's own image handler in BildHandler, which adds each floating
 * picture's margins and offsets to its size and shifts its drawing by the same amounts. rechteck,
 * an and gewaehlt find pictures by position or by point, and groesse asks the wrapper for the bare
 * picture size. platzieren and setzeLage rewrite a picture's format and then mark the whole
 * document dirty, because the layout by itself would only redo the paragraph that holds the
 * anchor.
 */
#include "platform/doccontrol/Bilder.h"

#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

using ui::inTwips;
using ui::pixelAusTwips;

namespace wp::bilder {

namespace {

const QTextFrame *rahmenVon(const QTextDocument *doc, const QTextFormat &f)
{
    // Returns null for a picture placed as a character; otherwise returns the object the document
    // keeps for the format, cast to a frame.
    return bildlage::lageVon(doc, f) != bildlage::AlsZeichen ? qobject_cast<const QTextFrame *>(doc->objectForFormat(f))
                                                             : nullptr;
}

using bildlage::lageVon;

QTextImageFormat formatAn(const QTextDocument *doc, int pos)
{
    // the fragment's format: a cursor's leaves out the picture's frame
    const QTextBlock b = doc->findBlock(pos);
    // Returns the format of the fragment that covers pos, or an empty format if no fragment does;
    // the result is only valid when that fragment is a picture.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (fr.position() <= pos && pos < fr.position() + fr.length())
            return fr.charFormat().toImageFormat();
    }
    return {};
}

// Draws and measures pictures beside the text with their offsets and distances; everything else
// goes to the document's own picture handler.
class BildHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The wrapped handler is not owned; the wrapper's parent is the layout, which therefore
    // deletes it.
    BildHandler(QTextObjectInterface *eigener, QObject *eltern) : QObject(eltern), m_eigener(eigener) {}

    QSizeF intrinsicSize(QTextDocument *doc, int pos, const QTextFormat &format) override
    {
        // A floating picture's box grows by both margins plus the offset: left and right margins
        // of 60 twips and an X offset of 120 add 240 twips to its width.
        const QSizeF s = m_eigener->intrinsicSize(doc, pos, format);
        if (!rahmenVon(doc, format))
            return s;
        const bildlage::Bildlage b = bildlage::lesen(format.toImageFormat());
        return s + QSizeF(pixelAusTwips(b.rand[0] + b.rand[2] + b.versatzX),
                          pixelAusTwips(b.rand[1] + b.rand[3] + b.versatzY));
    }

    void drawObject(QPainter *p, const QRectF &rect, QTextDocument *doc, int pos, const QTextFormat &format) override
    {
        if (!rahmenVon(doc, format)) {
            m_eigener->drawObject(p, rect, doc, pos, format);
            return;
        }
        const QSizeF s = m_eigener->intrinsicSize(doc, pos, format);
        const bildlage::Bildlage b = bildlage::lesen(format.toImageFormat());
        // Only a left-floating picture has its X offset in front of it; for a right-floating one,
        // platzieren measured the offset from the right edge, so it lies after the picture.
        const int vorn = b.rand[0] + (lageVon(doc, format) == bildlage::Links ? b.versatzX : 0);
        // Vertically, the picture is pushed down first by its offset and then by its top margin.
        const QPointF ecke = rect.topLeft() + QPointF(pixelAusTwips(vorn), pixelAusTwips(b.versatzY + b.rand[1]));
        m_eigener->drawObject(p, QRectF(ecke, s), doc, pos, format);
    }

    // The picture alone, without offsets and distances.
    QSizeF bildGroesse(QTextDocument *doc, int pos, const QTextFormat &format)
    {
        return m_eigener->intrinsicSize(doc, pos, format);
    }

private:
    QTextObjectInterface *m_eigener;
};

QSizeF groesse(const QTextDocument *doc, int pos, const QTextImageFormat &f)
{
    // When the wrapper is registered it supplies the bare size. Otherwise the size comes from
    // whatever handler is there, or from the format's own width and height if there is none.
    QTextObjectInterface *h = doc->documentLayout()->handlerForObject(QTextFormat::ImageObject);
    if (auto *eigener = dynamic_cast<BildHandler *>(h))
        return eigener->bildGroesse(const_cast<QTextDocument *>(doc), pos, f);
    return h ? h->intrinsicSize(const_cast<QTextDocument *>(doc), pos, f) : QSizeF(f.width(), f.height());
}

// The text beside a picture is laid out anew when the picture comes, goes or changes its size: the
// layout by itself only redoes the paragraph that holds the anchor.
void neuUmfliessen(QTextDocument *doc) { doc->markContentsDirty(0, doc->characterCount()); }

// The text area of the page (the root frame's inside), in document coordinates.
QPair<qreal, qreal> textKanten(const QTextDocument *doc)
{
    const QTextFrame *root = doc->rootFrame();
    const QRectF r = doc->documentLayout()->frameBoundingRect(const_cast<QTextFrame *>(root));
    const QTextFrameFormat ff = root->frameFormat();
    // The usable text area starts inside the margins, the border and the padding.
    const qreal innen = ff.border() + ff.padding();
    return {r.left() + ff.leftMargin() + innen, r.right() - ff.rightMargin() - innen};
}

} // namespace

void anmelden(QTextDocument *doc)
{
    QAbstractTextDocumentLayout *lay = doc->documentLayout();
    QTextObjectInterface *eigener = lay->handlerForObject(QTextFormat::ImageObject);
    // Does nothing if there is no handler to wrap or the wrapper is already there, so calling this
    // twice does not wrap the handler twice.
    if (!eigener || dynamic_cast<BildHandler *>(eigener))
        return;
    lay->registerHandler(QTextFormat::ImageObject, new BildHandler(eigener, lay));
}

int gewaehlt(const QTextCursor &sel)
{
    // Exactly one character must be selected, and it must be a picture; the result is its
    // position, otherwise -1.
    if (sel.isNull() || sel.selectionEnd() - sel.selectionStart() != 1)
        return -1;
    const int pos = sel.selectionStart();
    return formatAn(sel.document(), pos).isValid() ? pos : -1;
}

bool nebenText(const QTextDocument *doc, int pos) { return rahmenVon(doc, formatAn(doc, pos)) != nullptr; }

QRectF rechteck(const QTextDocument *doc, int pos)
{
    const QTextImageFormat f = formatAn(doc, pos);
    if (!f.isValid())
        return {};
    QAbstractTextDocumentLayout *lay = doc->documentLayout();
    const QSizeF s = groesse(doc, pos, f);
    // A floating picture sits inside its frame's box, shifted by the same offsets and margins that
    // drawObject uses.
    if (const QTextFrame *r = rahmenVon(doc, f)) {
        const QRectF platz = lay->frameBoundingRect(const_cast<QTextFrame *>(r));
        if (platz.isNull())
            return {};
        const bildlage::Bildlage b = bildlage::lesen(f);
        const int vorn = b.rand[0] + (lageVon(doc, f) == bildlage::Links ? b.versatzX : 0);
        return QRectF(platz.topLeft() + QPointF(pixelAusTwips(vorn), pixelAusTwips(b.versatzY + b.rand[1])), s);
    }
    const QTextBlock block = doc->findBlock(pos);
    const QTextLayout *tl = block.layout();
    if (!tl || tl->lineCount() == 0)
        return {};
    const QTextLine zeile = tl->lineForTextPosition(pos - block.position());
    if (!zeile.isValid())
        return {};
    const QPointF o = lay->blockBoundingRect(block).topLeft();
    const qreal x = zeile.cursorToX(pos - block.position());
    // An inline picture stands on the baseline, so its top is the line's top plus the ascent minus
    // the picture's height.
    return QRectF(o + QPointF(x, zeile.y() + zeile.ascent() - s.height()), s);
}

// Tests every picture character in the document. A floating picture under the point is returned at
// once; among inline pictures, the last one hit is kept.
int an(const QTextDocument *doc, const QPointF &punkt)
{
    int zeichen = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.charFormat().isImageFormat())
                continue;
            for (int i = 0; i < fr.length(); ++i) {
                const int pos = fr.position() + i;
                if (!rechteck(doc, pos).contains(punkt))
                    continue;
                if (nebenText(doc, pos))
                    return pos;
                zeichen = pos;
            }
        }
    return zeichen;
}

void nachEntfernen(QTextDocument *doc)
{
    // the page's layout forgets every picture beside the text and places the ones still there anew
    const QList<QTextFormat> formate = doc->allFormats();
    for (const QTextFormat &f : formate)
        if (f.isImageFormat() && rahmenVon(doc, f)) {
            // Resetting the root frame's layout data only happens when some picture format in the
            // document is still floating.
            doc->rootFrame()->setLayoutData(nullptr);
            neuUmfliessen(doc);
            return;
        }
}

// Removes the picture, looks for the line at the target's height, and inserts the picture there
// again as a float. The edit blocks are joined so that one undo reverts the whole move.
int platzieren(QTextDocument *doc, int pos, const QPointF &ziel)
{
    QTextImageFormat f = formatAn(doc, pos);
    if (!f.isValid())
        return pos;
    const QSizeF s = groesse(doc, pos, f);
    bildlage::Bildlage b = bildlage::lesen(f);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();

    // the anchor goes to the start of the line at the target's height, outside any table
    QAbstractTextDocumentLayout *lay = doc->documentLayout();
    const auto [links, rechts] = textKanten(doc);
    // Hits just inside the left text edge at the target height; a miss (-1) becomes position 0.
    int treffer = std::max(0, lay->hitTest(QPointF(links + 1, ziel.y()), Qt::FuzzyHit));
    // If the hit lands in a table, the anchor moves to just after that table, but never past the
    // last valid position.
    if (QTextTable *t = QTextCursor(doc->findBlock(treffer)).currentTable())
        treffer = std::min(t->lastPosition() + 1, doc->characterCount() - 1);
    const QTextBlock block = doc->findBlock(treffer);
    QTextLine zeile = block.layout() ? block.layout()->lineForTextPosition(treffer - block.position()) : QTextLine();
    if (!zeile.isValid() && block.layout() && block.layout()->lineCount() > 0)
        zeile = block.layout()->lineAt(0);
    const int anker = block.position() + (zeile.isValid() ? zeile.textStart() : 0);
    const qreal oben = lay->blockBoundingRect(block).top() + (zeile.isValid() ? zeile.y() : 0);

    // The side is chosen by the picture's centre. With text edges at 0 and 600 and a picture 100
    // wide at x 260, the centre is 310, which is more than 300, so the picture goes right.
    const bool rechtsSeite = ziel.x() + s.width() / 2 > (links + rechts) / 2;
    // The offset is the gap from the chosen edge minus that side's margin, and it is never below
    // zero.
    b.versatzX = std::max(0, inTwips(rechtsSeite ? rechts - ziel.x() - s.width() : ziel.x() - links)
                                 - b.rand[rechtsSeite ? 2 : 0]);
    b.versatzY = std::max(0, inTwips(ziel.y() - oben) - b.rand[1]);
    bildlage::schreiben(f, b);
    c.joinPreviousEditBlock();
    c.setPosition(anker);
    c.insertImage(f, rechtsSeite ? QTextFrameFormat::FloatRight : QTextFrameFormat::FloatLeft);
    c.endEditBlock();

    // a picture that does not fit beside its line floats below it: the offset makes up for that
    const QRectF ist = rechteck(doc, anker);
    // Measures how far, in twips, the layout placed the picture from where the target asked for
    // it.
    const int fehler = ist.isNull() ? 0 : inTwips(ziel.y() - ist.top());
    // The correction is only applied when the resulting offset stays zero or above.
    if (fehler != 0 && b.versatzY + fehler >= 0) {
        b.versatzY += fehler;
        c.joinPreviousEditBlock();
        c.setPosition(anker);
        c.setPosition(anker + 1, QTextCursor::KeepAnchor);
        QTextImageFormat g = formatAn(doc, anker);
        bildlage::schreiben(g, b);
        c.setCharFormat(g);
        c.endEditBlock();
    }
    neuUmfliessen(doc);
    return anker;
}

// The place comes from the frame the picture is in; every other value comes from the format.
bildlage::Bildlage lage(const QTextDocument *doc, int pos)
{
    const QTextImageFormat f = formatAn(doc, pos);
    bildlage::Bildlage b = bildlage::lesen(f);
    b.lage = lageVon(doc, f);
    return b;
}

void setzeLage(QTextDocument *doc, int pos, const bildlage::Bildlage &b)
{
    QTextImageFormat f = formatAn(doc, pos);
    bildlage::Bildlage neu = b;
    // The place is stored as AlsZeichen, so the comparison ignores it; an unchanged format leads
    // to no edit and no new layout.
    neu.lage = bildlage::AlsZeichen; // the frame keeps the place
    if (!f.isValid() || bildlage::lesen(f) == neu)
        return;
    QTextCursor c(doc);
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    bildlage::schreiben(f, neu);
    c.setCharFormat(f);
    neuUmfliessen(doc);
}

// Builds one entry per writable format, each as "description|pattern" and all joined by '|'. For
// example, "png" gives "PNG-Bild (*.png)|*.png".
QString exportFilter()
{
    QStringList paare;
    const QList<QByteArray> formate = QImageWriter::supportedImageFormats();
    for (const QByteArray &f : formate) {
        // one entry for the two names of JPEG and TIFF
        if ((f == "jpeg" && formate.contains("jpg")) || (f == "tif" && formate.contains("tiff")))
            continue;
        const QString name = QString::fromLatin1(f);
        paare << QStringLiteral("%1-Bild (*.%2)|*.%2").arg(name.toUpper(), name);
    }
    return paare.join(QLatin1Char('|'));
}

} // namespace wp::bilder

#include "Bilder.moc"
