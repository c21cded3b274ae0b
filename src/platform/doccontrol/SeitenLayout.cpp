#include "platform/doccontrol/SeitenLayout.h"

#include <QtGui/private/qabstracttextdocumentlayout_p.h>
#include <QtGui/private/qfixed_p.h>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>

#include <QBasicTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QtDebug>
#include <climits>

namespace wp {

namespace {

// The layout keeps a resting point (where the flow stood in front of a paragraph or a table) after
// more than this much height; it starts a later layout and its drawing from them.
constexpr int kRuhepunktAbstand = 2000;

struct Ruhepunkt
{
    QFixed y;
    QFixed frameY;
    int positionInFrame;
    QFixed minimumWidth;
    QFixed maximumWidth;
    QFixed contentsWidth;
};

// The data Qt 6.4's document layout keeps behind its private pointer, in its order. Used only
// after a check against what the layout reports of itself (datenGeprueft).
struct LayoutDaten : QAbstractTextDocumentLayoutPrivate
{
    QTextOption::WrapMode wordWrapMode;
    int fixedColumnWidth;
    int cursorWidth;
    QSizeF lastReportedSize;
    QRectF viewportRect;
    QRectF clipRect;
    int currentLazyLayoutPosition;
    int lazyLayoutStepSize;
    QBasicTimer layoutTimer;
    QBasicTimer sizeChangedTimer;
    uint showLayoutProgress : 1;
    uint insideDocumentChange : 1;
    int lastPageCount;
    qreal idealWidth;
    bool contentHasAlignment;
    QList<Ruhepunkt> checkPoints;
};

// The beginning of what the layout keeps for a frame (the document's root frame, a table).
struct RahmenDaten : QTextFrameLayoutData
{
    QFixedPoint position;
    QFixedSize size;
    QFixed topMargin, bottomMargin, leftMargin, rightMargin, border, padding;
};

RahmenDaten *rahmen(QTextFrame *f)
{
    return static_cast<RahmenDaten *>(f->layoutData());
}

// A paragraph's line spacing, read once from its format (the format looks its properties up
// one by one).
struct Zeilenabstand
{
    int typ;
    qreal wert;
    explicit Zeilenabstand(const QTextBlockFormat &f) : typ(f.lineHeightType()), wert(f.lineHeight()) {}
    qreal hoehe(qreal skript, qreal scaling) const
    {
        switch (typ) {
        case QTextBlockFormat::ProportionalHeight: return skript * wert / 100.0;
        case QTextBlockFormat::FixedHeight: return wert * scaling;
        case QTextBlockFormat::MinimumHeight: return qMax(skript, wert * scaling);
        case QTextBlockFormat::LineDistanceHeight: return skript + wert * scaling;
        default: return skript;
        }
    }
};

void zeilenMasse(const Zeilenabstand &f, const QTextLine &line, qreal scaling, QFixed *anpassung,
                 QFixed *umbruchHoehe, QFixed *hoehe, QFixed *unterkante)
{
    const qreal aufstieg = line.ascent(), abstieg = line.descent(), zwischen = line.leading();
    const qreal zeile = line.height();
    const qreal roh = qCeil(aufstieg + abstieg + zwischen);
    *hoehe = QFixed::fromReal(f.hoehe(roh, scaling));
    *unterkante = QFixed::fromReal(f.hoehe(zeile, scaling));
    if (f.typ == QTextBlockFormat::FixedHeight || f.typ == QTextBlockFormat::MinimumHeight) {
        *umbruchHoehe = *unterkante;
        if (f.typ == QTextBlockFormat::FixedHeight)
            *anpassung = QFixed::fromReal(aufstieg + qMax(zwischen, qreal(0.0))) - ((*hoehe * 4) / 5);
        else
            *anpassung = QFixed::fromReal(zeile) - *hoehe;
    } else {
        *umbruchHoehe = QFixed::fromReal(zeile);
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
    zeilenMasse(Zeilenabstand(f), line, scaling, &anpassung, &umbruch, &hoehe, &unterkante);
    const QFixed oben = QFixed::fromReal(tl->position().y()) + QFixed::fromReal(line.y()) + anpassung;
    *letzteZeile = oben;
    *y = qMax(oben + hoehe, oben + unterkante);
    return true;
}

} // namespace

// Where the flow of the main text stands: as the layout keeps it between paragraphs.
struct SeitenLayout::Fluss
{
    QFixed y;          // from the top of the document
    QFixed seitenEnde; // the bottom of the text area of the page y lies on
    QFixed hoehe, oben, unten; // page height, top and bottom margin (with border and padding)
    QFixed links, rechts;      // the text area's left and right edge
    qreal scaling = 1, randSkala = 1;
    bool geraet = false;
    void neueSeite()
    {
        seitenEnde += hoehe;
        y = qMax(y, seitenEnde - hoehe + unten + oben);
    }
    void seiteNachY() { seitenEnde = ((y / hoehe).truncate() + 1) * hoehe - unten; }
};

SeitenLayout::SeitenLayout(QTextDocument *doc) : QTextDocumentLayout(doc)
{
}

void SeitenLayout::documentChanged(int from, int oldLength, int length)
{
    const QSizeF seite = document()->pageSize();
    const bool gleicheSeite = seite == m_seite;
    m_seite = seite;
    if (gleicheSeite && kurzerWeg(from, oldLength, length)) {
        ++m_kurz;
        return;
    }
    ++m_ganz;
    QTextDocumentLayout::documentChanged(from, oldLength, length);
}

bool SeitenLayout::datenGeprueft()
{
    if (m_daten < 0)
        return false;
    auto *d = static_cast<LayoutDaten *>(d_ptr.data());
    if (m_daten == 0) {
        QTextFrame *root = document()->rootFrame();
        const RahmenDaten *r = rahmen(root);
        const QTextFrameFormat ff = root->frameFormat();
        const bool gut = d->document == document() && d->cursorWidth == cursorWidth()
                         && d->fixedColumnWidth == -1 && d->contentHasAlignment == contentHasAlignment()
                         && d->idealWidth == idealWidth() && d->currentLazyLayoutPosition == -1
                         && !d->checkPoints.isEmpty() && d->checkPoints.size() <= document()->characterCount() + 2
                         && d->checkPoints.first().positionInFrame == 0 && d->checkPoints.first().frameY == 0 && r
                         && r->size.width.toReal() == dynamicDocumentSize().width()
                         && r->size.height.toReal() == dynamicDocumentSize().height()
                         && r->border == QFixed::fromReal(ff.border()) && r->padding == QFixed::fromReal(ff.padding());
        m_daten = gut ? 1 : -1;
        if (!gut) {
            qWarning("SeitenLayout: the document layout keeps its data otherwise; every change goes the whole way");
            return false;
        }
    }
    return d->currentLazyLayoutPosition == -1 && !d->checkPoints.isEmpty();
}

// Qt's paragraph layout: the lines made anew, placed from the flow on, over page ends.
void SeitenLayout::setzen(const QTextBlock &b, const QTextBlockFormat &bf, Fluss &fl)
{
    QTextDocument *doc = document();
    QTextLayout *tl = b.layout();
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
            einzug = QFixed::fromReal(e * fl.randSkala * doc->indentWidth());
    }
    const QFixed linksGesamt = QFixed::fromReal(bf.leftMargin()) + (dir == Qt::RightToLeft ? extra : einzug);
    const QFixed rechtsGesamt = QFixed::fromReal(bf.rightMargin()) + (dir == Qt::RightToLeft ? einzug : extra);

