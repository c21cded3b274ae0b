#include "platform/doccontrol/Document.h"

#include "platform/doccontrol/Bilder.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/PagePainter.h"
#include "platform/doccontrol/SeitenLayout.h"
#include "platform/doccontrol/WordImport.h"
#include "platform/doccontrol/XmlFormat.h"
#include "platform/files/Textkodierung.h"
#include "platform/richtext/FileIo.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextModel.h"
#include "platform/system/Prozess.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QtEndian>
#include <optional>

using richtext::RichTextError;
using richtext::TextModel;

using systemnah::ProzessErgebnis;
using systemnah::ProzessLauf;

using ui::pixelAusTwips;
using ui::twips;
using ui::twipsAusPixel;

namespace wp {

namespace {
RichTextError badValue()
{
    return RichTextError::make(RichTextError::InvalidProperty, QStringLiteral("Unzulässiger Eigenschaftswert"));
}

// The device the pages are laid out for: 96 dots per inch, whatever screen or printer shows them.
QPaintDevice *layoutDevice()
{
    static QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    return &device;
}

// Copies the pictures of a document read elsewhere into the document.
void copyResources(const QTextDocument &from, QTextDocument *to)
{
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            const QVariant r = from.resource(QTextDocument::ImageResource, name);
            if (r.isValid())
                to->addResource(QTextDocument::ImageResource, name, r);
        }
}

bool imGleichenRahmen(const QTextBlock &a, const QTextBlock &b)
{
    return a.isValid() && b.isValid() && QTextCursor(a).currentFrame() == QTextCursor(b).currentFrame();
}

// Inserts a document read elsewhere at the cursor (one undo step). A document of one paragraph
// goes into the paragraph at the cursor as its text. A document of several paragraphs keeps the
// paragraph it goes into: the text behind the cursor stays a paragraph of its own with its format
// (it does not run on in the last inserted paragraph, a list item say), and at the start of a
// paragraph the first inserted paragraph keeps its own format too. The cursor ends where it
// stood in the text it was inserted into, behind what came in.
void dokumentEinfuegen(QTextCursor &c, QTextDocument &incoming)
{
    c.beginEditBlock();
    if (c.hasSelection())
        c.removeSelectedText();
    {
        // a paragraph end at the very end only closes the last paragraph
        const QTextBlock letzter = incoming.lastBlock();
        if (incoming.blockCount() > 1 && letzter.length() == 1 && imGleichenRahmen(letzter, letzter.previous())) {
            QTextCursor ic(letzter);
            ic.deletePreviousChar();
        }
    }
    if (incoming.blockCount() <= 1) {
        c.insertFragment(QTextDocumentFragment(&incoming));
        c.endEditBlock();
        return;
    }
    const bool amAnfang = c.atBlockStart();
    int danach = -1;
    if (!c.atBlockEnd()) {
        // the text behind the cursor: its own paragraph, with the block and character format it has
        c.insertBlock();
        c.movePosition(QTextCursor::PreviousCharacter);
        danach = c.document()->characterCount() - c.position(); // counted from the end, it stays
    }
    const int anfang = c.position();
    if (amAnfang) {
        // an empty paragraph in front, so that the first one comes in with its separator and its
        // own block format (and list) rather than in the paragraph's format
        QTextCursor ic(&incoming);
        ic.insertBlock();
    }
    c.insertFragment(QTextDocumentFragment(&incoming));
    if (amAnfang) {
        // the now empty start of the paragraph gives way to the first inserted paragraph
        QTextCursor k(c.document());
        k.setPosition(anfang);
        const QTextBlock leer = k.block();
        const QTextBlock erster = leer.next();
        if (leer.length() == 1 && imGleichenRahmen(leer, erster)) {
            const QTextBlockFormat bf = erster.blockFormat();
            const QTextCharFormat cf = erster.charFormat();
            k.deleteChar();
            k.setBlockFormat(bf);
            k.setBlockCharFormat(cf);
        }
    }
    if (danach >= 0)
        c.setPosition(c.document()->characterCount() - danach + 1);
    c.endEditBlock();
}

bool hasTable(const QTextDocument *doc)
{
    const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
    return std::any_of(frames.cbegin(), frames.cend(),
                       [](const QTextFrame *f) { return qobject_cast<const QTextTable *>(f) != nullptr; });
}

// HTML carries the page values as a CSS page rule in points.
QString pageRule(const rtf::PageSetup &page)
{
    return QStringLiteral("@page { size: %1pt %2pt; margin: %3pt %4pt %5pt %6pt; }\n")
        .arg(page.paperWidth / 20.0).arg(page.paperHeight / 20.0).arg(page.marginTop / 20.0)
        .arg(page.marginRight / 20.0).arg(page.marginBottom / 20.0).arg(page.marginLeft / 20.0);
}

QString withPageRule(QString html, const rtf::PageSetup &page)
{
    const QString rule = pageRule(page);
    const QString style = QStringLiteral("<style type=\"text/css\">\n");
    const int at = html.indexOf(style);
    if (at >= 0)
        html.insert(at + style.size(), rule);
    return html;
}

bool readPageRule(const QString &html, rtf::PageSetup &page)
{
    static const QRegularExpression rule(QStringLiteral("@page\\s*\\{([^}]*)\\}"));
    static const QRegularExpression size(QStringLiteral("size:\\s*([\\d.]+)pt\\s+([\\d.]+)pt"));
    static const QRegularExpression margin(
        QStringLiteral("margin:\\s*([\\d.]+)pt\\s+([\\d.]+)pt\\s+([\\d.]+)pt\\s+([\\d.]+)pt"));
    const QRegularExpressionMatch r = rule.match(html);
    if (!r.hasMatch())
        return false;
    auto twips = [](const QRegularExpressionMatch &m, int i) { return qRound(m.captured(i).toDouble() * 20); };
    if (const QRegularExpressionMatch m = size.match(r.captured(1)); m.hasMatch()) {
        page.paperWidth = twips(m, 1);
        page.paperHeight = twips(m, 2);
    }
    if (const QRegularExpressionMatch m = margin.match(r.captured(1)); m.hasMatch()) {
        page.marginTop = twips(m, 1);
        page.marginRight = twips(m, 2);
        page.marginBottom = twips(m, 3);
        page.marginLeft = twips(m, 4);
    }
    return true;
}
// A page saved with its style file (a stylesheet link to a file beside it) has its page rule there.
bool readLinkedPageRule(const QString &html, const QString &file, rtf::PageSetup &page)
{
    static const QRegularExpression link(
        QStringLiteral("<link[^>]*rel=\"stylesheet\"[^>]*href=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = link.match(html);
    if (!m.hasMatch() || file.isEmpty())
        return false;
    const QString href = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QUrl url(href);
    QString css;
    if (url.isLocalFile())
        css = url.toLocalFile();
    else if (url.scheme().isEmpty() && !href.contains(u':'))
        css = QFileInfo(file).absoluteDir().filePath(href);
    else
        return false; // nothing is fetched from elsewhere
    QByteArray data;
    if (QFileInfo(css).size() > (1 << 20) || richtextio::readFile(css, 0, data).failed())
        return false;
    return readPageRule(QString::fromUtf8(data), page);
}
} // namespace

bool istDocx(const QString &name) { return name.right(5).compare(u".docx", Qt::CaseInsensitive) == 0; }

int GetStreamType(const QString &name)
{
    const QString end = name.right(3).toUpper();
    if (end == u"TXM")
        return stOwn;
    if (end == u"RTF")
        return stRTF;
    if (end == u"HTM" || name.right(4).toUpper() == u"HTML")
        return stHTML;
    // a Word file of either kind: .doc, and .docx (its reader tells them apart by their content)
    if (end == u"DOC" || name.right(4).toUpper() == u"DOCX")
        return stWord;
    if (end == u"XML")
        return stXML;
    if (end == u"CSS")
        return stCSS;
    if (end == u"PDF")
        return stPDF;
    return stPlainText;
}

QByteArray txm::head(int marginL, int marginT, int marginR, int marginB, int pageHeight, int pageWidth)
{
    QByteArray h(HeadSize, '\0');
    char *p = h.data();
    for (const qint32 v : {qint32(Marker), qint32(marginL), qint32(marginT), qint32(marginR), qint32(marginB),
                           qint32(pageHeight), qint32(pageWidth)}) {
        qToLittleEndian(v, p);
        p += 4;
    }
    return h; // the last two bytes stay 0
}

Document::Document(QObject *parent) : QObject(parent), m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setDocumentLayout(new SeitenLayout(m_doc.get()));
    m_doc->documentLayout()->setPaintDevice(layoutDevice());
    bilder::anmelden(m_doc.get());
    QFont f = m_doc->defaultFont();
    f.setPointSizeF(12);
    m_doc->setDefaultFont(f);
    m_kopf = std::make_unique<Kopfzeilen>(layoutDevice(), f);
    connect(m_kopf.get(), &Kopfzeilen::geaendert, this, [this] {
        if (m_quiet == 0)
            emit Change();
    });
    m_doc->setUndoRedoEnabled(false);
    layoutPages();
    m_doc->setUndoRedoEnabled(true);
    m_doc->setPageSize(QSizeF(0, 0)); // no layout until the pages are needed
    connect(m_doc.get(), &QTextDocument::contentsChange, this, &Document::onContentsChange);
    connect(m_doc.get(), &QTextDocument::undoCommandAdded, this, &Document::onUndoCommandAdded);
    connect(m_doc.get(), &QTextDocument::undoAvailable, this, &Document::Notify);
    connect(m_doc.get(), &QTextDocument::redoAvailable, this, &Document::Notify);
}

Document::~Document() = default;

// ---- page values ----

int Document::LoadSaveAttribute(int index) const
{
    if (index >= 0 && index < 6)
        return m_attr[index];
    if (index == 9)
        return m_styleSheetMode;
    return 0;
}

void Document::setLoadSaveAttribute(int index, int value)
{
    if (index >= 0 && index < 6)
        m_attr[index] = std::max(0, value);
    else if (index == 9)
        m_styleSheetMode = std::clamp(value, 0, 3);
}

void Document::setPageWidth(int twips) { m_pageWidth = std::max(1440, twips); pageValueChanged(); }
void Document::setPageHeight(int twips) { m_pageHeight = std::max(1440, twips); pageValueChanged(); }
void Document::setPageMarginL(int twips) { m_margin[0] = std::max(0, twips); pageValueChanged(); }
void Document::setPageMarginT(int twips) { m_margin[1] = std::max(0, twips); pageValueChanged(); }
void Document::setPageMarginR(int twips) { m_margin[2] = std::max(0, twips); pageValueChanged(); }
void Document::setPageMarginB(int twips) { m_margin[3] = std::max(0, twips); pageValueChanged(); }

void Document::pageValueChanged()
{
    layoutPages();
    emit pageChanged();
    if (m_quiet == 0)
        emit Change();
}

void Document::applyPageSetup()
{
    // The page values a file brought along become the document's; the others stay.
    int *const values[6] = {&m_pageWidth, &m_pageHeight, &m_margin[0], &m_margin[1], &m_margin[2], &m_margin[3]};
    for (int i = 0; i < 6; ++i)
        if (m_attr[i] > 0)
            *values[i] = i < 2 ? std::max(1440, m_attr[i]) : m_attr[i];
    layoutPages();
    emit pageChanged();
}

void Document::layoutPages()
{
    // The document itself is laid out in pages: margins on every page, the page size in layout
    // units. An editor showing the document sets the page size back after its own layout.
    m_doc->setDocumentMargin(0);
    QTextFrameFormat ff = m_doc->rootFrame()->frameFormat();
    ff.setLeftMargin(pixelAusTwips(m_margin[0]));
    ff.setTopMargin(pixelAusTwips(m_margin[1]));
    ff.setRightMargin(pixelAusTwips(m_margin[2]));
    ff.setBottomMargin(pixelAusTwips(m_margin[3]));
    ff.setPadding(0);
    ff.setBorder(0);
    m_root = m_doc->rootFrame();
    if (m_root->frameFormat() != ff) {
        // A change of the margins is a step of formatting on the undo stack.
        Quiet q(*this);
        m_forcedKind = 3;
        m_doc->rootFrame()->setFrameFormat(ff);
        m_forcedKind = 0;
    }
    if (m_pagesOn)
        m_doc->setPageSize(pageSize());
    m_kopf->setBreite(kopfBreite(*this));
}

void Document::needPages() const
{
    // Pages are laid out from the first moment someone asks for them (a view, the preview, a
    // printer); until then a document, as the hidden one of an import, is never laid out.
    if (m_pagesOn)
        return;
    m_pagesOn = true;
    m_doc->setPageSize(pageSize());
    emit const_cast<Document *>(this)->pageChanged();
}

QSizeF Document::pageSize() const
{
    return {pixelAusTwips(m_pageWidth), pixelAusTwips(m_pageHeight)};
}

// ---- text ----

QString Document::Text() const
{
    return TextModel::toModelText(m_doc->toRawText());
}

void Document::setText(const QString &text)
{
    QTextCursor c(m_doc.get());
    c.select(QTextCursor::Document);
    c.insertText(TextModel::toDocumentText(text), QTextCharFormat());
}

void Document::ResetContents()
{
    {
        Quiet q(*this);
        const bool undo = m_doc->isUndoRedoEnabled();
        m_doc->setUndoRedoEnabled(false);
        m_doc->clear();
        m_kinds.clear();
        m_pageWidth = 11906;
        m_pageHeight = 16838;
        for (int &m : m_margin)
            m = 1440;
        for (int &a : m_attr)
            a = 0;
        m_kopf->leeren();
        layoutPages();
        m_doc->setUndoRedoEnabled(undo);
    }
    emit pageChanged();
    emit Notify();
}

// ---- load ----

RichTextError Document::Load(const QString &file, qint64 offset, int streamType, bool insert, QTextCursor *at)
{
    if (streamType == stPDF)
        return RichTextError::make(RichTextError::InvalidFormat,
                                   QStringLiteral("PDF-Dateien können nur exportiert, nicht geöffnet werden."));
    QByteArray data;
    RichTextError err = richtextio::readFile(file, offset, data);
    if (err.failed())
        return err;
    return deserialize(data, streamType, insert, at, file);
}

RichTextError Document::LoadAntiwordResult(const ProzessErgebnis &result)
{
    m_antiwordResult = &result;
    const RichTextError e = deserialize({}, stWord, false, nullptr, {});
    m_antiwordResult = nullptr;
    return e;
}

RichTextError Document::LoadFile(const QString &path)
{
    const int type = GetStreamType(path);
    if (type == stOwn && QFileInfo(path).isFile() && QFileInfo(path).size() <= txm::HeadSize)
        return RichTextError::invalidFormat();
    return Load(path, type == stOwn ? txm::HeadSize : 0, type);
}

void Document::LoadFileAsync(const QString &path)
{
    CancelLoad();
    if (GetStreamType(path) == stWord) {
        QByteArray data;
        if (richtextio::readFile(path, 0, data).ok() && wordimport::detect(data) == wordimport::Kind::Binary) {
            const wordimport::AntiwordCall call = wordimport::antiwordCall(path);
            m_run = std::make_unique<ProzessLauf>();
            connect(m_run.get(), &ProzessLauf::fertig, this, [this](const ProzessErgebnis &result) {
                const RichTextError e = LoadAntiwordResult(result);
                m_run.release()->deleteLater();
                emit Loaded(e);
            });
            if (!m_run->starten(call.program, call.arguments, call.options)) {
                const RichTextError e = LoadAntiwordResult(m_run->ergebnis());
                m_run.reset();
                emit Loaded(e);
            }
            return;
        }
    }
    emit Loaded(LoadFile(path));
}

void Document::CancelLoad()
{
    if (!m_run)
        return;
    m_run->disconnect(this);
    m_run->abbrechen();
    m_run.release()->deleteLater();
}

RichTextError Document::deserialize(const QByteArray &data, int type, bool insert, QTextCursor *at,
                                    const QString &file)
{
    // A Word or RTF file for an empty document is read in place, without layout (laying a long
    // table out as it grows costs far more than once at the end), since copying a long document
    // over from one of its own takes as long again. Otherwise it is read into one of its own
    // first, so that a file that cannot be read leaves the content as it was.
    const bool inPlace = !insert && (type == stWord || type == stRTF || type == stOwn) && m_doc->isEmpty();
    QTextDocument own;
    own.setDefaultFont(m_doc->defaultFont());
    QTextDocument &incoming = inPlace ? *m_doc : own;
    std::optional<Quiet> quiet; // inserting is a change, loading is not
    if (!insert)
        quiet.emplace(*this);
    const bool undo = m_doc->isUndoRedoEnabled();
    if (inPlace) {
        // no layout at all while reading: an empty page size leaves the text unlaid
        m_reading = true;
        m_doc->setUndoRedoEnabled(false);
        m_doc->setPageSize(QSizeF(0, 0));
    }
    // On failure an empty document read in place is empty again.
    auto failed = [&](const RichTextError &e) {
        if (inPlace) {
            m_doc->clear();
            layoutPages();
            m_doc->setUndoRedoEnabled(undo);
            m_reading = false;
        }
        return e;
    };
    rtf::PageSetup page;
    bool havePage = false;

    switch (type) {
    case stPlainText:
    case stCSS: {
        QTextCursor c(&incoming);
        c.insertText(TextModel::toDocumentText(plaintext::decode(data), true));
        break;
    }
    case stOwn:
    case stRTF: {
        RichTextError e = rtf::read(data, &incoming, &page);
        if (e.failed())
            return failed(e);
        havePage = true;
        break;
    }
    case stHTML: {
        // a character set Qt does not know: UTF-8, else Windows-1252
        const auto enc = QStringConverter::encodingForHtml(data);
        const QString html = enc ? QStringDecoder(*enc).decode(data) : textkodierung::utf8Oder1252(data);
        incoming.setHtml(html);
        havePage = readPageRule(html, page) || readLinkedPageRule(html, file, page);
        break;
    }
    case stXML: {
        RichTextError e = xmlformat::readXml(data, &incoming, &page);
        if (e.failed())
            return failed(e);
        havePage = true;
        break;
    }
    case stWord: {
        RichTextError e = m_antiwordResult ? wordimport::readAntiwordResult(*m_antiwordResult, &incoming)
                                           : wordimport::read(data, file, &incoming, &page);
        if (e.failed())
            return failed(e);
        havePage = true;
        break;
    }
    default:
        return failed(badValue());
    }

    if (insert) {
        QTextCursor c = at ? *at : QTextCursor(m_doc.get());
        if (!at)
            c.movePosition(QTextCursor::End);
        copyResources(incoming, m_doc.get());
        dokumentEinfuegen(c, incoming);
        if (at)
            *at = c;
    } else {
        m_doc->setUndoRedoEnabled(false);
        if (!inPlace) {
            m_reading = true;
            m_doc->setPageSize(QSizeF(0, 0));
            m_doc->clear();
            copyResources(incoming, m_doc.get());
            QTextCursor c(m_doc.get());
            c.insertFragment(QTextDocumentFragment(&incoming));
        }
        m_kinds.clear();
        setLoadAttributes(havePage ? &page : nullptr);
        if ((type == stOwn || type == stRTF || type == stWord) && rtf::isRtf(data))
            m_kopf->ausRtf(data);
        else
            m_kopf->leeren();
        applyPageSetup();
        m_doc->setUndoRedoEnabled(undo);
        m_doc->setModified(false);
        m_reading = false;
    }
    if (insert)
        setLoadAttributes(havePage ? &page : nullptr);
    emit Notify();
    return {};
}

void Document::setLoadAttributes(const rtf::PageSetup *page)
{
    const rtf::PageSetup none;
    if (!page)
        page = &none;
    const int values[6] = {page->paperWidth, page->paperHeight, page->marginLeft, page->marginTop,
                           page->marginRight, page->marginBottom};
    std::copy(values, values + 6, m_attr);
}

// ---- save ----

QByteArray Document::bytes(int type, RichTextError &err, bool selectionOnly, const QTextCursor *sel)
{
    err = {};
    const bool part = selectionOnly && sel && sel->hasSelection();
    rtf::WriteOptions o;
    const rtf::PageSetup current{m_pageWidth, m_pageHeight, m_margin[0], m_margin[1], m_margin[2], m_margin[3]};
    o.page = {m_attr[0], m_attr[1], m_attr[2], m_attr[3], m_attr[4], m_attr[5]};
    // The own data always carries the document's page values: a .txm file gets them back from it.
    if (type == stOwn || o.page == rtf::PageSetup())
        o.page = current;
    if (part) {
        o.from = sel->selectionStart();
        o.to = sel->selectionEnd();
    }
    switch (type) {
    case stPlainText: {
        if (!part)
            return plaintext::encode(plaintext::text(m_doc.get()));
        QTextDocument only;
        QTextCursor pc(&only);
        pc.insertFragment(sel->selection());
        return plaintext::encode(plaintext::text(&only));
    }
    case stOwn:
    case stRTF:
    case stWord: // Word files are written as RTF, which Word reads
        if (!part)
            m_kopf->fuerRtf(o);
        // tables are written with the column widths the pages show
        if (!part && !m_pagesOn && hasTable(m_doc.get()))
            needPages();
        return rtf::write(m_doc.get(), o);
    case stHTML:
        return withPageRule(part ? sel->selection().toHtml() : m_doc->toHtml(), o.page).toUtf8();
    case stXML:
    case stCSS: {
        const QTextDocument *src = m_doc.get();
        std::unique_ptr<QTextDocument> only;
        if (part) {
            only = std::make_unique<QTextDocument>();
            QTextCursor pc(only.get());
            pc.insertFragment(sel->selection());
            src = only.get();
        }
        return type == stXML ? xmlformat::writeXml(src, o.page) : xmlformat::writeCss(src);
    }
    case stPDF: {
        QByteArray pdf;
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        {
            QPdfWriter w(&buf);
            w.setResolution(300);
            w.setCreator(QStringLiteral("TormandPRO"));
            err = PrintDoc(&w, 1, CurrentPages(), 1);
        }
        return pdf;
    }
    default:
        err = badValue();
        return {};
    }
}

RichTextError Document::Save(const QString &file, qint64 offset, int streamType, bool selectionOnly,
                             const QTextCursor *sel)
{
    RichTextError err;
    const QByteArray data = bytes(streamType, err, selectionOnly, sel);
    if (err.failed())
        return err;
    return richtextio::writeFile(file, streamType == stPDF ? 0 : std::max<qint64>(0, offset), data);
}

RichTextError Document::SaveFile(const QString &path)
{
    const int type = GetStreamType(path);
    if (istDocx(path))
        return RichTextError::make(
            RichTextError::InvalidFormat,
            QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: Word-Dokumente im Format .docx kann die "
                           "Textverarbeitung öffnen, aber nicht schreiben. Bitte wählen Sie einen Namen mit der "
                           "Endung .doc, .rtf oder .txm.").arg(QFileInfo(path).fileName()));
    if (type == stOwn) {
        RichTextError err;
        const QByteArray data = bytes(stOwn, err);
        if (err.failed())
            return err;
        const QByteArray head = txm::head(m_margin[0], m_margin[1], m_margin[2], m_margin[3], m_pageHeight,
                                          m_pageWidth);
        return richtextio::writeFile(path, 0, head + data);
    }
    if (type == stHTML || type == stRTF || type == stWord || type == stPDF) {
        const int values[6] = {m_pageWidth, m_pageHeight, m_margin[0], m_margin[1], m_margin[2], m_margin[3]};
        for (int i = 0; i < 6; ++i)
            m_attr[i] = values[i];
    }
    if (type == stHTML && m_styleSheetMode >= 2)
        return saveHtmlWithStyleFile(path);
    return Save(path, 0, type);
}

