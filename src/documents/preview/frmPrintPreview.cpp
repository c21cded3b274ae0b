/*
 * Puts a document behind the VorschauDokument interface and runs the print preview dialog over it:
 * a button row on top, a dark area below holding two white SeitenBox widgets, and two scroll bars.
 * Each box paints through boxMalen, which first sets the document's print zoom to the box's size
 * and then draws the page that gemalteSeite picks. The shared state is the current page m_seite,
 * the level m_stufe (0 fits the window, 1 is 75 %, 2 is 100 %) and the two-page flag m_zweiSeiten.
 * Geometry is reckoned in twips and turned into pixels by twips() and inTwips(). Because painting
 * changes the document's zoom, the zoom saved in vorbereiten is put back before printing and when
 * the dialog closes.
 */
#include "documents/preview/frmPrintPreview.h"

#include "platform/doccontrol/DocControl.h"
#include "platform/ui/Dialoge.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

using ui::DruckDialog;
using ui::dialoge;
using ui::inTwips;
using ui::twips;

using wp::DocControl;

namespace dokumente {

// Each member forwards unchanged to the wrapped document.
int DocControlVorschau::PageWidth() const { return m_doc.PageWidth(); }
int DocControlVorschau::PageHeight() const { return m_doc.PageHeight(); }
int DocControlVorschau::CurrentPages() const { return m_doc.CurrentPages(); }
int DocControlVorschau::PrintZoom() const { return m_doc.PrintZoom(); }
void DocControlVorschau::setPrintZoom(int percent) { m_doc.setPrintZoom(percent); }
void DocControlVorschau::seiteZeichnen(QPainter &painter, int seite)
{
    m_doc.PrintPage(&painter, seite);
}
// Keeps only a reference to the control's document, so that document must outlive this adapter.
DocControlVorschau::DocControlVorschau(DocControl &doc) : m_doc(doc.dokument()) {}

// A white page box; it paints its page through the preview.
class SeitenBox : public QWidget
{
public:
    // The number (1 or 2) decides, through gemalteSeite, which page the box paints; the preview
    // must outlive the box.
    SeitenBox(frmPrintPreview *vorschau, int nummer, QWidget *parent)
        : QWidget(parent), m_vorschau(vorschau), m_nummer(nummer)
    {
        setCursor(frmPrintPreview::Lupenzeiger());
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Filled white first, so a box without a page, or with a zoom too small to draw, shows a
        // blank sheet.
        p.fillRect(rect(), Qt::white);
        m_vorschau->boxMalen(p, m_nummer);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Only a left release counts; the modifiers go along so that seiteKlick can zoom out on a
        // modified click.
        if (e->button() != Qt::LeftButton)
            return;
        m_vorschau->seiteKlick(m_nummer, e->modifiers(),
                               int(e->position().x()), int(e->position().y()));
    }

private:
    frmPrintPreview *m_vorschau;
    int m_nummer;
};

QCursor frmPrintPreview::Lupenzeiger()
{
    // A lens (light glass in a dark ring with a white edge, so it shows on white pages and on the
    // dark page area) and a handle to the lower right.
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF mitte(12.5, 12.5);
    // Each white stroke is wider than the black one drawn over it, which leaves a white rim around
    // both the handle and the ring.
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28.5, 28.5));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setBrush(QColor(200, 225, 255, 110));
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(mitte, 9, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2.5));
    p.drawEllipse(mitte, 9, 9);
    p.end();
    // The hot spot (12, 12) sits at the lens centre (12.5, 12.5), so the click point is the middle
    // of the lens.
    return QCursor(bild, 12, 12);
}


