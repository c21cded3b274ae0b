#pragma once
#include "platform/doccontrol/Document.h"
#include "platform/richtext/RichTextError.h"

#include <QBasicTimer>
#include <QString>
#include <QTextEdit>
#include <memory>

class QPainter;
class QPrinter;
class TextModel;
struct ProzessErgebnis;

namespace wp {
class PageView;
}

// The rich-text document control: the editor of a wp::Document (load and save by stream type,
// page values in twips, pages laid out at a fixed resolution). It shows the document's pages as
// the page painter draws them; inside a wp::PageView it has view modes and zoom.
//
// Text, SelText, SelStart and SelLength use the same text model as TextField (paragraph end =
// CR LF, two positions). SelLength -1 selects to the end.
class DocControl : public QTextEdit
{
    Q_OBJECT
public:
    enum StreamType { stPlainText = wp::stPlainText, stOwn = wp::stOwn, stHTML = wp::stHTML, stRTF = wp::stRTF,
                      stWord = wp::stWord, stXML = wp::stXML, stCSS = wp::stCSS, stPDF = wp::stPDF };
    // View modes: continuous, pages, pages centred.
    enum ViewModes { vmNormal = 0, vmLayout = 1, vmCentred = 2 };

    explicit DocControl(QWidget *parent = nullptr);
    ~DocControl() override;

    wp::Document &dokument() const { return *m_dok; }

    // Reads file from byte offset on: in place of the content, or with insert at the caret.
    RichTextError Load(const QString &file, qint64 offset, int streamType, bool insert = false);
    // A binary Word document from antiword's run (wordimport::antiwordCall), in place of the
    // content: what Load with stream type 9 does once antiword has ended.
    RichTextError LoadAntiwordResult(const ProzessErgebnis &result);
    // Writes the document (or the selection) from byte offset on; see wp::Document::Save.
    RichTextError Save(const QString &file, qint64 offset, int streamType, bool selectionOnly = false);
    // Whole files by the stream type of their name; see wp::Document.
    RichTextError LoadFile(const QString &path);
    RichTextError SaveFile(const QString &path);
    RichTextError ExportFile(const QString &path);
    // See wp::Document::LoadFileAsync; the end comes as Loaded.
    void LoadFileAsync(const QString &path) { m_dok->LoadFileAsync(path); }

    int LoadSaveAttribute(int index) const { return m_dok->LoadSaveAttribute(index); }
    void setLoadSaveAttribute(int index, int value) { m_dok->setLoadSaveAttribute(index, value); }
    QString StyleSheetFile() const { return m_dok->StyleSheetFile(); }       // attribute 8
    void setStyleSheetFile(const QString &f) { m_dok->setStyleSheetFile(f); }

    // Page values in twips (A4 with 1 inch margins by default).
    int PageWidth() const { return m_dok->PageWidth(); }
    int PageHeight() const { return m_dok->PageHeight(); }
    int PageMarginL() const { return m_dok->PageMarginL(); }
    int PageMarginT() const { return m_dok->PageMarginT(); }
    int PageMarginR() const { return m_dok->PageMarginR(); }
    int PageMarginB() const { return m_dok->PageMarginB(); }
    void setPageWidth(int twips) { m_dok->setPageWidth(twips); }
    void setPageHeight(int twips) { m_dok->setPageHeight(twips); }
    void setPageMarginL(int twips) { m_dok->setPageMarginL(twips); }
    void setPageMarginT(int twips) { m_dok->setPageMarginT(twips); }
    void setPageMarginR(int twips) { m_dok->setPageMarginR(twips); }
    void setPageMarginB(int twips) { m_dok->setPageMarginB(twips); }

    QString Text() const;
    void setText(const QString &text);
    QString SelText() const;
    void setSelText(const QString &text);
    int SelStart() const;
    void setSelStart(int pos);
    int SelLength() const;
    void setSelLength(int length);          // -1: to the end

    // Empties the control (text, formats, page setup back to the defaults).
    void ResetContents();

    // Printing; see wp::Document.
    int CurrentPages() const { return m_dok->CurrentPages(); }
    int PrintZoom() const { return m_dok->PrintZoom(); }
    void setPrintZoom(int percent) { m_dok->setPrintZoom(percent); }
    void setPrintDevice(QPainter *painter) { m_printDevice = painter; }
    QPainter *PrintDevice() const { return m_printDevice; }
    RichTextError PrintPage(int page) { return m_dok->PrintPage(m_printDevice, page); }
    void drawPage(QPainter *painter, int page, double scale) const { m_dok->drawPage(painter, page, scale); }
    // Prints pages from..to (from 1) in copies under the document name on the printer.
    RichTextError PrintDoc(QPrinter *printer, const QString &docName, int fromPage, int toPage, int copies = 1);

    // ---- editing ----
    bool CanCopy() const;
    bool CanPaste() const;
    // Undo and redo of the header or footer being edited, else of the body.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    int UndoKind() const { return m_dok->UndoKind(); } // 0, 1 typing, 2 deleting, 3 formatting
    int RedoKind() const { return m_dok->RedoKind(); } // 0, 10, 11, 12
    // Overwriting instead of inserting; the Insert key alone switches it.
    bool InsertionMode() const { return overwriteMode(); }
    void setInsertionMode(bool overwrite) { setOverwriteMode(overwrite); }
    // Tabs, blanks and paragraph ends shown as marks.
    bool ControlChars() const { return m_controlChars; }
    void setControlChars(bool on);
    // A picture alone selected.
    bool ObjectSelected() const;
    void clearObjectSelection();

