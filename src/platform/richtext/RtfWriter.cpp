/*
 * Turns a QTextDocument, or a character range of it, into RTF bytes, and also turns a document
 * into plain text. rtf::write copies a partial range into a scratch document, then a Writer walks
 * the root frame: child frames recurse, tables become rows of cells, blocks get paragraph words,
 * and fragments get character words and escaped text. While the body builds up in m_body, the
 * fonts, colours and lists it meets are numbered into tables. run() prints those tables into the
 * header only after the body and the header and footer parts are written, so every index the body
 * uses has an entry. plaintext::text flattens blocks into CRLF lines, with the cells of a table
 * row separated by tabs.
 */
#include "platform/richtext/Absatzrahmen.h"
#include "platform/richtext/Bildlage.h"
#include "platform/richtext/CodePage.h"
#include "platform/richtext/Rtf.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextCursor>
#include <cmath>

#include <utility>

using ui::inTwips;

namespace {
// The mark a list item shows: a bullet for bulleted lists (Qt gives them only the suffix), else
// its number with the suffix.
QString listenzeichen(const QTextList *l, const QTextBlock &b)
{
    // Bullet styles return a fixed sign, because Qt's item text for them holds only the suffix.
    switch (l->format().style()) {
    case QTextListFormat::ListDisc: return QString(QChar(0x2022));
    case QTextListFormat::ListCircle: return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare: return QString(QChar(0x25AA));
    default: break;
    }
    // Any other style, or a style Qt gives no text for, falls back to the bullet.
    const QString mark = l->itemText(b);
    return mark.isEmpty() ? QString(QChar(0x2022)) : mark;
}
} // namespace

namespace rtf {

namespace {

// Writes one document's RTF in a single run() call. The body text goes into m_body, and the font,
// colour and list tables fill up as the body is written. Those tables are printed only after the
// body, so run() must write every part before it builds the header.
class Writer
{
public:
    explicit Writer(const QTextDocument *doc) : m_doc(doc) {}
    QByteArray run(const WriteOptions &options);

private:
    void collect(const QTextFrame *frame);
    void collectBlock(const QTextBlock &b);
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &b, bool inTable, bool last);
    void writeParaProps(const QTextBlockFormat &f, bool inTable, const QTextList *list = nullptr);
    void writeCharProps(const QTextCharFormat &f);
    // `symbol`: the run is in a symbol font, whose bytes a reader takes as that font's signs; every
    // character then goes as its Unicode value.
    void writeText(const QString &s, bool symbol = false);
    void writeImage(const QTextImageFormat &f);
    int fontIndex(const QString &family);
    int colorIndex(const QColor &c);

