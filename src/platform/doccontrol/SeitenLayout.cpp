#include "platform/doccontrol/SeitenLayout.h"

#include <QtGui/private/qabstracttextdocumentlayout_p.h>
#include <QtGui/private/qfixed_p.h>
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qguiapplication_p.h>

#include <QBasicTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QElapsedTimer>
#include <QtDebug>
#include <algorithm>
#include <climits>

namespace wp {

// The mirrors of Qt's own layout data below are those of Qt 6.4 (qtextdocumentlayout.cpp, whose
// classes carry the names given here); the short way runs only on the Qt version they were checked
// against (kGeprueftesQt), and the equality tests of the page layout are the gate for another.

// A checkpoint of the layout: Qt's QCheckPoint.
struct SeitenLayout::CheckPoint
{
    QFixed y;
    QFixed frameY;
    int positionInFrame;
    QFixed minimumWidth;
    QFixed maximumWidth;
    QFixed contentsWidth;
};

namespace {

// The layout keeps a checkpoint (where the flow stood in front of a paragraph or a table) after
// more than this much height; it starts a later layout and its drawing from them.
constexpr int kCheckPointAbstand = 2000;

using CheckPoint = SeitenLayout::CheckPoint;

// The Qt version whose layout the short way was checked against, line by line.
constexpr const char *kGeprueftesQt = "6.4.2";

// The data Qt's document layout keeps behind its private pointer, in its order: Qt's
// QTextDocumentLayoutPrivate. Used only after a check against what the layout reports of itself
// (datenGeprueft).
struct LayoutPrivate : QAbstractTextDocumentLayoutPrivate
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
    QList<CheckPoint> checkPoints;
};

// The beginning of what the layout keeps for a frame (the document's root frame, a table): Qt's
// QTextFrameData. Its margins are the frame format's as the layout took them (rounded to whole
// pixels by Qt's layoutFrame); the page's flow is built from these, never from the format.
struct FrameData : QTextFrameLayoutData
{
    QFixedPoint position;
    QFixedSize size;
    QFixed topMargin, bottomMargin, leftMargin, rightMargin, border, padding;
    QFixed contentsWidth, contentsHeight, oldContentsWidth;
    QFixed effectiveTopMargin, effectiveBottomMargin;
};

FrameData *frameData(QTextFrame *f)
{
    return static_cast<FrameData *>(f->layoutData());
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
// Where the flow of the main text stands between paragraphs: Qt's QTextLayoutStruct
// (qtextdocumentlayout.cpp), with its field names, for the root frame (frameY is 0 there).
struct SeitenLayout::LayoutStruct
{
    QFixed y;          // from the top of the document
    QFixed pageBottom; // the bottom of the text area of the page y lies on
    QFixed pageHeight, pageTopMargin, pageBottomMargin; // with border and padding
    QFixed x_left, x_right; // the text area's left and right edge
    qreal scaling = 1, randSkala = 1;
    bool geraet = false;
    // Qt: QTextLayoutStruct::newPage
    void newPage()
    {
        pageBottom += pageHeight;
        y = qMax(y, pageBottom - pageHeight + pageBottomMargin + pageTopMargin);
    }
    // Qt: the pageBottom its layoutFlow computes after a frame from currentPage()
    void pageBottomNachY() { pageBottom = ((y / pageHeight).truncate() + 1) * pageHeight - pageBottomMargin; }
};

// A walk behind a change: where it stands, and what it needs to go on.
struct SeitenLayout::Gang
{
    LayoutStruct fl;
    QTextBlock b; // the next paragraph (or the first one of the next table)
    QTextBlockFormat vorFormat;
    bool vorAbsatz = false;
    QTextTable *vorTabelle = nullptr;
    int kind = 0;
    QList<QTextFrame *> kinder; // the tables of the main text
    QList<CheckPoint> alt, neu;
    int from = 0, oldLength = 0, length = 0, delta = 0, laenge = 0, aenderungsEnde = 0;
    QFixed hoeheAlt; // the document's height before the change
    qreal oben = 0;
    bool geschoben = false, uebergeben = false, amEnde = false, gewartet = false;
    int wartetAb = 0;  // while it waits: the place of the next item
    QFixed sicherBis;  // and the height above which everything lies where it belongs
    // finished after a later change in front of the place where it waited: that change moved
    // the places behind it by versatz (the walk keeps the places before that change); if it
    // then meets something for Qt's layout, it gives up (abbruch)
    int versatz = 0;
    bool abbruch = false;
    // where Qt's layout stopped after a table behind which nothing moved, and the table's bottom
    int qtHalt = -1;
    QFixed qtUnten;
};

SeitenLayout::SeitenLayout(QTextDocument *doc) : QTextDocumentLayout(doc)
{
    m_schritt.setSingleShot(true);
    m_schritt.setInterval(0);
    connect(&m_schritt, &QTimer::timeout, this, &SeitenLayout::schritt);
}

SeitenLayout::~SeitenLayout() = default;

const char *SeitenLayout::geprueftesQt()
{
    return kGeprueftesQt;
}

namespace {
const char *g_laufendesQt = nullptr; // tests only
bool g_qtGewarnt = false;
} // namespace

void SeitenLayout::laufendesQtFuerTests(const char *version)
{
    g_laufendesQt = version;
}

bool SeitenLayout::qtGewarnt()
{
    return g_qtGewarnt;
}

void SeitenLayout::stufenFuerTests(int seiten, qint64 sofortNs, qint64 schrittNs)
{
    m_sofortSeiten = seiten;
    m_sofortNs = sofortNs;
    m_schrittNs = schrittNs;
}

void SeitenLayout::documentChanged(int from, int oldLength, int length)
{
    if (m_gang) {
        m_schritt.stop();
        std::unique_ptr<Gang> g = std::move(m_gang);
        // A change in front of the place where a walk waits: the walk is finished first, as the
        // text stood before (then the change takes its own way).
        if (from + qMax(oldLength, length) < g->wartetAb && document()->pageSize() == m_seite) {
            g->versatz = length - oldLength;
            gehen(*g, -1, QFixed());
            if (!g->abbruch) {
                abschliessen(*g);
                g.reset();
            }
        }
        if (g) {
            // Otherwise Qt's layout lays out from the change or from where the walk waited,
            // whichever comes first, to the end (behind that place the paragraphs still lie
            // where they lay before the walk's change).
            auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
            const int start = qMin(from, g->wartetAb);
            QList<CheckPoint> liste;
            for (const CheckPoint &p : g->neu)
                if (p.positionInFrame <= start)
                    liste.append(p);
            CheckPoint schluss = g->neu.last();
            schluss.positionInFrame = document()->characterCount();
            liste.append(schluss);
            d->checkPoints = liste;
            d->showLayoutProgress = true;
            m_seite = document()->pageSize();
            ++m_ganz;
            if (from <= start) {
                QTextDocumentLayout::documentChanged(from, oldLength, length);
            } else {
                const int bis = from + length;
                QTextDocumentLayout::documentChanged(start, bis - start, bis - start);
            }
            return;
        }
    }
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
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    if (m_daten == 0) {
        const char *laufend = g_laufendesQt ? g_laufendesQt : qVersion();
        if (qstrcmp(laufend, kGeprueftesQt) != 0) {
            // another Qt may lay out otherwise: its own layout for every change, said once
            if (!g_qtGewarnt)
                qWarning("SeitenLayout: Qt %s, checked against Qt %s: every change is laid out by Qt's own layout",
                         laufend, kGeprueftesQt);
            g_qtGewarnt = true;
            m_daten = -1;
            return false;
        }
        QTextFrame *root = document()->rootFrame();
        const FrameData *r = frameData(root);
        const QTextFrameFormat ff = root->frameFormat();
        // the margins as the layout took them: the format's, to the pixel
        auto nah = [](QFixed genommen, qreal format) { return qAbs(genommen.toReal() - format) <= 0.5 + 1.0 / 64; };
        const QFixed rand = r ? r->border + r->padding : QFixed();
        const bool gut = r && nah(r->topMargin, ff.topMargin()) && nah(r->bottomMargin, ff.bottomMargin())
                         && nah(r->leftMargin, ff.leftMargin()) && nah(r->rightMargin, ff.rightMargin())
                         && r->effectiveTopMargin == r->topMargin + rand
                         && r->effectiveBottomMargin == r->bottomMargin + rand
                         && r->oldContentsWidth == QFixed::fromReal(document()->pageSize().width()) - 2 * rand
                                                       - r->leftMargin - r->rightMargin
                         && d->document == document() && d->cursorWidth == cursorWidth()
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
void SeitenLayout::setzen(const QTextBlock &b, const QTextBlockFormat &bf, LayoutStruct &fl)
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

    tl->setPosition(QPointF(fl.x_left.toReal(), fl.y.toReal()));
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
    const QFixed l = fl.x_left + linksGesamt;
    const QFixed r = fl.x_right - rechtsGesamt;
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
        while (fl.pageHeight > 0 && fl.y + umbruch > fl.pageBottom && fl.pageHeight >= umbruch)
            fl.newPage();
        line.setPosition(QPointF((left - fl.x_left).toReal(), (fl.y - cy - anpassung).toReal()));
        unten = fl.y + unterkante;
        fl.y += hoehe;
    }
    fl.y = qMax(fl.y, unten);
    tl->endLayout();
}

// A paragraph that did not change, to the flow's place: its lines keep their breaks and go over
// page ends by the layout's rules (the same width gives the same breaks, so nothing is shaped or
// broken anew).
void SeitenLayout::schieben(const QTextBlock &b, const QTextBlockFormat &bf, LayoutStruct &fl)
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
    const bool neu = fl.y + QFixed::fromReal(hoeheAlt) > fl.pageBottom;
    tl->setPosition(QPointF(fl.x_left.toReal(), fl.y.toReal()));
    QFixed unten;
    for (int i = 0; i < n; ++i) {
        QTextLine line = tl->lineAt(i);
        QFixed anpassung, umbruch, hoehe, unterkante;
        zeilenMasse(abstand, line, fl.scaling, &anpassung, &umbruch, &hoehe, &unterkante);
        if (neu) {
            while (fl.pageHeight > 0 && fl.y + umbruch > fl.pageBottom && fl.pageHeight >= umbruch)
                fl.newPage();
        } else if (fl.y + umbruch > fl.pageBottom) {
            fl.newPage();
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
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    if (d->fixedColumnWidth != -1)
        return false;
    const int delta = length - oldLength;
    const int laenge = doc->characterCount();
    const QList<CheckPoint> alt = d->checkPoints;
    if (alt.last().positionInFrame != laenge - delta)
        return false; // the layout did not see the document's last state to its end

    QTextFrame *root = doc->rootFrame();
    const QTextFrameFormat ff = root->frameFormat();
    if (ff.width().type() != QTextLength::VariableLength || ff.height().type() != QTextLength::VariableLength)
        return false;
    const QList<QTextFormat> formate = doc->allFormats(); // shared, not copied
    for (const QTextFormat &f : formate)
        if (f.isFrameFormat() && f.toFrameFormat().position() != QTextFrameFormat::InFlow)
            return false; // pictures beside the text: the lines go around them
    // the tables (and other frames) of the main text, in the order of their places; none may be
    // touched by the change
    const QList<QTextFrame *> kinder = root->childFrames();
    // the first of them that ends at pos or behind it (found by halving: a key costs the same in
    // a document of many tables)
    auto ersterAb = [&](int pos) {
        return int(std::lower_bound(kinder.begin(), kinder.end(), pos,
                                    [](const QTextFrame *f, int p) { return f->lastPosition() < p; })
                   - kinder.begin());
    };
    const int aenderungsEnde = from + length;
    const int kind = ersterAb(from); // the frames wholly in front of the change
    QTextFrame *tabelle = nullptr; // the table the change lies in
    for (int i = kind; i < kinder.size() && kinder[i]->firstPosition() - 1 <= aenderungsEnde; ++i) {
        QTextFrame *f = kinder[i];
        if (qobject_cast<QTextTable *>(f) && from >= f->firstPosition() && aenderungsEnde <= f->lastPosition())
            tabelle = f;
        else
            return false;
    }
    auto inRahmen = [&](const QTextBlock &b) -> bool {
        const int i = ersterAb(b.position());
        return i < kinder.size() && kinder[i]->firstPosition() <= b.position();
    };

    // a change in a table is laid out by Qt's layout (from the table to a little behind it), the
    // walk goes on from there; otherwise it begins with the paragraph of the change
    const QTextBlock erster = tabelle ? QTextBlock() : doc->findBlock(from);
    if (!tabelle && (!erster.isValid() || !erster.isVisible()))
        return false;
    if (tabelle && qint64(aenderungsEnde - tabelle->firstPosition()) * 100 / laenge >= 5)
        return false; // Qt's layout would report the height of the part it laid out
    const QTextBlock vor = erster.isValid() ? erster.previous() : QTextBlock();
    if (vor.isValid() && (inRahmen(vor) || (vor.previous().isValid() && inRahmen(vor.previous())))) {
        // right behind a table, which has rules of its own for the paragraphs around it: Qt's
        // layout lays out from the table on
        QTextFrame *t = kind > 0 ? kinder[kind - 1] : nullptr;
        if (!qobject_cast<QTextTable *>(t) || qint64(aenderungsEnde - t->firstPosition()) * 100 / laenge >= 5)
            return false;
        tabelle = t;
    } else if (vor.isValid() && !vor.isVisible()) {
        return false;
    }

    const QPaintDevice *geraet = paintDevice();
    LayoutStruct fl;
    fl.geraet = geraet != nullptr;
    fl.scaling = (geraet && geraet->logicalDpiY() != qt_defaultDpi()) ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;
    fl.randSkala = geraet ? qreal(geraet->logicalDpiY()) / qreal(qt_defaultDpi()) : 1;
    // the text area as Qt's layoutFrame set it up for the root frame (its margins rounded)
    const FrameData *rd = frameData(root);
    if (!rd)
        return false;
    fl.x_left = rd->leftMargin + rd->border + rd->padding;
    fl.x_right = fl.x_left + rd->oldContentsWidth;
    fl.pageHeight = QFixed::fromReal(seite.height());
    fl.pageTopMargin = rd->effectiveTopMargin;
    fl.pageBottomMargin = rd->effectiveBottomMargin;
    if (!tabelle) {
        const QTextLayout *tl = erster.layout();
        if (!tl || QFixed::fromReal(tl->position().x()) != fl.x_left)
            return false;
    }

    // the flow behind the paragraph in front of the change, as the layout left it
    QTextBlockFormat vorFormat;
    if (tabelle) {
        if (!frameData(tabelle))
            return false;
        fl.y = frameData(tabelle)->position.y;
    } else if (vor.isValid()) {
        QFixed letzte;
        if (!ende(vor, fl.scaling, &fl.y, &letzte))
            return false;
        fl.pageBottom = ((letzte / fl.pageHeight).truncate() + 1) * fl.pageHeight - fl.pageBottomMargin;
        vorFormat = vor.blockFormat();
        if (vorFormat.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            fl.newPage();
    } else {
        fl.y = fl.pageTopMargin;
        fl.pageBottom = fl.pageHeight - fl.pageBottomMargin;
    }
    auto gang = std::make_unique<Gang>();
    Gang &g = *gang;
    g.fl = fl;
    g.b = erster;
    g.vorFormat = vorFormat;
    g.vorAbsatz = vor.isValid();
    g.kind = kind;
    g.kinder = kinder;
    g.alt = alt;
    g.from = from;
    g.oldLength = oldLength;
    g.length = length;
    g.delta = delta;
    g.laenge = laenge;
    g.aenderungsEnde = aenderungsEnde;
    g.hoeheAlt = frameData(root)->size.height;
    g.oben = fl.y.toReal();
    // the checkpoints in front of the change stay; behind it they are made anew while the
    // walk goes on, and where it stops the old ones follow (their places moved by the change)
    for (const CheckPoint &p : alt) {
        if (p.positionInFrame > (tabelle ? tabelle->firstPosition() : erster.position()))
            break;
        g.neu.append(p);
    }
    if (g.neu.isEmpty())
        return false;
    // where the flow stands in front of the table: below the paragraph before it (one with text
    // and no page break behind it), or where the table lies unless it went to a new page
    bool vorBekannt = false;
    QFixed tabellenVorY;
    if (tabelle && !(tabelle->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
        const QTextBlock davor = doc->findBlock(tabelle->firstPosition()).previous();
        QFixed letzte;
        if (davor.isValid() && davor.length() > 1 && davor.isVisible() && !inRahmen(davor)
            && !(davor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)) {
            vorBekannt = ende(davor, fl.scaling, &tabellenVorY, &letzte);
        }
        const FrameData *td = frameData(tabelle);
        if (!vorBekannt && td
            && td->position.y != (td->position.y / fl.pageHeight).truncate() * fl.pageHeight + fl.pageTopMargin) {
            tabellenVorY = td->position.y;
            vorBekannt = true;
        }
    }
    if (tabelle && qtLegtAus(g, tabelle->firstPosition(), vorBekannt ? &tabellenVorY : nullptr)) {
        abschliessen(g);
        return true;
    }
    if (gehen(g, m_sofortNs, fl.y + m_sofortSeiten * fl.pageHeight)) {
        abschliessen(g);
        return true;
    }
    // the rest in steps on the event loop
    m_gang = std::move(gang);
    m_schritt.start();
    return true;
}

void SeitenLayout::checkPointSetzen(Gang &g, int pos)
{
    if (qAbs(g.fl.y - g.neu.last().y) > kCheckPointAbstand) {
        CheckPoint p = g.neu.last();
        p.y = g.fl.y;
        p.frameY = 0;
        p.positionInFrame = pos;
        g.neu.append(p);
    }
}

// The old checkpoints from pos on (pos behind the change), to the list; the one at pos with
// the flow's y in front of it when y is given.
void SeitenLayout::alteAnhaengen(const Gang &g, QList<CheckPoint> &liste, int pos, const QFixed *y) const
{
    for (const CheckPoint &p : g.alt) {
        if (p.positionInFrame <= g.from + g.oldLength)
            continue;
        CheckPoint q = p;
        q.positionInFrame += g.delta;
        if (q.positionInFrame < pos || q.positionInFrame <= liste.last().positionInFrame)
            continue;
        if (q.positionInFrame == pos && y)
            q.y = *y;
        liste.append(q);
    }
}

// Qt's layout takes over at pos (a table in the change or one that crosses a page end, a hidden
// paragraph): from the checkpoint in front of it to the first checkpoint a little behind
// it, where the walk goes on. True when it went to the end of the document.
// With vorY, where the flow stands in front of the item at pos, it begins at pos itself: Qt's
// layout begins at the last checkpoint in front of the place it is given, so it gets a checkpoint
// at pos and is given pos + 1 (not for a changed empty paragraph at pos, which it would then only
// move). The paragraphs it would otherwise lay out again in front of pos come out as they lie.
bool SeitenLayout::qtLegtAus(Gang &g, int pos, const QFixed *vorY)
{
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    QTextDocument *doc = document();
    int von = pos;
    if (vorY && g.neu.last().positionInFrame <= pos) {
        const QTextBlock erster = doc->findBlock(pos);
        const bool leerGeaendert = erster.length() == 1 && erster.position() + 1 > g.from
                                   && erster.position() <= g.aenderungsEnde;
        if (!leerGeaendert) {
            if (g.neu.last().positionInFrame < pos) {
                CheckPoint p = g.neu.last();
                p.y = *vorY;
                p.frameY = 0;
                p.positionInFrame = pos;
                g.neu.append(p);
            }
            von = pos + 1;
        }
    }
    // a table at pos: the paragraph behind it, unchanged, shows afterwards whether anything behind
    // the table moved (then the repaint ends with the table)
    g.qtHalt = -1;
    const int k = int(std::lower_bound(g.kinder.begin(), g.kinder.end(), pos,
                                       [](const QTextFrame *f, int p) { return f->lastPosition() < p; })
                      - g.kinder.begin());
    QTextFrame *rahmen = k < g.kinder.size() && g.kinder[k]->firstPosition() == pos ? g.kinder[k] : nullptr;
    const FrameData *rd = rahmen ? frameData(rahmen) : nullptr;
    const QTextBlock nach = rd ? doc->findBlock(rahmen->lastPosition() + 1) : QTextBlock();
    const bool nachPruefen = nach.isValid() && nach.layout() && nach.layout()->lineCount() > 0
                             && !(nach.position() + nach.length() > g.from && nach.position() <= g.aenderungsEnde);
    const QPointF nachAlt = nachPruefen ? nach.layout()->position() : QPointF();
    const QFixed rahmenOben = rd ? rd->position.y : QFixed(), rahmenUnten = rd ? rd->position.y + rd->size.height : QFixed();

    CheckPoint schluss = g.alt.last();
    schluss.positionInFrame = g.laenge; // found behind pos; the layout cuts the list in front of pos
    g.neu.append(schluss);
    d->checkPoints = g.neu;
    d->showLayoutProgress = false; // no height of half the document reported on the way
    d->currentLazyLayoutPosition = von;
    const int bis = qMax(von, g.aenderungsEnde);
    {
        // Qt's layout asks to paint the whole document anew; the walk says what changed (from
        // its beginning down to where it stops)
        const QSignalBlocker still(this);
        QTextDocumentLayout::documentChanged(von, bis - von, bis - von);
    }
    g.uebergeben = true;
    if (d->currentLazyLayoutPosition == -1) {
        emit update(QRectF(0, g.oben, qreal(INT_MAX), qreal(INT_MAX)));
        return true;
    }
    d->layoutTimer.stop();
    const int weiter = d->currentLazyLayoutPosition;
    d->currentLazyLayoutPosition = -1;
    // (an empty paragraph right behind a table lies at the table's right edge, within its height:
    // only its height counts)
    if (nachPruefen && nach.layout()->lineCount() > 0 && nach.layout()->position().y() == nachAlt.y()
        && rd->position.y == rahmenOben) {
        g.qtHalt = weiter;
        g.qtUnten = qMax(rahmenUnten, rd->position.y + rd->size.height);
    }
    g.neu = d->checkPoints;
    g.fl.y = g.neu.last().y;
    g.fl.pageBottomNachY();
    g.b = doc->findBlock(weiter);
    g.kind = int(std::lower_bound(g.kinder.begin(), g.kinder.end(), weiter,
                                  [](const QTextFrame *f, int p) { return f->lastPosition() < p; })
                 - g.kinder.begin());
    const QTextBlock davor = g.b.previous();
    g.vorTabelle = nullptr;
    g.vorAbsatz = false;
    if (davor.isValid() && g.kind > 0 && davor.position() >= g.kinder[g.kind - 1]->firstPosition()
        && davor.position() <= g.kinder[g.kind - 1]->lastPosition()) {
        g.vorTabelle = qobject_cast<QTextTable *>(g.kinder[g.kind - 1]);
    } else if (davor.isValid()) {
        g.vorAbsatz = true;
        g.vorFormat = davor.blockFormat();
    }
    return false;
}

// From pos on nothing moved: the old checkpoints follow.
void SeitenLayout::anhalten(Gang &g, int pos, QFixed vorY)
{
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    alteAnhaengen(g, g.neu, pos, &vorY);
    d->checkPoints = g.neu;
    if (g.uebergeben)
        frameData(document()->rootFrame())->size.height = g.hoeheAlt;
    // down to where the walk stopped; right where Qt's layout stopped, when nothing behind its
    // table moved: down to the table
    const QFixed unten = (!g.gewartet && pos == g.qtHalt) ? g.qtUnten : g.fl.y;
    emit update(QRectF(0, g.oben, qreal(INT_MAX), (g.gewartet ? qreal(INT_MAX) : unten.toReal()) - g.oben));
}

// The walk, item by item: paragraphs laid out (the changed ones) or moved, tables moved or laid
// out by Qt's layout, until one begins where it began or the document ends. With a time budget
// (budgetNs >= 0) it waits at the next paragraph once that has run out and the flow has passed
// mindestY; false then.
bool SeitenLayout::gehen(Gang &g, qint64 budgetNs, QFixed mindestY)
{
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    QTextDocument *doc = document();
    LayoutStruct &fl = g.fl;
    QElapsedTimer uhr;
    uhr.start();
    while (true) {
        QTextBlock &b = g.b;
        if (!b.isValid()) {
            // the walk reached the end of the document: its height follows the flow
            CheckPoint schluss = g.alt.last();
            schluss.y = fl.y;
            schluss.frameY = 0;
            schluss.positionInFrame = g.laenge;
            g.neu.append(schluss);
            d->checkPoints = g.neu;
            frameData(doc->rootFrame())->size.height = g.hoeheAlt + fl.y - g.alt.last().y;
            emit update(QRectF(0, g.oben, qreal(INT_MAX), qreal(INT_MAX)));
            g.amEnde = true;
            return true;
        }
        QTextFrame *f = (g.kind < g.kinder.size() && b.position() >= g.kinder[g.kind]->firstPosition()) ? g.kinder[g.kind] : nullptr;
        const int pos = (f ? f->firstPosition() : b.position()) - g.versatz;
        const QFixed vorY = fl.y;
        // what the walk cannot move: Qt lays it out, unless something was moved already
        auto qtOderAbbruch = [&] {
            if (g.versatz != 0) {
                g.abbruch = true;
                return true;
            }
            return qtLegtAus(g, pos, &vorY);
        };
        if (budgetNs >= 0 && pos > g.aenderungsEnde && fl.y > mindestY && uhr.nsecsElapsed() > budgetNs) {
            // the rest later: what lies above the flow and above this item's old place is right
            g.gewartet = true;
            g.wartetAb = pos;
            const QFixed altY = f ? (frameData(f) ? frameData(f)->position.y : fl.y)
                                  : (b.layout() ? QFixed::fromReal(b.layout()->position().y()) : fl.y);
            g.sicherBis = qMin(fl.y, altY);
            QList<CheckPoint> liste = g.neu;
            alteAnhaengen(g, liste, pos + 1, nullptr);
            d->checkPoints = liste;
            emit update(QRectF(0, g.oben, qreal(INT_MAX), g.sicherBis.toReal() - g.oben));
            return false;
        }
        if (f) {
            // a table: moved as a whole while it lies within one page before and after
            auto *t = qobject_cast<QTextTable *>(f);
            FrameData *td = frameData(f);
            if (!t || !td) {
                if (qtOderAbbruch())
                    return true;
                continue;
            }
            const QTextFrameFormat tf = f->frameFormat();
            const bool umbruchVor = tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
            if (!umbruchVor && fl.y == td->position.y) {
                anhalten(g, pos, vorY);
                return true;
            }
            checkPointSetzen(g, pos);
            if (umbruchVor)
                fl.newPage();
            const QFixed h = td->size.height;
            auto inEinerSeite = [&](QFixed y) {
                const int s = (y / fl.pageHeight).truncate();
                return y >= s * fl.pageHeight + fl.pageTopMargin && y + h <= (s + 1) * fl.pageHeight - fl.pageBottomMargin;
            };
            if (td->position.y == fl.y) {
                anhalten(g, pos, vorY);
                return true;
            }
            if (!inEinerSeite(td->position.y) || !inEinerSeite(fl.y)) {
                if (qtOderAbbruch())
                    return true;
                continue;
            }
            td->position.y = fl.y;
            fl.y += h;
            fl.pageBottomNachY();
            if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                fl.newPage();
            g.vorTabelle = t;
            g.vorAbsatz = false;
            b = doc->findBlock(f->lastPosition() + 1);
            ++g.kind;
            g.geschoben = true;
            continue;
        }
        const QTextBlockFormat bf = b.blockFormat();
        if (!b.isVisible() || !b.layout() || (g.vorTabelle && b.length() > 1 && b.text().at(0) == QChar::LineSeparator)) {
            if (qtOderAbbruch())
                return true;
            continue;
        }
        const bool geaendert = pos + b.length() > g.from && pos <= g.aenderungsEnde;
        QTextLayout *tl = b.layout();
        QTextFrame *danach = (g.kind < g.kinder.size() && g.kinder[g.kind]->firstPosition() == b.position() + b.length())
                                 ? g.kinder[g.kind] : nullptr;
        const bool leerVorTabelle = danach && qobject_cast<QTextTable *>(danach) && b.length() == 1
                                    && !bf.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                                    && !bf.hasProperty(QTextFormat::BackgroundBrush);
        const bool leerNachTabelle = g.vorTabelle && b.length() == 1 && g.vorTabelle->lastPosition() == b.position() - 1;
        const bool umbruchVor = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        qreal abstand = 0;
        if (g.vorAbsatz) {
            abstand = qMax(bf.topMargin(), g.vorFormat.bottomMargin());
            if (abstand > 0 && fl.geraet)
                abstand *= fl.randSkala;
        }
        // it begins where it began (a page break may take the shift): from here on nothing moved
        const bool pruefen = !geaendert && !leerVorTabelle && !leerNachTabelle && tl->lineCount() > 0;
        if (pruefen && !umbruchVor && QFixed::fromReal(tl->position().y()) == fl.y + QFixed::fromReal(abstand)) {
            anhalten(g, pos, vorY);
            return true;
        }
            checkPointSetzen(g, pos);
        if (umbruchVor)
            fl.newPage();
        if (pruefen && umbruchVor && QFixed::fromReal(tl->position().y()) == fl.y + QFixed::fromReal(abstand)) {
            anhalten(g, pos, vorY);
            return true;
        }
        const QFixed origY = fl.y, origEnde = fl.pageBottom;
        fl.y += QFixed::fromReal(abstand);
        if (geaendert) {
            setzen(b, bf, fl);
        } else {
            schieben(b, bf, fl);
            g.geschoben = true;
        }
        if (leerVorTabelle) {
            fl.y = origY + QFixed::fromReal(qMax(g.vorAbsatz ? g.vorFormat.bottomMargin() : qreal(0), bf.topMargin()));
            fl.pageBottom = origEnde;
        } else {
            if (leerNachTabelle) {
                const FrameData *td = frameData(g.vorTabelle);
                tl->setPosition(QPointF((td->position.x + td->size.width).toReal(),
                                        (td->position.y + td->size.height).toReal() - tl->boundingRect().height()));
                fl.y = origY;
                fl.pageBottom = origEnde;
            }
            if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                fl.newPage();
        }
        g.vorFormat = bf;
        g.vorAbsatz = true;
        g.vorTabelle = nullptr;
        b = b.next();
    }
}

// The document's height and pages, as the layout reports them when it has finished.
void SeitenLayout::abschliessen(Gang &g)
{
    auto *d = static_cast<LayoutPrivate *>(d_ptr.data());
    if (g.uebergeben || g.amEnde || g.gewartet) {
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
    if (g.uebergeben)
        ++m_uebergaben;
    if (g.geschoben)
        ++m_schieben;
    if (g.gewartet)
        ++m_gestuft;
    if (g.amEnde)
        ++m_bisEnde;
}

void SeitenLayout::schritt()
{
    if (!m_gang)
        return;
    if (gehen(*m_gang, m_schrittNs, QFixed())) {
        const std::unique_ptr<Gang> g = std::move(m_gang);
        abschliessen(*g);
    } else {
        m_schritt.start();
    }
}

void SeitenLayout::fertigLegen()
{
    if (!m_gang)
        return;
    m_schritt.stop();
    gehen(*m_gang, -1, QFixed());
    const std::unique_ptr<Gang> g = std::move(m_gang);
    abschliessen(*g);
}

void SeitenLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (m_gang && (!context.clip.isValid() || context.clip.bottom() >= m_gang->sicherBis.toReal()))
        fertigLegen();
    QTextDocumentLayout::draw(painter, context);
}

int SeitenLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const_cast<SeitenLayout *>(this)->fertigLegen();
    return QTextDocumentLayout::hitTest(point, accuracy);
}

QRectF SeitenLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (m_gang && block.position() >= m_gang->wartetAb)
        const_cast<SeitenLayout *>(this)->fertigLegen();
    return QTextDocumentLayout::blockBoundingRect(block);
}

QRectF SeitenLayout::frameBoundingRect(QTextFrame *frame) const
{
    const_cast<SeitenLayout *>(this)->fertigLegen();
    return QTextDocumentLayout::frameBoundingRect(frame);
}

} // namespace wp
