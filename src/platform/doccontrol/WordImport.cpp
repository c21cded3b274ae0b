#include "platform/doccontrol/WordImport.h"

#include "platform/richtext/CodePage.h"
#include "platform/richtext/TextModel.h"
#include "platform/system/Prozess.h"
#include "platform/ui/Twips.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QHash>
#include <QTextTable>
#include <QXmlStreamReader>

#include <zip.h>

using richtext::RichTextError;
using richtext::TextModel;

using systemnah::ProzessErgebnis;
using systemnah::ProzessLauf;

using ui::pixelAusTwips;

namespace wordimport {

namespace {
QString g_antiword = QStringLiteral("antiword");
QString g_catdoc = QStringLiteral("catdoc");
int g_timeoutMs = 30000;
// Bounds against packed archives that unpack to huge documents: an unpacked document.xml larger
// than this is refused, and paragraphs and table cells beyond these counts are not made.
constexpr qint64 kMaxPartBytes = 32LL << 20;
constexpr int kMaxParagraphs = 1000000;
constexpr int kMaxCells = 500000;
// A table grows row by row up to this many rows; one that gets longer has its rows counted.
constexpr int kRowsOneByOne = 32;

RichTextError unreadable(const QString &why = QString())
{
    QString d = QStringLiteral("Das Word-Dokument kann nicht gelesen werden.");
    if (!why.isEmpty())
        d += QLatin1Char(' ') + why;
    return RichTextError::make(RichTextError::WordNotReadable, d);
}

// ---- zip ----

class Zip
{
public:
    explicit Zip(const QByteArray &data)
    {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t *src = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err);
        if (src) {
            m_zip = zip_open_from_source(src, ZIP_RDONLY, &err);
            if (!m_zip)
                zip_source_free(src);
        }
        zip_error_fini(&err);
    }
    ~Zip()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    bool ok() const { return m_zip != nullptr; }

    // The unpacked entry; false when missing, unreadable or too large.
    bool read(const char *name, QByteArray &out)
    {
        out.clear();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, name, ZIP_FL_NOCASE, &st) != 0)
            return false;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxPartBytes))
            return false;
        zip_file_t *f = zip_fopen(m_zip, name, ZIP_FL_NOCASE);
        if (!f)
            return false;
        if (st.valid & ZIP_STAT_SIZE)
            out.reserve(qsizetype(st.size));
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                zip_fclose(f);
                return false;
            }
            if (n == 0)
                break;
            if (out.size() + n > kMaxPartBytes) {
                zip_fclose(f);
                return false;
            }
            out.append(buf, qsizetype(n));
        }
        zip_fclose(f);
        return true;
    }

private:
    zip_t *m_zip = nullptr;
};

QString mainPartName(Zip &zip)
{
    QByteArray rels;
    if (zip.read("_rels/.rels", rels)) {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                while (t.startsWith(QLatin1Char('/')))
                    t.remove(0, 1);
                if (!t.isEmpty() && !t.contains(QLatin1String("..")))
                    return t;
            }
        }
    }
    return QStringLiteral("word/document.xml");
}

bool onOff(const QXmlStreamAttributes &a)
{
    const QStringView v = a.value(QLatin1String("w:val"));
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off")
             || v == QLatin1String("none"));
}

int intAttr(const QXmlStreamAttributes &a, const char *name, int def = 0)
{
    bool ok = false;
    const int v = a.value(QLatin1String(name)).toInt(&ok);
    return ok ? v : def;
}

QColor highlightColor(QStringView v)
{
    static const struct { const char *n; QRgb c; } t[] = {
        {"yellow", 0xFFFF00}, {"green", 0x00FF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"blue", 0x0000FF},
        {"red", 0xFF0000}, {"darkBlue", 0x000080}, {"darkCyan", 0x008080}, {"darkGreen", 0x008000},
        {"darkMagenta", 0x800080}, {"darkRed", 0x800000}, {"darkYellow", 0x808000}, {"darkGray", 0x808080},
        {"lightGray", 0xC0C0C0}, {"black", 0x000000}, {"white", 0xFFFFFF}};
    for (const auto &e : t)
        if (v == QLatin1String(e.n))
            return QColor::fromRgb(e.c);
    return {};
}

// ---- formats: runs, paragraphs, styles ----

// A tracked change of properties (pPrChange, rPrChange, tblGridChange, ...): it holds the
// properties as they were before.
bool isChange(QStringView n)
{
    return n.endsWith(QLatin1String("PrChange")) || n == QLatin1String("tblGridChange")
           || n == QLatin1String("numberingChange");
}

constexpr int kMaxStyles = 10000;
// basedOn chains longer than this are cut (a loop is cut where it closes)
constexpr int kMaxStyleDepth = 32;

// The fonts of the document's theme, which a run names by role (w:asciiTheme).
struct ThemeFonts
{
    QString major, minor;
};

ThemeFonts readThemeFonts(const QByteArray &xml)
{
    ThemeFonts t;
    QXmlStreamReader x(xml);
    QString *in = nullptr;
    while (!x.atEnd() && (t.major.isEmpty() || t.minor.isEmpty())) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = x.name();
        if (n == QLatin1String("majorFont"))
            in = &t.major;
        else if (n == QLatin1String("minorFont"))
            in = &t.minor;
        else if (n == QLatin1String("latin") && in) {
            *in = x.attributes().value(QLatin1String("typeface")).toString();
            in = nullptr;
        }
    }
    return t;
}