    const QTextDocument *m_doc;
    // The RTF after the header; writeText and the other write methods always append here.
    QByteArray m_body;
    QStringList m_fonts;
    // Maps a family name to its place in m_fonts, which is the number used after \f.
    QHash<QString, int> m_fontIdx;
    QList<QColor> m_colors;
    // Keyed by QColor::rgb(), so colours that are equal in red, green and blue share one \cf
    // number.
    QHash<QRgb, int> m_colorIdx;
    // the lists in the order of their first paragraph; \ls and \listid are the place + 1
    QList<const QTextList *> m_lists;
    // Holds 0 for a list not yet met; see writeParaProps.
    QHash<const QTextList *, int> m_listIds;
    // Suppresses \page before the first block of each document written, including every header and
    // footer.
    bool m_firstBlock = true;
    int m_textWidth = 9026; // twips between the page margins (A4, 1 inch margins)
};

// The list table for readers that number by \ls: nine levels of the list's numbering each.
QByteArray listTable(const QList<const QTextList *> &lists)
{
    // With no lists, nothing is emitted, so the header carries no empty list tables.
    if (lists.isEmpty())
        return {};
    QByteArray t = "{\\*\\listtable";
    QByteArray o = "{\\*\\listoverridetable";
    for (int i = 0; i < lists.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        // The \levelnfc value stays 0 for decimal and any other unlisted style.
        int nfc = 0;
        switch (lists[i]->format().style()) {
        case QTextListFormat::ListUpperRoman: nfc = 1; break;
        case QTextListFormat::ListLowerRoman: nfc = 2; break;
        case QTextListFormat::ListUpperAlpha: nfc = 3; break;
        case QTextListFormat::ListLowerAlpha: nfc = 4; break;
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare: nfc = 23; break;
        default: break;
        }
        t.append("{\\list\\listtemplateid").append(id);
        // All nine levels get the same numbering style, so an \ilvl above 0 keeps the list's look.
        for (int level = 0; level < 9; ++level) {
            const QByteArray n = QByteArray::number(nfc);
            t.append("{\\listlevel\\levelnfc").append(n).append("\\levelnfcn").append(n);
            t.append("\\leveljc0\\levelfollow0\\levelstartat1");
            // Bullet levels show one character, U+2022, with '?' as the fallback byte for readers
            // without Unicode.
            if (nfc == 23)
                t.append("{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}");
            else
                t.append("{\\leveltext\\'02\\'0").append(char('0' + level)).append(".;}{\\levelnumbers\\'01;}}");
        }
        t.append("{\\listname ;}\\listid").append(id).append('}');
        // Each override has the same number as its list, so \lsN in the body refers to list N.
        o.append("{\\listoverride\\listid").append(id).append("\\listoverridecount0\\ls").append(id).append('}');
    }
    t.append("}\n");
    o.append("}\n");
    return t + o;
}

int Writer::fontIndex(const QString &family)
{
    // The first family asked for gets index 0; run() requests the default font first, so it
    // matches \deff0.
    auto it = m_fontIdx.constFind(family);
    if (it != m_fontIdx.constEnd())
        return *it;
    const int i = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIdx.insert(family, i);
    return i;
}

int Writer::colorIndex(const QColor &c)
{
    const QRgb key = c.rgb();
    auto it = m_colorIdx.constFind(key);
    if (it != m_colorIdx.constEnd())
        return *it;
    m_colors.append(c);
    // The colour table opens with an empty entry (see run), so the first real colour is number 1.
    const int i = int(m_colors.size()); // index 0 is "auto"
    m_colorIdx.insert(key, i);
    return i;
}

void Writer::writeText(const QString &s, bool symbol)
{
    QByteArray &o = m_body;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (symbol && c >= 0x20 && c != QChar::ObjectReplacementCharacter && c != QChar::LineSeparator) {
            o.append("\\u");
            o.append(QByteArray::number(int(qint16(c))));
            o.append('?');
        } else if (c == '\\' || c == '{' || c == '}') {
            o.append('\\');
            o.append(char(c));
        } else if (c == '\t') {
            o.append("\\tab ");
        } else if (c == QChar::LineSeparator || c == '\n') {
            o.append("\\line ");
        } else if (c == 0xA0) {
            o.append("\\~");
        } else if (c == 0xAD) {
            o.append("\\-");
        } else if (c == 0x2011) {
            o.append("\\_");
        } else if (c == '\r' || c == QChar::ObjectReplacementCharacter) {
            // nothing
        } else if (c >= 0x20 && c < 0x80) {
            o.append(char(c));
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            o.append("\\'");
            o.append(hex[c >> 4]);
            o.append(hex[c & 15]);
        } else {
            const int b = codepage::encode1252(c);
            if (b >= 0) {
                static const char hex[] = "0123456789abcdef";
                o.append("\\'");
                o.append(hex[b >> 4]);
                o.append(hex[b & 15]);
            } else {
                o.append("\\u");
                o.append(QByteArray::number(int(qint16(c))));
                o.append('?');
            }
        }
    }
}

