#pragma once
#include "platform/richtext/RichTextError.h"

#include <QByteArray>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <memory>

namespace rtf { struct PageSetup; }
class QPagedPaintDevice;
class QPainter;
class QTextCursor;
class QTextDocument;
class QTextFrame;
namespace systemnah { class ProzessLauf; }
namespace systemnah { struct ProzessErgebnis; }

namespace wp {

class Kopfzeilen;

// Stream types of the document's load and save.
enum StreamType { stPlainText = 1, stOwn = 3, stHTML = 4, stRTF = 5, stWord = 9, stXML = 10, stCSS = 11,
                  stPDF = 12 };

// The stream type a file name asks for, by its last three characters (any case, no dot needed) and
// the endings "HTML" and "DOCX": TXM 3, RTF 5, HTM/HTML 4, DOC/DOCX 9, XML 10, CSS 11, PDF 12, anything else 1.
int GetStreamType(const QString &name);
// A name ending in .docx: such a file is read as Word, but never written (our Word files are RTF).
bool istDocx(const QString &name);

// The own file format (.txm): a 30-byte head, then the document's own data (stream type 3, our
// RTF). The head holds the marker 23 and the page values, little-endian; it is written, not read.
namespace txm {
inline constexpr int HeadSize = 30;
inline constexpr int Marker = 23;
QByteArray head(int marginL, int marginT, int marginR, int marginB, int pageHeight, int pageWidth);
} // namespace txm

// A rich-text document without any window: the text (a QTextDocument), page size and margins in
// twips, load and save by stream type, pages laid out at a fixed 96 dots per inch (15 twips to a
// layout unit) whatever the screen, page drawing for screen, preview, printer and PDF, and the
// kinds of the next undo and redo.
//
// Text and setText use paragraph ends as CR LF.
class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    QTextDocument *textDocument() const { return m_doc.get(); }

    // ---- load and save ----
    // Reads the file from byte offset on: in place of the content, or at the cursor (at the end
    // without one) with insert. A file that cannot be read leaves the content as it was.
    richtext::RichTextError Load(const QString &file, qint64 offset, int streamType, bool insert = false,
                       QTextCursor *at = nullptr);
    // A binary Word file from antiword's run (wordimport::antiwordCall) in place of the content.
    richtext::RichTextError LoadAntiwordResult(const systemnah::ProzessErgebnis &result);
    // Writes the document (or the selection of sel) from byte offset on; the bytes in front stay,
    // nothing old stays behind, a failure leaves the file as it was. PDF is written whole (offset
    // ignored); Word as RTF; 10 our own XML; 11 the formats as CSS rules.
    richtext::RichTextError Save(const QString &file, qint64 offset, int streamType, bool selectionOnly = false,
                       const QTextCursor *sel = nullptr);
    // The data of a stream type (for a .txm file without its head).
    QByteArray bytes(int streamType, richtext::RichTextError &err, bool selectionOnly = false,
                     const QTextCursor *sel = nullptr);

    // Whole files by the stream type of their name. LoadFile: a .txm file is read from byte 30
    // (shorter or not ours: an error); page values the file gives replace the document's, those it
    // does not give keep them. SaveFile: a .txm file gets its head and the data in one write; HTML,
    // RTF, Word and PDF are written with the current page values. ExportFile writes like SaveFile.
    richtext::RichTextError LoadFile(const QString &path);
    richtext::RichTextError SaveFile(const QString &path);
    richtext::RichTextError ExportFile(const QString &path) { return SaveFile(path); }
    // Loads like LoadFile, but a binary Word file is converted by antiword without waiting: Loaded
    // reports the end from the event loop (for every other file before LoadFileAsync returns).
    // While antiword runs the content stays as it was; another load or CancelLoad ends the run
    // without a report.
    void LoadFileAsync(const QString &path);
    void CancelLoad();
    bool Loading() const { return m_run != nullptr; }
    // A file is being read into the document (its pages are off meanwhile).
    bool reading() const { return m_reading; }

    // 0..5: page width, height, left, top, right, bottom margin as the last Load found them (0 when
    // the file gave none) and as the next Save writes them; 9 the style-sheet mode (0..3); 8 is the
    // style-sheet file. 37 and 38 are accepted and have no effect.
    // HTML saved by name (SaveFile) follows the style mode: 0 and 1 keep the page rule in the page's
    // own style block; 2 and 3 write the page rule and the formats' rules into the style file
    // (attribute 8, beside the page when it names no folder; empty: the page's name with .css)
    // and link it, 2 only when that file is not there yet, 3 every time.
    int LoadSaveAttribute(int index) const;
    void setLoadSaveAttribute(int index, int value);
    QString StyleSheetFile() const { return m_styleSheetFile; }
    void setStyleSheetFile(const QString &f) { m_styleSheetFile = f; }