// A property of a run (in rPr) into its format, as the document, a style or the run says it.
void runProperty(QTextCharFormat &f, QStringView n, const QXmlStreamAttributes &a, const ThemeFonts &theme)
{
    if (n == QLatin1String("b"))
        f.setFontWeight(onOff(a) ? QFont::Bold : QFont::Normal);
    else if (n == QLatin1String("i"))
        f.setFontItalic(onOff(a));
    else if (n == QLatin1String("u"))
        f.setFontUnderline(onOff(a));
    else if (n == QLatin1String("strike") || n == QLatin1String("dstrike"))
        f.setFontStrikeOut(onOff(a));
    else if (n == QLatin1String("sz")) {
        const int hp = intAttr(a, "w:val");
        if (hp > 0 && hp < 3277)
            f.setFontPointSize(hp / 2.0);
    } else if (n == QLatin1String("color")) {
        const QString v = a.value(QLatin1String("w:val")).toString();
        if (v.size() == 6) {
            const QColor c(QLatin1Char('#') + v);
            if (c.isValid())
                f.setForeground(c);
        }
    } else if (n == QLatin1String("highlight")) {
        const QColor c = highlightColor(a.value(QLatin1String("w:val")));
        if (c.isValid())
            f.setBackground(c);
    } else if (n == QLatin1String("rFonts")) {
        // a font of the theme by its role before a font by name
        const QStringView rolle = a.value(QLatin1String("w:asciiTheme"));
        QString name = rolle.startsWith(QLatin1String("major"))   ? theme.major
                       : rolle.startsWith(QLatin1String("minor")) ? theme.minor
                                                                 : QString();
        if (name.isEmpty())
            name = a.value(QLatin1String("w:ascii")).toString();
        if (name.isEmpty())
            name = a.value(QLatin1String("w:hAnsi")).toString();
        if (!name.isEmpty())
            f.setFontFamilies({name});
    } else if (n == QLatin1String("vertAlign")) {
        const QStringView v = a.value(QLatin1String("w:val"));
        if (v == QLatin1String("superscript"))
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (v == QLatin1String("subscript"))
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (v == QLatin1String("baseline"))
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
}

// What the properties of a paragraph (pPr) say, of the paragraph itself, of a style or of a
// numbering's level: its format and what it names.
struct ParaProps
{
    QTextBlockFormat format;
    int numId = -1, ilvl = -1; // -1: not named here
    QString style;             // pStyle
};

bool hasAttr(const QXmlStreamAttributes &a, const char *name)
{
    return a.hasAttribute(QLatin1String(name));
}

void paragraphProperty(ParaProps &p, QStringView n, const QXmlStreamAttributes &a)
{
    QTextBlockFormat &f = p.format;
    if (n == QLatin1String("pStyle")) {
        p.style = a.value(QLatin1String("w:val")).toString();
    } else if (n == QLatin1String("jc")) {
        const QStringView v = a.value(QLatin1String("w:val"));
        if (v == QLatin1String("center"))
            f.setAlignment(Qt::AlignHCenter);
        else if (v == QLatin1String("right") || v == QLatin1String("end"))
            f.setAlignment(Qt::AlignRight);
        else if (v == QLatin1String("both") || v == QLatin1String("distribute"))
            f.setAlignment(Qt::AlignJustify);
        else
            f.setAlignment(Qt::AlignLeft);
    } else if (n == QLatin1String("ind")) {
        // what is named, so that it replaces a style's
        if (hasAttr(a, "w:left") || hasAttr(a, "w:start"))
            f.setLeftMargin(pixelAusTwips(intAttr(a, "w:left", intAttr(a, "w:start"))));
        if (hasAttr(a, "w:right") || hasAttr(a, "w:end"))
            f.setRightMargin(pixelAusTwips(intAttr(a, "w:right", intAttr(a, "w:end"))));
        if (hasAttr(a, "w:firstLine") || hasAttr(a, "w:hanging"))
            f.setTextIndent(pixelAusTwips(intAttr(a, "w:firstLine") - intAttr(a, "w:hanging")));
    } else if (n == QLatin1String("spacing")) {
        // room before and after in twips; the line in 240ths of a line (auto) or in twips
        bool ok = false;
        const int before = a.value(QLatin1String("w:before")).toInt(&ok);
        if (ok)
            f.setTopMargin(pixelAusTwips(std::clamp(before, 0, 31680)));
        const int after = a.value(QLatin1String("w:after")).toInt(&ok);
        if (ok)
            f.setBottomMargin(pixelAusTwips(std::clamp(after, 0, 31680)));
        const int line = a.value(QLatin1String("w:line")).toInt(&ok);
        if (ok && line != 0) {
            const QStringView rule = a.value(QLatin1String("w:lineRule"));
            if (rule == QLatin1String("exact"))
                f.setLineHeight(pixelAusTwips(std::clamp(std::abs(line), 1, 31680)), QTextBlockFormat::FixedHeight);
            else if (rule == QLatin1String("atLeast"))
                f.setLineHeight(pixelAusTwips(std::clamp(line, 1, 31680)), QTextBlockFormat::MinimumHeight);
            else if (line == 240)
                f.setLineHeight(0, QTextBlockFormat::SingleHeight);
            else
                f.setLineHeight(std::clamp(line, 24, 2400) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        }
    } else if (n == QLatin1String("tab")) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        if (tabs.size() < 64 && a.value(QLatin1String("w:val")) != QLatin1String("clear"))
            tabs.append(QTextOption::Tab(pixelAusTwips(intAttr(a, "w:pos")), QTextOption::LeftTab));
        f.setTabPositions(tabs);
    } else if (n == QLatin1String("ilvl")) {
        p.ilvl = std::max(0, intAttr(a, "w:val"));
    } else if (n == QLatin1String("numId")) {
        p.numId = std::max(0, intAttr(a, "w:val"));
    } else if (n == QLatin1String("pageBreakBefore")) {
        f.setPageBreakPolicy(onOff(a) ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    }
}

// over's format onto into's: what over names replaces; tab stops add up.
void mergeFormat(QTextBlockFormat &into, const QTextBlockFormat &over)
{
    QList<QTextOption::Tab> tabs;
    if (into.hasProperty(QTextFormat::TabPositions) && over.hasProperty(QTextFormat::TabPositions)) {
        tabs = into.tabPositions();
        for (const QTextOption::Tab &t : over.tabPositions())
            if (tabs.size() < 64 && !tabs.contains(t))
                tabs.append(t);
        std::sort(tabs.begin(), tabs.end(), [](const QTextOption::Tab &l, const QTextOption::Tab &r) {
            return l.position < r.position;
        });
    }
    into.merge(over);
    if (!tabs.isEmpty())
        into.setTabPositions(tabs);
}

void mergeProps(ParaProps &into, const ParaProps &over)
{
    mergeFormat(into.format, over.format);
    if (over.numId >= 0)
        into.numId = over.numId;
    if (over.ilvl >= 0)
        into.ilvl = over.ilvl;
}

// styles.xml: the document's defaults and its paragraph and character styles, each resolved
// along its basedOn chain when first asked for.
class DocxStyles
{
public:
    // A paragraph style with the document's defaults beneath it.
    struct Paragraph
    {
        ParaProps props;
        QTextCharFormat run;
    };

    void read(const QByteArray &xml, const ThemeFonts &theme);
    // The style of that id; the default paragraph style for none or an unknown one.
    const Paragraph &paragraph(const QString &id);
    // A character style's run format (without the defaults, which its paragraph gives).
    const QTextCharFormat &character(const QString &id);

private:
    struct Style
    {
        QString basedOn;
        ParaProps para;
        QTextCharFormat run;
    };
    QList<const Style *> chain(const QHash<QString, Style> &styles, const QString &id) const;

    QHash<QString, Style> m_paragraphs, m_characters;
    QString m_default;
    Paragraph m_defaults;
    QHash<QString, Paragraph> m_resolved;
    QHash<QString, QTextCharFormat> m_resolvedRuns;
};

void DocxStyles::read(const QByteArray &xml, const ThemeFonts &theme)
{
    QXmlStreamReader x(xml);
    Style *style = nullptr; // the paragraph or character style being read
    ParaProps *para = nullptr;
    QTextCharFormat *run = nullptr;
    QString fallbackDefault;
    int count = 0;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::EndElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("pPr"))
                para = nullptr;
            else if (n == QLatin1String("rPr"))
                run = nullptr;
            else if (n == QLatin1String("style") || n == QLatin1String("docDefaults"))
                style = nullptr, para = nullptr, run = nullptr;
            continue;
        }
        if (tok != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = x.name();
        const QXmlStreamAttributes a = x.attributes();
        if (isChange(n)) {
            // the properties before a tracked change
            x.skipCurrentElement();
        } else if (run) {
            runProperty(*run, n, a, theme);
        } else if (para) {
            paragraphProperty(*para, n, a);
        } else if (n == QLatin1String("style")) {
            const QStringView typ = a.value(QLatin1String("w:type"));
            const QString id = a.value(QLatin1String("w:styleId")).toString();
            const bool absatz = typ == QLatin1String("paragraph");
            if ((!absatz && typ != QLatin1String("character")) || id.isEmpty() || ++count > kMaxStyles) {
                // table and numbering styles: their properties are not the paragraphs'
                x.skipCurrentElement();
                continue;
            }
            style = &(absatz ? m_paragraphs : m_characters)[id];
            *style = Style();
            const QStringView vorgabe = a.value(QLatin1String("w:default"));
            if (absatz && m_default.isEmpty()
                && (vorgabe == QLatin1String("1") || vorgabe == QLatin1String("true") || vorgabe == QLatin1String("on")))
                m_default = id;
            if (absatz && id == QLatin1String("Normal"))
                fallbackDefault = id;
        } else if (n == QLatin1String("basedOn") && style) {
            style->basedOn = a.value(QLatin1String("w:val")).toString();
        } else if (n == QLatin1String("pPr")) {
            para = style ? &style->para : &m_defaults.props; // else pPrDefault
        } else if (n == QLatin1String("rPr")) {
            run = style ? &style->run : &m_defaults.run; // rPrDefault
        } else if (n == QLatin1String("latentStyles")) {
            x.skipCurrentElement();
        }
    }
    if (m_default.isEmpty())
        m_default = fallbackDefault;
}