void Writer::writeCharProps(const QTextCharFormat &f)
{
    QByteArray &o = m_body;
    // \plain resets all character words first, so each run states its full format and nothing
    // carries over from the previous run.
    o.append("\\plain");
    const QStringList fam = f.fontFamilies().toStringList();
    const QString family = !fam.isEmpty() ? fam.first() : m_doc->defaultFont().family();
    o.append("\\f").append(QByteArray::number(fontIndex(family)));
    // The size falls back from the format to the document's default font, then to 12 pt. \fs
    // counts half points, so 10.5 pt becomes \fs21.
    double pt = f.fontPointSize();
    if (pt <= 0)
        pt = m_doc->defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    o.append("\\fs").append(QByteArray::number(qRound(pt * 2)));
    if (f.fontWeight() >= QFont::DemiBold)
        o.append("\\b");
    if (f.fontItalic())
        o.append("\\i");
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::DotLine: o.append("\\uld"); break;
    case QTextCharFormat::WaveUnderline: o.append("\\ulwave"); break;
    default: o.append("\\ul"); break;
    }
    if (f.fontUnderline() && f.underlineStyle() == QTextCharFormat::NoUnderline)
        o.append("\\ul");
    if (f.fontStrikeOut())
        o.append("\\strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        o.append("\\super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        o.append("\\sub");
    // Only brushes set on the format are written, so inherited text stays at the reader's auto
    // colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        o.append("\\cf").append(QByteArray::number(colorIndex(f.foreground().color())));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        o.append("\\highlight").append(QByteArray::number(colorIndex(f.background().color())));
    o.append(' ');
}

