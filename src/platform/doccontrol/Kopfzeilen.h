#pragma once
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <memory>

class QFont;
class QPaintDevice;
class QPainter;
class QTextDocument;
namespace rtf { struct WriteOptions; }

namespace wp {

class Document;

// The parts as bits: header, first-page header, footer, first-page footer; 16 is the body.
enum KopfFussArt { kfKopf = 1, kfKopfErste = 2, kfFuss = 4, kfFussErste = 8, kfText = 16 };

// Headers and footers of a document: four texts of their own, the bits of the parts the pages
// show and the distances from the page edge (index 1 the header's from the top, index 4 the
// footer's from the bottom) in twips. Page 1 shows the first-page header or footer while its bit
// is set; every other page (page 1 too without that bit) the header or footer while its bit is
// set. A part whose bit goes keeps its text.
class Kopfzeilen : public QObject
{
    Q_OBJECT
public:
    static constexpr int StandardAbstand = 567; // 10 mm

    Kopfzeilen(QPaintDevice *layoutDevice, const QFont &font, QObject *parent = nullptr);
    ~Kopfzeilen() override;

    int bits() const { return m_bits; }
    void setBits(int bits); // 0..15; others are ignored
    // Index 1 header, 4 footer; other indices give 0 and are ignored.
    int abstand(int index) const;
    void setAbstand(int index, int twips); // 0..32767
    // The text of a part (1, 2, 4 or 8), else nullptr.
    QTextDocument *teil(int art) const;

    // The part page n shows above (kopf) or below: 1, 2, 4, 8, or 0 for none.
    int artAufSeite(int page, bool kopf) const;
    // Where a part stands on a page, in layout units from the page's top left (margins in twips).
    QRectF bereich(int art, const QSizeF &page, int marginL) const;
    // The parts of page n, the page's top left at the painter's origin.
    void zeichnen(QPainter &p, int page, const QSizeF &pageSize, int marginL) const;
    // The width the parts are laid out in, in layout units.
    void setBreite(int px);

    // Back to a new document's: no parts, empty texts, 10 mm distances.
    void leeren();
    // The parts of an RTF file (none when it has none).
    void ausRtf(const QByteArray &rtf);
    // Puts the parts into the options of the RTF writer: every part whose bit is set or that has
    // text, \titlepg with a first-page part, the distances (with parts or when not the standard).
    void fuerRtf(rtf::WriteOptions &o) const;

signals:
    // The bits, a distance or the text of a part changed (also while a file is read).
    void geaendert();

private:
    std::unique_ptr<QTextDocument> m_teile[4];
    int m_bits = 0;
    int m_abstand[2] = {StandardAbstand, StandardAbstand};
};

// The width the parts of the document are laid out in: whole layout units between the side margins.
int kopfBreite(const Document &d);

} // namespace wp