QList<const DocxStyles::Style *> DocxStyles::chain(const QHash<QString, Style> &styles, const QString &id) const
{
    QList<const Style *> c;
    QString at = id;
    while (c.size() < kMaxStyleDepth) {
        const auto s = styles.constFind(at);
        if (s == styles.constEnd() || c.contains(&*s))
            break;
        c.prepend(&*s);
        at = s->basedOn;
    }
    return c;
}

const DocxStyles::Paragraph &DocxStyles::paragraph(const QString &id)
{
    const QString &key = m_paragraphs.contains(id) ? id : m_default;
    auto r = m_resolved.find(key);
    if (r != m_resolved.end())
        return *r;
    Paragraph p = m_defaults;
    for (const Style *s : chain(m_paragraphs, key)) {
        mergeProps(p.props, s->para);
        p.run.merge(s->run);
    }
    p.props.style = key;
    return *m_resolved.insert(key, p);
}

const QTextCharFormat &DocxStyles::character(const QString &id)
{
    auto r = m_resolvedRuns.find(id);
    if (r != m_resolvedRuns.end())
        return *r;
    QTextCharFormat f;
    for (const Style *s : chain(m_characters, id))
        f.merge(s->run);
    return *m_resolvedRuns.insert(id, f);
}

// ---- document.xml ----

// A table of document.xml as the walk below sees it. Only a table outside any paragraph and any
// other table is made; its size is counted here, its content is the sink's.
struct DocxTable
{
    int rows = 0, cols = 0; // once made
    int row = -1, col = -1;
    QList<int> grid;        // the widths of its grid columns
    int index = 0;          // among the made tables
    bool linesNamed = false, lines = false; // its tblBorders
    int pad = -1; // its cells' padding (tblCellMar, twips; the left one, as RTF's \trpaddl)
    bool made() const { return rows > 0; }
};

// What the walk through document.xml finds, for whoever makes something of it: the document
// for the word processor or the text alone. The sink keeps a cursor: the block text goes into.
class DocxSink
{
public:
    virtual ~DocxSink() = default;
    // Text for the cursor's block; a paragraph mark in it begins a new block.
    virtual void insert(const QString &t) = 0;
    // A new block after the cursor's, in its container.
    virtual void newBlock() = 0;
    // The cursor's block is a new paragraph (the first of a container is there already).
    virtual void paragraphBegins() = 0;
    // The end of an outermost paragraph's properties (pPr), and of the paragraph.
    virtual void paragraphPropertiesEnd() = 0;
    virtual void paragraphEnds(bool inTable) = 0;
    // A page break in a paragraph: a new block that begins a page.
    virtual void pageBreak() = 0;
    virtual void runBegins() {}
    // A property of a run (in rPr), of a paragraph (in pPr), of its paragraph mark (rPr in pPr),
    // of the section (in sectPr).
    virtual void runProperty(QStringView, const QXmlStreamReader &) {}
    virtual void paragraphProperty(QStringView, const QXmlStreamReader &) {}
    virtual void markProperty(QStringView, const QXmlStreamReader &) {}
    virtual void sectionProperty(QStringView, const QXmlStreamReader &) {}
    // The table at the cursor, with its first rows; the cursor moves into its first cell.
    virtual void makeTable(const DocxTable &t) = 0;
    virtual void appendRows(int n) = 0;
    virtual void appendColumn() = 0;
    virtual void enterCell(int row, int col) = 0;
    // The table keeps its first rows; the cursor moves to the paragraph after it.
    virtual void tableEnds(int rows) = 0;
    virtual bool blockEmpty() const = 0;
};

// Rows of each table that the walk makes a real table (one outside any paragraph and any other
// table), in document order, with the walk's own rules for what counts. A long table gets its
// rows at once: one grown row by row has its cell index rebuilt at every row.
QList<int> countTableRows(const QByteArray &xml)
{
    QList<int> rows;
    QBuffer in;
    in.setData(xml);
    in.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&in);
    int pDepth = 0, tables = 0;
    bool real = false, inRunProps = false, inParaProps = false, inSectProps = false;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("p")) {
                ++pDepth;
            } else if (n == QLatin1String("pPr")) {
                inParaProps = true;
            } else if (n == QLatin1String("rPr")) {
                inRunProps = inRunProps || !inParaProps;
            } else if (n == QLatin1String("sectPr")) {
                inSectProps = true;
            } else if (inRunProps || inParaProps || inSectProps) {
                // Properties: nothing of the structure.
            } else if (n == QLatin1String("t")) {
                x.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (n == QLatin1String("tbl")) {
                if (tables++ == 0) {
                    real = pDepth == 0;
                    if (real)
                        rows.append(0);
                }
            } else if (n == QLatin1String("tr") && tables == 1 && real) {
                ++rows.last();
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("p"))
                pDepth = std::max(0, pDepth - 1);
            else if (n == QLatin1String("pPr"))
                inParaProps = false;
            else if (n == QLatin1String("rPr"))
                inRunProps = false;
            else if (n == QLatin1String("sectPr"))
                inSectProps = false;
            else if (n == QLatin1String("tbl") && tables > 0)
                --tables;
        }
    }
    return rows;
}

// The one walk through document.xml: paragraphs (nested ones join the outer one), runs, breaks,
// symbols, tables with their grid, rows and cells (nested tables join the cell as text), deleted
// text and field codes left out, and the bounds on paragraphs and cells.
class DocxWalk
{
public:
    explicit DocxWalk(DocxSink &sink) : m_sink(sink) {}
    // False when the XML is broken; a file cut off is read as far as it goes.
    bool run(const QByteArray &xml);

private:
    void startParagraph();
    void endParagraph();
    void text(const QString &t);
    int countedRows(const DocxTable &t);