    tl->setPosition(QPointF(fl.links.toReal(), fl.y.toReal()));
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

    const Zeilenabstand abstand(bf);
    const QFixed cy = fl.y;
    const QFixed l = fl.links + linksGesamt;
    const QFixed r = fl.rechts - rechtsGesamt;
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
        zeilenMasse(abstand, line, fl.scaling, &anpassung, &umbruch, &hoehe, &unterkante);
        while (fl.hoehe > 0 && fl.y + umbruch > fl.seitenEnde && fl.hoehe >= umbruch)
            fl.neueSeite();
        line.setPosition(QPointF((left - fl.links).toReal(), (fl.y - cy - anpassung).toReal()));
        unten = fl.y + unterkante;
        fl.y += hoehe;
    }
    fl.y = qMax(fl.y, unten);
    tl->endLayout();
}

// A paragraph that did not change, to the flow's place: its lines keep their breaks and go over
// page ends by the layout's rules (the same width gives the same breaks, so nothing is shaped or
// broken anew).
void SeitenLayout::schieben(const QTextBlock &b, const QTextBlockFormat &bf, Fluss &fl)
{
    QTextLayout *tl = b.layout();
    const int n = tl->lineCount();
    if (n == 0)
        return;
    const Zeilenabstand abstand(bf);
    const QFixed cy = fl.y;
    // the layout breaks a paragraph anew when it reaches over the page end, otherwise only moves
    // it; the two ways differ for a line taller than a page (the height is the lines' bounding
    // rectangle's: they lie in order)
    const QTextLine erste = tl->lineAt(0), letzte = tl->lineAt(n - 1);
    const qreal hoeheAlt = letzte.y() + letzte.height() - erste.y();
    const bool neu = fl.y + QFixed::fromReal(hoeheAlt) > fl.seitenEnde;
    tl->setPosition(QPointF(fl.links.toReal(), fl.y.toReal()));
    QFixed unten;
    for (int i = 0; i < n; ++i) {
        QTextLine line = tl->lineAt(i);
        QFixed anpassung, umbruch, hoehe, unterkante;
        zeilenMasse(abstand, line, fl.scaling, &anpassung, &umbruch, &hoehe, &unterkante);
        if (neu) {
            while (fl.hoehe > 0 && fl.y + umbruch > fl.seitenEnde && fl.hoehe >= umbruch)
                fl.neueSeite();
        } else if (fl.y + umbruch > fl.seitenEnde) {
            fl.neueSeite();
        }
        line.setPosition(QPointF(line.position().x(), (fl.y - cy - anpassung).toReal()));
        unten = fl.y + unterkante;
        fl.y += hoehe;
    }
    fl.y = qMax(fl.y, unten);
}