frmPrintPreview::frmPrintPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral(" Druck - Vorschau"));
    setSizeGripEnabled(true);
    resize(twips(9990), twips(7020));

    m_leiste = new QWidget(this);
    auto *reihe = new QHBoxLayout(m_leiste);
    reihe->setContentsMargins(4, 2, 4, 2);
    auto knopfMachen = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, m_leiste);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        reihe->addWidget(b);
        return b;
    };
    m_btnPrint = knopfMachen("btnPrint", QStringLiteral("&Drucken"));
    m_btnNext = knopfMachen("btnNext", QStringLiteral("&Nächste"));
    m_btnPrevious = knopfMachen("btnPrevious", QStringLiteral("&Vorherige"));
    m_btnPages = knopfMachen("btnPages", QStringLiteral("&Zwei Seiten"));
    m_btnZoomIn = knopfMachen("btnZoomIn", QStringLiteral("Ver&größern"));
    m_btnZoomOut = knopfMachen("btnZoomOut", QStringLiteral("Ver&kleinern"));
    m_btnClose = knopfMachen("btnClose", QStringLiteral("&Schließen"));
    m_lblPage = new QLabel(m_leiste);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    // room for the longest page text, with a space on both sides: it does not touch the edge
    m_lblPage->setContentsMargins(8, 0, 8, 0);
    // The 16 extra pixels are the two 8-pixel margins set above.
    m_lblPage->setMinimumWidth(m_lblPage->fontMetrics().horizontalAdvance(QStringLiteral("Seite 9999 von 9999")) + 16);
    reihe->addWidget(m_lblPage, 1);
    // The row's height is fixed, and the window is widened when it is narrower than the row's
    // buttons.
    m_leiste->setFixedHeight(m_leiste->sizeHint().height());
    resize(std::max(width(), m_leiste->sizeHint().width()), height());

    m_picMain = new QWidget(this);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    m_picMain->setAutoFillBackground(true);
    QPalette pal = m_picMain->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0x80)); // &H800000
    m_picMain->setPalette(pal);
    m_box1 = new SeitenBox(this, 1, m_picMain);
    m_box1->setObjectName(QStringLiteral("picPage1"));
    m_box2 = new SeitenBox(this, 2, m_picMain);
    m_box2->setObjectName(QStringLiteral("picPage2"));
    m_scrollV = new QScrollBar(Qt::Vertical, this);
    m_scrollV->setObjectName(QStringLiteral("scrollV"));
    m_scrollH = new QScrollBar(Qt::Horizontal, this);
    m_scrollH->setObjectName(QStringLiteral("scrollH"));

    connect(m_btnPrint, &QPushButton::clicked, this, &frmPrintPreview::btnPrint_Click);
    connect(m_btnNext, &QPushButton::clicked, this, &frmPrintPreview::btnNext_Click);
    connect(m_btnPrevious, &QPushButton::clicked, this, &frmPrintPreview::btnPrevious_Click);
    connect(m_btnPages, &QPushButton::clicked, this, &frmPrintPreview::btnPages_Click);
    // SetZoomLevel ignores a step outside 0 to 2, and the buttons are disabled at the ends anyway.
    connect(m_btnZoomIn, &QPushButton::clicked, this, [this] { SetZoomLevel(m_stufe + 1); });
    connect(m_btnZoomOut, &QPushButton::clicked, this, [this] { SetZoomLevel(m_stufe - 1); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Scrolling moves box 1 only at a zoom level and while the bar is enabled. Value 0 puts the
    // box's edge at the 100-twip margin, and each unit shifts it one twip back; for example, v =
    // 500 puts the left edge at -400 twips.
    connect(m_scrollH, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_stufe > 0 && m_scrollH->isEnabled())
            m_box1->move(twips(100 - v), m_box1->y());
        RefreshPages();
    });
    connect(m_scrollV, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_stufe > 0 && m_scrollV->isEnabled())
            m_box1->move(m_box1->x(), twips(100 - v));
        RefreshPages();
    });
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::ShowPreview(DocControl &doc)
{
    ShowPreview(doc.dokument());
}

void frmPrintPreview::ShowPreview(wp::Document &doc)
{
    // Owns the adapter for a plain document; it is replaced on each call.
    m_eigenesDoc = std::make_unique<DocControlVorschau>(doc);
    ShowPreview(*m_eigenesDoc);
}

void frmPrintPreview::ShowPreview(VorschauDokument &doc)
{
    vorbereiten(doc);
    exec();
}

void frmPrintPreview::vorbereiten(VorschauDokument &doc)
{
    m_doc = &doc;
    // A document without a page size is shown as A4.
    m_pw = doc.PageWidth() > 0 ? doc.PageWidth() : 11906;
    m_ph = doc.PageHeight() > 0 ? doc.PageHeight() : 16838;
    m_seite = 1;
    // Saved because every paint of the boxes overwrites the document's zoom; done and
    // btnPrint_Click put this value back.
    m_gespeicherterZoom = doc.PrintZoom();
    // Every showing starts on page 1, with one page fitted to the window.
    m_stufe = 0;
    m_zweiSeiten = false;
    m_btnPages->setText(QStringLiteral("&Zwei Seiten"));
    m_box2->hide();
    m_scrollV->hide();
    m_scrollH->hide();
    UpdatePreviewControls();
    layoutAnpassen();
}

