#include "platform/richtext/TextField.h"

#include "platform/richtext/FileIo.h"
#include "platform/richtext/LineIndex.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextDocument.h"
#include "platform/richtext/TextModel.h"

#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <private/qtextdocument_p.h>
#include <private/qtextformat_p.h>
#include <algorithm>

namespace richtext {

namespace {
// Changes that reach more characters than this are laid out afterwards, step by step.
constexpr int kLayoutLaterChars = 200000;
// A paragraph longer than this is broken into lines anywhere: searching for word ends in it
// would take time that grows with the square of its length.
constexpr int kLongParagraph = 32768;

// Qt's text layout (6.4) takes the "unlimited" page height the text edit gives its document as
// pages 8,388,607 pixels tall, and a line that reaches over the end of such a page makes it loop
// for ever: it cannot begin a new page there. A tall text (20 MB at 14 pt is some 12 million
// pixels) hung the field. The field gives its document pages of this height instead, also to a
// text with hard page breaks (see below); a line that would reach over a page's end begins below
// it: a gap of at most one line every so many pixels.
constexpr qreal kPageHeight = 4000000;
// Above this scroll position the text edit's own relayout after a change of width would lay the
// text out with its unlimited page height as far as the bound.
constexpr int kFarScroll = 4000000;

// Hard page breaks (a paragraph that begins or ends a page) are no part of the field's view: with
// the field's pages the layout would leave the rest of a page of that height empty at each break.
// While the document is the field's, the paragraph formats that have one keep it in a property of
// their own, out of the layout's sight, and get it back whenever the text is written out (RTF).
// The formats are changed where the document keeps them, so the text, its undo steps and its
// change count stay as they are.
constexpr int kHiddenPageBreak = QTextFormat::UserProperty + 0x7e1;
constexpr int kHardBreaks = QTextFormat::PageBreak_AlwaysBefore | QTextFormat::PageBreak_AlwaysAfter;

// Moves the hard breaks of every paragraph format out of the layout's sight (hide) or back;
// true when a format changed.
bool movePageBreaks(QTextDocument *doc, bool hide)
{
    QTextFormatCollection *formats = QTextDocumentPrivate::get(doc)->formatCollection();
    bool changed = false;
    for (QTextFormat &f : formats->formats) {
        if (!f.isBlockFormat())
            continue;
        const int policy = f.intProperty(QTextFormat::PageBreakPolicy);
        const int hidden = f.intProperty(kHiddenPageBreak);
        if (hide && (policy & kHardBreaks)) {
            f.setProperty(kHiddenPageBreak, policy & kHardBreaks);
            if (policy & ~kHardBreaks)
                f.setProperty(QTextFormat::PageBreakPolicy, policy & ~kHardBreaks);
            else
                f.clearProperty(QTextFormat::PageBreakPolicy);
            changed = true;
        } else if (!hide && hidden) {
            f.setProperty(QTextFormat::PageBreakPolicy, policy | hidden);
            f.clearProperty(kHiddenPageBreak);
            changed = true;
        }
    }
    return changed;
}

// The hard breaks back in their place while the document is written out.
class PageBreaksShown
{
public:
    explicit PageBreaksShown(const QTextDocument *doc)
        : m_doc(const_cast<QTextDocument *>(doc)), m_shown(movePageBreaks(m_doc, false))
    {
    }
    ~PageBreaksShown()
    {
        if (m_shown)
            movePageBreaks(m_doc, true);
    }
    PageBreaksShown(const PageBreaksShown &) = delete;
    PageBreaksShown &operator=(const PageBreaksShown &) = delete;

private:
    QTextDocument *m_doc;
    bool m_shown;
};

bool hasLongParagraph(const QTextDocument *doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.length() > kLongParagraph)
            return true;
    return false;
}

int shiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int buttonsCode(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}
} // namespace

TextField::TextField(QWidget *parent)
    : QTextEdit(parent), m_model(std::make_unique<TextModel>(this)),
      m_lines(std::make_unique<LineIndex>(document(), this))
{
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    document()->setDocumentMargin(2);
    keepPageHeight();
    connect(m_model.get(), &TextModel::changed, this, &TextField::Change);
    connect(m_model.get(), &TextModel::selectionChanged, this, &TextField::SelChange);
}

