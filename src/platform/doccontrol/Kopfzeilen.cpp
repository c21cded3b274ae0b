/*
 * Keeps four QTextDocuments of their own for the header, first-page header, footer and first-page
 * footer, stored at 0..3 in the order of their bits 1, 2, 4 and 8. Every text change of a part,
 * and every real change of the bits or a distance, is reported as geaendert. For drawing,
 * artAufSeite picks the part a page shows, bereich places it and zeichnen paints it, in the width
 * setBreite last gave. ausRtf and leeren refill the parts with the signal blocked and report once
 * at the end; fuerRtf hands the parts back to the RTF writer.
 */
#include "platform/doccontrol/Kopfzeilen.h"

#include "platform/doccontrol/Document.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfKopfzeilen.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

using ui::pixelAusTwips;

namespace wp {

namespace {
// 1, 2, 4, 8 as 0..3; -1 for anything else.
int index(int art)
{
    // Index i matches bit 1 << i, which fuerRtf relies on when it tests m_bits against m_teile[i].
    switch (art) {
    case kfKopf: return 0;
    case kfKopfErste: return 1;
    case kfFuss: return 2;
    case kfFussErste: return 3;
    default: return -1;
    }
}
} // namespace

// A document margin of 0 means the size that bereich reads is the text alone, with no border
// around it.
Kopfzeilen::Kopfzeilen(QPaintDevice *layoutDevice, const QFont &font, QObject *parent) : QObject(parent)
{
    for (auto &t : m_teile) {
        t = std::make_unique<QTextDocument>();
        t->documentLayout()->setPaintDevice(layoutDevice);
        t->setDefaultFont(font);
        t->setDocumentMargin(0);
        connect(t.get(), &QTextDocument::contentsChanged, this, &Kopfzeilen::geaendert);
    }
}

Kopfzeilen::~Kopfzeilen() = default;

void Kopfzeilen::setBits(int bits)
{
    // Out-of-range values and the current value both return early, so geaendert is emitted only on
    // a real change.
    if (bits < 0 || bits > 15 || bits == m_bits)
        return;
    m_bits = bits;
    emit geaendert();
}

int Kopfzeilen::abstand(int index) const
{
    return index == 1 ? m_abstand[0] : index == 4 ? m_abstand[1] : 0;
}

void Kopfzeilen::setAbstand(int index, int twips)
{
    if (index != 1 && index != 4)
        return;
    int &a = m_abstand[index == 1 ? 0 : 1];
    // For example, -5 is stored as 0 and 40000 as 32767; a value that clamps to the stored one
    // emits nothing.
    twips = std::clamp(twips, 0, 32767);
    if (a == twips)
        return;
    a = twips;
    emit geaendert();
}

QTextDocument *Kopfzeilen::teil(int art) const
{
    const int i = index(art);
    return i < 0 ? nullptr : m_teile[i].get();
}

int Kopfzeilen::artAufSeite(int page, bool kopf) const
{
    const int erste = kopf ? kfKopfErste : kfFussErste;
    const int sonst = kopf ? kfKopf : kfFuss;
    // With bits 2 only, page 1 shows part 2 above and page 2 shows 0; with bits 3, page 1 shows 2
    // and every later page shows 1.
    if (page == 1 && (m_bits & erste))
        return erste;
    return (m_bits & sonst) ? sonst : 0;
}

QRectF Kopfzeilen::bereich(int art, const QSizeF &page, int marginL) const
{
    const QTextDocument *t = teil(art);
    if (!t)
        return {};
    const QSizeF size = t->size();
    // A header's top lies its distance below the page top. A footer's bottom lies its distance
    // above the page bottom, so its top is page height minus distance minus the text's height.
    const double y = art == kfKopf || art == kfKopfErste
                         ? pixelAusTwips(m_abstand[0])
                         : page.height() - pixelAusTwips(m_abstand[1]) - size.height();
    return {pixelAusTwips(marginL), y, size.width(), size.height()};
}

void Kopfzeilen::zeichnen(QPainter &p, int page, const QSizeF &pageSize, int marginL) const
{
    // The text colour is set to black so that the parts draw black whatever palette is in use.
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    for (const bool kopf : {true, false}) {
        const int art = artAufSeite(page, kopf);
        if (art == 0)
            continue;
        const QRectF r = bereich(art, pageSize, marginL);
        p.save();
        // The painter moves to the part's corner and the clip is set in the part's own
        // coordinates, so its layout draws only inside its rectangle.
        p.translate(r.topLeft());
        ctx.clip = QRectF(QPointF(0, 0), r.size());
        teil(art)->documentLayout()->draw(&p, ctx);
        p.restore();
    }
}

int kopfBreite(const Document &d)
{
    // On A4 with 1-inch margins this is 11906 - 1440 - 1440 = 9026 twips, converted and rounded.
    // The floor of 1 keeps margins wider than the page from giving a zero or negative width.
    return std::max(1, qRound(pixelAusTwips(d.PageWidth() - d.PageMarginL() - d.PageMarginR())));
}

void Kopfzeilen::setBreite(int px)
{
    for (auto &t : m_teile)
        if (t->textWidth() != px)
            t->setTextWidth(px);
}

void Kopfzeilen::leeren()
{
    {
        // The blocker swallows the geaendert that each clear forwards, so only one signal is
        // emitted after the block.
        const QSignalBlocker still(this);
        for (auto &t : m_teile) {
            t->clear();
            // Clearing the stacks keeps an Undo from bringing back the old header or footer text.
            t->clearUndoRedoStacks();
        }
        m_bits = 0;
        m_abstand[0] = m_abstand[1] = StandardAbstand;
    }
    emit geaendert();
}

void Kopfzeilen::ausRtf(const QByteArray &data)
{
    {
        const QSignalBlocker still(this);
        QTextDocument *const docs[4] = {m_teile[0].get(), m_teile[1].get(), m_teile[2].get(), m_teile[3].get()};
        // With undo off, the text that is read in becomes no undo step.
        for (QTextDocument *d : docs)
            d->setUndoRedoEnabled(false);
        const rtf::HeaderFooterFound f = rtf::readHeaderFooter(data, docs);
        for (QTextDocument *d : docs)
            d->setUndoRedoEnabled(true);
        m_bits = (f.present[rtf::hfHeader] ? kfKopf : 0) | (f.present[rtf::hfFooter] ? kfFuss : 0);
        // a first page of its own shows its parts, empty ones too
        if (f.titlePage)
            m_bits |= kfKopfErste | kfFussErste;
        // where the file gives none: RTF's own distance for its parts, a new document's without
        const bool teile = std::find(std::begin(f.present), std::end(f.present), true) != std::end(f.present);
        // If the file has any part, its missing distances take 720; a file without parts gets the
        // new-document distance.
        const int sonst = teile ? 720 : StandardAbstand;
        m_abstand[0] = f.headerY >= 0 ? std::min(f.headerY, 32767) : sonst;
        m_abstand[1] = f.footerY >= 0 ? std::min(f.footerY, 32767) : sonst;
    }
    emit geaendert();
}

void Kopfzeilen::fuerRtf(rtf::WriteOptions &o) const
{
    static const char *const ziele[4] = {"header", "headerf", "footer", "footerf"};
    bool irgendeiner = false;
    for (int i = 0; i < 4; ++i) {
        // A part is skipped only when its bit is off and it is empty, so a switched-on empty part
        // is still written.
        if (!(m_bits & (1 << i)) && m_teile[i]->isEmpty())
            continue;
        o.parts.append({QByteArray(ziele[i]), m_teile[i].get()});
        irgendeiner = true;
    }
    // If there are no parts and both distances are standard, no section words are written at all.
    if (!irgendeiner && m_abstand[0] == StandardAbstand && m_abstand[1] == StandardAbstand)
        return;
    if (m_bits & (kfKopfErste | kfFussErste))
        o.section += "\\titlepg";
    o.section += "\\headery" + QByteArray::number(m_abstand[0]) + "\\footery" + QByteArray::number(m_abstand[1]) + '\n';
}

} // namespace wp