void frmPrintPreview::done(int r)
{
    // m_doc stays null when the dialog was never prepared, and then there is nothing to restore.
    if (m_doc)
        m_doc->setPrintZoom(m_gespeicherterZoom);
    QDialog::done(r);
}

QString frmPrintPreview::seitenText() const { return m_lblPage->text(); }

QPushButton *frmPrintPreview::knopf(const QString &objektName) const
{
    return findChild<QPushButton *>(objektName);
}

void frmPrintPreview::UpdatePreviewControls()
{
    const int n = m_doc ? m_doc->CurrentPages() : 0;
    m_btnNext->setEnabled(m_seite < n);
    m_btnPrevious->setEnabled(m_seite > 1);
    // The two-page toggle works only at the fitted level and with at least two pages.
    m_btnPages->setEnabled(m_stufe == 0 && n > 1);
    m_btnZoomIn->setEnabled(m_stufe < 2);
    m_btnZoomOut->setEnabled(m_stufe > 0);
    // For example "Seite 3 von 12"; the count is 0 without a document.
    m_lblPage->setText(QStringLiteral("Seite %1 von %2").arg(m_seite).arg(n));
}

void frmPrintPreview::SetZoomLevel(int stufe)
{
    if (stufe < 0 || stufe > 2)
        return;
    m_stufe = stufe;
    if (stufe > 0) {
        m_scrollV->show();
        m_scrollH->show();
        m_box2->hide();
        // The box is sized to the page itself: for a page 16838 twips high, 12628 twips at level 1
        // and 16838 at level 2.
        const double f = stufe == 1 ? 0.75 : 1.0;
        m_box1->resize(twips(m_pw * f), twips(m_ph * f));
        const int flaecheH = inTwips(std::max(0, height() - m_leiste->height()));
        const int flaecheW = inTwips(width());
        // Preliminary maxima: how far the box plus a 200-twip margin overhangs the area.
        // layoutAnpassen sets them again wherever the box overhangs.
        m_scrollV->setMaximum(std::max(0, inTwips(m_box1->height()) + 200 - flaecheH));
        m_scrollH->setMaximum(std::max(0, inTwips(m_box1->width()) + 200 - flaecheW));
    } else {
        m_scrollV->hide();
        m_scrollH->hide();
        // Going back to the fitted level brings the second box back only in two-page mode.
        m_box2->setVisible(m_zweiSeiten);
    }
    UpdatePreviewControls();
    layoutAnpassen();
    RefreshPages();
}

void frmPrintPreview::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layoutAnpassen();
}