    // Page values in twips; a new document is A4 with 1 inch margins.
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int PageMarginL() const { return m_margin[0]; }
    int PageMarginT() const { return m_margin[1]; }
    int PageMarginR() const { return m_margin[2]; }
    int PageMarginB() const { return m_margin[3]; }
    void setPageWidth(int twips);
    void setPageHeight(int twips);
    void setPageMarginL(int twips);
    void setPageMarginT(int twips);
    void setPageMarginR(int twips);
    void setPageMarginB(int twips);

    QString Text() const;
    void setText(const QString &text);
    // Headers and footers (they go with the document into RTF, .txm and Word files).
    Kopfzeilen &kopfzeilen() const { return *m_kopf; }
    // Empties the document: text, formats, undo, page values back to the defaults.
    void ResetContents();

    // ---- pages ----
    // The page in layout units (96 per inch).
    QSizeF pageSize() const;
    // Lays the text out in pages from now on (done by every call that needs the pages).
    void needPages() const;
    bool pagesOn() const { return m_pagesOn; }
    int CurrentPages() const;
    // Draws page n (from 1) with its top left at the painter's origin; scale 1 is 96 dots per inch
    // at 100 %.
    void drawPage(QPainter *painter, int page, double scale) const;
    int PrintZoom() const { return m_printZoom; }
    void setPrintZoom(int percent); // 10..400
    // Draws page n at the print zoom onto the painter's device.
    richtext::RichTextError PrintPage(QPainter *painter, int page) const;
    // Pages from..to (clamped to the document) in copies onto the device (a printer or a PDF
    // writer), the page size set to the document's.
    richtext::RichTextError PrintDoc(QPagedPaintDevice *device, int fromPage, int toPage, int copies = 1) const;

    // ---- paragraph lines of the paragraphs sel touches (Absatzlinien.cpp) ----
    // Style bits 1 left, 2 right, 4 top, 8 bottom, 16 tab lines, 32 single, 64 double, 128 joined;
    // 256, 512, 1024, 2048, 4096 name the left, right, top, bottom and tab lines as off. Setting:
    // a part without either bit stays as it is. Width and distance to the text in twips, -1 when
    // the paragraphs differ; below 0 they are not set.
    int FrameStyle(const QTextCursor &sel) const;
    void setFrameStyle(const QTextCursor &sel, int style);
    int FrameLineWidth(const QTextCursor &sel) const;
    void setFrameLineWidth(const QTextCursor &sel, int twips);
    int FrameDistance(const QTextCursor &sel) const;
    void setFrameDistance(const QTextCursor &sel, int twips);

    // ---- undo ----
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // The kind of the next undo: 0 none, 1 typing, 2 deleting, 3 formatting; of the next redo:
    // 0 none, 10, 11, 12.
    int UndoKind() const;
    int RedoKind() const;

    // Loads and resets inside a Quiet report no change.
    struct Quiet
    {
        explicit Quiet(Document &d) : d(d) { ++d.m_quiet; }
        ~Quiet() { --d.m_quiet; }
        Document &d;
    };

signals:
    // A real change of the text, its formats or the page values; never during Load or Reset.
    void Change();
    // The undo and redo state may have changed.
    void Notify();
    // The page size or margins changed, or the pages were laid out for the first time.
    void pageChanged();
    // The end of LoadFileAsync.
    void Loaded(const richtext::RichTextError &result);

private:
    richtext::RichTextError deserialize(const QByteArray &data, int type, bool insert, QTextCursor *at,
                              const QString &file);
    void applyPageSetup();
    // HTML with the style options 2 and 3: the style rules in a file of their own, linked.
    richtext::RichTextError saveHtmlWithStyleFile(const QString &path);
    QString styleFilePath(const QString &htmlPath) const;
    void setLoadAttributes(const rtf::PageSetup *page);
    void layoutPages();
    void onContentsChange(int from, int removed, int added);
    void onUndoCommandAdded();
    void pageValueChanged();
    void keepMargins();

    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<Kopfzeilen> m_kopf;
    const systemnah::ProzessErgebnis *m_antiwordResult = nullptr;
    std::unique_ptr<systemnah::ProzessLauf> m_run; // antiword, while LoadFileAsync waits for it
    int m_pageWidth = 11906, m_pageHeight = 16838; // A4
    int m_margin[4] = {1440, 1440, 1440, 1440};
    int m_attr[6] = {0, 0, 0, 0, 0, 0};
    int m_styleSheetMode = 0;
    QString m_styleSheetFile;
    int m_printZoom = 100;
    int m_quiet = 0;
    bool m_reading = false;
    mutable bool m_pagesOn = false;
    // Kind of every step on the document's undo stack (the ones behind availableUndoSteps() are
    // the redo steps); the last one is open until its change is seen.
    QVector<int> m_kinds;
    int m_forcedKind = 0;
    QTextFrame *m_root = nullptr; // the root frame the margins were set on
    bool m_kindOpen = false;
};

} // namespace wp
