#pragma once
#include "platform/doccontrol/Document.h"
#include "platform/richtext/RichTextError.h"

#include <QBasicTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <memory>

class QPainter;
class QPrinter;
namespace richtext { class TextModel; }
namespace systemnah { struct ProzessErgebnis; }

namespace wp {

class PageView;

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
    richtext::RichTextError Load(const QString &file, qint64 offset, int streamType, bool insert = false);
    // A binary Word document from antiword's run (wordimport::antiwordCall), in place of the
    // content: what Load with stream type 9 does once antiword has ended.
    richtext::RichTextError LoadAntiwordResult(const systemnah::ProzessErgebnis &result);
    // Writes the document (or the selection) from byte offset on; see wp::Document::Save.
    richtext::RichTextError Save(const QString &file, qint64 offset, int streamType, bool selectionOnly = false);
    // Whole files by the stream type of their name; see wp::Document.
    richtext::RichTextError LoadFile(const QString &path);
    richtext::RichTextError SaveFile(const QString &path);
    richtext::RichTextError ExportFile(const QString &path);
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
    richtext::RichTextError PrintPage(int page) { return m_dok->PrintPage(m_printDevice, page); }
    void drawPage(QPainter *painter, int page, double scale) const { m_dok->drawPage(painter, page, scale); }
    // Prints pages from..to (from 1) in copies under the document name on the printer.
    richtext::RichTextError PrintDoc(QPrinter *printer, const QString &docName, int fromPage, int toPage, int copies = 1);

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
    // Fields (kept from RTF files): the number of the field at a position of the document (from 1,
    // in the order of the text; 0 outside any), its text, and the current field: the one last
    // clicked (0 none).
    int FieldAtPosition(int docPos) const;
    QString FieldText(int number) const;
    int FieldCurrent() const { return m_feld; }

    bool ObjectSelected() const;
    void clearObjectSelection();

    // ---- the selected picture (DocBilder.cpp) ----
    // 1 when its four distances apply (a picture beside the text), 0 for a picture as a character,
    // -1 without a selected picture.
    int ImageDistancesApply() const;
    // Distances 1 left, 2 top, 3 right, 4 bottom in twips (0..32767), for a picture beside the text.
    int ImageDistance(int index) const;
    void setImageDistance(int index, int twips);
    // Where its data lives: 0 in the document, -1 without a selected picture. Pictures are always
    // stored in the document, so this cannot be chosen.
    int ImageSaveMode() const;
    bool ImageSaveModeSettable() const { return false; }
    // The formats a picture can be saved in ("description|pattern" pairs joined by "|") and the
    // one chosen for it (1-based, 0 none).
    QString ImageExportFilters() const;
    int ImageExportFormat() const;
    void setImageExportFormat(int format);
    // The top of the part of the document that is visible, in twips.
    int ScrollPosY() const;
    // The selected picture beside the text with its top left x twips right of the text's left
    // edge and y twips below the document's top; false without a selected picture.
    bool ObjectPlace(int x, int y);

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
    // Paragraph lines of the selected paragraphs (style bits, width and distance in twips, -1 when
    // they differ); see wp::Document.
    int FrameStyle() const { return m_dok->FrameStyle(textCursor()); }
    void setFrameStyle(int style) { m_dok->setFrameStyle(textCursor(), style); }
    int FrameLineWidth() const { return m_dok->FrameLineWidth(textCursor()); }
    void setFrameLineWidth(int twips) { m_dok->setFrameLineWidth(textCursor(), twips); }
    int FrameDistance() const { return m_dok->FrameDistance(textCursor()); }
    void setFrameDistance(int twips) { m_dok->setFrameDistance(textCursor(), twips); }
    // List of the selected paragraphs: 0 none, 2 bulleted, 4 numbered; numbering kinds 3..7
    // ("1, 2, 3", "A, B, C", "a, b, c", "I, II", "i, ii").
    int ListType() const;
    void setListType(int type);
    int NumberingKind() const { return m_numbering; }
    void setNumberingKind(int kind);
    // A page break in place of the selection.
    void InsertPageBreak();