    DocxSink &m_sink;
    bool m_firstInContainer = true;
    int m_pDepth = 0;
    QList<DocxTable> m_tables; // open tables; only the outermost is a real table
    int m_nestedTables = 0;
    QList<int> m_tableRows; // rows of each real table in order, counted at the first long one
    bool m_rowsCounted = false;
    int m_realTables = 0;
    const QByteArray *m_xml = nullptr;
    int m_paragraphs = 0;
    int m_cells = 0;
    bool m_blankPending = false;
};

int DocxWalk::countedRows(const DocxTable &t)
{
    if (!m_rowsCounted) {
        m_tableRows = countTableRows(*m_xml);
        m_rowsCounted = true;
    }
    return std::max(1, m_tableRows.value(t.index));
}

void DocxWalk::startParagraph()
{
    ++m_pDepth;
    if (m_pDepth > 1) {
        m_blankPending = false;
        text(QStringLiteral(" "));
        return;
    }
    m_blankPending = false;
    if (!m_firstInContainer) {
        if (++m_paragraphs > kMaxParagraphs) {
            text(QStringLiteral(" "));
            return;
        }
        m_sink.newBlock();
    }
    m_firstInContainer = false;
    m_sink.paragraphBegins();
}

void DocxWalk::endParagraph()
{
    // A paragraph inside a paragraph (a text box's) is set apart from the text that follows it.
    m_blankPending = m_pDepth > 1;
    if (m_pDepth == 1)
        m_sink.paragraphEnds(!m_tables.isEmpty());
    m_pDepth = std::max(0, m_pDepth - 1);
}

void DocxWalk::text(const QString &t)
{
    if (t.isEmpty())
        return;
    if (std::exchange(m_blankPending, false) && !t.startsWith(QLatin1Char(' ')))
        m_sink.insert(QStringLiteral(" "));
    // Line ends and the document's own frame marks become blanks; most runs have none.
    const bool plain = std::none_of(t.cbegin(), t.cend(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    });
    m_sink.insert(plain ? t : TextModel::toDocumentText(t).replace(QChar::ParagraphSeparator, QLatin1Char(' ')));
}

bool DocxWalk::run(const QByteArray &xml)
{
    m_xml = &xml;
    // Read through a device: the reader then decodes piece by piece, which is much faster than
    // from one large array.
    QBuffer in;
    in.setData(xml);
    in.open(QIODevice::ReadOnly);
    QXmlStreamReader x(&in);
    bool inRunProps = false, inParaProps = false, inSectProps = false, inMarkProps = false;
    bool inTableLines = false; // in a table's tblBorders
    bool inCellMargins = false; // in a table's tblCellMar
    bool skipText = false; // deleted text, text moved away, field codes
    int delDepth = 0;
    // mc:AlternateContent: one of its choices is read (the first; the fallback only when it has
    // none). Word writes every text box twice, as a drawing and as its older fallback form.
    std::vector<bool> alternativeRead;
    while (!x.atEnd()) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("p")) {
                startParagraph();
            } else if (isChange(n)) {
                x.skipCurrentElement();
            } else if (n == QLatin1String("tblBorders")) {
                inTableLines = true;
            } else if (n == QLatin1String("tblCellMar")) {
                inCellMargins = true;
            } else if (inCellMargins) {
                // the padding of a table about to be made: its left (start) one, else any named
                if (m_nestedTables == 0 && !m_tables.isEmpty() && !m_tables.back().made()) {
                    const QXmlStreamAttributes a = x.attributes();
                    const QStringView typ = a.value(QLatin1String("w:type"));
                    const int w = intAttr(a, "w:w", -1);
                    const bool links = n == QLatin1String("left") || n == QLatin1String("start");
                    if (w >= 0 && (typ.isEmpty() || typ == QLatin1String("dxa"))
                        && (links || m_tables.back().pad < 0))
                        m_tables.back().pad = std::min(w, 1440);
                }
            } else if (inTableLines) {
                // the lines of a table about to be made: named, and whether any of them is one
                if (m_nestedTables == 0 && !m_tables.isEmpty() && !m_tables.back().made()) {
                    const QXmlStreamAttributes a = x.attributes();
                    const QStringView v = a.value(QLatin1String("w:val"));
                    m_tables.back().linesNamed = true;
                    if (!(v == QLatin1String("nil") || v == QLatin1String("none")))
                        m_tables.back().lines = true;
                }
            } else if (n == QLatin1String("pPr")) {
                inParaProps = true;
            } else if (n == QLatin1String("rPr")) {
                if (!inParaProps) {
                    inRunProps = true;
                    m_sink.runBegins();
                } else {
                    inMarkProps = true;
                }
            } else if (n == QLatin1String("r")) {
                m_sink.runBegins();
            } else if (n == QLatin1String("sectPr")) {
                inSectProps = true;
            } else if (n == QLatin1String("AlternateContent")) {
                alternativeRead.push_back(false);
            } else if ((n == QLatin1String("Choice") || n == QLatin1String("Fallback")) && !alternativeRead.empty()) {
                if (alternativeRead.back())
                    x.skipCurrentElement();
                else
                    alternativeRead.back() = true;
            } else if (n == QLatin1String("del") || n == QLatin1String("instrText")
                       || n == QLatin1String("delText") || n == QLatin1String("moveFrom")) {
                ++delDepth;
                skipText = true;
            } else if (inRunProps) {
                m_sink.runProperty(n, x);
            } else if (inMarkProps) {
                if (m_pDepth == 1)
                    m_sink.markProperty(n, x);
            } else if (inParaProps) {
                // a paragraph inside a paragraph joins it as text only
                if (m_pDepth <= 1)
                    m_sink.paragraphProperty(n, x);
            } else if (inSectProps) {
                m_sink.sectionProperty(n, x);
            } else if (n == QLatin1String("t")) {
                const QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!skipText)
                    text(t);
            } else if (n == QLatin1String("tab")) {
                if (!skipText)
                    text(QStringLiteral("\t"));
            } else if (n == QLatin1String("br") || n == QLatin1String("cr")) {
                if (x.attributes().value(QLatin1String("w:type")) == QLatin1String("page") && m_pDepth == 1
                    && m_tables.isEmpty())
                    m_sink.pageBreak();
                else
                    m_sink.insert(QString(QChar::LineSeparator));
            } else if (n == QLatin1String("noBreakHyphen")) {
                text(QString(QChar(0x2011)));
            } else if (n == QLatin1String("softHyphen")) {
                text(QString(QChar(0xAD)));
            } else if (n == QLatin1String("sym")) {
                bool ok = false;
                const QXmlStreamAttributes a = x.attributes();
                const uint c = a.value(QLatin1String("w:char")).toUInt(&ok, 16);
                if (ok && c >= 0x20 && c < 0xFFFE && !skipText) {
                    // Symbol-font characters sit in the private area at F0xx; the Symbol font's
                    // own are Greek letters and signs.
                    if (codepage::isSymbolFont(a.value(QLatin1String("w:font"))))
                        text(QString(codepage::symbolChar(c)));
                    else
                        text(QString(QChar(char16_t(c >= 0xF020 && c <= 0xF0FF ? c - 0xF000 : c))));
                }
            } else if (n == QLatin1String("tbl")) {
                if (!m_tables.isEmpty() || m_pDepth > 0 || m_nestedTables > 0) {
                    ++m_nestedTables;
                } else {
                    DocxTable t;
                    t.index = m_realTables++;
                    m_tables.append(t);
                }
            } else if (n == QLatin1String("gridCol") && m_nestedTables == 0 && !m_tables.isEmpty()
                       && !m_tables.back().made()) {
                if (m_tables.back().grid.size() < 64)
                    m_tables.back().grid.append(intAttr(x.attributes(), "w:w", 2000));
            } else if (n == QLatin1String("tr") && m_nestedTables == 0 && !m_tables.isEmpty()) {
                DocxTable &t = m_tables.back();
                const int cols = t.made() ? t.cols : std::max<int>(1, int(t.grid.size()));
                if (!t.made()) {
                    // All rows at once when they are counted, as far as the cells allow.
                    const int rows = std::min(m_rowsCounted ? countedRows(t) : 1, (kMaxCells - m_cells) / cols);
                    if (rows < 1) {
                        // Not even its first row fits: read like a nested table, as text.
                        m_tables.removeLast();
                        m_nestedTables = 1;
                        continue;
                    }
                    m_cells += rows * cols;
                    t.rows = rows;
                    t.cols = cols;
                    m_sink.makeTable(t);
                } else if (t.row + 1 >= t.rows) {
                    // A short table grows row by row, a long one gets all the rest of its rows at once.
                    int more = t.rows >= kRowsOneByOne ? countedRows(t) - t.rows : 1;
                    more = std::min(std::max(more, 1), (kMaxCells - m_cells) / cols);
                    if (more < 1) {
                        // Too many cells: the rest of the table goes into its last row.
                        continue;
                    }
                    m_cells += more * cols;
                    t.rows += more;
                    m_sink.appendRows(more);
                }
                ++t.row;
                t.col = -1;
            } else if (n == QLatin1String("tc") && m_nestedTables == 0 && !m_tables.isEmpty()
                       && m_tables.back().made()) {
                DocxTable &t = m_tables.back();
                ++t.col;
                if (t.col >= t.cols) {
                    if (t.cols < 64 && m_cells + t.rows <= kMaxCells) {
                        m_cells += t.rows;
                        ++t.cols;
                        m_sink.appendColumn();
                    } else {
                        t.col = t.cols - 1;
                    }
                }
                m_sink.enterCell(t.row, t.col);
                m_firstInContainer = m_sink.blockEmpty();
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            const QStringView n = x.name();
            if (n == QLatin1String("p")) {
                endParagraph();
            } else if (n == QLatin1String("tblBorders")) {
                inTableLines = false;
            } else if (n == QLatin1String("tblCellMar")) {
                inCellMargins = false;
            } else if (n == QLatin1String("pPr")) {
                inParaProps = false;
                inMarkProps = false;
                if (m_pDepth == 1)
                    m_sink.paragraphPropertiesEnd();
            } else if (n == QLatin1String("rPr")) {
                inRunProps = false;
                inMarkProps = false;
            } else if (n == QLatin1String("sectPr")) {
                inSectProps = false;
            } else if (n == QLatin1String("AlternateContent")) {
                if (!alternativeRead.empty())
                    alternativeRead.pop_back();
            } else if (n == QLatin1String("del") || n == QLatin1String("instrText") || n == QLatin1String("delText")
                       || n == QLatin1String("moveFrom")) {
                if (--delDepth <= 0) {
                    delDepth = 0;
                    skipText = false;
                }
            } else if (n == QLatin1String("tbl")) {
                if (m_nestedTables > 0) {
                    --m_nestedTables;
                } else if (!m_tables.isEmpty()) {
                    const DocxTable t = m_tables.takeLast();
                    if (t.made()) {
                        m_sink.tableEnds(std::min(t.rows, t.row + 1));
                        // The paragraph after the table is there already.
                        m_firstInContainer = m_sink.blockEmpty();
                    }
                }
            }
        }
    }
    // A table the file's end cut off stands with all the rows it was given.
    if (!m_tables.isEmpty() && m_tables.back().made())
        m_sink.tableEnds(m_tables.back().rows);
    return !x.hasError() || x.error() == QXmlStreamReader::PrematureEndOfDocumentError;
}