void Writer::writeParaProps(const QTextBlockFormat &f, bool inTable, const QTextList *list)
{
    QByteArray &o = m_body;
    // \pard resets all paragraph words, so only what differs from the defaults needs to be
    // written.
    o.append("\\pard");
    if (inTable)
        o.append("\\intbl");
    // Left alignment writes nothing because it is RTF's default.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        o.append("\\qc");
    else if (a & Qt::AlignRight)
        o.append("\\qr");
    else if (a & Qt::AlignJustify)
        o.append("\\qj");
    auto tw = [](double px) { return QByteArray::number(inTwips(px)); };
    if (list) {
        // the text at \li, the mark a gap in front of it
        const QTextListFormat lf = list->format();
        // The gap between mark and text is in twips; without the property it is 360, a quarter
        // inch.
        const int gap = lf.hasProperty(ListGapProperty) ? lf.intProperty(ListGapProperty) : 360;
        const int level = std::max(1, lf.indent());
        // The old \pn numbering is written for readers that do not know the list table; \ls below
        // serves the others.
        o.append("{\\*\\pn");
        switch (lf.style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare: o.append("\\pnlvlblt"); break;
        case QTextListFormat::ListUpperAlpha: o.append("\\pnlvlbody\\pnucltr"); break;
        case QTextListFormat::ListLowerAlpha: o.append("\\pnlvlbody\\pnlcltr"); break;
        case QTextListFormat::ListUpperRoman: o.append("\\pnlvlbody\\pnucrm"); break;
        case QTextListFormat::ListLowerRoman: o.append("\\pnlvlbody\\pnlcrm"); break;
        default: o.append("\\pnlvlbody\\pndec"); break;
        }
        o.append("\\pnindent").append(QByteArray::number(gap));
        if (lf.style() == QTextListFormat::ListDisc || lf.style() == QTextListFormat::ListCircle
            || lf.style() == QTextListFormat::ListSquare)
            o.append("{\\pntxtb\\u8226?}}");
        else
            o.append("\\pnstart1{\\pntxta .}}");
        // operator[] inserts 0 for a new list. The list is then appended and gets its 1-based
        // place, the same number listTable gives it.
        int &id = m_listIds[list];
        if (id == 0) {
            m_lists.append(list);
            id = int(m_lists.size());
        }
        o.append("\\ls").append(QByteArray::number(id));
        // Level 1 leaves \ilvl out, since 0 is the default.
        if (level > 1)
            o.append("\\ilvl").append(QByteArray::number(level - 1));
        // The text starts at the block margin plus one ListLevelTwips step per level. The negative
        // \fi puts the mark gap twips before it, at level 1 with gap 360, for example.
        o.append("\\li").append(QByteArray::number(inTwips(f.leftMargin()) + level * ListLevelTwips));
        o.append("\\fi").append(QByteArray::number(-gap));
    } else {
        if (f.leftMargin() != 0)
            o.append("\\li").append(tw(f.leftMargin()));
        if (f.textIndent() != 0)
            o.append("\\fi").append(tw(f.textIndent()));
    }
    if (f.rightMargin() != 0)
        o.append("\\ri").append(tw(f.rightMargin()));
    if (f.headingLevel() > 0 && f.headingLevel() <= 9)
        o.append("\\outlinelevel").append(QByteArray::number(f.headingLevel() - 1));
    if (f.topMargin() != 0)
        o.append("\\sb").append(tw(f.topMargin()));
    if (f.bottomMargin() != 0)
        o.append("\\sa").append(tw(f.bottomMargin()));
    // line spacing: a share of a line in 240ths, or twips at least / exactly (below 0)
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Qt's percentage is turned into 240ths of a line: 150% gives 360. Exactly 100% gives 240,
        // the default, and writes nothing.
        if (const int n = int(std::lround(f.lineHeight() * 240 / 100)); n > 0 && n != 240)
            o.append("\\sl").append(QByteArray::number(n)).append("\\slmult1");
        break;
    case QTextBlockFormat::FixedHeight:
        if (inTwips(f.lineHeight()) > 0)
            o.append("\\sl-").append(tw(f.lineHeight())).append("\\slmult0");
        break;
    case QTextBlockFormat::MinimumHeight:
        if (inTwips(f.lineHeight()) > 0)
            o.append("\\sl").append(tw(f.lineHeight())).append("\\slmult0");
        break;
    default:
        break;
    }
    // When absatzrahmen::tabLinien holds, every tab stop is written as a vertical bar (\tb), with
    // no alignment word.
    const bool balken = absatzrahmen::tabLinien(f);
    for (const QTextOption::Tab &t : f.tabPositions()) {
        if (!balken) {
            switch (t.type) {
            case QTextOption::RightTab: o.append("\\tqr"); break;
            case QTextOption::CenterTab: o.append("\\tqc"); break;
            case QTextOption::DelimiterTab: o.append("\\tqdec"); break;
            default: break;
            }
        }
        o.append(balken ? "\\tb" : "\\tx").append(tw(t.position));
    }
    // Whatever absatzrahmen::rtf gives for this format is appended after the tab stops.
    o.append(absatzrahmen::rtf(f));
    o.append(' ');
}

void Writer::writeImage(const QTextImageFormat &f)
{
    // The image is looked up as a resource under the format's name. A QImage, a QPixmap or encoded
    // bytes are accepted; anything else leaves the image null and nothing is written.
    const QVariant res = m_doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage img;
    if (res.canConvert<QImage>() && res.typeId() == QMetaType::QImage)
        img = res.value<QImage>();
    else if (res.typeId() == QMetaType::QPixmap)
        img = res.value<QPixmap>().toImage();
    else if (res.typeId() == QMetaType::QByteArray)
        img.loadFromData(res.toByteArray());
    if (img.isNull())
        return;
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The shown size is the format's size when one is set, otherwise the pixel size; both are
    // turned into twips by inTwips.
    const double w = f.width() > 0 ? f.width() : img.width();
    const double h = f.height() > 0 ? f.height() : img.height();
    QByteArray &o = m_body;
    o.append("{\\pict\\pngblip\\picw").append(QByteArray::number(img.width()));
    o.append("\\pich").append(QByteArray::number(img.height()));
    o.append("\\picwgoal").append(QByteArray::number(inTwips(w)));
    o.append("\\pichgoal").append(QByteArray::number(inTwips(h)));
    // The placement is read from the format, then its lage field is replaced by what lageVon works
    // out from the document.
    bildlage::Bildlage lage = bildlage::lesen(f);
    lage.lage = bildlage::lageVon(m_doc, f);
    o.append(bildlage::rtf(lage));
    o.append('\n');
    const QByteArray hex = png.toHex();
    // The PNG hex is split into lines of 128 characters.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        o.append(hex.mid(i, 128));
        o.append('\n');
    }
    o.append('}');
}

