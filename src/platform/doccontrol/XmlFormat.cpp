/*
 * Converts a QTextDocument to and from a small XML format of its own and derives CSS style rules
 * from its formats. writeXml walks the blocks and their fragments, writing one <p> per block and
 * one <r> per fragment, with margins and indent stored as twips. readXml reverses this through one
 * cursor that only appends. Any other XML is read as its plain text, one paragraph per stretch of
 * text between tags. alignName and alignOf give the alignment names that the writer, the reader
 * and the CSS share.
 */
#include "platform/doccontrol/XmlFormat.h"

#include "platform/richtext/TextModel.h"
#include "platform/ui/Twips.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using richtext::RichTextError;
using richtext::TextModel;

using ui::inTwips;
using ui::pixelAusTwips;

namespace xmlformat {

namespace {
// The root element's name; readXml treats input as this format only when its first element has
// this name, and as foreign XML otherwise.
const QString kRoot = QStringLiteral("tormandpro-document");

// Masks to the horizontal bits and tests centre, right and justify in that order, so a value with
// none of those bits, unset alignment included, is named "left".
QString alignName(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

// Inverse of alignName; an unknown or missing name gives Qt::AlignLeft, so a paragraph written
// without an align attribute comes back explicitly left-aligned.
Qt::Alignment alignOf(QStringView s)
{
    if (s == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (s == QLatin1String("right"))
        return Qt::AlignRight;
    if (s == QLatin1String("justify"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// Writes text with tabs and soft breaks as elements.
void writeRunText(QXmlStreamWriter &w, const QString &t)
{
    QString chunk;
    auto flush = [&] {
        if (!chunk.isEmpty())
            w.writeCharacters(chunk);
        chunk.clear();
    };
    // Plain characters gather in chunk and are flushed before each element, so text and elements
    // keep their order: "a\tb" becomes a, <tab/>, b. Control characters below U+0020 other than
    // tab, which XML 1.0 cannot carry, and the object replacement character are dropped.
    for (QChar c : t) {
        if (c == u'\t') {
            flush();
            w.writeEmptyElement(QStringLiteral("tab"));
        } else if (c == QChar::LineSeparator) {
            flush();
            w.writeEmptyElement(QStringLiteral("br"));
        } else if (c.unicode() >= 0x20 && c != QChar::ObjectReplacementCharacter) {
            chunk += c;
        }
    }
    flush();
}
} // namespace

// Walks the blocks in document order, writing one <p> each with one <r> per fragment;
// QXmlStreamWriter escapes the text and writes UTF-8 into out.
QByteArray writeXml(const QTextDocument *doc, const rtf::PageSetup &page)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // Page size and margins become root attributes only when positive; readXml reads a missing one
    // as 0, so a zero or negative value comes back as 0.
    const struct { const char *n; int v; } attrs[] = {
        {"pagewidth", page.paperWidth}, {"pageheight", page.paperHeight}, {"marginleft", page.marginLeft},
        {"margintop", page.marginTop}, {"marginright", page.marginRight}, {"marginbottom", page.marginBottom}};
    for (const auto &a : attrs)
        if (a.v > 0)
            w.writeAttribute(QLatin1String(a.n), QString::number(a.v));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        w.writeStartElement(QStringLiteral("p"));
        // Left or unset alignment writes no attribute; reading gives AlignLeft for both.
        if ((bf.alignment() & Qt::AlignHorizontal_Mask) && !(bf.alignment() & Qt::AlignLeft))
            w.writeAttribute(QStringLiteral("align"), alignName(bf.alignment()));
        // Margins and indent go through inTwips here and back through pixelAusTwips in readXml;
        // zero values are left out.
        if (bf.leftMargin() != 0)
            w.writeAttribute(QStringLiteral("left"), QString::number(inTwips(bf.leftMargin())));
        if (bf.rightMargin() != 0)
            w.writeAttribute(QStringLiteral("right"), QString::number(inTwips(bf.rightMargin())));
        if (bf.textIndent() != 0)
            w.writeAttribute(QStringLiteral("indent"), QString::number(inTwips(bf.textIndent())));
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            w.writeAttribute(QStringLiteral("pagebreak"), QStringLiteral("1"));
        // Each fragment is a stretch of one character format, so every <r> carries exactly one
        // format.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            w.writeStartElement(QStringLiteral("r"));
            // Any weight from DemiBold up is written as b="1" and read back as Bold, so a DemiBold
            // run returns heavier than it was.
            if (f.fontWeight() >= QFont::DemiBold)
                w.writeAttribute(QStringLiteral("b"), QStringLiteral("1"));
            if (f.fontItalic())
                w.writeAttribute(QStringLiteral("i"), QStringLiteral("1"));
            if (f.fontUnderline())
                w.writeAttribute(QStringLiteral("u"), QStringLiteral("1"));
            if (f.fontStrikeOut())
                w.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
            if (f.fontPointSize() > 0)
                w.writeAttribute(QStringLiteral("size"), QString::number(f.fontPointSize()));
            // Only the first font family is kept.
            const QStringList fam = f.fontFamilies().toStringList();
            if (!fam.isEmpty())
                w.writeAttribute(QStringLiteral("font"), fam.first());
            // Colours are written only when set, so an unset colour does not come back as explicit
            // black; name() gives #rrggbb and drops alpha.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                w.writeAttribute(QStringLiteral("color"), f.foreground().color().name());
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                w.writeAttribute(QStringLiteral("background"), f.background().color().name());
            writeRunText(w, frag.text());
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Parses in one pass with a single cursor that appends at the end of doc; page may be null, and
// page attributes are then ignored.
RichTextError readXml(const QByteArray &data, QTextDocument *doc, rtf::PageSetup *page)
{
    // Document and page are reset before parsing, so after a failure the caller holds what was
    // read up to that point, not the old contents.
    doc->clear();
    if (page)
        *page = rtf::PageSetup();
    QTextCursor c(doc);
    QXmlStreamReader x(data);
    // The first start element sets decided and fixes ours. depth counts open elements: in our
    // format the root is 1, a <p> 2 and an <r> 3.
    bool ours = false, first = true, decided = false;
    int depth = 0;
    QTextCharFormat run;
    QString pending; // text of foreign XML
    // The first paragraph reuses the empty block every QTextDocument starts with, and each later
    // one inserts a block, so no empty leading paragraph appears.
    auto para = [&](const QTextBlockFormat &bf) {
        if (!first)
            c.insertBlock();
        first = false;
        c.setBlockFormat(bf);
    };
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes a = x.attributes();
            if (!decided) {
                decided = true;
                ours = x.name() == kRoot;
                // Page attributes are read only from the root; a missing one reads as 0 through
                // toInt.
                if (ours && page) {
                    page->paperWidth = a.value(QLatin1String("pagewidth")).toInt();
                    page->paperHeight = a.value(QLatin1String("pageheight")).toInt();
                    page->marginLeft = a.value(QLatin1String("marginleft")).toInt();
                    page->marginTop = a.value(QLatin1String("margintop")).toInt();
                    page->marginRight = a.value(QLatin1String("marginright")).toInt();
                    page->marginBottom = a.value(QLatin1String("marginbottom")).toInt();
                }
                continue;
            }
            // For foreign XML, the text gathered since the last tag becomes one
            // whitespace-collapsed paragraph at every start and end tag, so <a>x<b>y</b>z</a>
            // gives x, y and z; text of blanks only is dropped.
            if (!ours) {
                if (!pending.trimmed().isEmpty()) {
                    para(QTextBlockFormat());
                    c.insertText(pending.simplified());
                }
                pending.clear();
                continue;
            }
            const QStringView n = x.name();
            if (n == QLatin1String("p")) {
                QTextBlockFormat bf;
                bf.setAlignment(alignOf(a.value(QLatin1String("align"))));
                if (a.hasAttribute(QLatin1String("left")))
                    bf.setLeftMargin(pixelAusTwips(a.value(QLatin1String("left")).toInt()));
                if (a.hasAttribute(QLatin1String("right")))
                    bf.setRightMargin(pixelAusTwips(a.value(QLatin1String("right")).toInt()));
                if (a.hasAttribute(QLatin1String("indent")))
                    bf.setTextIndent(pixelAusTwips(a.value(QLatin1String("indent")).toInt()));
                if (a.value(QLatin1String("pagebreak")) == QLatin1String("1"))
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                para(bf);
            } else if (n == QLatin1String("r")) {
                // Each <r> starts from an empty format, so no attribute carries over from the run
                // before.
                run = QTextCharFormat();
                if (a.value(QLatin1String("b")) == QLatin1String("1"))
                    run.setFontWeight(QFont::Bold);
                if (a.value(QLatin1String("i")) == QLatin1String("1"))
                    run.setFontItalic(true);
                if (a.value(QLatin1String("u")) == QLatin1String("1"))
                    run.setFontUnderline(true);
                if (a.value(QLatin1String("s")) == QLatin1String("1"))
                    run.setFontStrikeOut(true);
                const double size = a.value(QLatin1String("size")).toDouble();
                // Sizes outside the open range 0 to 1700 points are ignored, and the run then
                // keeps the default size.
                if (size > 0 && size < 1700)
                    run.setFontPointSize(size);
                if (a.hasAttribute(QLatin1String("font")))
                    run.setFontFamilies({a.value(QLatin1String("font")).toString()});
                // A colour QColor cannot parse leaves the run's colour unset rather than failing
                // the read.
                const QColor fg(a.value(QLatin1String("color")).toString());
                if (a.hasAttribute(QLatin1String("color")) && fg.isValid())
                    run.setForeground(fg);
                const QColor bg(a.value(QLatin1String("background")).toString());
                if (a.hasAttribute(QLatin1String("background")) && bg.isValid())
                    run.setBackground(bg);
            } else if (n == QLatin1String("br")) {
                // A <br/> or <tab/> takes the current run's format; outside a run this is the
                // empty format, because run is reset at each </r>.
                c.insertText(QString(QChar::LineSeparator), run);
            } else if (n == QLatin1String("tab")) {
                c.insertText(QStringLiteral("\t"), run);
            }
        } else if (tok == QXmlStreamReader::Characters) {
            if (!ours) {
                pending += x.text();
            } else if (depth >= 3) {
                // Text sits in runs; blanks between elements do not count.
                c.insertText(TextModel::toDocumentText(x.text().toString()).replace(QChar::ParagraphSeparator, u' '), run);
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            --depth;
            if (ours && x.name() == QLatin1String("r"))
                run = QTextCharFormat();
            // The closing tag flushes as well, so the last element's text is not lost.
            if (!ours && !pending.trimmed().isEmpty()) {
                para(QTextBlockFormat());
                c.insertText(pending.simplified());
                pending.clear();
            }
        }
    }
    // A truncated document is accepted with what was read. Any other parse error, or input with no
    // element at all, such as empty data, is reported as an invalid format.
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return RichTextError::invalidFormat();
    if (!decided)
        return RichTextError::invalidFormat();
    return {};
}

// Builds one rule string per block and per fragment and keeps the distinct ones in first-seen
// order, numbered from 1 as .p1… and .c1…; nothing in the output ties a rule to a block.
QByteArray writeCss(const QTextDocument *doc)
{
    QStringList paraRules, charRules;
    auto addUnique = [](QStringList &list, const QString &rule) {
        if (!rule.isEmpty() && !list.contains(rule))
            list.append(rule);
    };
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // text-align is always present, so every block gives a non-empty rule and any document
        // yields at least .p1. Margins are scaled by 0.75 into pt, so a left margin of 40 becomes
        // margin-left: 30pt.
        QString r = QStringLiteral("text-align: %1;").arg(alignName(bf.alignment()));
        if (bf.leftMargin() != 0)
            r += QStringLiteral(" margin-left: %1pt;").arg(bf.leftMargin() * 0.75);
        if (bf.rightMargin() != 0)
            r += QStringLiteral(" margin-right: %1pt;").arg(bf.rightMargin() * 0.75);
        if (bf.textIndent() != 0)
            r += QStringLiteral(" text-indent: %1pt;").arg(bf.textIndent() * 0.75);
        addUnique(paraRules, r);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString cr;
            const QStringList fam = f.fontFamilies().toStringList();
            if (!fam.isEmpty())
                cr += QStringLiteral("font-family: \"%1\";").arg(fam.first());
            if (f.fontPointSize() > 0)
                cr += QStringLiteral(" font-size: %1pt;").arg(f.fontPointSize());
            if (f.fontWeight() >= QFont::DemiBold)
                cr += QStringLiteral(" font-weight: bold;");
            if (f.fontItalic())
                cr += QStringLiteral(" font-style: italic;");
            // Underline and strike share one text-decoration; with both set it reads
            // text-decoration: underline line-through;.
            if (f.fontUnderline() || f.fontStrikeOut())
                cr += QStringLiteral(" text-decoration:%1%2;")
                          .arg(f.fontUnderline() ? QStringLiteral(" underline") : QString(),
                               f.fontStrikeOut() ? QStringLiteral(" line-through") : QString());
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                cr += QStringLiteral(" color: %1;").arg(f.foreground().color().name());
            // Trimmed because the rule starts with a space when no font family leads it; a
            // fragment with none of these properties gives an empty rule, which addUnique skips.
            addUnique(charRules, cr.trimmed());
        }
    }
    QString css;
    for (int i = 0; i < paraRules.size(); ++i)
        css += QStringLiteral(".p%1 { %2 }\n").arg(i + 1).arg(paraRules[i]);
    for (int i = 0; i < charRules.size(); ++i)
        css += QStringLiteral(".c%1 { %2 }\n").arg(i + 1).arg(charRules[i]);
    return css.toUtf8();
}

} // namespace xmlformat