TextField::~TextField() = default;

TextModel &TextField::model() const
{
    return *m_model;
}

QString TextField::Text() const { return m_model->text(); }
void TextField::setText(const QString &text)
{
    layoutLater(std::max<qsizetype>(text.size(), m_model->length()), [&] { m_model->setText(text); });
}
int TextField::TextLength() const { return m_model->length(); }

QString TextField::TextRTF() const
{
    const PageBreaksShown breaks(document());
    return QString::fromLatin1(rtf::write(document()));
}

void TextField::setTextRTF(const QString &rtfText)
{
    bool wide = false;
    for (QChar c : rtfText)
        if (c.unicode() > 0xFF) {
            wide = true;
            break;
        }
    const QByteArray data = wide ? rtfText.toUtf8() : rtfText.toLatin1();
    if (!rtf::isRtf(data)) {
        // Not RTF: taken as plain text.
        setText(rtfText);
        return;
    }
    loadRtf(data);
}

void TextField::loadRtf(const QByteArray &data)
{
    // Read straight into a new document, which then becomes the field's (pictures and all).
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(document()->defaultFont());
    rtf::read(data, doc.get());
    setTextDocument(std::move(doc));
}

void TextField::layoutLater(qsizetype reach, const std::function<void()> &change)
{
    QTextDocument *doc = document();
    if (reach < kLayoutLaterChars || doc->pageSize().isNull()) {
        change();
        return;
    }
    // Without a page size (0 x 0: an invalid QSizeF() is no null size, and the change would be
    // laid out at once, unwrapped) the layout leaves a change alone; given back, it starts anew
    // in steps.
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    change();
    doc->setPageSize(page);
}

QString TextField::SelRTF() const
{
    const QTextCursor c = textCursor();
    rtf::WriteOptions o;
    o.from = c.selectionStart();
    o.to = c.selectionEnd();
    const PageBreaksShown breaks(document());
    return QString::fromLatin1(rtf::write(document(), o));
}

int TextField::SelStart() const { return m_model->selStart(); }
void TextField::setSelStart(int pos) { m_model->setSelStart(pos); }
int TextField::SelLength() const { return m_model->selLength(); }
void TextField::setSelLength(int length) { m_model->setSelLength(length); }
QString TextField::SelText() const { return m_model->selText(); }
void TextField::setSelText(const QString &text) { m_model->setSelText(text); }

void TextField::applyToSelection(const std::function<void(QTextCharFormat &)> &change)
{
    TextModel::FormatGuard g(*m_model);
    TextModel::OpGuard op(*m_model);
    const int s = m_model->selStart(), l = m_model->selLength();
    QTextCursor c = textCursor();
    QTextCharFormat f;
    change(f);
    if (c.hasSelection()) {
        layoutLater(c.selectionEnd() - c.selectionStart(), [&] { c.mergeCharFormat(f); });
    } else {
        // Applies to what is typed next at the caret.
        mergeCurrentCharFormat(f);
    }
    m_model->setSelection(s, l);
}

void TextField::applyToAll(const std::function<void(QTextCharFormat &)> &change)
{
    TextModel::FormatGuard g(*m_model);
    TextModel::OpGuard op(*m_model);
    QTextCharFormat f;
    change(f);
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    layoutLater(document()->characterCount(), [&] { c.mergeCharFormat(f); });
    QFont df = document()->defaultFont();
    if (f.hasProperty(QTextFormat::FontFamilies))
        df.setFamilies(f.fontFamilies().toStringList());
    if (f.hasProperty(QTextFormat::FontPointSize))
        df.setPointSizeF(f.fontPointSize());
    if (f.hasProperty(QTextFormat::FontWeight))
        df.setBold(f.fontWeight() >= QFont::Bold);
    if (f.hasProperty(QTextFormat::FontItalic))
        df.setItalic(f.fontItalic());
    if (f.hasProperty(QTextFormat::FontUnderline))
        df.setUnderline(f.fontUnderline());
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        df.setStrikeOut(f.fontStrikeOut());
    document()->setDefaultFont(df);
    QTextCursor cur = textCursor();
    QTextCharFormat cf = cur.charFormat();
    cf.merge(f);
    QTextEdit::setCurrentCharFormat(cf);
}