void Writer::writeBlock(const QTextBlock &b, bool inTable, bool last)
{
    const QTextBlockFormat bf = b.blockFormat();
    // A forced page break before any block except the first becomes \page.
    if (!m_firstBlock && bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_body.append("\\page");
    m_firstBlock = false;
    const QTextList *list = b.textList();
    writeParaProps(bf, inTable, list);
    // The \pntext group repeats the visible mark followed by a tab, for readers without numbering.
    if (list) {
        // the mark as text for readers without numbering
        writeCharProps(b.charFormat());
        m_body.append("{\\pntext ");
        writeText(listenzeichen(list, b));
        m_body.append("\\tab}");
    }
    bool any = false;
    int field = 0; // the field whose result is being written
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QTextCharFormat cf = frag.charFormat();
        // Fragments are grouped by FieldIdProperty. When the id changes, an open field's \fldrslt
        // and \field groups are closed, and a nonzero new id opens a field whose instruction is
        // written first.
        if (const int id = cf.intProperty(FieldIdProperty); id != field) {
            if (field != 0)
                m_body.append("}}");
            if (id != 0) {
                m_body.append("{\\field{\\*\\fldinst ");
                writeText(cf.stringProperty(FieldInstructionProperty));
                m_body.append("}{\\fldrslt ");
            }
            field = id;
        }
        writeCharProps(cf);
        any = true;
        if (cf.isImageFormat()) {
            const QString t = frag.text();
            // One image fragment can hold several object replacement characters; each one writes
            // the image again.
            for (QChar c : t)
                if (c == QChar::ObjectReplacementCharacter)
                    writeImage(cf.toImageFormat());
        } else {
            const QStringList fam = cf.fontFamilies().toStringList();
            const QString family = !fam.isEmpty() ? fam.first() : m_doc->defaultFont().family();
            // The symbol test uses the same family choice as writeCharProps.
            writeText(frag.text(), codepage::isSymbolFont(family));
        }
    }
    if (field != 0)
        m_body.append("}}");
    // A block with no fragments still gets character words, so an empty paragraph keeps its font
    // and size.
    if (!any)
        writeCharProps(b.charFormat());
    // Table cells end without \par; writeTable writes \par between blocks and \cell after the last
    // one.
    if (inTable)
        return;
    if (!last) {
        // A following block that starts a page gets \page in place of \par.
        const QTextBlock nb = b.next();
        // \page ends a paragraph with text; an empty one needs its \par as well.
        if (!(nb.isValid() && (nb.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            || b.length() <= 1)
            m_body.append("\\par\n");
        else
            m_body.append('\n');
    }
}

// The right edges of the columns in twips from the table's left edge, as the page shows them:
// empty when the document is not laid out.
QVector<int> laidOutEdges(const QTextTable *t)
{
    const QTextDocument *doc = t->document();
    // A page width of 0 or less means the layout is not paged, and the format is used instead.
    if (doc->pageSize().width() <= 0)
        return {};
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QRectF frame = layout->frameBoundingRect(const_cast<QTextTable *>(t));
    if (frame.width() <= 0)
        return {};
    // where the text of each column begins, from a cell of that column alone
    const int cols = t->columns();
    // -1 marks a column whose left edge has not been found yet. The row loop stops for each column
    // once a cell that starts in that column and spans only it gives the edge.
    QVector<double> left(cols, -1);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < t->rows() && left[c] < 0; ++r) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.column() == c && cell.columnSpan() == 1)
                left[c] = layout->blockBoundingRect(cell.firstCursorPosition().block()).x();
        }
    QVector<int> edges;
    for (int c = 1; c <= cols; ++c) {
        // the table's own lines stand outside its columns
        const double x = c < cols ? left[c] - left[0] : frame.width() - 2 * t->format().border();
        // If any column has no single-column cell, or an edge is not positive, the whole layout is
        // dropped.
        if ((c < cols && left[c] < 0) || left[0] < 0 || x <= 0)
            return {};
        edges.append(inTwips(x));
    }
    // Edges that do not rise strictly also drop the layout, so every width it gives is positive.
    for (int c = 1; c < cols; ++c)
        if (edges[c] <= edges[c - 1])
            return {};
    return edges;
}