QString Document::styleFilePath(const QString &htmlPath) const
{
    const QFileInfo html(htmlPath);
    QString name = m_styleSheetFile.trimmed();
    if (name.isEmpty())
        name = html.completeBaseName() + QStringLiteral(".css");
    return QFileInfo(name).isAbsolute() ? name : html.absoluteDir().filePath(name);
}

RichTextError Document::saveHtmlWithStyleFile(const QString &path)
{
    // The page rule and the formats as style rules go into the style file, which the page links;
    // "save but do not overwrite" (2) keeps a style file that is there already.
    const QString css = styleFilePath(path);
    const rtf::PageSetup page{m_attr[0], m_attr[1], m_attr[2], m_attr[3], m_attr[4], m_attr[5]};
    if (m_styleSheetMode == 3 || !QFileInfo::exists(css)) {
        const QByteArray rules = pageRule(page).toUtf8() + xmlformat::writeCss(m_doc.get());
        const RichTextError e = richtextio::writeFile(css, 0, rules);
        if (e.failed())
            return e;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString href = QFileInfo(css).absoluteDir() == folder ? QFileInfo(css).fileName()
                                                                 : QUrl::fromLocalFile(css).toString();
    QString html = m_doc->toHtml();
    const QString link = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\" />\n")
                             .arg(href.toHtmlEscaped());
    const int head = html.indexOf(QStringLiteral("</head>"), 0, Qt::CaseInsensitive);
    html.insert(head >= 0 ? head : 0, link);
    return richtextio::writeFile(path, 0, html.toUtf8());
}