    // ---- tables, lists, page breaks (DocTabelle.cpp) ----
    // Number of the table at the input position (1 for the first in the document), 0 outside.
    int TableAtInputPos() const;
    bool TableCanInsert() const;        // not inside a table
    bool TableCanInsertColumn() const;  // inside one with fewer than 63 columns
    bool TableCanInsertRow() const;     // inside one with fewer than 1000 rows
    bool TableCanDeleteRow() const { return TableAtInputPos() != 0; }
    bool TableCanDeleteColumn() const { return TableAtInputPos() != 0; }
    // A table of rows x columns at the input position; sizes outside 1..1000 x 1..63 are refused.
    bool TableInsert(int rows, int columns);
    void TableInsertColumn(int where);  // 1 left, 2 right of the input position
    void TableInsertRows(int where, int count); // 1 above, 2 below
    void TableDeleteRows();             // the rows the selection touches
    void TableDeleteColumn();           // the column at the input position
    // Row and column of the input position (from 1), the table's row and column counts.
    int TableRow() const;
    int TableColumn() const;
    int TableRows() const;
    int TableColumns() const;
    // Where the text of cell (row, column) of the current table starts (1-based, in the Text
    // model) and how long it is; 0 outside a table.
    int TableCellStart(int row, int column) const;
    int TableCellLength(int row, int column) const;
    // Grid lines shown for tables without borders (on screen only).
    bool TableGridLines() const { return m_gridLines; }
    void setTableGridLines(bool on);
    // List of the selected paragraphs: 0 none, 2 bulleted, 4 numbered; numbering kinds 3..7
    // ("1, 2, 3", "A, B, C", "a, b, c", "I, II", "i, ii").
    int ListType() const;
    void setListType(int type);
    int NumberingKind() const { return m_numbering; }
    void setNumberingKind(int kind);
    // A page break in place of the selection.
    void InsertPageBreak();

    // ---- headers and footers (DocKopfzeilen.cpp) ----
    // Bits of the parts (1 header, 2 first-page header, 4 footer, 8 first-page footer) and the
    // distances from the page edge (index 1 header, 4 footer) in twips; see wp::Kopfzeilen.
    int HeaderFooter() const;
    void setHeaderFooter(int bits);
    int HeaderFooterPosition(int index) const;
    void setHeaderFooterPosition(int index, int twips);
    // 1: a thin frame around the part being edited; 0 (the default) none.
    int HeaderFooterStyle() const { return m_kopfRahmen; }
    void setHeaderFooterStyle(int style);
    // The header or footer of kind 1, 2, 4 or 8 becomes editable on its page (the caret goes into
    // it; one whose bit is off is switched on); 16 returns to the body. false for any other value.
    bool HeaderFooterActivate(int kind);
    // The part being edited (0: the body) and its editor (nullptr while the body is edited).
    int HeaderFooterActivePart() const { return m_kopfArt; }
    QTextEdit *HeaderFooterEditor() const;
    // Where edits and formats go now: the header or footer being edited, else the control.
    QTextEdit &eingabe();

    // ---- view (in a wp::PageView) ----
    int ViewMode() const { return m_viewMode; }
    void setViewMode(int mode);           // 0..2; others are ignored
    int ZoomFactor() const { return m_zoom; }
    bool setZoomFactor(int percent);      // 10..400; others are refused (false)

    TextModel &model() const;

signals:
    // A real change of the text, its formats or the page values; never during Load or Reset.
    void Change();
    // Copy, paste, undo or redo may have become possible or impossible.
    void Notify();
    void SelChange();
    // Key codes as TextField::keyCodeFromQt gives them; shift 1 Shift, 2 Ctrl, 4 Alt; buttons
    // 1 left, 2 right, 4 middle; x, y in pixels of the text area.
    void KeyDown(int keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void GotFocus();
    // The end of LoadFileAsync.
    void Loaded(const RichTextError &result);
    // The view mode or zoom changed (the page view follows).
    void viewChanged();
    // A header or footer became editable (kind 1, 2, 4 or 8) or the body took over again.
    void HeaderFooterActivated(int kind);
    void HeaderFooterDeactivated();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void pageValuesChanged();
    void kopfPlatzieren();
    int seiteDerEingabe() const;

    std::unique_ptr<wp::Document> m_dok;
    std::unique_ptr<TextModel> m_model;
    QPainter *m_printDevice = nullptr;
    int m_viewMode = vmCentred;
    int m_zoom = 100;
    bool m_controlChars = false;
    QBasicTimer m_blink;
    bool m_caretOn = true;
    bool m_keepingPages = false;
    bool m_gridLines = true;
    int m_numbering = 3;
    QTextEdit *m_kopfEditor = nullptr; // the part being edited, over its place on the page
    int m_kopfArt = 0;
    int m_kopfSeite = 1;
    int m_kopfRahmen = 0;
};