// The column widths in twips, each with its share of the lines and the space between cells: as the
// page shows them when it is laid out, else from the format: fixed widths as they stand,
// percentages of the table's width, the table's width a percentage of the text width; columns
// without a width share what is left equally.
QVector<int> columnWidths(const QTextTable *t, int textWidth)
{
    if (const QVector<int> edges = laidOutEdges(t); !edges.isEmpty()) {
        QVector<int> w;
        int prev = 0;
        for (int e : edges)
            w.append(e - std::exchange(prev, e));
        return w;
    }
    const QTextTableFormat tf = t->format();
    const int cols = t->columns();
    const QTextLength tl = tf.width();
    int tableWidth = textWidth;
    // Without a width, the table takes the whole text width.
    if (tl.type() == QTextLength::FixedLength)
        tableWidth = inTwips(tl.rawValue());
    else if (tl.type() == QTextLength::PercentageLength)
        tableWidth = qRound(textWidth * tl.rawValue() / 100.0);
    const QList<QTextLength> c = tf.columnWidthConstraints();
    QVector<int> w(cols, -1);
    int used = 0, open = 0;
    for (int i = 0; i < cols; ++i) {
        if (i < c.size() && c[i].type() == QTextLength::FixedLength)
            w[i] = inTwips(c[i].rawValue() + 2 * tf.border() + tf.cellSpacing());
        else if (i < c.size() && c[i].type() == QTextLength::PercentageLength)
            w[i] = qRound(tableWidth * c[i].rawValue() / 100.0);
        if (w[i] >= 0)
            used += w[i];
        else
            ++open;
    }
    // Columns without a width share what is left. For example, with a table width of 9026, three
    // columns and one at 50% (4513), the two others get 2256 each. When nothing is left they get
    // 1440 twips, one inch.
    const int share = open > 0 ? std::max(tableWidth - used, 0) / open : 0;
    for (int &x : w)
        if (x < 0)
            x = share > 0 ? share : 1440;
        else
            x = std::max(x, 1);
    return w;
}