// ---- the document ----

// A level of a numbering: the kind of its label (none: it shows none) and its indents.
struct DocxLevel
{
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    bool label = true;
    QTextBlockFormat indent;
};
using DocxNumbering = QHash<int, QVector<DocxLevel>>;

class DocxReader final : public DocxSink
{
public:
    DocxReader(QTextDocument *doc, rtf::PageSetup *page) : m_cursor(doc), m_page(page) {}
    // The numberings of word/numbering.xml by numId, the styles and the theme's fonts.
    DocxNumbering numbering;
    DocxStyles styles;
    ThemeFonts theme;

    void insert(const QString &t) override
    {
        if (m_paraPending)
            composeParagraph();
        if (m_runChanged)
            composeRun();
        m_cursor.insertText(t, m_run);
    }
    void newBlock() override { m_cursor.insertBlock(); }
    // The paragraph's format is made once its properties are known (at the end of its pPr, else
    // at its first text or its end).
    void paragraphBegins() override
    {
        m_direct = ParaProps();
        m_mark = QTextCharFormat();
        m_paraPending = true;
    }
    void paragraphPropertiesEnd() override { composeParagraph(); }
    void paragraphEnds(bool inTable) override
    {
        if (m_paraPending)
            composeParagraph();
        else
            m_cursor.setBlockFormat(m_para);
        joinList(inTable);
    }
    void pageBreak() override
    {
        if (m_paraPending)
            composeParagraph();
        m_cursor.insertBlock();
        QTextBlockFormat bf = m_para;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.setBlockFormat(bf);
    }
    void runBegins() override
    {
        m_runDirect = QTextCharFormat();
        m_runStyle.clear();
        m_runChanged = true;
    }
    void runProperty(QStringView n, const QXmlStreamReader &x) override
    {
        if (n == QLatin1String("rStyle"))
            m_runStyle = x.attributes().value(QLatin1String("w:val")).toString();
        else
            wordimport::runProperty(m_runDirect, n, x.attributes(), theme);
        m_runChanged = true;
    }
    void paragraphProperty(QStringView n, const QXmlStreamReader &x) override
    {
        wordimport::paragraphProperty(m_direct, n, x.attributes());
    }
    void markProperty(QStringView n, const QXmlStreamReader &x) override
    {
        wordimport::runProperty(m_mark, n, x.attributes(), theme);
    }
    void sectionProperty(QStringView n, const QXmlStreamReader &x) override;
    void makeTable(const DocxTable &t) override;
    void appendRows(int n) override { m_table->appendRows(n); }
    void appendColumn() override { m_table->appendColumns(1); }
    void enterCell(int row, int col) override { m_cursor = m_table->cellAt(row, col).lastCursorPosition(); }
    void tableEnds(int rows) override
    {
        if (rows < m_table->rows())
            m_table->removeRows(rows, m_table->rows() - rows);
        m_cursor.setPosition(m_table->lastPosition() + 1);
        m_table = nullptr;
    }
    bool blockEmpty() const override { return m_cursor.block().length() <= 1; }

private:
    void composeParagraph();
    void composeRun();
    const DocxLevel *level() const;
    void joinList(bool inTable);

