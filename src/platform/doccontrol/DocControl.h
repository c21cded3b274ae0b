#pragma once
#include "platform/richtext/RichTextError.h"

#include <QString>
#include <QTextEdit>
#include <memory>

class QPainter;
class QTextDocument;
class QPrinter;
class TextModel;
struct ProzessErgebnis;

// The rich-text document control: a document over QTextDocument with load and save by stream
// type, page size and margins in twips, and page-wise printing. It is a widget so the word
// processor can show it; the reading window and the mail viewer keep a hidden one.
//
// Text, SelText, SelStart and SelLength use the same text model as TextField (paragraph end =
// CR LF, two positions). SelLength -1 selects to the end.
class DocControl : public QTextEdit
{
    Q_OBJECT
public:
    enum StreamType { stPlainText = 1, stOwn = 3, stHTML = 4, stRTF = 5, stWord = 9, stXML = 10,
                      stCSS = 11, stPDF = 12 };

    explicit DocControl(QWidget *parent = nullptr);
    ~DocControl() override;

    // Reads file from byte offset on: in place of the content, or with insert at the caret.
    RichTextError Load(const QString &file, qint64 offset, int streamType, bool insert = false);
    // A binary Word document from antiword's run (wordimport::antiwordCall), in place of the
    // content: what Load with stream type 9 does once antiword has ended.
    RichTextError LoadAntiwordResult(const ProzessErgebnis &result);
    // Writes the document (or the selection) from byte offset on; the bytes in front stay, nothing
    // old stays behind (the file is replaced through a temporary file and a rename). Stream type
    // 12 (PDF) is written whole, offset ignored; 9 (Word) is written as RTF, which Word reads;
    // 10 is our own XML, 11 the document's formats as CSS rules (read back as plain text).
    RichTextError Save(const QString &file, qint64 offset, int streamType, bool selectionOnly = false);

    // 0..5: page width, height, left, top, right, bottom margin in twips as the last Load found
    // them (0 when the file gave none) and as the next Save writes them; 9 the style-sheet mode.
    // Other indexes (37, 38) are accepted and have no effect.
    int LoadSaveAttribute(int index) const;
    void setLoadSaveAttribute(int index, int value);
    QString StyleSheetFile() const { return m_styleSheetFile; }       // attribute 8
    void setStyleSheetFile(const QString &f) { m_styleSheetFile = f; }

    // Page geometry in twips (A4 with 1 inch margins by default).
    int PageWidth() const { return m_pageWidth; }
    void setPageWidth(int twips);
    int PageHeight() const { return m_pageHeight; }
    void setPageHeight(int twips);
    int PageMarginL() const { return m_margin[0]; }
    int PageMarginT() const { return m_margin[1]; }
    int PageMarginR() const { return m_margin[2]; }
    int PageMarginB() const { return m_margin[3]; }
    void setPageMarginL(int twips);
    void setPageMarginT(int twips);
    void setPageMarginR(int twips);
    void setPageMarginB(int twips);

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

    // Printing. The print zoom is in percent (10..400); PrintPage draws page n (from 1) onto the
    // print device at the print zoom, the page's top left at the painter's origin.
    int CurrentPages() const;
    int PrintZoom() const { return m_printZoom; }
    void setPrintZoom(int percent);
    void setPrintDevice(QPainter *painter) { m_printDevice = painter; }
    QPainter *PrintDevice() const { return m_printDevice; }
    RichTextError PrintPage(int page);
    // Draws page n (from 1) with its top left at the painter's origin; scale 1 is 96 dots per inch
    // at 100 %.
    void drawPage(QPainter *painter, int page, double scale) const { paintPage(painter, page, scale); }
    // Prints pages from..to (from 1) in copies under the document name on the printer.
    RichTextError PrintDoc(QPrinter *printer, const QString &docName, int fromPage, int toPage,
                           int copies = 1);

    TextModel &model() const;

signals:
    void Change();
    void SelChange();
    // Key codes as TextField::keyCodeFromQt gives them; shift 1 Shift, 2 Ctrl, 4 Alt; buttons
    // 1 left, 2 right, 4 middle; x, y in pixels of the text area.
    void KeyDown(int keyCode, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    void applyPageSetup();
    void paintPage(QPainter *painter, int page, double scale) const;
    QTextDocument *pagedDocument() const;
    QString geometryKey() const;
    QByteArray serialize(int type, bool selectionOnly, RichTextError &err);
    RichTextError deserialize(const QByteArray &data, int type, bool insert, const QString &file);

    std::unique_ptr<TextModel> m_model;
    const ProzessErgebnis *m_antiwordResult = nullptr;   // set while LoadAntiwordResult reads it
    int m_pageWidth = 11906, m_pageHeight = 16838; // A4
    int m_margin[4] = {1440, 1440, 1440, 1440};
    int m_attr[6] = {0, 0, 0, 0, 0, 0};
    int m_styleSheetMode = 0;
    QString m_styleSheetFile;
    int m_printZoom = 100;
    QPainter *m_printDevice = nullptr;
    // A copy of the document laid out in pages, rebuilt after a change.
    mutable std::unique_ptr<QTextDocument> m_paged;
    mutable bool m_pagedDirty = true;
    mutable QString m_pagedGeometry;
};