    // ---- list attributes, tabs, styles, find and replace (DocFormate.cpp) ----
    // Attributes of the list of the selected paragraphs (or, outside a list, of the next one
    // setListType makes). Bulleted (type 2): 2 level, 3 indent of the text, 5 position of the
    // bullet; numbered (type 4): 1 numbering kind, 3 level, 4 indent of the text, 9 position of
    // the number. Levels 1..9, positions in twips from the page margin.
    int ListAttribute(int type, int index) const;
    void setListAttribute(int type, int index, int value);
    // Tab stops of the paragraph at the input position, set for the selected paragraphs.
    enum TabKind { tabLeft = 1, tabRight = 2, tabCentre = 3, tabDecimal = 4 };
    struct TabStop
    {
        int position = 0; // twips from the page margin
        int kind = tabLeft;
        bool operator==(const TabStop &) const = default;
    };
    QList<TabStop> Tabs() const;
    void setTabs(const QList<TabStop> &tabs);
    // Paragraph styles: "Standard" and the headings; the style of the paragraph at the input
    // position, a style for the selected paragraphs (false for a name not offered).
    static QStringList Styles();
    QString Style() const;
    bool setStyle(const QString &name);
    // Finds text from the selection on (up: before it), selects what it found and returns true;
    // nothing changes when it is not there.
    bool Find(const QString &text, bool wholeWord, bool matchCase, bool up);
    // Every place of text replaced by with as one undo step; the number of places.
    int ReplaceAll(const QString &text, const QString &with, bool wholeWord, bool matchCase);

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

    richtext::TextModel &model() const;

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
    void Loaded(const richtext::RichTextError &result);
    // The view mode or zoom changed (the page view follows).
    void viewChanged();
    // A header or footer became editable (kind 1, 2, 4 or 8) or the body took over again.
    void HeaderFooterActivated(int kind);
    void HeaderFooterDeactivated();
    // A click into a field made it the current field (its number).
    void FieldClicked(int number);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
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
    // Pictures and the mouse: Alt and the left button on a picture beside the text move it; a
    // click on a picture selects it.
    QPointF dokumentPunkt(const QMouseEvent *e) const;
    // Where a press at a point of the text area takes effect: in a page's top or bottom margin on
    // the nearest line of that page, else where it is.
    QPointF imText(QPointF punkt) const;
    bool bildZiehenBeginnen(QMouseEvent *e);
    void bildAnklicken(QMouseEvent *e);
    void bilderZeichnen(QPainter &p) const;
    void bildWaehlen(int pos);
    void kopfPlatzieren();
    // How far the frame around the header or footer being edited stands from it (pixels at 100 %).
    int kopfRahmenAbstand() const { return std::max(1, (200 + m_zoom - 1) / m_zoom); }
    // Tab in a table: the next cell (a new row after the last one), Shift+Tab the previous one,
    // its text selected. false outside a table.
    bool zelleWechseln(bool zurueck);
    int seiteDerEingabe() const;

    std::unique_ptr<wp::Document> m_dok;
    std::unique_ptr<richtext::TextModel> m_model;
    QPainter *m_printDevice = nullptr;
    int m_viewMode = vmCentred;
    int m_zoom = 100;
    bool m_controlChars = false;
    QBasicTimer m_blink;
    bool m_caretOn = true;
    QRect m_caretStelle; // where the caret was last painted, in document pixels
    bool m_keepingPages = false;
    bool m_gridLines = true;
    int m_numbering = 3;
    int m_bildZiehen = -1;       // the picture being moved
    QPointF m_griff, m_bildZiel; // where it was taken, where its top left goes
    // List values for the next list made outside a list: level, text indent, gap to the mark.
    int m_listLevel = 1, m_listIndent = 600, m_listGap = 360;
    QTextEdit *m_kopfEditor = nullptr; // the part being edited, over its place on the page
    int m_kopfArt = 0;
    int m_kopfSeite = 1;
    int m_kopfRahmen = 0;
    int m_feld = 0; // the current field
};

} // namespace wp