void frmPrintPreview::layoutAnpassen()
{
    // The scroll bars are placed along the right and bottom edges even while hidden, so showing
    // them needs no new layout.
    const int zeile = m_leiste->height();
    m_leiste->setGeometry(0, 0, width(), zeile);
    int areaW = inTwips(width());
    int areaH = inTwips(std::max(0, height() - zeile));
    m_picMain->setGeometry(0, zeile, width(), twips(areaH));
    const int vbW = m_scrollV->sizeHint().width(), hbH = m_scrollH->sizeHint().height();
    m_scrollV->setGeometry(width() - vbW, zeile, vbW, std::max(0, twips(areaH) - hbH));
    m_scrollH->setGeometry(0, height() - hbH, std::max(0, width() - vbW), hbH);
    if (!m_doc)
        return;

    const double pw = m_pw, ph = m_ph;
    if (m_stufe == 0) {
        if (!m_zweiSeiten) {
            // One page, limited by height: with areaH 7000, areaW 9000 and an A4 page, h = 6700
            // and w ≈ 4738, which is below 8700, so top = 100 and left ≈ 2131. A window too wide
            // for the page is limited by width instead, and the page is then centred vertically.
            double h = areaH - 300, w = h * pw / ph, top, left;
            if (w > areaW - 300) {
                w = areaW - 300;
                h = w * ph / pw;
                top = (areaH - h) / 2;
                left = 100;
            } else {
                top = 100;
                left = (areaW - w) / 2;
            }
            // A window too small gives a size of zero or less, and the box then keeps its old
            // geometry.
            if (w > 0 && h > 0)
                m_box1->setGeometry(twips(left), twips(top), twips(w), twips(h));
        } else {
            // Two pages, limited by width: a 100-twip margin on each side and 200 twips between
            // the pages, hence areaW - 400 split in two.
            double w = (areaW - 400) / 2.0, h = w * ph / pw, l1, l2, t;
            if (h > areaH - 300) {
                h = areaH - 300;
                w = h * pw / ph;
                // When limited by height, the width left over is split into three equal gaps:
                // left, between and right.
                l1 = (areaW - 2 * w) / 3;
                l2 = w + 2 * (areaW - 2 * w) / 3;
                t = 100;
            } else {
                l1 = 100;
                l2 = w + 200;
                t = (areaH - h) / 2;
            }
            if (w > 0 && h > 0) {
                m_box1->setGeometry(twips(l1), twips(t), twips(w), twips(h));
                m_box2->setGeometry(twips(l2), twips(t), twips(w), twips(h));
            }
        }
        RefreshPages();
        return;
    }

    const int bh = inTwips(m_box1->height()), bw = inTwips(m_box1->width());
    // gV and gH are the overhangs; a bar is set up again only where there is one.
    const int gV = bh + 200 - areaH, gH = bw + 200 - areaW;
    if (gV > 0) {
        m_scrollV->setMaximum(gV);
        // The page step is the visible share of the range, and a single step is 20 % of it. For
        // example, bh 16838, areaH 7000: gV = 10038, page step ≈ 4124, single step ≈ 2008.
        m_scrollV->setPageStep(std::max(1, int(std::lround(double(gV) * areaH / (bh + 200)))));
        m_scrollV->setSingleStep(std::max(1, int(std::lround(gV * 0.2))));
    }
    if (gH > 0) {
        m_scrollH->setMaximum(gH);
        m_scrollH->setPageStep(std::max(1, int(std::lround(double(gH) * areaW / (bw + 200)))));
        m_scrollH->setSingleStep(std::max(1, int(std::lround(gH * 0.2))));
    }
    // Centring uses the area left over beside the bars.
    areaW -= inTwips(vbW);
    areaH -= inTwips(hbH);
    int left = (areaW - bw) / 2, top = (areaH - bh) / 2;
    // A box with more than 99 twips of room on a side is centred, and its bar is disabled so the
    // bar's handler leaves the box alone. Otherwise the position follows the bar's value.
    if (left > 99) {
        m_scrollH->setEnabled(false);
    } else {
        m_scrollH->setEnabled(true);
        left = 100 - m_scrollH->value();
    }
    if (top > 99) {
        m_scrollV->setEnabled(false);
    } else {
        m_scrollV->setEnabled(true);
        top = 100 - m_scrollV->value();
    }
    m_box1->move(twips(left), twips(top));
    RefreshPages();
}

void frmPrintPreview::RefreshPages()
{
    // Box 2 is repainted only in two-page mode, since it is hidden otherwise.
    m_box1->update();
    if (m_zweiSeiten)
        m_box2->update();
}

bool frmPrintPreview::SetPreviewZoom()
{
    if (!m_doc)
        return false;
    // Percent of the page's real size that the box shows, e.g. 6700 × 100 / 16838 ≈ 40. The
    // smaller of the two values keeps the page inside the box both ways.
    const int a = int(std::lround(inTwips(m_box1->height()) * 100.0 / m_ph));
    const int b = int(std::lround(inTwips(m_box1->width()) * 100.0 / m_pw));
    const int z = std::min(a, b);
    // Below 10 % nothing is drawn; boxMalen then leaves the box blank.
    if (z < 10)
        return false;
    m_doc->setPrintZoom(z);
    return true;
}

int frmPrintPreview::gemalteSeite(int box) const
{
    if (!m_doc)
        return 0;
    // Box 2 shows the page after the current one, and no page when that one is past the end.
    const int seite = box == 2 ? m_seite + 1 : m_seite;
    return seite <= m_doc->CurrentPages() ? seite : 0;
}

void frmPrintPreview::boxMalen(QPainter &p, int box)
{
    const int seite = gemalteSeite(box);
    // The zoom is set on every paint, just before drawing, so that each box draws at its own size.
    if (seite == 0 || !SetPreviewZoom())
        return; // a page after the last, or a zoom too small: the box stays blank
    m_doc->seiteZeichnen(p, seite);
}

void frmPrintPreview::btnNext_Click()
{
    // At the last page, or without a document, nothing changes.
    if (!m_doc || m_seite >= m_doc->CurrentPages())
        return;
    ++m_seite;
    UpdatePreviewControls();
    RefreshPages();
}

void frmPrintPreview::btnPrevious_Click()
{
    if (m_seite <= 1)
        return;
    --m_seite;
    UpdatePreviewControls();
    RefreshPages();
}