// ---- pages ----

int Document::CurrentPages() const
{
    needPages();
    return std::max(1, m_doc->pageCount());
}

void Document::drawPage(QPainter *painter, int page, double scale) const
{
    needPages();
    paintPage(*painter, *this, page, scale);
}

void Document::setPrintZoom(int percent)
{
    m_printZoom = std::clamp(percent, 10, 400);
}

RichTextError Document::PrintPage(QPainter *painter, int page) const
{
    if (!painter || !painter->isActive() || page < 1)
        return badValue();
    // A page behind the last one is an empty page.
    const QPaintDevice *dev = painter->device();
    const double dpi = dev ? dev->logicalDpiX() : 96.0;
    drawPage(painter, page, dpi / 96.0 * m_printZoom / 100.0);
    return {};
}

RichTextError Document::PrintDoc(QPagedPaintDevice *device, int fromPage, int toPage, int copies) const
{
    if (!device)
        return badValue();
    const int pages = CurrentPages();
    fromPage = std::clamp(fromPage, 1, pages);
    toPage = std::clamp(toPage, fromPage, pages);
    copies = std::max(1, copies);
    device->setPageSize(QPageSize(QSizeF(m_pageWidth / 20.0, m_pageHeight / 20.0), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
    device->setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(device))
        return RichTextError::make(RichTextError::PathFileAccess, QStringLiteral("Der Drucker ist nicht bereit."));
    bool first = true;
    const double scale = device->logicalDpiX() / 96.0;
    for (int c = 0; c < copies; ++c)
        for (int pg = fromPage; pg <= toPage; ++pg) {
            if (!first)
                device->newPage();
            first = false;
            drawPage(&p, pg, scale);
        }
    p.end();
    return {};
}

// ---- changes and undo ----

void Document::onContentsChange(int, int removed, int added)
{
    // The document announces a new undo step before the change it holds: the change tells its kind.
    // Equal counts are a change of formats only (typing over a selection of the same length
    // counts as formatting too).
    keepMargins();
    if (removed > 0)
        bilder::nachEntfernen(m_doc.get());
    if (m_kindOpen && !m_kinds.isEmpty()) {
        int kind = 3;
        if (m_forcedKind > 0)
            kind = m_forcedKind;
        else if (added != removed)
            kind = removed > 0 && added == 0 ? 2 : 1;
        m_kinds.last() = kind;
        m_kindOpen = false;
    }
    if (m_quiet == 0)
        emit Change();
}

void Document::keepMargins()
{
    if (m_forcedKind != 0 || m_reading)
        return; // our own change of the margins, or a file read in (its margins are set after)
    QTextFrame *root = m_doc->rootFrame();
    const QTextFrameFormat ff = root->frameFormat();
    if (root != m_root) {
        // The document was emptied with a new root frame (clear, setPlainText, setHtml): it gets
        // the page margins again. Its undo steps are gone with it.
        m_root = root;
        const bool undo = m_doc->isUndoRedoEnabled();
        m_doc->setUndoRedoEnabled(false);
        layoutPages();
        m_doc->setUndoRedoEnabled(undo);
        return;
    }
    // Undo and redo of a change of the margins bring their values back.
    const int margins[4] = {qRound(twipsAusPixel(ff.leftMargin())), qRound(twipsAusPixel(ff.topMargin())),
                            qRound(twipsAusPixel(ff.rightMargin())), qRound(twipsAusPixel(ff.bottomMargin()))};
    if (std::equal(margins, margins + 4, m_margin))
        return;
    std::copy(margins, margins + 4, m_margin);
    emit pageChanged();
}

void Document::onUndoCommandAdded()
{
    // The new step is the last undo step; the redo steps behind it are gone.
    const int steps = m_doc->availableUndoSteps();
    m_kinds.resize(std::max(0, steps - 1));
    m_kinds.append(m_forcedKind);
    m_kindOpen = m_forcedKind == 0;
    emit Notify();
}

bool Document::CanUndo() const { return m_doc->isUndoAvailable(); }
bool Document::CanRedo() const { return m_doc->isRedoAvailable(); }

void Document::Undo()
{
    m_doc->undo();
    emit Notify();
}

void Document::Redo()
{
    m_doc->redo();
    emit Notify();
}

int Document::UndoKind() const
{
    const int i = m_doc->availableUndoSteps() - 1;
    if (i < 0)
        return 0;
    return i < m_kinds.size() && m_kinds[i] > 0 ? m_kinds[i] : 1;
}

int Document::RedoKind() const
{
    if (!m_doc->isRedoAvailable())
        return 0;
    const int i = m_doc->availableUndoSteps();
    return 9 + (i < m_kinds.size() && m_kinds[i] > 0 ? m_kinds[i] : 1);
}

} // namespace wp
