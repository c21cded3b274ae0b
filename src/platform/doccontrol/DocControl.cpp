#include "platform/doccontrol/DocControl.h"

#include "platform/doccontrol/WordImport.h"
#include "platform/doccontrol/XmlFormat.h"
#include "platform/files/Textkodierung.h"
#include "platform/richtext/FileIo.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextField.h"
#include "platform/richtext/TextModel.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

namespace {
// Layout units of the documents: pixels at 96 per inch, 15 twips each.
const QByteArray kOwnMagic("TPDOC\x01\r\n", 8);

RichTextError badValue()
{
    return RichTextError::make(RichTextError::InvalidProperty, QStringLiteral("Unzulässiger Eigenschaftswert"));
}
} // namespace

DocControl::DocControl(QWidget *parent) : QTextEdit(parent), m_model(std::make_unique<TextModel>(this))
{
    setAcceptRichText(true);
    QFont f = document()->defaultFont();
    f.setPointSizeF(12);
    document()->setDefaultFont(f);
    // Any change, of the text or only of its format, lays the pages out anew.
    connect(document(), &QTextDocument::contentsChange, this, [this] { m_pagedDirty = true; });
    connect(m_model.get(), &TextModel::changed, this, &DocControl::Change);
    connect(m_model.get(), &TextModel::selectionChanged, this, &DocControl::SelChange);
}

DocControl::~DocControl() = default;

TextModel &DocControl::model() const
{
    return *m_model;
}

int DocControl::LoadSaveAttribute(int index) const
{
    if (index >= 0 && index < 6)
        return m_attr[index];
    if (index == 9)
        return m_styleSheetMode;
    return 0;
}

void DocControl::setLoadSaveAttribute(int index, int value)
{
    if (index >= 0 && index < 6)
        m_attr[index] = std::max(0, value);
    else if (index == 9)
        m_styleSheetMode = std::clamp(value, 0, 3);
}

void DocControl::setPageWidth(int twips) { m_pageWidth = std::max(1440, twips); }
void DocControl::setPageHeight(int twips) { m_pageHeight = std::max(1440, twips); }
void DocControl::setPageMarginL(int twips) { m_margin[0] = std::max(0, twips); }
void DocControl::setPageMarginT(int twips) { m_margin[1] = std::max(0, twips); }
void DocControl::setPageMarginR(int twips) { m_margin[2] = std::max(0, twips); }
void DocControl::setPageMarginB(int twips) { m_margin[3] = std::max(0, twips); }

void DocControl::applyPageSetup()
{
    // The page setup a file brought along becomes the document's.
    if (m_attr[0] > 0)
        setPageWidth(m_attr[0]);
    if (m_attr[1] > 0)
        setPageHeight(m_attr[1]);
    if (m_attr[2] > 0)
        setPageMarginL(m_attr[2]);
    if (m_attr[3] > 0)
        setPageMarginT(m_attr[3]);
    if (m_attr[4] > 0)
        setPageMarginR(m_attr[4]);
    if (m_attr[5] > 0)
        setPageMarginB(m_attr[5]);
}

QString DocControl::Text() const { return m_model->text(); }
void DocControl::setText(const QString &text) { m_model->setText(text); }
QString DocControl::SelText() const { return m_model->selText(); }
void DocControl::setSelText(const QString &text) { m_model->setSelText(text); }
int DocControl::SelStart() const { return m_model->selStart(); }
void DocControl::setSelStart(int pos) { m_model->setSelStart(pos); }
int DocControl::SelLength() const { return m_model->selLength(); }

void DocControl::setSelLength(int length)
{
    if (length < 0)
        length = m_model->length();
    m_model->setSelLength(length);
}

void DocControl::ResetContents()
{
    TextModel::OpGuard op(*m_model);
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    document()->clear();
    document()->setUndoRedoEnabled(undo);
    setCurrentCharFormat(QTextCharFormat());
    m_pagedDirty = true;
    m_pageWidth = 11906;
    m_pageHeight = 16838;
    for (int &m : m_margin)
        m = 1440;
    for (int &a : m_attr)
        a = 0;
}

// ---- load and save ----

RichTextError DocControl::Load(const QString &file, qint64 offset, int streamType, bool insert)
{
    QByteArray data;
    RichTextError err = richtextio::readFile(file, offset, data);
    if (err.failed())
        return err;
    return deserialize(data, streamType, insert, file);
}

RichTextError DocControl::LoadAntiwordResult(const ProzessErgebnis &result)
{
    m_antiwordResult = &result;
    const RichTextError e = deserialize({}, stWord, false, {});
    m_antiwordResult = nullptr;
    return e;
}