bool SeitenLayout::kurzerWeg(int from, int oldLength, int length)
{
    QTextDocument *doc = document();
    const QSizeF seite = doc->pageSize();
    if (seite.height() <= 0 || seite.width() <= 0 || layoutStatus() != 100)
        return false;
    if (from == 0 && length >= doc->characterCount() - 1)
        return false; // the whole document (page size, default font, text options)
    if (!datenGeprueft())
        return false;
    auto *d = static_cast<LayoutDaten *>(d_ptr.data());
    if (d->fixedColumnWidth != -1)
        return false;
    const int delta = length - oldLength;
    const int laenge = doc->characterCount();
    const QList<Ruhepunkt> alt = d->checkPoints;
    if (alt.last().positionInFrame != laenge - delta)
        return false; // the layout did not see the document's last state to its end

    QTextFrame *root = doc->rootFrame();
    const QTextFrameFormat ff = root->frameFormat();
    if (ff.width().type() != QTextLength::VariableLength || ff.height().type() != QTextLength::VariableLength)
        return false;
    for (const QTextFormat &f : doc->allFormats())
        if (f.isFrameFormat() && f.toFrameFormat().position() != QTextFrameFormat::InFlow)
            return false; // pictures beside the text: the lines go around them
    // the tables (and other frames) of the main text; none may be touched by the change
    const QList<QTextFrame *> kinder = root->childFrames();
    const int aenderungsEnde = from + length;
    int kind = 0;
    QTextFrame *tabelle = nullptr; // the table the change lies in
    for (QTextFrame *f : kinder) {
        if (qobject_cast<QTextTable *>(f) && from >= f->firstPosition() && aenderungsEnde <= f->lastPosition()) {
            tabelle = f;
            continue;
        }
        if (f->firstPosition() - 1 <= aenderungsEnde && f->lastPosition() + 1 >= from)
            return false;
        if (f->lastPosition() < from)
            ++kind;
    }
    auto inRahmen = [&](const QTextBlock &b) -> bool {
        for (QTextFrame *f : kinder)
            if (b.position() >= f->firstPosition() && b.position() <= f->lastPosition())
                return true;
        return false;
    };

    // a change in a table is laid out by Qt's layout (from the table to a little behind it), the
    // walk goes on from there; otherwise it begins with the paragraph of the change
    const QTextBlock erster = tabelle ? QTextBlock() : doc->findBlock(from);
    if (!tabelle && (!erster.isValid() || !erster.isVisible()))
        return false;
    if (tabelle && qint64(aenderungsEnde - tabelle->firstPosition()) * 100 / laenge >= 5)
        return false; // Qt's layout would report the height of the part it laid out
    const QTextBlock vor = erster.isValid() ? erster.previous() : QTextBlock();
    if (vor.isValid() && (!vor.isVisible() || inRahmen(vor) || (vor.previous().isValid() && inRahmen(vor.previous()))))
        return false; // right behind a table: it has rules of its own for the paragraphs around it

    const QPaintDevice *geraet = paintDevice();
    Fluss fl;
    fl.geraet = geraet != nullptr;
    fl.scaling = (geraet && geraet->logicalDpiY() != qt_defaultDpi()) ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;
    fl.randSkala = geraet ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;
    const QFixed rand = QFixed::fromReal(ff.border()) + QFixed::fromReal(ff.padding());
    fl.links = QFixed::fromReal(ff.leftMargin()) + rand;
    fl.rechts = fl.links + QFixed::fromReal(seite.width()) - 2 * rand - QFixed::fromReal(ff.leftMargin())
                - QFixed::fromReal(ff.rightMargin());
    fl.hoehe = QFixed::fromReal(seite.height());
    fl.oben = QFixed::fromReal(ff.topMargin()) + rand;
    fl.unten = QFixed::fromReal(ff.bottomMargin()) + rand;
    if (!tabelle) {
        const QTextLayout *tl = erster.layout();
        if (!tl || QFixed::fromReal(tl->position().x()) != fl.links)
            return false;
    }

    // the flow behind the paragraph in front of the change, as the layout left it
    QTextBlockFormat vorFormat;
    if (vor.isValid()) {
        QFixed letzte;
        if (!ende(vor, fl.scaling, &fl.y, &letzte))
            return false;
        fl.seitenEnde = ((letzte / fl.hoehe).truncate() + 1) * fl.hoehe - fl.unten;
        vorFormat = vor.blockFormat();
        if (vorFormat.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            fl.neueSeite();
    } else if (tabelle) {
        if (!rahmen(tabelle))
            return false;
        fl.y = rahmen(tabelle)->position.y;
    } else {
        fl.y = fl.oben;
        fl.seitenEnde = fl.hoehe - fl.unten;
    }
    bool vorAbsatz = vor.isValid();
    QTextTable *vorTabelle = nullptr;

    // the resting points in front of the change stay; behind it they are made anew while the
    // walk goes on, and where it stops the old ones follow (their places moved by the change)
    QList<Ruhepunkt> neu;
    for (const Ruhepunkt &p : alt) {
        if (p.positionInFrame > (tabelle ? tabelle->firstPosition() : erster.position()))
            break;
        neu.append(p);
    }
    if (neu.isEmpty())
        return false;
    auto ruhepunkt = [&](int pos) {
        if (qAbs(fl.y - neu.last().y) > kRuhepunktAbstand) {
            Ruhepunkt p = neu.last();
            p.y = fl.y;
            p.frameY = 0;
            p.positionInFrame = pos;
            neu.append(p);
        }
    };
    // the old resting points from pos on (pos behind the change), the one at pos with the flow's
    // y in front of it
    auto alteAnhaengen = [&](int pos, QFixed y) {
        for (const Ruhepunkt &p : alt) {
            if (p.positionInFrame <= from + oldLength)
                continue;
            Ruhepunkt q = p;
            q.positionInFrame += delta;
            if (q.positionInFrame < pos || q.positionInFrame <= neu.last().positionInFrame)
                continue;
            if (q.positionInFrame == pos)
                q.y = y;
            neu.append(q);
        }
    };
    const qreal oben = fl.y.toReal();
    RahmenDaten *wurzel = rahmen(root);
    const QFixed hoeheAlt = wurzel->size.height;
    QTextBlock b = erster;
    bool geschoben = false, uebergeben = false, amEnde = false;

    // Qt's layout takes over at pos (a table that crosses a page end, a hidden paragraph): from
    // the resting point in front of it to the first resting point a little behind it, where the
    // walk goes on. True when it went to the end of the document.
    auto qtLegtAus = [&](int pos) -> bool {
        Ruhepunkt schluss = alt.last();
        schluss.positionInFrame = laenge; // found behind pos; the layout cuts the list in front of pos
        neu.append(schluss);
        d->checkPoints = neu;
        d->showLayoutProgress = false; // no height of half the document reported on the way
        d->currentLazyLayoutPosition = pos;
        const int bis = qMax(pos, aenderungsEnde);
        QTextDocumentLayout::documentChanged(pos, bis - pos, bis - pos);
        uebergeben = true;
        if (d->currentLazyLayoutPosition == -1)
            return true;
        d->layoutTimer.stop();
        const int weiter = d->currentLazyLayoutPosition;
        d->currentLazyLayoutPosition = -1;
        neu = d->checkPoints;
        fl.y = neu.last().y;
        fl.seiteNachY();
        b = doc->findBlock(weiter);
        kind = 0;
        while (kind < kinder.size() && kinder[kind]->lastPosition() < weiter)
            ++kind;
        const QTextBlock davor = b.previous();
        vorTabelle = nullptr;
        vorAbsatz = false;
        if (davor.isValid() && kind > 0 && davor.position() >= kinder[kind - 1]->firstPosition()
            && davor.position() <= kinder[kind - 1]->lastPosition()) {
            vorTabelle = qobject_cast<QTextTable *>(kinder[kind - 1]);
        } else if (davor.isValid()) {
            vorAbsatz = true;
            vorFormat = davor.blockFormat();
        }
        return false;
    };
    // From pos on nothing moved: the old resting points follow.
    auto anhalten = [&](int pos, QFixed vorY) {
        alteAnhaengen(pos, vorY);
        d->checkPoints = neu;
        if (uebergeben)
            wurzel->size.height = hoeheAlt;
        emit update(QRectF(0, oben, qreal(INT_MAX), fl.y.toReal() - oben));
    };

    const bool fertig = tabelle && qtLegtAus(tabelle->firstPosition());
    while (!fertig) {
        if (!b.isValid()) {
            // the walk reached the end of the document: its height follows the flow
            Ruhepunkt schluss = alt.last();
            schluss.y = fl.y;
            schluss.frameY = 0;
            schluss.positionInFrame = laenge;
            neu.append(schluss);
            d->checkPoints = neu;
            wurzel->size.height = hoeheAlt + fl.y - alt.last().y;
            emit update(QRectF(0, oben, qreal(INT_MAX), qreal(INT_MAX)));
            amEnde = true;
            break;
        }
        QTextFrame *f = (kind < kinder.size() && b.position() >= kinder[kind]->firstPosition()) ? kinder[kind] : nullptr;
        const int pos = f ? f->firstPosition() : b.position();
        const QFixed vorY = fl.y;
        if (f) {
            // a table: moved as a whole while it lies within one page before and after
            auto *t = qobject_cast<QTextTable *>(f);
            RahmenDaten *td = rahmen(f);
            if (!t || !td) {
                if (qtLegtAus(pos))
                    break;
                continue;
            }
            const QTextFrameFormat tf = f->frameFormat();
            const bool umbruchVor = tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (!umbruchVor && fl.y == td->position.y) {
                anhalten(pos, vorY);
                break;
            }
            ruhepunkt(pos);
            if (umbruchVor)
                fl.neueSeite();
            const QFixed h = td->size.height;
            auto inEinerSeite = [&](QFixed y) {
                const int s = (y / fl.hoehe).truncate();
                return y >= s * fl.hoehe + fl.oben && y + h <= (s + 1) * fl.hoehe - fl.unten;
            };
            if (td->position.y == fl.y) {
                anhalten(pos, vorY);
                break;
            }
            if (!inEinerSeite(td->position.y) || !inEinerSeite(fl.y)) {
                if (qtLegtAus(pos))
                    break;
                continue;
            }
            td->position.y = fl.y;
            fl.y += h;
            fl.seiteNachY();
            if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                fl.neueSeite();
            vorTabelle = t;
            vorAbsatz = false;
            b = doc->findBlock(f->lastPosition() + 1);
            ++kind;
            geschoben = true;
            continue;
        }
        const QTextBlockFormat bf = b.blockFormat();
        if (!b.isVisible() || !b.layout() || (vorTabelle && b.length() > 1 && b.text().at(0) == QChar::LineSeparator)) {
            if (qtLegtAus(pos))
                break;
            continue;
        }
        const bool geaendert = b.position() + b.length() > from && b.position() <= aenderungsEnde;
        QTextLayout *tl = b.layout();
        QTextFrame *danach = (kind < kinder.size() && kinder[kind]->firstPosition() == b.position() + b.length())
                                 ? kinder[kind] : nullptr;
        const bool leerVorTabelle = danach && qobject_cast<QTextTable *>(danach) && b.length() == 1
                                    && !bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                                    && !bf.hasProperty(QTextFormat::BackgroundBrush);
        const bool leerNachTabelle = vorTabelle && b.length() == 1 && vorTabelle->lastPosition() == b.position() - 1;
        const bool umbruchVor = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        qreal abstand = 0;
        if (vorAbsatz) {
            abstand = qMax(bf.topMargin(), vorFormat.bottomMargin());
            if (abstand > 0 && fl.geraet)
                abstand *= fl.randSkala;
        }
        // it begins where it began (a page break may take the shift): from here on nothing moved
        const bool pruefen = !geaendert && !leerVorTabelle && !leerNachTabelle && tl->lineCount() > 0;
        if (pruefen && !umbruchVor && QFixed::fromReal(tl->position().y()) == fl.y + QFixed::fromReal(abstand)) {
            anhalten(pos, vorY);
            break;
        }
        ruhepunkt(pos);
        if (umbruchVor)
            fl.neueSeite();
        if (pruefen && umbruchVor && QFixed::fromReal(tl->position().y()) == fl.y + QFixed::fromReal(abstand)) {
            anhalten(pos, vorY);
            break;
        }
        const QFixed origY = fl.y, origEnde = fl.seitenEnde;
        fl.y += QFixed::fromReal(abstand);
        if (geaendert) {
            setzen(b, bf, fl);
        } else {
            schieben(b, bf, fl);
            geschoben = true;
        }
        if (leerVorTabelle) {
            fl.y = origY + QFixed::fromReal(qMax(vorAbsatz ? vorFormat.bottomMargin() : qreal(0), bf.topMargin()));
            fl.seitenEnde = origEnde;
        } else {
            if (leerNachTabelle) {
                const RahmenDaten *td = rahmen(vorTabelle);
                tl->setPosition(QPointF((td->position.x + td->size.width).toReal(),
                                        (td->position.y + td->size.height).toReal() - tl->boundingRect().height()));
                fl.y = origY;
                fl.seitenEnde = origEnde;
            }
            if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                fl.neueSeite();
        }
        vorFormat = bf;
        vorAbsatz = true;
        vorTabelle = nullptr;
        b = b.next();
    }

    if (uebergeben || amEnde) {
        // the document's height and pages, as the layout reports them when it has finished
        const QSizeF jetzt = dynamicDocumentSize();
        if (jetzt != d->lastReportedSize) {
            d->lastReportedSize = jetzt;
            emit documentSizeChanged(jetzt);
        }
        const int seiten = dynamicPageCount();
        if (seiten != d->lastPageCount) {
            d->lastPageCount = seiten;
            emit pageCountChanged(seiten);
        }
        d->showLayoutProgress = true;
    }
    if (uebergeben)
        ++m_uebergaben;
    if (geschoben)
        ++m_schieben;
    return true;
}

} // namespace wp
