#include "platform/richtext/CodePage.h"
#include "platform/richtext/Rtf.h"
#include "platform/ui/Twips.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <utility>

namespace rtf {

namespace {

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
    void writeParaProps(const QTextBlockFormat &f, bool inTable);
    void writeCharProps(const QTextCharFormat &f);
    void writeText(const QString &s);
    void writeImage(const QTextImageFormat &f);
    int fontIndex(const QString &family);
    int colorIndex(const QColor &c);

    const QTextDocument *m_doc;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIdx;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIdx;
    bool m_firstBlock = true;
};

int Writer::fontIndex(const QString &family)
{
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
    const int i = int(m_colors.size()); // index 0 is "auto"
    m_colorIdx.insert(key, i);
    return i;
}

void Writer::writeText(const QString &s)
{
    QByteArray &o = m_body;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == '\\' || c == '{' || c == '}') {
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
    o.append("\\plain");
    const QStringList fam = f.fontFamilies().toStringList();
    const QString family = !fam.isEmpty() ? fam.first() : m_doc->defaultFont().family();
    o.append("\\f").append(QByteArray::number(fontIndex(family)));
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
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        o.append("\\cf").append(QByteArray::number(colorIndex(f.foreground().color())));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        o.append("\\highlight").append(QByteArray::number(colorIndex(f.background().color())));
    o.append(' ');
}

void Writer::writeParaProps(const QTextBlockFormat &f, bool inTable)
{
    QByteArray &o = m_body;
    o.append("\\pard");
    if (inTable)
        o.append("\\intbl");
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        o.append("\\qc");
    else if (a & Qt::AlignRight)
        o.append("\\qr");
    else if (a & Qt::AlignJustify)
        o.append("\\qj");
    auto tw = [](double px) { return QByteArray::number(inTwips(px)); };
    if (f.leftMargin() != 0)
        o.append("\\li").append(tw(f.leftMargin()));
    if (f.rightMargin() != 0)
        o.append("\\ri").append(tw(f.rightMargin()));
    if (f.textIndent() != 0)
        o.append("\\fi").append(tw(f.textIndent()));
    if (f.topMargin() != 0)
        o.append("\\sb").append(tw(f.topMargin()));
    if (f.bottomMargin() != 0)
        o.append("\\sa").append(tw(f.bottomMargin()));
    for (const QTextOption::Tab &t : f.tabPositions())
        o.append("\\tx").append(tw(t.position));
    o.append(' ');
}

void Writer::writeImage(const QTextImageFormat &f)
{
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
    const double w = f.width() > 0 ? f.width() : img.width();
    const double h = f.height() > 0 ? f.height() : img.height();
    QByteArray &o = m_body;
    o.append("{\\pict\\pngblip\\picw").append(QByteArray::number(img.width()));
    o.append("\\pich").append(QByteArray::number(img.height()));
    o.append("\\picwgoal").append(QByteArray::number(inTwips(w)));
    o.append("\\pichgoal").append(QByteArray::number(inTwips(h)));
    o.append('\n');
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        o.append(hex.mid(i, 128));
        o.append('\n');
    }
    o.append('}');
}

void Writer::writeBlock(const QTextBlock &b, bool inTable, bool last)
{
    const QTextBlockFormat bf = b.blockFormat();
    if (!m_firstBlock && bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_body.append("\\page");
    m_firstBlock = false;
    writeParaProps(bf, inTable);
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QTextCharFormat cf = frag.charFormat();
        writeCharProps(cf);
        any = true;
        if (cf.isImageFormat()) {
            const QString t = frag.text();
            for (QChar c : t)
                if (c == QChar::ObjectReplacementCharacter)
                    writeImage(cf.toImageFormat());
        } else {
            writeText(frag.text());
        }
    }
    if (!any)
        writeCharProps(b.charFormat());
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

void Writer::writeTable(const QTextTable *t)
{
    const QTextTableFormat tf = t->format();
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    const int cols = t->columns();
    for (int r = 0; r < t->rows(); ++r) {
        m_body.append("\\trowd\\trgaph108");
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            int w = 2000;
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                w = inTwips(widths[c].rawValue());
            x += std::max(w, 1);
            m_body.append("\\cellx").append(QByteArray::number(x));
        }
        m_body.append('\n');
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() == r && cell.column() == c) {
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (b.isValid()) {
                        writeBlock(b, true, true);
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
    m_body.append("\\pard ");
}

void Writer::writeFrame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child, inTable);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        writeBlock(b, inTable, !b.next().isValid());
    }
}

QByteArray Writer::run(const WriteOptions &options)
{
    const PageSetup &page = options.page;
    fontIndex(m_doc->defaultFont().family());
    writeFrame(m_doc->rootFrame(), false);
    // headers and footers: each its own group, ended by \par as a paragraph of its own
    QByteArray parts;
    const QTextDocument *const body = m_doc;
    for (const SectionPart &p : options.parts) {
        if (!p.doc)
            continue;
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
        const QByteArray save = m_body;
        m_body.clear();
        writeText(m_fonts[i]);
        out.append(m_body);
        m_body = save;
        out.append(";}");
    }
    out.append("}\n{\\colortbl ;");
    for (const QColor &c : m_colors)
        out.append("\\red").append(QByteArray::number(c.red())).append("\\green")
            .append(QByteArray::number(c.green())).append("\\blue").append(QByteArray::number(c.blue())).append(';');
    out.append("}\n");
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
    const int end = doc->characterCount() - 1;
    if (options.from > 0 || (options.to >= 0 && options.to < end)) {
        QTextCursor c(const_cast<QTextDocument *>(doc));
        c.setPosition(std::clamp(options.from, 0, end));
        c.setPosition(std::clamp(options.to < 0 ? end : options.to, 0, end), QTextCursor::KeepAnchor);
        QTextDocument part;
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
    return textkodierung::utf8Oder1252(data);
}

QByteArray encode(const QString &text) { return text.toUtf8(); }

} // namespace plaintext
