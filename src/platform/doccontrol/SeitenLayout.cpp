#include "platform/doccontrol/SeitenLayout.h"

#include <QtGui/private/qfixed_p.h>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <climits>

namespace wp {

namespace {

// Qt's layout sets a resting point after more than 2000 units of height; the short way adds at most
// kZuwachs characters before the whole way runs again.
constexpr qreal kRuhepunktAbstand = 2100;
constexpr int kZuwachs = 100;
// The layout's last resting point, relative to the document's length.
constexpr int kEndeVersatz = 0;

// Where the flow of the main text stands: as the layout keeps it between paragraphs.
struct Fluss
{
    QFixed y;          // from the top of the document
    QFixed seitenEnde; // the bottom of the text area of the page y lies on
    QFixed hoehe, oben, unten; // page height, top and bottom margin (with border and padding)
    void neueSeite()
    {
        seitenEnde += hoehe;
        y = qMax(y, seitenEnde - hoehe + unten + oben);
    }
};

void zeilenMasse(const QTextBlockFormat &f, const QTextLine &line, qreal scaling, QFixed *anpassung,
                 QFixed *umbruchHoehe, QFixed *hoehe, QFixed *unterkante)
{
    const qreal roh = qCeil(line.ascent() + line.descent() + line.leading());
    *hoehe = QFixed::fromReal(f.lineHeight(roh, scaling));
    *unterkante = QFixed::fromReal(f.lineHeight(line.height(), scaling));
    if (f.lineHeightType() == QTextBlockFormat::FixedHeight || f.lineHeightType() == QTextBlockFormat::MinimumHeight) {
        *umbruchHoehe = *unterkante;
        if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
            *anpassung = QFixed::fromReal(line.ascent() + qMax(line.leading(), qreal(0.0))) - ((*hoehe * 4) / 5);
        else
            *anpassung = QFixed::fromReal(line.height()) - *hoehe;
    } else {
        *umbruchHoehe = QFixed::fromReal(line.height());
        *anpassung = 0;
    }
}

// The y below a laid-out paragraph (where the next one's margin begins) and the line on which it
// ended, from its lines as they lie.
bool ende(const QTextBlock &b, qreal scaling, QFixed *y, QFixed *letzteZeile)
{
    const QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0)
        return false;
    const QTextBlockFormat f = b.blockFormat();
    const QTextLine line = tl->lineAt(tl->lineCount() - 1);
    QFixed anpassung, umbruch, hoehe, unterkante;
    zeilenMasse(f, line, scaling, &anpassung, &umbruch, &hoehe, &unterkante);
    const QFixed oben = QFixed::fromReal(tl->position().y()) + QFixed::fromReal(line.y()) + anpassung;
    *letzteZeile = oben;
    *y = qMax(oben + hoehe, oben + unterkante);
    return true;
}

} // namespace

SeitenLayout::SeitenLayout(QTextDocument *doc) : QTextDocumentLayout(doc)
{
}

void SeitenLayout::draw(QPainter *painter, const PaintContext &context)
{
    // While the resting points behind a short change hold old positions, the layout would stop
    // drawing a little early (it stops at the resting point below the clip, found by its old
    // position): it is given a clip that reaches beyond the next resting point, which lies more
    // than the few characters added below the real clip. The painter's own clip keeps the sheet.
    if (m_erste < 0 || !context.clip.isValid()) {
        QTextDocumentLayout::draw(painter, context);
        return;
    }
    PaintContext c = context;
    c.clip.setBottom(c.clip.bottom() + kRuhepunktAbstand);
    QTextDocumentLayout::draw(painter, c);
    // The paragraphs that now begin behind the document's old end are left out by the layout: they
    // are drawn here, as the layout draws a paragraph of the main text.
    QTextDocument *doc = document();
    for (QTextBlock b = doc->lastBlock(); b.isValid() && b.position() >= m_laenge + kEndeVersatz; b = b.previous()) {
        const QTextLayout *tl = b.layout();
        if (!tl || !b.isVisible() || doc->frameAt(b.position()) != doc->rootFrame())
            continue;
        const QRectF r = tl->boundingRect().translated(tl->position());
        if (r.bottom() < context.clip.top() || r.top() > context.clip.bottom())
            continue;
        QList<QTextLayout::FormatRange> auswahl;
        for (const Selection &s : context.selections) {
            const int von = qMax(s.cursor.selectionStart(), b.position()) - b.position();
            const int bis = qMin(s.cursor.selectionEnd(), b.position() + b.length()) - b.position();
            if (bis > von)
                auswahl.append({von, bis - von, s.format});
        }
        tl->draw(painter, QPointF(), auswahl, context.clip);
        const int pos = context.cursorPosition - b.position();
        if (pos >= 0 && pos < b.length())
            tl->drawCursor(painter, QPointF(), pos, cursorWidth());
    }
}