// The lines of every cell (\clbrdrt ... with \brdrs and \brdrwN in twips); a table without lines
// names them as none, so that a reader does not draw its own.
QByteArray cellBorders(const QTextTableFormat &tf)
{
    QByteArray line;
    // A zero width or the None style becomes \brdrnone on all four sides.
    if (tf.border() <= 0 || tf.borderStyle() == QTextFrameFormat::BorderStyle_None) {
        line = "\\brdrnone";
    } else {
        switch (tf.borderStyle()) {
        case QTextFrameFormat::BorderStyle_Double: line = "\\brdrdb"; break;
        case QTextFrameFormat::BorderStyle_Dotted: line = "\\brdrdot"; break;
        case QTextFrameFormat::BorderStyle_Dashed: line = "\\brdrdash"; break;
        default: line = "\\brdrs"; break;
        }
        // The line width is clamped to between 1 and 75 twips.
        line.append("\\brdrw").append(QByteArray::number(std::clamp(inTwips(tf.border()), 1, 75)));
    }
    QByteArray o;
    for (const char *side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
        o.append(side).append(line);
    return o;
}

void Writer::writeTable(const QTextTable *t)
{
    const QTextTableFormat tf = t->format();
    const int cols = t->columns();
    const QVector<int> widths = columnWidths(t, m_textWidth);
    const QByteArray borders = cellBorders(tf);
    // the room around the cells' text, and between the cells (half of it on either side)
    const QByteArray pad = QByteArray::number(std::max(0, inTwips(tf.cellPadding())));
    // The row definition is built once and repeated for every row. The paddings are in twips,
    // which the f3 words declare.
    QByteArray row = "\\trowd\\trgaph" + pad + "\\trpaddl" + pad + "\\trpaddt" + pad + "\\trpaddr" + pad + "\\trpaddb" + pad
                     + "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3";
    if (tf.cellSpacing() > 0) {
        // The cell spacing is split in half on each side of a cell.
        const QByteArray half = QByteArray::number(inTwips(tf.cellSpacing() / 2));
        row += "\\trspdl" + half + "\\trspdt" + half + "\\trspdr" + half + "\\trspdb" + half
               + "\\trspdfl3\\trspdft3\\trspdfr3\\trspdfb3";
    }
    for (int r = 0; r < t->rows(); ++r) {
        m_body.append(row);
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            // \cellx takes the running right edge, so it is the sum of the widths so far.
            x += widths[c];
            m_body.append(borders).append("\\cellx").append(QByteArray::number(x));
        }
        m_body.append('\n');
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt returns the spanning cell for every position it covers. Only its top-left
            // position writes the content; the others get an empty table paragraph.
            if (cell.row() == r && cell.column() == c) {
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (b.isValid()) {
                        writeBlock(b, true, true);
                        // \par separates the blocks inside a cell, so the cell's last block is not
                        // followed by one.
                        if (b.next().isValid() && b.next().position() <= cell.lastPosition())
                            m_body.append("\\par ");
                    }
                }
            } else {
                m_body.append("\\pard\\intbl ");
            }
            m_body.append("\\cell\n");
        }
        m_body.append("\\row\n");
    }
    // \pard after the last \row ends table mode for the paragraphs that follow.
    m_body.append("\\pard ");
}

void Writer::writeFrame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // Tables are written as RTF rows. Other child frames are written inline, keeping the
            // caller's table flag.
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child, inTable);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        // last is true only for the document's final block, which therefore gets no closing \par.
        writeBlock(b, inTable, !b.next().isValid());
    }
}

QByteArray Writer::run(const WriteOptions &options)
{
    const PageSetup &page = options.page;
    // The page values are in twips, as they are written straight into \paperw and \margl. The text
    // width is taken only when it comes out positive.
    if (page.paperWidth > 0 && page.paperWidth - page.marginLeft - page.marginRight > 0)
        m_textWidth = page.paperWidth - page.marginLeft - page.marginRight;
    // The default family is registered first so that it becomes \f0.
    fontIndex(m_doc->defaultFont().family());
    writeFrame(m_doc->rootFrame(), false);
    // headers and footers: each its own group, ended by \par as a paragraph of its own
    QByteArray parts;
    const QTextDocument *const body = m_doc;
    for (const SectionPart &p : options.parts) {
        if (!p.doc)
            continue;
        // Each header or footer part is written into an empty m_body while the body is set aside.
        // The font, colour and list tables stay shared, so the header tables cover the parts too.
        const QByteArray text = std::exchange(m_body, {});
        m_doc = p.doc;
        m_firstBlock = true;
        writeFrame(m_doc->rootFrame(), false);
        parts.append("{\\").append(p.destination).append(' ').append(m_body).append("\\par}\n");
        m_body = text;
    }
    m_doc = body;
    QByteArray out;
    out.reserve(m_body.size() + 512);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset0 ");
        // writeText appends to m_body, so the body is swapped out while a font name is escaped.
        const QByteArray save = m_body;
        m_body.clear();
        writeText(m_fonts[i]);
        out.append(m_body);
        m_body = save;
        out.append(";}");
    }
    // The empty first entry is colour 0, the reader's automatic colour.
    out.append("}\n{\\colortbl ;");
    for (const QColor &c : m_colors)
        out.append("\\red").append(QByteArray::number(c.red())).append("\\green")
            .append(QByteArray::number(c.green())).append("\\blue").append(QByteArray::number(c.blue())).append(';');
    out.append("}\n");
    out.append(listTable(m_lists));
    // Values of 0 or less are left out, so the reader's defaults apply.
    auto put = [&](const char *w, int v) {
        if (v > 0)
            out.append(w).append(QByteArray::number(v));
    };
    put("\\paperw", page.paperWidth);
    put("\\paperh", page.paperHeight);
    put("\\margl", page.marginLeft);
    put("\\margr", page.marginRight);
    put("\\margt", page.marginTop);
    put("\\margb", page.marginBottom);
    // options.section is appended exactly as given.
    out.append(options.section);
    out.append("\\viewkind4\\uc1\n");
    out.append(parts);
    out.append(m_body);
    out.append("}\n");
    return out;
}

} // namespace