static QTextCharFormat selFormat(const QTextEdit *e)
{
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) {
        QTextCursor first(e->document());
        first.setPosition(c.selectionStart() + 1);
        return first.charFormat();
    }
    return e->currentCharFormat();
}

namespace {
// A colour of the character's own (not the field's text colour).
bool ownColour(const QTextCharFormat &f)
{
    return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush;
}
// Paragraphs looked at, and at most so many characters given the field's colour, per step.
constexpr int kColourStepBlocks = 20000;
constexpr int kColourStepChars = 200000;
} // namespace

QColor TextField::SelColor() const
{
    const QTextCharFormat f = selFormat(this);
    return ownColour(f) ? f.foreground().color() : ForeColor();
}

void TextField::setAllColor(const QColor &color)
{
    setForeColor(color);
    // What is typed next has the field's colour too.
    QTextCharFormat typed = currentCharFormat();
    if (ownColour(typed)) {
        typed.clearForeground();
        QTextEdit::setCurrentCharFormat(typed);
    }
    // A document whose formats carry no colour (every import) is done here: its characters
    // are painted in the field's colour.
    bool farbig = false;
    for (const QTextFormat &f : document()->allFormats())
        if (f.isCharFormat() && ownColour(f.toCharFormat())) {
            farbig = true;
            break;
        }
    if (!farbig) {
        if (m_colourSteps)
            m_colourSteps->stop();
        return;
    }
    if (!m_colourSteps) {
        m_colourSteps = new QTimer(this);
        m_colourSteps->setInterval(0);
        connect(m_colourSteps, &QTimer::timeout, this, &TextField::colourStep);
    }
    m_colourBlock = 0;
    colourStep();
    if (m_colourBlock >= 0)
        m_colourSteps->start();
}

bool TextField::formatStepsPending() const { return m_colourSteps && m_colourSteps->isActive(); }

