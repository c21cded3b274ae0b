#pragma once
#include <QDialog>
#include <QString>
#include <memory>

namespace wp {
class DocControl;
class Document;
}
class QCursor;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollBar;
class QWidget;

namespace dokumente {

// What the print preview needs of a document: the page size in twips, the page count, the print
// zoom, and drawing one page (from 1) onto a painter at the print zoom with the page's top left
// at the painter's origin.
class VorschauDokument
{
public:
    virtual ~VorschauDokument() = default;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual int CurrentPages() const = 0;
    virtual int PrintZoom() const = 0;
    virtual void setPrintZoom(int percent) = 0;
    virtual void seiteZeichnen(QPainter &painter, int seite) = 0;
};

// A document (or the document of a document control) as a preview document.
class DocControlVorschau : public VorschauDokument
{
public:
    explicit DocControlVorschau(wp::Document &doc) : m_doc(doc) {}
    explicit DocControlVorschau(wp::DocControl &doc);
    int PageWidth() const override;
    int PageHeight() const override;
    int CurrentPages() const override;
    int PrintZoom() const override;
    void setPrintZoom(int percent) override;
    void seiteZeichnen(QPainter &painter, int seite) override;

private:
    wp::Document &m_doc;
};

// The print preview " Druck - Vorschau": one page or two side by side to fit the window, or one
// page at 75 % or 100 % with scroll bars; paging; printing through the print dialog.
class frmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget *parent = nullptr);
    ~frmPrintPreview() override;

    // Shows the document modal; returns when the window closes.
    void ShowPreview(wp::DocControl &doc);
    void ShowPreview(wp::Document &doc);
    void ShowPreview(VorschauDokument &doc);
    // Everything ShowPreview does before it shows the window (tests show it without a modal loop).
    void vorbereiten(VorschauDokument &doc);

    // The printer used by "&Drucken" (default: a printer of our own). Not taken over.
    void setDrucker(QPrinter *drucker) { m_fremderDrucker = drucker; }

    void SetZoomLevel(int stufe);
    void UpdatePreviewControls();
    bool SetPreviewZoom();
    void RefreshPages();

    // The buttons and page clicks (x, y in the box's pixels).
    void btnPrint_Click();
    void btnNext_Click();
    void btnPrevious_Click();
    void btnPages_Click();
    void seiteKlick(int box, Qt::KeyboardModifiers mods, int x, int y);

    int aktuelleSeite() const { return m_seite; }
    int zoomStufe() const { return m_stufe; }
    bool zweiSeiten() const { return m_zweiSeiten; }
    QString seitenText() const;
    QPushButton *knopf(const QString &objektName) const;
    QScrollBar *scrollV() const { return m_scrollV; }
    QScrollBar *scrollH() const { return m_scrollH; }
    QWidget *seitenBox(int n) const { return n == 2 ? m_box2 : m_box1; }
    int gemalteSeite(int box) const;   // the page the box shows (0: none)

    // The mouse pointer over the pages: a magnifying glass, pointing with the middle of its lens.
    static QCursor Lupenzeiger();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void done(int r) override;

private:
    friend class SeitenBox;
    void layoutAnpassen();
    void boxMalen(QPainter &p, int box);

    VorschauDokument *m_doc = nullptr;
    std::unique_ptr<VorschauDokument> m_eigenesDoc;
    int m_pw = 11906, m_ph = 16838;
    int m_seite = 1;
    int m_gespeicherterZoom = 100;
    int m_stufe = 0;
    bool m_zweiSeiten = false;

    QWidget *m_leiste;
    QPushButton *m_btnPrint, *m_btnNext, *m_btnPrevious, *m_btnPages, *m_btnZoomIn, *m_btnZoomOut,
        *m_btnClose;
    QLabel *m_lblPage;
    QWidget *m_picMain;
    QWidget *m_box1, *m_box2;
    QScrollBar *m_scrollV, *m_scrollH;
    QPrinter *m_fremderDrucker = nullptr;
};

} // namespace dokumente
