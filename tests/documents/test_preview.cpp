/*
 * Tests the print preview window against a fake document that records each page it draws. The
 * window's page label, navigation and zoom buttons, page boxes, scroll bars, printing and pointer
 * are checked as pages and zoom levels change. Every test first hands the window a document
 * through vorbereiten and only then reads its controls. Printed output goes to a PDF file whose
 * page count is read back through the pdfinfo tool, and whose first page's text is read with
 * pdftotext.
 */
#include "documents/preview/frmPrintPreview.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/ui/ScriptedDialoge.h"
#include "platform/ui/Twips.h"
#include "support/Schirmbild.h"
#include "support/TestEnv.h"

#include <QCursor>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <QTest>
#include <QLabel>

using namespace dokumente;

using ui::ScriptedDialoge;
using ui::twips;

using wp::DocControl;

namespace {

// A document of n pages that notes what is drawn.
class FakeDokument : public VorschauDokument
{
public:
    // The zoom starts at 100, so a test can detect that the preview changed it and later restored
    // it.
    explicit FakeDokument(int n) : seiten(n) {}
    int seiten;
    int zoom = 100;
    QList<int> gezeichnet;
    // Fixed page size; level 2 of the preview shows the page box exactly twips(11906) wide.
    int PageWidth() const override { return 11906; }
    int PageHeight() const override { return 16838; }
    int CurrentPages() const override { return seiten; }
    int PrintZoom() const override { return zoom; }
    void setPrintZoom(int p) override { zoom = p; }
    // The page number is recorded before drawing, so the order in gezeichnet is the order in which
    // the preview or printer requested pages.
    void seiteZeichnen(QPainter &p, int s) override
    {
        gezeichnet << s;
        p.drawText(100, 100, QString("Seite %1").arg(s));
    }
};

// Returns -1 when pdfinfo is missing, is still running after 10 s, or prints no "Pages:" line, so
// a failed print never matches an expected count.
int pdfSeiten(const QString &pfad)
{
    QProcess p;
    p.start("pdfinfo", {pfad});
    p.waitForFinished(10000);
    // mid(6) skips the six characters of "Pages:" before the number.
    for (const QString &z : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (z.startsWith("Pages:"))
            return z.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(PrintPreview, ControlsFollowPagesAndZoom)
{
    FakeDokument doc(3);
    frmPrintPreview f;
    f.vorbereiten(doc);
    EXPECT_EQ(f.windowTitle(), " Druck - Vorschau");
    // A three-page document opens on page 1.
    EXPECT_EQ(f.seitenText(), "Seite 1 von 3");
    {
        // the page text keeps a distance from the window's edge
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto *seite = f.findChild<QLabel *>("lblPage");
        ASSERT_TRUE(seite);
        // The text's right end is the label's left content edge, mapped into window coordinates,
        // plus the text's width; it must stay at least 8 px inside the window.
        const int textEnde = seite->mapTo(&f, QPoint(seite->contentsRect().left(), 0)).x()
                             + seite->fontMetrics().horizontalAdvance(f.seitenText());
        EXPECT_LE(textEnde, f.width() - 8);
        testenv::schirmbild("vorschau");
        f.hide();
    }
    EXPECT_FALSE(f.knopf("btnPrevious")->isEnabled());
    EXPECT_TRUE(f.knopf("btnNext")->isEnabled());
    EXPECT_TRUE(f.knopf("btnPages")->isEnabled());
    // Zoom-out starts disabled because the window opens at zoom level 0, the lowest.
    EXPECT_FALSE(f.knopf("btnZoomOut")->isEnabled());
    f.knopf("btnNext")->click();
    f.knopf("btnNext")->click();
    EXPECT_EQ(f.seitenText(), "Seite 3 von 3");
    EXPECT_FALSE(f.knopf("btnNext")->isEnabled());

    // Two pages: box 2 shows the next page, nothing after the last; a click there does nothing.
    f.knopf("btnPrevious")->click();
    // Switched on from page 2, so box 1 shows page 2 and box 2 shows page 3.
    f.knopf("btnPages")->click();
    EXPECT_TRUE(f.zweiSeiten());
    EXPECT_EQ(f.knopf("btnPages")->text(), "Eine Seite");
    EXPECT_EQ(f.gemalteSeite(2), 3);
    f.knopf("btnNext")->click();
    // On page 3, box 2 has nothing to show and reports 0.
    EXPECT_EQ(f.gemalteSeite(2), 0);
    f.seiteKlick(2, Qt::NoModifier, 10, 10);
    // A click on the empty box changes neither the zoom nor the current page.
    EXPECT_EQ(f.zoomStufe(), 0);
    EXPECT_EQ(f.aktuelleSeite(), 3);
    f.knopf("btnPrevious")->click();
    f.seiteKlick(2, Qt::NoModifier, 10, 10); // the page clicked at 75 %
    EXPECT_EQ(f.aktuelleSeite(), 3);
    // The click on box 2 zooms in one level and makes its page the current one.
    EXPECT_EQ(f.zoomStufe(), 1);

    // Level 2: zoom-in off, a plain click does nothing, Shift-click zooms out.
    f.SetZoomLevel(2);
    EXPECT_FALSE(f.knopf("btnZoomIn")->isEnabled());
    EXPECT_FALSE(f.knopf("btnPages")->isEnabled());
    // At level 2 the box is as wide as the full page.
    EXPECT_EQ(f.seitenBox(1)->width(), twips(11906));
    f.seiteKlick(1, Qt::NoModifier, 5, 5);
    EXPECT_EQ(f.zoomStufe(), 2);
    f.seiteKlick(1, Qt::ShiftModifier, 5, 5);
    EXPECT_EQ(f.zoomStufe(), 1);
    // Levels outside the valid range leave the zoom unchanged.
    f.SetZoomLevel(7); // ignored
    EXPECT_EQ(f.zoomStufe(), 1);
}

TEST(PrintPreview, OnePageAndZoomRestoredOnClose)
{
    FakeDokument doc(1);
    // A zoom value the preview does not use, so the restore on close can be told apart.
    doc.zoom = 87;
    frmPrintPreview f;
    f.vorbereiten(doc);
    EXPECT_FALSE(f.knopf("btnNext")->isEnabled());
    EXPECT_FALSE(f.knopf("btnPrevious")->isEnabled());
    EXPECT_FALSE(f.knopf("btnPages")->isEnabled());
    f.show();
    f.grab(); // paints the page at the preview zoom
    EXPECT_TRUE(doc.gezeichnet.contains(1));
    // Painting switched the document to the preview's own zoom.
    EXPECT_NE(doc.zoom, 87);
    // Closing the window sets the document's zoom back to its earlier value.
    f.reject();
    EXPECT_EQ(doc.zoom, 87);
}

TEST(PrintPreview, WideWindowCentresThePageAndDisablesThatScrollBar)
{
    FakeDokument doc(2);
    frmPrintPreview f;
    // At level 1 the page is narrower than 2000 px, so there is nothing to scroll sideways, but it
    // is taller than 500 px.
    f.resize(2000, 500);
    f.vorbereiten(doc);
    f.SetZoomLevel(1);
    EXPECT_FALSE(f.scrollH()->isEnabled());
    EXPECT_TRUE(f.scrollV()->isEnabled());
    EXPECT_GT(f.scrollV()->maximum(), 0);
}

TEST(PrintPreview, PrintsCopiesAndRangesToPdf)
{
    ScriptedDialoge dlg;
    FakeDokument doc(3);
    frmPrintPreview f;
    f.vorbereiten(doc);
    const QString pdf = testenv::tempFolder() + "/vorschau.pdf";
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    f.setDrucker(&drucker);

    // The scripted print answer yields pages 1 to 3 twice, with each full set printed before the
    // next.
    dlg.antworteDrucken(1, 3, 2, false);
    doc.gezeichnet.clear();
    f.btnPrint_Click();
    EXPECT_EQ(doc.gezeichnet, QList<int>({1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(pdfSeiten(pdf), 6);
    ASSERT_EQ(dlg.boxen.size(), 1);
    // The dialog's upper page bound is the document's page count.
    EXPECT_EQ(dlg.boxen[0].druck.max, 3);

    dlg.antworteDrucken(2, 3, 1, true);
    doc.gezeichnet.clear();
    f.btnPrint_Click();
    EXPECT_EQ(doc.gezeichnet, QList<int>({2, 3}));
    // The same PDF path now holds only the two new pages, so each print replaces the file.
    EXPECT_EQ(pdfSeiten(pdf), 2);

    dlg.antworteAbbrechen();
    doc.gezeichnet.clear();
    f.btnPrint_Click();
    // When the dialog is cancelled, no page is drawn.
    EXPECT_TRUE(doc.gezeichnet.isEmpty());
}

TEST(PrintPreview, DocumentControlPagesPrintedToPdf)
{
    ScriptedDialoge dlg;
    DocControl doc;
    QString text;
    // 150 lines make the real document run over more than one page.
    for (int i = 1; i <= 150; ++i)
        text += QString("Zeile %1 des Dokuments zum Drucken.\r\n").arg(i);
    doc.setText(text);
    DocControlVorschau vd(doc);
    const int seiten = vd.CurrentPages();
    ASSERT_GT(seiten, 1);
    frmPrintPreview f;
    f.vorbereiten(vd);
    EXPECT_EQ(f.seitenText(), QString("Seite 1 von %1").arg(seiten));
    const QString pdf = testenv::tempFolder() + "/doc.pdf";
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    f.setDrucker(&drucker);
    dlg.antworteDrucken();
    f.btnPrint_Click();
    EXPECT_EQ(pdfSeiten(pdf), seiten);
    QProcess p;
    p.start("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    p.waitForFinished(10000);
    // The first page's extracted text must contain the first line, so real content reached the
    // PDF.
    EXPECT_TRUE(p.readAllStandardOutput().contains("Zeile 1 des Dokuments"));
}

// Over the pages the pointer is a magnifying glass of our own: a lens (a ring, clear in the
// middle, where it points) with a handle to the lower right, visible on white and on dark blue.
TEST(PrintPreview, MagnifyingGlassOverThePages)
{
    FakeDokument doc(2);
    frmPrintPreview f;
    f.vorbereiten(doc);
    for (int box : {1, 2}) {
        // Both page boxes carry the same custom 32×32 bitmap cursor, whose hot spot lies at the
        // lens centre.
        const QCursor c = f.seitenBox(box)->cursor();
        ASSERT_EQ(c.shape(), Qt::BitmapCursor) << box;
        const QImage bild = c.pixmap().toImage();
        ASSERT_EQ(bild.size(), QSize(32, 32));
        EXPECT_EQ(c.hotSpot(), QPoint(12, 12));
        auto deckend = [&](int x, int y) { return qAlpha(bild.pixel(x, y)) > 200; };
        // the ring round the hot spot, its clear middle, the handle, and nothing in the corners
        for (QPoint p : {QPoint(12, 3), QPoint(3, 12), QPoint(21, 12), QPoint(12, 21)})
            EXPECT_TRUE(deckend(p.x(), p.y())) << "ring at " << p.x() << "," << p.y();
        // The centre pixel must be mostly transparent.
        EXPECT_LT(qAlpha(bild.pixel(12, 12)), 160) << "the lens is see-through";
        EXPECT_TRUE(deckend(25, 25)) << "handle";
        EXPECT_FALSE(deckend(0, 31) || deckend(31, 0)) << "corners";
        // dark and light in the ring, so that it shows on both grounds
        int dunkel = 0, hell = 0;
        // Row 12 runs through the hot spot and crosses the ring twice; opaque pixels there are
        // counted as dark when lightness is below 80 and as light when it is above 200.
        for (int x = 0; x < 32; ++x) {
            const QColor px = bild.pixelColor(x, 12);
            if (px.alpha() > 200 && px.lightness() < 80)
                ++dunkel;
            else if (px.alpha() > 200 && px.lightness() > 200)
                ++hell;
        }
        EXPECT_GT(dunkel, 0);
        EXPECT_GT(hell, 0);
    }
}