    QTextCursor m_cursor;
    rtf::PageSetup *m_page;
    QTextCharFormat m_run;       // the run's format, all said
    QTextCharFormat m_runDirect; // what the run says itself
    QString m_runStyle;          // its character style
    bool m_runChanged = true;
    QTextCharFormat m_paraRun;   // what the paragraph's style gives its runs
    QTextCharFormat m_mark;      // the paragraph mark's own properties
    ParaProps m_direct;          // what the paragraph says itself
    QTextBlockFormat m_para;     // the paragraph's format, all said
    bool m_paraPending = false;  // not yet made
    int m_numId = 0, m_ilvl = 0; // the paragraph's numbering (numPr, its own or its style's)
    QTextList *m_list = nullptr;  // the list the last numbered paragraph went into
    int m_listNumId = 0, m_listLevel = 0;
    QTextTable *m_table = nullptr; // the table being made
};

const DocxLevel *DocxReader::level() const
{
    const auto n = numbering.constFind(m_numId);
    if (m_numId <= 0 || n == numbering.constEnd())
        return nullptr;
    // a level the numbering does not describe is numbered
    static const DocxLevel numbered;
    const int l = std::clamp(m_ilvl, 0, 8);
    return l < n->size() ? &n->at(l) : &numbered;
}

// The paragraph's format: the document's defaults and its style, the indents of its numbering's
// level, then its own properties.
void DocxReader::composeParagraph()
{
    const DocxStyles::Paragraph &stil = styles.paragraph(m_direct.style);
    m_numId = std::max(0, m_direct.numId >= 0 ? m_direct.numId : stil.props.numId);
    m_ilvl = std::max(0, m_direct.ilvl >= 0 ? m_direct.ilvl : stil.props.ilvl);
    m_para = stil.props.format;
    if (const DocxLevel *l = level())
        mergeFormat(m_para, l->indent);
    mergeFormat(m_para, m_direct.format);
    m_cursor.setBlockFormat(m_para);
    m_paraRun = stil.run;
    QTextCharFormat mark = m_paraRun;
    mark.merge(m_mark);
    m_cursor.setBlockCharFormat(mark);
    m_runChanged = true;
    m_paraPending = false;
}

// The run's format: its paragraph's, its character style's, then its own.
void DocxReader::composeRun()
{
    m_run = m_paraRun;
    if (!m_runStyle.isEmpty())
        m_run.merge(styles.character(m_runStyle));
    m_run.merge(m_runDirect);
    m_runChanged = false;
}

// A numbered or bulleted paragraph joins the list of the paragraph before it when that has the
// same numbering and level, else it begins a list of its own. A level that shows no label (an
// outline numbering's) makes no list: the paragraph keeps its indents.
void DocxReader::joinList(bool inTable)
{
    const DocxLevel *l = level();
    if (!l || !l->label) {
        if (!inTable)
            m_list = nullptr;
        return;
    }
    const int level = std::clamp(m_ilvl, 0, 8);
    // the list moves the text by its level; the paragraph's own indent is what it has beyond that
    QTextBlockFormat bf = m_para;
    const double left = bf.leftMargin() - pixelAusTwips((level + 1) * rtf::ListLevelTwips);
    // the label stands in the hanging indent
    const int gap = bf.textIndent() < 0 ? ui::inTwips(-bf.textIndent()) : 360;
    bf.setLeftMargin(std::max(0.0, left));
    bf.setTextIndent(0);
    m_cursor.setBlockFormat(bf);
    const QTextBlock b = m_cursor.block();
    if (m_list && b.previous().isValid() && b.previous().textList() == m_list && m_listNumId == m_numId
        && m_listLevel == level) {
        m_list->add(b);
        return;
    }
    QTextListFormat f;
    f.setStyle(l->style);
    f.setIndent(level + 1);
    f.setProperty(rtf::ListGapProperty, gap);
    m_list = m_cursor.createList(f);
    m_listNumId = m_numId;
    m_listLevel = level;
}

// numbering.xml: each numId's abstract numbering, and there each level's number format and
// indents.
DocxNumbering readNumbering(const QByteArray &xml)
{
    DocxNumbering abstrakt, num;
    QXmlStreamReader x(xml);
    int abstractId = -1, level = -1, numId = -1;
    bool inLevelProps = false;
    auto current = [&]() -> DocxLevel * {
        if (abstractId < 0 || level < 0 || level >= 9)
            return nullptr;
        QVector<DocxLevel> &l = abstrakt[abstractId];
        if (l.size() <= level)
            l.resize(level + 1);
        return &l[level];
    };
    while (!x.atEnd() && abstrakt.size() < 1000 && num.size() < 1000) {
        const auto tok = x.readNext();
        if (tok == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("pPr"))
                inLevelProps = false;
            else if (x.name() == QLatin1String("lvl"))
                level = -1;
            continue;
        }
        if (tok != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = x.name();
        const QXmlStreamAttributes a = x.attributes();
        if (n == QLatin1String("abstractNum")) {
            abstractId = intAttr(a, "w:abstractNumId", -1);
            numId = -1;
        } else if (n == QLatin1String("lvl") && abstractId >= 0) {
            level = intAttr(a, "w:ilvl", -1);
        } else if (n == QLatin1String("pPr")) {
            inLevelProps = true;
        } else if (n == QLatin1String("ind") && inLevelProps) {
            if (DocxLevel *l = current()) {
                ParaProps p;
                paragraphProperty(p, n, a);
                l->indent = p.format;
            }
        } else if (n == QLatin1String("numFmt")) {
            DocxLevel *l = current();
            if (!l)
                continue;
            const QStringView v = a.value(QLatin1String("w:val"));
            QTextListFormat::Style st = QTextListFormat::ListDecimal;
            if (v == QLatin1String("bullet"))
                st = QTextListFormat::ListDisc;
            else if (v == QLatin1String("upperLetter"))
                st = QTextListFormat::ListUpperAlpha;
            else if (v == QLatin1String("lowerLetter"))
                st = QTextListFormat::ListLowerAlpha;
            else if (v == QLatin1String("upperRoman"))
                st = QTextListFormat::ListUpperRoman;
            else if (v == QLatin1String("lowerRoman"))
                st = QTextListFormat::ListLowerRoman;
            else if (v == QLatin1String("none"))
                l->label = false;
            l->style = st;
        } else if (n == QLatin1String("lvlText")) {
            if (DocxLevel *l = current(); l && a.value(QLatin1String("w:val")).isEmpty())
                l->label = false;
        } else if (n == QLatin1String("num")) {
            abstractId = -1;
            numId = intAttr(a, "w:numId", -1);
        } else if (n == QLatin1String("abstractNumId") && numId > 0) {
            num.insert(numId, abstrakt.value(intAttr(a, "w:val", -1)));
        }
    }
    return num;
}