void SeitenLayout::documentChanged(int from, int oldLength, int length)
{
    if (nurAbsatz(from, oldLength, length)) {
        ++m_kurz;
        return;
    }
    ++m_ganz;
    m_bloecke = document()->blockCount();
    if (m_erste >= 0 && m_erste < from && !(oldLength == 0 && length == document()->characterCount())) {
        // The resting points behind the first short change still hold the old positions: the
        // layout starts again in front of it.
        const int vorne = from - m_erste;
        from = m_erste;
        oldLength += vorne;
        length += vorne;
    }
    m_zuwachs = 0;
    m_erste = -1;
    QTextDocumentLayout::documentChanged(from, oldLength, length);
    m_laenge = document()->characterCount();
}

bool SeitenLayout::nurAbsatz(int from, int oldLength, int length)
{
    QTextDocument *doc = document();
    const int bloecke = doc->blockCount();
    const bool gleicheBloecke = bloecke == m_bloecke;
    m_bloecke = bloecke;
    const QSizeF seite = doc->pageSize();
    const bool gleicheSeite = seite == m_seite;
    m_seite = seite;
    if (!gleicheBloecke || !gleicheSeite || seite.height() <= 0 || seite.width() <= 0 || layoutStatus() != 100)
        return false;
    if (from == 0 && length >= doc->characterCount() - 1)
        return false; // the whole document (page size, default font, text options)
    // Positions of the resting points behind the change move by what it adds; they may lag
    // behind, never run ahead, and only by a few characters: fewer than the last paragraph has
    // (the layout draws nothing from its last resting point on, the document's old end).
    const int zuwachs = m_zuwachs + length - oldLength;
    if (zuwachs < 0 || zuwachs > kZuwachs)
        return false;
    const QTextBlock b = doc->findBlock(from);
    if (!b.isValid() || !b.isVisible() || doc->findBlock(qMax(from, from + length - 1)) != b)
        return false;
    QTextFrame *root = doc->rootFrame();
    if (doc->frameAt(b.position()) != root)
        return false; // in a table or a frame
    const QTextBlock vor = b.previous(), nach = b.next();
    if ((vor.isValid() && doc->frameAt(vor.position()) != root) || (nach.isValid() && doc->frameAt(nach.position()) != root))
        return false; // beside a table: it has rules of its own for the paragraphs around it
    const QTextFrameFormat ff = root->frameFormat();
    if (ff.width().type() != QTextLength::VariableLength || ff.height().type() != QTextLength::VariableLength)
        return false;
    for (const QTextFormat &f : doc->allFormats())
        if (f.isFrameFormat() && f.toFrameFormat().position() != QTextFrameFormat::InFlow)
            return false; // pictures beside the text: the lines go around them
    QTextLayout *tl = b.layout();
    if (!tl || tl->lineCount() == 0)
        return false;

    const QPaintDevice *geraet = paintDevice();
    const qreal scaling = (geraet && geraet->logicalDpiY() != qt_defaultDpi())
                              ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;
    const qreal randSkala = geraet ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;

    // the text area of the pages
    const QFixed rand = QFixed::fromReal(ff.border()) + QFixed::fromReal(ff.padding());
    const QFixed links = QFixed::fromReal(ff.leftMargin()) + rand;
    const QFixed breite = QFixed::fromReal(seite.width()) - 2 * rand - QFixed::fromReal(ff.leftMargin())
                          - QFixed::fromReal(ff.rightMargin());
    const QFixed rechts = links + breite;
    Fluss fl;
    fl.hoehe = QFixed::fromReal(seite.height());
    fl.oben = QFixed::fromReal(ff.topMargin()) + rand;
    fl.unten = QFixed::fromReal(ff.bottomMargin()) + rand;
    if (QFixed::fromReal(tl->position().x()) != links)
        return false;

    // where the paragraph begins: behind the one before it, as the layout put that one
    const QTextBlockFormat bf = b.blockFormat();
    if (vor.isValid()) {
        QFixed letzte;
        if (!vor.isVisible() || !ende(vor, scaling, &fl.y, &letzte))
            return false;
        fl.seitenEnde = ((letzte / fl.hoehe).truncate() + 1) * fl.hoehe - fl.unten;
        const QTextBlockFormat vf = vor.blockFormat();
        if (vf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            fl.neueSeite();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            fl.neueSeite();
        qreal abstand = qMax(bf.topMargin(), vf.bottomMargin());
        if (abstand > 0 && geraet)
            abstand *= randSkala;
        fl.y += QFixed::fromReal(abstand);
    } else {
        fl.y = fl.oben;
        fl.seitenEnde = fl.hoehe - fl.unten;
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            fl.neueSeite();
    }
    if (QFixed::fromReal(tl->position().y()) != fl.y)
        return false; // the paragraph's own place changed (a page break, its margins)
    if (fl.y > fl.seitenEnde || fl.y < fl.seitenEnde - fl.hoehe + fl.unten + fl.oben)
        return false; // it begins in a page margin

    // where it ended so far
    QFixed altesEnde, altLetzte;
    if (!ende(b, scaling, &altesEnde, &altLetzte))
        return false;
    const QRectF alt(tl->position(), tl->boundingRect().size());

    // the paragraph's lines anew, as the layout makes them
    const Qt::LayoutDirection dir = b.textDirection();
    QFixed extra;
    if (doc->defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
        QFontMetricsF fm(b.charFormat().font());
        extra = QFixed::fromReal(fm.horizontalAdvance(QChar(0x21B5)));
    }
    QFixed einzug;
    {
        qreal e = bf.indent();
        if (QTextObject *o = doc->objectForFormat(bf))
            e += o->format().toListFormat().indent();
        if (!qIsNull(e))
            einzug = QFixed::fromReal(e * randSkala * doc->indentWidth());
    }
    const QFixed linksGesamt = QFixed::fromReal(bf.leftMargin()) + (dir == Qt::RightToLeft ? extra : einzug);
    const QFixed rechtsGesamt = QFixed::fromReal(bf.rightMargin()) + (dir == Qt::RightToLeft ? einzug : extra);

    QTextOption option = doc->defaultTextOption();
    option.setTextDirection(dir);
    option.setTabs(bf.tabPositions());
    Qt::Alignment align = doc->defaultTextOption().alignment();
    if (bf.hasProperty(QTextFormat::BlockAlignment))
        align = bf.alignment();
    option.setAlignment(QGuiApplicationPrivate::visualAlignment(dir, align));
    if (bf.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    tl->setTextOption(option);
    const bool wortOderBeliebig = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    const QFixed cy = fl.y;
    const QFixed l = links + linksGesamt;
    const QFixed r = rechts - rechtsGesamt;
    QFixed unten;
    tl->beginLayout();
    bool erste = true;
    while (true) {
        QTextLine line = tl->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        QFixed left = l, right = r, textEinzug;
        if (erste) {
            textEinzug = QFixed::fromReal(bf.textIndent());
            if (dir == Qt::LeftToRight)
                left += textEinzug;
            else
                right -= textEinzug;
            erste = false;
        }
        line.setLineWidth((right - left).toReal());
        if (QFixed::fromReal(line.naturalTextWidth()) > right - left) {
            // a word wider than the line
            line.setLineWidth((right - left).toReal());
            if (QFixed::fromReal(line.naturalTextWidth()) > right - left) {
                if (wortOderBeliebig) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    tl->setTextOption(option);
                }
                line.setLineWidth(qMax<qreal>(line.naturalTextWidth(), (right - left).toReal()));
                if (wortOderBeliebig) {
                    option.setWrapMode(QTextOption::WordWrap);
                    tl->setTextOption(option);
                }
            }
        }
        QFixed anpassung, umbruch, hoehe, unterkante;
        zeilenMasse(bf, line, scaling, &anpassung, &umbruch, &hoehe, &unterkante);
        while (fl.hoehe > 0 && fl.y + umbruch > fl.seitenEnde && fl.hoehe >= umbruch)
            fl.neueSeite();
        line.setPosition(QPointF((left - links).toReal(), (fl.y - cy - anpassung).toReal()));
        unten = fl.y + unterkante;
        fl.y += hoehe;
    }
    fl.y = qMax(fl.y, unten);
    tl->endLayout();

    // Behind it nothing moves when it ends where it ended. (Should it not, the whole way lays the
    // paragraph out again.)
    QFixed neuesEnde, neuLetzte;
    if (!ende(b, scaling, &neuesEnde, &neuLetzte) || neuesEnde != altesEnde || neuesEnde != fl.y
        || (neuLetzte / fl.hoehe).truncate() != (altLetzte / fl.hoehe).truncate())
        return false;
    if (m_erste < 0 || from < m_erste)
        m_erste = from;
    m_zuwachs += length - oldLength;
    const QRectF neu(tl->position(), tl->boundingRect().size());
    const QRectF flaeche = alt.united(neu);
    emit update(QRectF(0, flaeche.top(), qreal(INT_MAX), flaeche.height()));
    return true;
}

} // namespace wp