QByteArray write(const QTextDocument *doc, const WriteOptions &options)
{
    // characterCount includes the final block separator, so end is the last cursor position. For
    // "abc", end is 3.
    const int end = doc->characterCount() - 1;
    // Only a range smaller than the whole document is copied into a scratch document; otherwise
    // the document is written directly.
    if (options.from > 0 || (options.to >= 0 && options.to < end)) {
        QTextCursor c(const_cast<QTextDocument *>(doc));
        c.setPosition(std::clamp(options.from, 0, end));
        c.setPosition(std::clamp(options.to < 0 ? end : options.to, 0, end), QTextCursor::KeepAnchor);
        QTextDocument part;
        // The copy takes the source's default font, so the writer's fallbacks for family and size
        // come out the same.
        part.setDefaultFont(doc->defaultFont());
        QTextCursor pc(&part);
        pc.insertFragment(c.selection());
        Writer w(&part);
        return w.run(options);
    }
    Writer w(doc);
    return w.run(options);
}

} // namespace rtf

namespace plaintext {

QString decode(const QByteArray &data)
{
    // Decoding is left to textkodierung::utf8Oder1252.
    return textkodierung::utf8Oder1252(data);
}

// Output is UTF-8 without a byte order mark.
QByteArray encode(const QString &text) { return text.toUtf8(); }

QString text(const QTextDocument *doc)
{
    QString out;
    const QTextTable *table = nullptr;
    int row = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        const QTextTable *t = c.currentTable();
        // Cell row and column are read only inside a table; outside one, -1 marks no cell.
        const int r = t ? t->cellAt(b.position()).row() : -1;
        const int col = t ? t->cellAt(b.position()).column() : -1;
        if (b != doc->begin()) {
            // the cells of a row on one line, apart by tabs
            const bool nextCell = t && t == table && r == row && col != t->cellAt(b.previous().position()).column();
            out += nextCell ? QStringLiteral("\t") : QStringLiteral("\r\n");
        }
        table = t;
        row = r;
        if (const QTextList *l = b.textList()) {
            // the mark as it stands on screen, then a tab
            out += QString(QLatin1Char(' ')).repeated(std::max(0, l->format().indent() - 1) * 4);
            out += listenzeichen(l, b) + QLatin1Char('\t');
        }
        for (QChar ch : b.text()) {
            if (ch == QChar::ObjectReplacementCharacter)
                continue; // a picture has no text
            if (ch == QChar::LineSeparator || ch == QChar(u'\n'))
                out += QStringLiteral("\r\n");
            else if (ch != QChar(u'\r') && ch.unicode() != 0xFDD0 && ch.unicode() != 0xFDD1)
                out += ch;
        }
    }
    return out;
}

} // namespace plaintext