void TextField::colourStep()
{
    QTextDocument *doc = document();
    QTextBlock b = doc->findBlockByNumber(m_colourBlock);
    // Runs of characters with a colour of their own, gathered first, then given the field's.
    QList<std::pair<int, int>> runs;
    int chars = 0;
    int blocks = 0;
    for (; b.isValid() && blocks < kColourStepBlocks && chars < kColourStepChars; b = b.next(), ++blocks) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !ownColour(frag.charFormat()))
                continue;
            const int from = frag.position(), to = from + frag.length();
            if (!runs.isEmpty() && runs.last().second == from)
                runs.last().second = to;
            else
                runs.append({from, to});
            chars += frag.length();
        }
        // a run up to the paragraph's end takes the paragraph mark along
        const int ende = b.position() + b.length() - 1;
        if (!runs.isEmpty() && runs.last().second == ende)
            runs.last().second = ende + 1;
    }
    m_colourBlock = b.isValid() ? b.blockNumber() : -1;
    if (!runs.isEmpty()) {
        TextModel::FormatGuard g(*m_model);
        TextModel::OpGuard op(*m_model);
        const int s = m_model->selStart(), l = m_model->selLength();
        QTextCharFormat ohne;
        ohne.setForeground(QBrush());   // no colour of its own: the field's
        const int last = doc->characterCount() - 1;
        // Laid out again afterwards in steps from the top, not up to each run at once.
        layoutLater(kLayoutLaterChars, [&] {
            QTextCursor c(doc);
            c.beginEditBlock();
            for (const auto &[from, to] : runs) {
                c.setPosition(std::min(from, last));
                c.setPosition(std::min(to, last), QTextCursor::KeepAnchor);
                if (c.hasSelection())
                    c.mergeCharFormat(ohne);
            }
            c.endEditBlock();
        });
        m_model->setSelection(s, l);
    }
    if (m_colourBlock < 0 && m_colourSteps)
        m_colourSteps->stop();
}
void TextField::setSelColor(const QColor &color)
{
    applyToSelection([&](QTextCharFormat &f) { f.setForeground(color); });
}
bool TextField::SelBold() const { return selFormat(this).font().bold(); }
void TextField::setSelBold(bool on)
{
    applyToSelection([&](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}
bool TextField::SelItalic() const { return selFormat(this).font().italic(); }
void TextField::setSelItalic(bool on)
{
    applyToSelection([&](QTextCharFormat &f) { f.setFontItalic(on); });
}
bool TextField::SelUnderline() const { return selFormat(this).font().underline(); }
void TextField::setSelUnderline(bool on)
{
    applyToSelection([&](QTextCharFormat &f) { f.setFontUnderline(on); });
}
bool TextField::SelStrikeThru() const { return selFormat(this).font().strikeOut(); }
void TextField::setSelStrikeThru(bool on)
{
    applyToSelection([&](QTextCharFormat &f) { f.setFontStrikeOut(on); });
}
QString TextField::SelFontName() const
{
    const QTextCharFormat f = selFormat(this);
    const QStringList fam = f.fontFamilies().toStringList();
    return fam.isEmpty() ? FontName() : fam.first();
}
void TextField::setSelFontName(const QString &name)
{
    applyToSelection([&](QTextCharFormat &f) { f.setFontFamilies({name}); });
}
double TextField::SelFontSize() const
{
    const QTextCharFormat f = selFormat(this);
    return f.fontPointSize() > 0 ? f.fontPointSize() : FontSize();
}
void TextField::setSelFontSize(double points)
{
    if (points > 0)
        applyToSelection([&](QTextCharFormat &f) { f.setFontPointSize(points); });
}

QString TextField::FontName() const { return document()->defaultFont().family(); }
void TextField::setFontName(const QString &name)
{
    applyToAll([&](QTextCharFormat &f) { f.setFontFamilies({name}); });
}
double TextField::FontSize() const { return document()->defaultFont().pointSizeF(); }
void TextField::setFontSize(double points)
{
    if (points > 0)
        applyToAll([&](QTextCharFormat &f) { f.setFontPointSize(points); });
}
bool TextField::FontBold() const { return document()->defaultFont().bold(); }
void TextField::setFontBold(bool on)
{
    applyToAll([&](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}
bool TextField::FontItalic() const { return document()->defaultFont().italic(); }
void TextField::setFontItalic(bool on)
{
    applyToAll([&](QTextCharFormat &f) { f.setFontItalic(on); });
}
bool TextField::FontUnderline() const { return document()->defaultFont().underline(); }
void TextField::setFontUnderline(bool on)
{
    applyToAll([&](QTextCharFormat &f) { f.setFontUnderline(on); });
}
bool TextField::FontStrikethru() const { return document()->defaultFont().strikeOut(); }
void TextField::setFontStrikethru(bool on)
{
    applyToAll([&](QTextCharFormat &f) { f.setFontStrikeOut(on); });
}
QFont TextField::Font() const { return document()->defaultFont(); }
void TextField::setFont(const QFont &font)
{
    applyToAll([&](QTextCharFormat &f) { f.merge(textdocument::fontFormat(font)); });
}

QColor TextField::BackColor() const
{
    return viewport()->palette().color(QPalette::Base);
}
void TextField::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    viewport()->setAutoFillBackground(true);
}
QColor TextField::ForeColor() const
{
    return palette().color(QPalette::Text);
}
void TextField::setForeColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

bool TextField::Locked() const
{
    return isReadOnly();
}
void TextField::setLocked(bool locked)
{
    setReadOnly(locked);
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        setTextInteractionFlags(Qt::TextEditorInteraction);
}

RichTextError TextField::LoadFile(const QString &path, int type)
{
    QByteArray data;
    RichTextError err = richtextio::readFile(path, 0, data);
    if (err.failed())
        return err;
    if (type == rtfRTF) {
        if (!rtf::isRtf(data))
            return RichTextError::invalidFormat();
        loadRtf(data);
        return {};
    }
    if (type == rtfText) {
        // One conversion, in place; the new document keeps the format at the start of the old.
        QString text = plaintext::decode(data);
        data = QByteArray();
        textdocument::fromFileText(text);
        setTextDocument(textdocument::make(text, document()->defaultFont(), QTextCursor(document()).charFormat()));
        return {};
    }
    return RichTextError::make(RichTextError::InvalidProperty,
                               QStringLiteral("Unzulässiger Eigenschaftswert"));
}

RichTextError TextField::SaveFile(const QString &path, int type) const
{
    QByteArray data;
    if (type == rtfRTF) {
        const PageBreaksShown breaks(document());
        data = rtf::write(document());
    }
    else if (type == rtfText)
        data = plaintext::encode(Text());
    else
        return RichTextError::make(RichTextError::InvalidProperty,
                                   QStringLiteral("Unzulässiger Eigenschaftswert"));
    return richtextio::writeFile(path, 0, data);
}

int TextField::GetLineFromChar(int pos) const
{
    return m_lines->lineOf(m_model->toInternal(pos));
}

int TextField::LineCount() const
{
    return GetLineFromChar(m_model->length()) + 1;
}

// The margin left of the text that shows the caret picture level with the caret's line. It is
// painted whole every time the caret, the text or the scroll position changes, so no picture of
// an earlier caret position stays behind.
class TextField::CaretMargin : public QWidget
{
public:
    explicit CaretMargin(TextField *field) : QWidget(field), m_field(field)
    {
        setObjectName(QStringLiteral("caretMargin"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(field, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
        connect(field->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        followDocument();
    }

    void followDocument()
    {
        disconnect(m_docConnection);
        m_docConnection = connect(m_field->document(), &QTextDocument::contentsChanged, this,
                                  qOverload<>(&QWidget::update));
        update();
    }

    // The picture's place in this margin's coordinates.
    QRect pictureRect() const
    {
        const QPixmap &pic = m_field->m_caretPicture;
        if (pic.isNull())
            return {};
        const QSize size = pic.deviceIndependentSize().toSize();
        const QRect line = m_field->cursorRect();   // viewport coordinates; same top as the margin
        const int y = std::clamp(line.center().y() - size.height() / 2, 0, std::max(0, height() - size.height()));
        return QRect(QPoint(0, y), size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_field->BackColor());
        const QRect r = pictureRect();
        if (r.isValid() && r.bottom() >= 0 && r.top() < height())
            p.drawPixmap(r.topLeft(), m_field->m_caretPicture);
    }

private:
    TextField *m_field;
    QMetaObject::Connection m_docConnection;
};

void TextField::setTextDocument(std::unique_ptr<QTextDocument> doc, QString text)
{
    QPointer<QTextDocument> old = document();
    const QObject *oldOwner = old->parent();
    if (m_colourSteps)
        m_colourSteps->stop();   // they were for the old text
    doc->setDocumentMargin(old->documentMargin());
    doc->setUndoRedoEnabled(old->isUndoRedoEnabled());
    doc->setParent(this);
    QTextDocument *neu = doc.release();
    // A new text is shown from its top; the text edit lays the old one out again (its unlimited
    // page height) as far as it is scrolled when the wrap mode changes.
    verticalScrollBar()->setValue(0);
    setWordWrapMode(hasLongParagraph(neu) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    {
        TextModel::OpGuard op(*m_model);
        // A document that comes with a page size is laid out whole at once; with none the field
        // gives it its width and lays out what is visible, the rest follows in steps.
        neu->setPageSize(QSizeF(0, 0));
        QTextEdit::setDocument(neu);
        keepPageHeight();
        m_lines->setDocument(neu);
        m_model->setDocument(neu);
        m_model->takeText(std::move(text));
        if (m_caretMargin)
            m_caretMargin->followDocument();
        m_model->setSelStart(0);
    }
    // The old document goes when the field or its control owned it.
    if (old && (oldOwner == this || (oldOwner && oldOwner->parent() == this)))
        delete old;
}

void TextField::setCaretPicture(const QPixmap &picture)
{
    m_caretPicture = picture;
    if (picture.isNull()) {
        setCursorWidth(1);
        setViewportMargins(0, 0, 0, 0);
        if (m_caretMargin)
            m_caretMargin->hide();
        return;
    }
    setCursorWidth(2);
    if (!m_caretMargin)
        m_caretMargin = new CaretMargin(this);
    setViewportMargins(picture.deviceIndependentSize().toSize().width(), 0, 0, 0);
    placeCaretMargin();
    m_caretMargin->show();
    m_caretMargin->update();
}

QRect TextField::caretPictureRect() const
{
    if (!m_caretMargin || m_caretPicture.isNull())
        return {};
    return m_caretMargin->pictureRect().translated(m_caretMargin->pos());
}

void TextField::placeCaretMargin()
{
    if (!m_caretMargin)
        return;
    const QRect inner = contentsRect();
    m_caretMargin->setGeometry(inner.left(), inner.top(), viewport()->x() - inner.left(), viewport()->height());
}

void TextField::keepPageHeight()
{
    QTextDocument *doc = document();
    const QSizeF page = doc->pageSize();
    // only the text edit's own size (its width, unlimited height); without one the layout is held
    // back on purpose (layoutLater) and gets its size back
    if (page.width() <= 0 || page.height() >= 0)
        return;
    movePageBreaks(doc, true);
    doc->setPageSize(QSizeF(page.width(), kPageHeight));
}

void TextField::resizeEvent(QResizeEvent *e)
{
    // A change of width lays the text out anew with the text edit's unlimited page height as far
    // as the field is scrolled; far down, the field starts again from the top.
    if (e->oldSize().width() != e->size().width() && verticalScrollBar()->value() > kFarScroll)
        verticalScrollBar()->setValue(0);
    QTextEdit::resizeEvent(e);
    keepPageHeight();
    placeCaretMargin();
}

void TextField::paintEvent(QPaintEvent *e)
{
    // wherever else the text edit may have set its own page height
    keepPageHeight();
    QTextEdit::paintEvent(e);
}

int TextField::keyCodeFromQt(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

void TextField::keyPressEvent(QKeyEvent *e)
{
    int code = keyCodeFromQt(e->key());
    const int shift = shiftState(e->modifiers());
    if (code != 0) {
        emit KeyDown(code, shift);
        if (code == 0) {
            e->accept();
            return;
        }
    }
    const QString t = e->text();
    if (!t.isEmpty() && (t.at(0).isPrint() || t.at(0) == u'\r' || t.at(0) == u'\b' || t.at(0) == u'\t')) {
        int ascii = t.at(0).unicode();
        emit KeyPress(ascii);
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != t.at(0).unicode() && !isReadOnly()) {
            // The handler changed the character: type that one instead.
            if (ascii == 13)
                m_model->setSelText(QStringLiteral("\r\n"));
            else
                m_model->setSelText(QString(QChar(ascii)));
            e->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}

void TextField::keyReleaseEvent(QKeyEvent *e)
{
    const int code = keyCodeFromQt(e->key());
    QTextEdit::keyReleaseEvent(e);
    if (code != 0 && !e->isAutoRepeat())
        emit KeyUp(code, shiftState(e->modifiers()));
}

void TextField::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    m_dblClick = false;
    if (e->button() == Qt::MiddleButton) {
        // No X11 paste on the middle button.
        e->accept();
        emit MouseDown(4, shiftState(e->modifiers()), p.x(), p.y());
        return;
    }
    QTextEdit::mousePressEvent(e);
    emit MouseDown(buttonCode(e->button()), shiftState(e->modifiers()), p.x(), p.y());
}

void TextField::mouseMoveEvent(QMouseEvent *e)
{
    QTextEdit::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit MouseMove(buttonsCode(e->buttons()), shiftState(e->modifiers()), p.x(), p.y());
}

void TextField::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        emit MouseUp(4, shiftState(e->modifiers()), p.x(), p.y());
        return;
    }
    QTextEdit::mouseReleaseEvent(e);
    emit MouseUp(buttonCode(e->button()), shiftState(e->modifiers()), p.x(), p.y());
    if (e->button() == Qt::LeftButton && !m_dblClick)
        emit Click();
    m_dblClick = false;
}

void TextField::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) {
        m_dblClick = true;
        emit DblClick();
    }
}

void TextField::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
}

bool TextField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TextField::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText() && !isReadOnly())
        m_model->setSelText(TextModel::toModelText(TextModel::toDocumentText(source->text(), true)));
}

QMimeData *TextField::createMimeDataFromSelection() const
{
    auto *m = new QMimeData;
    QString t = SelText();
    m->setText(t);
    m->setData(QStringLiteral("text/rtf"), SelRTF().toLatin1());
    return m;
}

} // namespace richtext