void frmPrintPreview::btnPages_Click()
{
    // Toggling always returns to the fitted level.
    m_stufe = 0;
    m_zweiSeiten = !m_zweiSeiten;
    m_btnPages->setText(m_zweiSeiten ? QStringLiteral("Eine Seite") : QStringLiteral("Zwei Seiten"));
    m_scrollV->hide();
    m_scrollH->hide();
    m_box2->setVisible(m_zweiSeiten);
    UpdatePreviewControls();
    layoutAnpassen();
}

void frmPrintPreview::seiteKlick(int box, Qt::KeyboardModifiers mods, int x, int y)
{
    if (!m_doc)
        return;
    // Any of Shift, Ctrl or Alt turns the click into a zoom out.
    const bool umschalt = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The old pixel size is taken before SetZoomLevel resizes the box; the minimum of 1 keeps the
    // divisions below from dividing by zero.
    const int altW = std::max(1, m_box1->width()), altH = std::max(1, m_box1->height());
    int neu;
    if (box == 1) {
        // A click on box 1 zooms one level in, a modified click one level out; past either end
        // nothing happens.
        neu = umschalt ? m_stufe - 1 : m_stufe + 1;
        if (neu < 0 || neu > 2)
            return;
    } else {
        // A plain click on the second page works only at the fitted level, in two-page mode, with
        // a following page. It makes that page the current one and zooms it to level 1.
        if (m_stufe != 0 || !m_zweiSeiten || m_seite >= m_doc->CurrentPages() || umschalt)
            return;
        ++m_seite;
        neu = m_stufe + 1;
    }
    SetZoomLevel(neu);
    if (neu >= 1) {
        // The view scrolls in proportion to the click point: for example, a click at x 150 in a
        // box 300 pixels wide sets the bar to half its maximum.
        m_scrollH->setValue(int(std::lround(double(m_scrollH->maximum()) * x / altW)));
        m_scrollV->setValue(int(std::lround(double(m_scrollV->maximum()) * y / altH)));
    }
}

void frmPrintPreview::btnPrint_Click()
{
    if (!m_doc)
        return;
    const int n = m_doc->CurrentPages();
    if (n < 1)
        return;
    DruckDialog d = DruckDialog::alleSeiten(n);
    d.eltern = this;
    // A printer of the dialog's own lives only for this call; one set with setDrucker is used and
    // never deleted here.
    std::unique_ptr<QPrinter> eigener;
    QPrinter *drucker = m_fremderDrucker;
    if (!drucker) {
        eigener = std::make_unique<QPrinter>(QPrinter::HighResolution);
        drucker = eigener.get();
    }
    if (!dialoge().drucken(d, drucker))
        return;
    int von = 1, bis = n;
    if (d.seitenbereich) {
        // The range is clamped to the document: from 0 to 99 with 12 pages becomes 1 to 12, and
        // the end never falls below the start.
        von = std::clamp(d.von, 1, n);
        bis = std::clamp(d.bis, von, n);
    }
    const int kopien = std::max(1, d.kopien);
    // The copies are printed here, page by page; the printer makes one of each sheet.
    drucker->setCopyCount(1);
    drucker->setFullPage(true);
    // At 1440 twips to the inch, an 11906 × 16838 page becomes about 8.27 × 11.69 inches.
    drucker->setPageSize(QPageSize(QSizeF(m_pw / 1440.0, m_ph / 1440.0), QPageSize::Inch));
    drucker->setPageMargins(QMarginsF(0, 0, 0, 0));
    drucker->setDocName(QStringLiteral("TormandPRO"));
    // Printing uses the document's saved zoom, not the zoom of the last painted box.
    m_doc->setPrintZoom(m_gespeicherterZoom);
    QPainter maler;
    if (maler.begin(drucker)) {
        for (int k = 1; k <= kopien; ++k)
            for (int s = von; s <= bis; ++s) {
                // save/restore keeps the painter state of one page from carrying over to the next.
                maler.save();
                m_doc->seiteZeichnen(maler, s);
                maler.restore();
                // A new sheet is started between pages but not after the very last one; 2 copies
                // of pages 1 to 3 give 6 pages and 5 calls.
                if (!(k == kopien && s == bis))
                    drucker->newPage();
            }
        maler.end();
    }
    // Repainting sets the boxes' own zoom again after printing used the saved one.
    RefreshPages();
}

} // namespace dokumente