void DocxReader::sectionProperty(QStringView n, const QXmlStreamReader &x)
{
    if (!m_page)
        return;
    const QXmlStreamAttributes a = x.attributes();
    if (n == QLatin1String("pgSz")) {
        m_page->paperWidth = std::max(0, intAttr(a, "w:w"));
        m_page->paperHeight = std::max(0, intAttr(a, "w:h"));
    } else if (n == QLatin1String("pgMar")) {
        m_page->marginLeft = std::max(0, intAttr(a, "w:left"));
        m_page->marginTop = std::max(0, intAttr(a, "w:top"));
        m_page->marginRight = std::max(0, intAttr(a, "w:right"));
        m_page->marginBottom = std::max(0, intAttr(a, "w:bottom"));
    }
}

void DocxReader::makeTable(const DocxTable &t)
{
    QTextTableFormat tf;
    // lines named all as none: none; else (also from a table style) thin lines
    tf.setBorder(t.linesNamed && !t.lines ? 0 : 1);
    tf.setCellPadding(t.pad >= 0 ? pixelAusTwips(t.pad) : 2);
    tf.setCellSpacing(0);
    QList<QTextLength> widths;
    // a grid column's width holds the lines beside its text
    for (int w : t.grid)
        widths.append(QTextLength(QTextLength::FixedLength, std::max(1.0, pixelAusTwips(w) - 2 * tf.border())));
    if (!widths.isEmpty())
        tf.setColumnWidthConstraints(widths);
    m_table = m_cursor.insertTable(t.rows, t.cols, tf);
}

// ---- the text alone ----

// The text the document above would have, without the document: the same paragraphs (a table's
// cells, row by row, each with its paragraphs) kept in plain blocks. A block carries whether it
// begins a page as the document would have it.
class DocxTextReader final : public DocxSink
{
public:
    // The styles: a paragraph's may begin a page.
    DocxStyles styles;

    QString text() const;

    void insert(const QString &t) override;
    void newBlock() override
    {
        const bool pb = current().pageBreak;
        if (m_inCell)
            m_rows[m_cellRow][m_cellCol].append(Block{QString(), pb});
        else
            m_blocks.append(Block{QString(), pb});
    }
    void paragraphBegins() override
    {
        m_direct = ParaProps();
        paragraphPropertiesEnd();
    }
    // Whether the paragraph begins a page: its own property, else its style's.
    void paragraphPropertiesEnd() override
    {
        const QTextBlockFormat &f = m_direct.format.hasProperty(QTextFormat::PageBreakPolicy)
                                        ? m_direct.format
                                        : styles.paragraph(m_direct.style).props.format;
        m_paraPageBreak = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        current().pageBreak = m_paraPageBreak;
    }
    void paragraphEnds(bool) override { current().pageBreak = m_paraPageBreak; }
    void pageBreak() override
    {
        newBlock();
        current().pageBreak = true;
    }
    void paragraphProperty(QStringView n, const QXmlStreamReader &x) override
    {
        if (n == QLatin1String("pageBreakBefore") || n == QLatin1String("pStyle"))
            wordimport::paragraphProperty(m_direct, n, x.attributes());
    }
    void makeTable(const DocxTable &t) override
    {
        m_rows = QList<QList<Cell>>(t.rows, QList<Cell>(t.cols, Cell{Block{}}));
        enterCell(0, 0);
    }
    void appendRows(int n) override
    {
        const qsizetype cols = m_rows.first().size();
        for (int i = 0; i < n; ++i)
            m_rows.append(QList<Cell>(cols, Cell{Block{}}));
    }
    void appendColumn() override
    {
        for (QList<Cell> &r : m_rows)
            r.append(Cell{Block{}});
    }
    void enterCell(int row, int col) override
    {
        m_inCell = true;
        m_cellRow = row;
        m_cellCol = col;
    }
    // The table's cells, row by row, and the paragraph after it join the text.
    void tableEnds(int rows) override;
    bool blockEmpty() const override { return current().text.isEmpty(); }

private:
    struct Block {
        QString text;
        bool pageBreak = false;
    };
    using Cell = QList<Block>;

    Block &current() { return m_inCell ? m_rows[m_cellRow][m_cellCol].last() : m_blocks.last(); }
    const Block &current() const { return m_inCell ? m_rows[m_cellRow][m_cellCol].last() : m_blocks.last(); }

    QList<Block> m_blocks{Block{}};
    ParaProps m_direct;             // what the paragraph says itself (its style, pageBreakBefore)
    bool m_paraPageBreak = false;   // the paragraph begins a page
    QList<QList<Cell>> m_rows;      // the cells of the table being made
    bool m_inCell = false;
    int m_cellRow = 0, m_cellCol = 0;
};

// Text into the cursor's block; a paragraph mark in it begins a new block, as a cursor's insert does.
void DocxTextReader::insert(const QString &t)
{
    qsizetype from = 0;
    const bool pb = current().pageBreak;
    for (;;) {
        const qsizetype at = t.indexOf(QChar::ParagraphSeparator, from);
        current().text += QStringView(t).mid(from, at < 0 ? t.size() - from : at - from);
        if (at < 0)
            break;
        newBlock();
        current().pageBreak = pb;
        from = at + 1;
    }
}

void DocxTextReader::tableEnds(int rows)
{
    if (rows < m_rows.size())
        m_rows.resize(rows);
    for (const QList<Cell> &r : m_rows)
        for (const Cell &c : r)
            m_blocks.append(c);
    m_rows.clear();
    // the paragraph after the table
    m_blocks.append(Block{});
    m_inCell = false;
}

QString DocxTextReader::text() const
{
    qsizetype n = 0;
    for (const Block &b : m_blocks)
        n += b.text.size() + 2;
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const Block &b = m_blocks[i];
        if (i > 0)
            out += b.pageBreak ? QStringView(u"\f") : QStringView(u"\r\n");
        const qsizetype from = out.size();
        out += b.text;
        for (QChar *c = out.data() + from, *end = out.data() + out.size(); c != end; ++c)
            if (*c == QChar::LineSeparator)
                *c = u'\n';
    }
    return out;
}

} // namespace

Kind detect(const QByteArray &data)
{
    if (data.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) || data.startsWith("\xDB\xA5"))
        return Kind::Binary;
    if (data.startsWith("PK\x03\x04"))
        return Kind::Xml;
    if (rtf::isRtf(data))
        return Kind::Rtf;
    return Kind::Unknown;
}

void setAntiwordProgram(const QString &program, int timeoutMs)
{
    g_antiword = program;
    g_timeoutMs = timeoutMs;
}

void setCatdocProgram(const QString &program)
{
    g_catdoc = program;
}