RichTextError DocControl::deserialize(const QByteArray &data, int type, bool insert, const QString &file)
{
    TextModel::OpGuard op(*m_model);
    // A Word or RTF file for an empty control is read in place: copying a long document over from
    // a document of its own takes as long again. Otherwise it is read into one of its own first,
    // so that a file that cannot be read leaves the content as it was.
    const bool inPlace = !insert && (type == stWord || type == stRTF) && document()->isEmpty();
    const bool undo = document()->isUndoRedoEnabled();
    QTextDocument own;
    QTextDocument &incoming = inPlace ? *document() : own;
    if (inPlace)
        document()->setUndoRedoEnabled(false);
    else
        own.setDefaultFont(document()->defaultFont());
    auto failed = [&](const RichTextError &e) {
        if (inPlace) {
            document()->clear();
            document()->setUndoRedoEnabled(undo);
        }
        return e;
    };
    rtf::PageSetup page;
    bool havePage = false;

    switch (type) {
    case stPlainText: {
        QTextCursor c(&incoming);
        c.insertText(TextModel::toDocumentText(plaintext::decode(data), true));
        break;
    }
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
        break;
    }
    case stOwn: {
        QDataStream in(data);
        QByteArray magic(kOwnMagic.size(), '\0');
        if (in.readRawData(magic.data(), int(magic.size())) != magic.size() || magic != kOwnMagic)
            return RichTextError::invalidFormat();
        qint32 version = 0;
        in >> version;
        qint32 v[6];
        for (qint32 &x : v)
            in >> x;
        QByteArray body;
        in >> body;
        if (in.status() != QDataStream::Ok || version != 1)
            return RichTextError::invalidFormat();
        RichTextError e = rtf::read(body, &incoming);
        if (e.failed())
            return e;
        page = {v[0], v[1], v[2], v[3], v[4], v[5]};
        havePage = true;
        break;
    }
    case stXML: {
        RichTextError e = xmlformat::readXml(data, &incoming, &page);
        if (e.failed())
            return e;
        havePage = true;
        break;
    }
    case stCSS: {
        QTextCursor c(&incoming);
        c.insertText(TextModel::toDocumentText(plaintext::decode(data), true));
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
        return badValue();
    }

    if (inPlace) {
        document()->setUndoRedoEnabled(undo);
    } else {
        if (!insert)
            document()->setUndoRedoEnabled(false);
        QTextCursor c = insert ? textCursor() : QTextCursor(document());
        if (!insert) {
            // Pictures travel as resources of the document.
            document()->clear();
            c = QTextCursor(document());
        }
        c.beginEditBlock();
        c.insertFragment(QTextDocumentFragment(&incoming));
        c.endEditBlock();
        // Resources (pictures) of the loaded document.
        for (QTextBlock b = incoming.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat()) {
                    const QUrl name(f.toImageFormat().name());
                    const QVariant r = incoming.resource(QTextDocument::ImageResource, name);
                    if (r.isValid())
                        document()->addResource(QTextDocument::ImageResource, name, r);
                }
            }
        if (!insert)
            document()->setUndoRedoEnabled(undo);
    }
    m_attr[0] = havePage ? page.paperWidth : 0;
    m_attr[1] = havePage ? page.paperHeight : 0;
    m_attr[2] = havePage ? page.marginLeft : 0;
    m_attr[3] = havePage ? page.marginTop : 0;
    m_attr[4] = havePage ? page.marginRight : 0;
    m_attr[5] = havePage ? page.marginBottom : 0;
    if (!insert) {
        applyPageSetup();
        m_model->setSelStart(0);
    }
    return {};
}

QByteArray DocControl::serialize(int type, bool selectionOnly, RichTextError &err)
{
    err = {};
    const QTextCursor sel = textCursor();
    const bool part = selectionOnly && sel.hasSelection();
    rtf::WriteOptions o;
    o.page = {m_attr[0], m_attr[1], m_attr[2], m_attr[3], m_attr[4], m_attr[5]};
    if (o.page == rtf::PageSetup())
        o.page = {m_pageWidth, m_pageHeight, m_margin[0], m_margin[1], m_margin[2], m_margin[3]};
    if (part) {
        o.from = sel.selectionStart();
        o.to = sel.selectionEnd();
    }
    switch (type) {
    case stPlainText:
        return plaintext::encode(part ? m_model->selText() : m_model->text());
    case stRTF:
        return rtf::write(document(), o);
    case stHTML: {
        const QString html = part ? sel.selection().toHtml() : document()->toHtml();
        return html.toUtf8();
    }
    case stXML:
    case stCSS: {
        const QTextDocument *src = document();
        std::unique_ptr<QTextDocument> part;
        if (o.from > 0 || o.to >= 0) {
            part = std::make_unique<QTextDocument>();
            QTextCursor pc(part.get());
            pc.insertFragment(sel.selection());
            src = part.get();
        }
        return type == stXML ? xmlformat::writeXml(src, o.page) : xmlformat::writeCss(src);
    }
    case stOwn: {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.writeRawData(kOwnMagic.constData(), int(kOwnMagic.size()));
        s << qint32(1) << qint32(o.page.paperWidth) << qint32(o.page.paperHeight) << qint32(o.page.marginLeft)
          << qint32(o.page.marginTop) << qint32(o.page.marginRight) << qint32(o.page.marginBottom);
        s << rtf::write(document(), o);
        return out;
    }
    case stPDF: {
        QByteArray pdf;
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        {
            QPdfWriter w(&buf);
            w.setResolution(300);
            w.setPageSize(QPageSize(QSizeF(m_pageWidth / 1440.0, m_pageHeight / 1440.0), QPageSize::Inch));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&w);
            const int pages = CurrentPages();
            for (int i = 1; i <= pages; ++i) {
                if (i > 1)
                    w.newPage();
                paintPage(&p, i, w.resolution() / 96.0);
            }
        }
        return pdf;
    }
    default:
        err = badValue();
        return {};
    }
}