namespace {
// The main part of a .docx and, when asked for, its numberings (empty when it has none).
RichTextError unpackDocx(const QByteArray &data, QByteArray *xml, QByteArray *numbering = nullptr,
                         QByteArray *styles = nullptr, QByteArray *theme = nullptr)
{
    Zip zip(data);
    if (!zip.ok())
        return unreadable(QStringLiteral("Das Dateiarchiv ist beschädigt."));
    if (!zip.read(mainPartName(zip).toUtf8().constData(), *xml))
        return unreadable(QStringLiteral("Der Dokumentinhalt fehlt oder ist zu groß."));
    if (numbering)
        zip.read("word/numbering.xml", *numbering);
    if (styles)
        zip.read("word/styles.xml", *styles);
    if (theme)
        zip.read("word/theme/theme1.xml", *theme);
    return {};
}
} // namespace

RichTextError readDocx(const QByteArray &data, QTextDocument *doc, rtf::PageSetup *page)
{
    QByteArray xml, nummern, stile, thema;
    const RichTextError e = unpackDocx(data, &xml, &nummern, &stile, &thema);
    if (!e.ok())
        return e;
    return readDocumentXml(xml, doc, page, nummern, stile, thema);
}

RichTextError readDocxText(const QByteArray &data, QString *text)
{
    text->clear();
    QByteArray xml, stile;
    const RichTextError e = unpackDocx(data, &xml, nullptr, &stile);
    if (!e.ok())
        return e;
    return readDocumentXmlText(xml, text, stile);
}

RichTextError readDocumentXmlText(const QByteArray &xml, QString *text, const QByteArray &stylesXml)
{
    text->clear();
    DocxTextReader r;
    r.styles.read(stylesXml, ThemeFonts());
    if (!DocxWalk(r).run(xml))
        return unreadable(QStringLiteral("Der Dokumentinhalt ist fehlerhaft."));
    *text = r.text();
    return {};
}

RichTextError readDocumentXml(const QByteArray &xml, QTextDocument *doc, rtf::PageSetup *page,
                              const QByteArray &numberingXml, const QByteArray &stylesXml, const QByteArray &themeXml)
{
    doc->clear();
    if (page)
        *page = rtf::PageSetup();
    // Nothing of the reading is to be undone; its steps are not kept.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    DocxReader r(doc, page);
    r.numbering = readNumbering(numberingXml);
    r.theme = readThemeFonts(themeXml);
    r.styles.read(stylesXml, r.theme);
    // One edit for the whole document: otherwise every insert makes the document rescan its
    // frames (tables).
    QTextCursor edit(doc);
    edit.beginEditBlock();
    const bool ok = DocxWalk(r).run(xml);
    edit.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    if (!ok)
        return unreadable(QStringLiteral("Der Dokumentinhalt ist fehlerhaft."));
    return {};
}

AntiwordCall antiwordCall(const QString &file)
{
    AntiwordCall c;
    c.program = g_antiword;
    // UTF-8 output; -w 0: one line per paragraph (antiword wants -m before -w).
    // antiword takes no "--": an absolute path can never pass for an option.
    c.arguments = {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
                   QFileInfo(file).absoluteFilePath()};
    c.options.zeitlimitMs = g_timeoutMs;
    c.options.ausgabeErfassen = true;
    c.options.ausgabeGrenze = kMaxPartBytes;
    return c;
}

AntiwordCall catdocCall(const QString &file)
{
    AntiwordCall c;
    c.program = g_catdoc;
    // UTF-8 output, one line per paragraph; the path is absolute, so never taken for an option.
    c.arguments = {QStringLiteral("-d"), QStringLiteral("utf-8"), QStringLiteral("-w"), QFileInfo(file).absoluteFilePath()};
    c.options.zeitlimitMs = g_timeoutMs;
    c.options.ausgabeErfassen = true;
    c.options.ausgabeGrenze = kMaxPartBytes;
    return c;
}

bool needsSecondConverter(const ProzessErgebnis &antiword)
{
    // antiword refused the file (small files of some writers, files it does not know): catdoc
    // reads them. A run that was ended, or did not start, is not tried again.
    return antiword.status == ProzessErgebnis::Beendet && !antiword.ok();
}

RichTextError readAntiwordResult(const ProzessErgebnis &r, QTextDocument *doc)
{
    switch (r.status) {
    case ProzessErgebnis::StartFehler:
        return unreadable(QStringLiteral("Das Umwandlungsprogramm antiword fehlt."));
    case ProzessErgebnis::Zeitueberschreitung:
        return unreadable(QStringLiteral("Die Umwandlung dauerte zu lange."));
    case ProzessErgebnis::ZuvielAusgabe:
        return unreadable(QStringLiteral("Das Dokument ist zu groß."));
    default:
        break;
    }
    if (!r.ok())
        return unreadable();
    QString text = QString::fromUtf8(r.ausgabe);
    // antiword starts its output with an empty line.
    if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    // antiword's mark for a picture is nothing to read: a line of its own goes whole.
    if (text.contains(QLatin1String("[pic]"))) {
        static const QRegularExpression bildZeile(QStringLiteral("(^|\n)[ \t]*\\[pic\\][ \t]*(?=\n|\f|$)"));
        text.replace(bildZeile, QString());
        text.remove(QLatin1String("[pic]"));
        if (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
    }
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    doc->clear();
    QTextCursor c(doc);
    const QStringList pages = text.split(QLatin1Char('\f'));
    for (int i = 0; i < pages.size(); ++i) {
        QString pg = pages[i];
        if (i > 0) {
            if (pg.startsWith(QLatin1Char('\n')))
                pg.remove(0, 1);
            c.insertBlock();
            QTextBlockFormat bf;
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bf);
        }
        c.insertText(TextModel::toDocumentText(pg, true));
    }
    return {};
}

RichTextError readBinary(const QByteArray &data, const QString &file, QTextDocument *doc)
{
    QString path = file;
    QTemporaryFile tmp;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (!tmp.open() || tmp.write(data) != data.size() || !tmp.flush())
            return unreadable();
        path = tmp.fileName();
    }
    auto runOnce = [](const AntiwordCall &c) {
        ProzessLauf run;
        if (!run.starten(c.program, c.arguments, c.options))
            return run.ergebnis();
        return run.abwarten();
    };
    const ProzessErgebnis first = runOnce(antiwordCall(path));
    if (needsSecondConverter(first)) {
        const ProzessErgebnis second = runOnce(catdocCall(path));
        if (second.ok())
            return readAntiwordResult(second, doc);
    }
    return readAntiwordResult(first, doc);
}

RichTextError read(const QByteArray &data, const QString &file, QTextDocument *doc, rtf::PageSetup *page)
{
    if (page)
        *page = rtf::PageSetup();
    switch (detect(data)) {
    case Kind::Binary:
        return readBinary(data, file, doc);
    case Kind::Xml:
        return readDocx(data, doc, page);
    case Kind::Rtf:
        return rtf::read(data, doc, page);
    case Kind::Unknown:
        break;
    }
    return unreadable(QStringLiteral("Die Datei ist kein Word-Dokument."));
}

} // namespace wordimport