RichTextError DocControl::Save(const QString &file, qint64 offset, int streamType, bool selectionOnly)
{
    if (streamType == stWord) {
        // Word files are written as RTF, which Word reads.
        streamType = stRTF;
    }
    RichTextError err;
    const QByteArray data = serialize(streamType, selectionOnly, err);
    if (err.failed())
        return err;
    return richtextio::writeFile(file, streamType == stPDF ? 0 : std::max<qint64>(0, offset), data);
}

// ---- pages and printing ----

QTextDocument *DocControl::pagedDocument() const
{
    if (m_paged && !m_pagedDirty && m_pagedGeometry == geometryKey())
        return m_paged.get();
    m_pagedDirty = false;
    m_paged.reset(document()->clone());
    QTextDocument *d = m_paged.get();
    d->setDocumentMargin(0);
    QTextFrameFormat ff = d->rootFrame()->frameFormat();
    ff.setLeftMargin(pixelAusTwips(m_margin[0]));
    ff.setTopMargin(pixelAusTwips(m_margin[1]));
    ff.setRightMargin(pixelAusTwips(m_margin[2]));
    ff.setBottomMargin(pixelAusTwips(m_margin[3]));
    ff.setPadding(0);
    ff.setBorder(0);
    d->rootFrame()->setFrameFormat(ff);
    d->setPageSize(QSizeF(pixelAusTwips(m_pageWidth), pixelAusTwips(m_pageHeight)));
    m_pagedGeometry = geometryKey();
    return d;
}

QString DocControl::geometryKey() const
{
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7").arg(m_pageWidth).arg(m_pageHeight).arg(m_margin[0])
        .arg(m_margin[1]).arg(m_margin[2]).arg(m_margin[3]).arg(document()->defaultFont().toString());
}

int DocControl::CurrentPages() const
{
    return std::max(1, pagedDocument()->pageCount());
}

void DocControl::setPrintZoom(int percent)
{
    m_printZoom = std::clamp(percent, 10, 400);
}

void DocControl::paintPage(QPainter *painter, int page, double scale) const
{
    QTextDocument *d = pagedDocument();
    const QSizeF ps = d->pageSize();
    painter->save();
    painter->scale(scale, scale);
    const QRectF pageRect(0, 0, ps.width(), ps.height());
    painter->setClipRect(pageRect, Qt::IntersectClip);
    painter->translate(0, -(page - 1) * ps.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, (page - 1) * ps.height(), ps.width(), ps.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    d->documentLayout()->draw(painter, ctx);
    painter->restore();
}

RichTextError DocControl::PrintPage(int page)
{
    if (!m_printDevice || !m_printDevice->isActive())
        return badValue();
    if (page < 1)
        return badValue();
    // A page behind the last one is an empty page.
    const QPaintDevice *dev = m_printDevice->device();
    const double dpi = dev ? dev->logicalDpiX() : 96.0;
    paintPage(m_printDevice, page, dpi / 96.0 * m_printZoom / 100.0);
    return {};
}

RichTextError DocControl::PrintDoc(QPrinter *printer, const QString &docName, int fromPage, int toPage, int copies)
{
    if (!printer)
        return badValue();
    const int pages = CurrentPages();
    fromPage = std::clamp(fromPage, 1, pages);
    toPage = std::clamp(toPage, fromPage, pages);
    copies = std::max(1, copies);
    printer->setDocName(docName);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QSizeF(m_pageWidth / 1440.0, m_pageHeight / 1440.0), QPageSize::Inch));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(printer))
        return RichTextError::make(RichTextError::PathFileAccess, QStringLiteral("Der Drucker ist nicht bereit."));
    bool first = true;
    const double scale = printer->resolution() / 96.0;
    for (int c = 0; c < copies; ++c)
        for (int pg = fromPage; pg <= toPage; ++pg) {
            if (!first)
                printer->newPage();
            first = false;
            paintPage(&p, pg, scale);
        }
    p.end();
    return {};
}

// ---- events ----

namespace {
int shiftOf(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}
} // namespace

void DocControl::keyPressEvent(QKeyEvent *e)
{
    const int code = TextField::keyCodeFromQt(e->key());
    if (code != 0)
        emit KeyDown(code, shiftOf(e->modifiers()));
    QTextEdit::keyPressEvent(e);
}

void DocControl::mousePressEvent(QMouseEvent *e)
{
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::MiddleButton)
        e->accept(); // no X11 paste
    else
        QTextEdit::mousePressEvent(e);
    emit MouseDown(button, shiftOf(e->modifiers()), p.x(), p.y());
}

void DocControl::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    emit GotFocus();
}
