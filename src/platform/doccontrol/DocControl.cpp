#include "platform/doccontrol/DocControl.h"

#include "platform/doccontrol/Absatzlinien.h"
#include "platform/doccontrol/Bilder.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/doccontrol/PagePainter.h"
#include "platform/richtext/TextField.h"
#include "platform/richtext/TextModel.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using richtext::RichTextError;
using richtext::TextField;
using richtext::TextModel;

using systemnah::ProzessErgebnis;

namespace wp {

DocControl::DocControl(QWidget *parent) : QTextEdit(parent), m_dok(std::make_unique<wp::Document>())
{
    setAcceptRichText(true);
    setDocument(m_dok->textDocument());
    m_model = std::make_unique<TextModel>(this);
    m_model->setPageBreaks(true);
    pageValuesChanged();
    connect(m_dok.get(), &wp::Document::pageChanged, this, &DocControl::pageValuesChanged);
    connect(m_dok.get(), &wp::Document::Change, this, &DocControl::Change);
    connect(m_dok.get(), &wp::Document::Notify, this, &DocControl::Notify);
    connect(m_dok.get(), &wp::Document::Loaded, this, [this](const RichTextError &e) {
        if (e.ok())
            m_model->setSelStart(0);
        emit Loaded(e);
    });
    connect(this, &QTextEdit::copyAvailable, this, &DocControl::Notify);
    connect(m_model.get(), &TextModel::selectionChanged, this, &DocControl::SelChange);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &DocControl::Notify);
    // The editor drops the page height from time to time when it lays the text out anew (its
    // scroll bars); the pages are set again at once.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (!m_keepingPages && m_dok->pagesOn() && !m_dok->reading()
            && document()->pageSize() != m_dok->pageSize()) {
            m_keepingPages = true;
            document()->setPageSize(m_dok->pageSize());
            m_keepingPages = false;
        }
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // the caret shows at once where it now stands: its old and its new place are painted anew
        // (what the change did to the text, the layout's own update paints; a whole page each
        // key would cost more than the key)
        m_caretOn = true;
        const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->update(m_caretStelle.translated(-offset));
        m_caretStelle = cursorRect().adjusted(-2, -2, 2, 2).translated(offset);
        viewport()->update(m_caretStelle.translated(-offset));
    });
    connect(m_dok.get(), &wp::Document::pageChanged, this, &DocControl::kopfPlatzieren);
    connect(&m_dok->kopfzeilen(), &wp::Kopfzeilen::geaendert, this, [this] {
        // a part that is switched off (by a load or reset too) is no longer edited
        if (m_kopfArt != 0 && !(HeaderFooter() & m_kopfArt))
            HeaderFooterActivate(wp::kfText);
        kopfPlatzieren();
        viewport()->update();
    });
}

DocControl::~DocControl() = default;

TextModel &DocControl::model() const
{
    return *m_model;
}

void DocControl::pageValuesChanged()
{
    // Once the pages are wanted the editor lays the text out at the page's width; the page height
    // it drops is set again so that the text stays in pages.
    if (!m_dok->pagesOn())
        return;
    const QSizeF page = m_dok->pageSize();
    if (lineWrapMode() != QTextEdit::FixedPixelWidth || lineWrapColumnOrWidth() != qRound(page.width())) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(qRound(page.width()));
    }
    if (document()->pageSize() != page)
        document()->setPageSize(page);
    viewport()->update();
}

void DocControl::showEvent(QShowEvent *e)
{
    m_dok->needPages();
    QTextEdit::showEvent(e);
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
    m_dok->ResetContents();
    setCurrentCharFormat(QTextCharFormat());
}

// ---- load and save ----

RichTextError DocControl::Load(const QString &file, qint64 offset, int streamType, bool insert)
{
    TextModel::OpGuard op(*m_model);
    if (insert) {
        QTextCursor c = textCursor();
        const RichTextError e = m_dok->Load(file, offset, streamType, true, &c);
        if (e.ok())
            setTextCursor(c);
        return e;
    }
    const RichTextError e = m_dok->Load(file, offset, streamType);
    if (e.ok())
        m_model->setSelStart(0);
    return e;
}

RichTextError DocControl::LoadAntiwordResult(const ProzessErgebnis &result)
{
    TextModel::OpGuard op(*m_model);
    const RichTextError e = m_dok->LoadAntiwordResult(result);
    if (e.ok())
        m_model->setSelStart(0);
    return e;
}

RichTextError DocControl::LoadFile(const QString &path)
{
    TextModel::OpGuard op(*m_model);
    const RichTextError e = m_dok->LoadFile(path);
    if (e.ok())
        m_model->setSelStart(0);
    return e;
}

RichTextError DocControl::Save(const QString &file, qint64 offset, int streamType, bool selectionOnly)
{
    const QTextCursor sel = textCursor();
    return m_dok->Save(file, offset, streamType, selectionOnly, &sel);
}

RichTextError DocControl::SaveFile(const QString &path)
{
    return m_dok->SaveFile(path);
}

RichTextError DocControl::ExportFile(const QString &path)
{
    return m_dok->ExportFile(path);
}

RichTextError DocControl::PrintDoc(QPrinter *printer, const QString &docName, int fromPage, int toPage, int copies)
{
    if (!printer)
        return m_dok->PrintDoc(nullptr, fromPage, toPage, copies);
    printer->setDocName(docName);
    printer->setFullPage(true);
    return m_dok->PrintDoc(printer, fromPage, toPage, copies);
}

// ---- editing ----

bool DocControl::CanCopy() const
{
    return textCursor().hasSelection();
}

bool DocControl::CanPaste() const
{
    return !isReadOnly() && canPaste();
}

void DocControl::setControlChars(bool on)
{
    m_controlChars = on;
    QTextOption o = document()->defaultTextOption();
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                                     | QTextOption::ShowDocumentTerminator;
    o.setFlags(on ? o.flags() | marks : o.flags() & ~marks);
    document()->setDefaultTextOption(o);
    viewport()->update();
}

bool DocControl::ObjectSelected() const
{
    return wp::bilder::gewaehlt(textCursor()) >= 0;
}

void DocControl::clearObjectSelection()
{
    if (!ObjectSelected())
        return;
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

// ---- view ----

void DocControl::setViewMode(int mode)
{
    if (mode < vmNormal || mode > vmCentred || mode == m_viewMode)
        return;
    m_viewMode = mode;
    viewport()->update();
    emit viewChanged();
}

bool DocControl::setZoomFactor(int percent)
{
    if (percent < 10 || percent > 400)
        return false;
    if (percent != m_zoom) {
        m_zoom = percent;
        emit viewChanged();
    }
    return true;
}

void DocControl::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    p.translate(-offset);
    const QRectF exposed = QRectF(e->rect()).translated(offset);
    p.fillRect(exposed, m_viewMode == vmNormal ? Qt::white : palette().color(QPalette::Mid));

    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = exposed; // the pages draw only what is painted anew
    ctx.palette = palette();
    ctx.palette.setColor(QPalette::Text, Qt::black);
    const QTextCursor cur = textCursor();
    if (hasFocus() && m_caretOn && !isReadOnly())
        ctx.cursorPosition = cur.position();
    if (cur.hasSelection()) {
        QAbstractTextDocumentLayout::Selection sel;
        sel.cursor = cur;
        sel.format.setBackground(palette().brush(QPalette::Highlight));
        sel.format.setForeground(palette().brush(QPalette::HighlightedText));
        ctx.selections.append(sel);
    }
    for (const ExtraSelection &x : extraSelections())
        ctx.selections.append({x.cursor, x.format});

    const QSizeF page = m_dok->pageSize();
    const int first = std::max(1, int(exposed.top() / page.height()) + 1);
    const int last = std::min(m_dok->CurrentPages(), int(exposed.bottom() / page.height()) + 1);
    for (int n = first; n <= last; ++n) {
        p.save();
        p.translate(0, (n - 1) * page.height());
        wp::paintPage(p, *m_dok, n, 1.0, &ctx);
        if (n > 1) {
            // where one page ends and the next begins
            if (m_viewMode == vmNormal)
                p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            else
                p.setPen(QPen(palette().color(QPalette::Mid), 4));
            p.drawLine(QPointF(0, 0), QPointF(page.width(), 0));
        }
        p.restore();
    }
    if (m_gridLines)
        wp::paintTableGrid(p, *document(), exposed);
    bilderZeichnen(p);
    // the frame around the header or footer being edited: one screen pixel wide at every zoom
    if (m_kopfRahmen == 1 && m_kopfArt != 0 && m_kopfEditor && m_kopfEditor->isVisible()) {
        p.translate(offset);   // the editor's place is in viewport pixels
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        // two screen pixels clear of the editor, whose white the scaled view may round outwards
        const int d = kopfRahmenAbstand();
        const QRect g = m_kopfEditor->geometry().adjusted(-d, -d, d - 1, d - 1);
        p.drawRect(g);
    }
}

void DocControl::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_blink.timerId()) {
        QTextEdit::timerEvent(e);
        return;
    }
    m_caretOn = !m_caretOn;
    viewport()->update(cursorRect().adjusted(-2, -2, 2, 2));
}

void DocControl::wheelEvent(QWheelEvent *e)
{
    // The page view scrolls and zooms; the text's own font zoom stays off.
    if (e->modifiers() & Qt::ControlModifier) {
        e->ignore();
        return;
    }
    QTextEdit::wheelEvent(e);
}

void DocControl::changeEvent(QEvent *e)
{
    // The document's font is its own, not the window's.
    const QFont font = document()->defaultFont();
    QTextEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        document()->setDefaultFont(font);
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
    if (e->key() == Qt::Key_Insert && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        setOverwriteMode(!overwriteMode());
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        && (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0
        && zelleWechseln(e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier))) {
        e->accept();
        return;
    }
    const bool absatz = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const int vorher = document()->blockCount();
    QTextEdit::keyPressEvent(e);
    // a new paragraph after a page break does not start another page
    if (absatz && document()->blockCount() > vorher) {
        QTextCursor c = textCursor();
        QTextBlockFormat f = c.blockFormat();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            c.setBlockFormat(f);
        }
    }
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
    if (m_kopfArt != 0 && e->button() == Qt::LeftButton)
        HeaderFooterActivate(wp::kfText); // a click into the body ends editing a header or footer
    if (bildZiehenBeginnen(e)) {
    } else if (e->button() == Qt::MiddleButton) {
        e->accept(); // no X11 paste
    } else {
        const QPointF ziel = imText(e->position());
        if (ziel == e->position()) {
            QTextEdit::mousePressEvent(e);
            bildAnklicken(e);
        } else {
            QMouseEvent imText(e->type(), ziel, e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                               e->modifiers(), e->pointingDevice());
            imText.setTimestamp(e->timestamp());
            QTextEdit::mousePressEvent(&imText);
            bildAnklicken(&imText);
            e->setAccepted(imText.isAccepted());
        }
    }
    emit MouseDown(button, shiftOf(e->modifiers()), p.x(), p.y());
}

QPointF DocControl::imText(QPointF punkt) const
{
    // Between the last line of a page and the first of the next the layout finds the place where
    // the one line ends and the other begins, which the caret shows on the next page (out of
    // view, the view follows it). A press into a page's top or bottom margin goes to the line
    // nearest to it on that page instead, as a press beside the text goes to its line.
    const QSizeF seite = m_dok->pageSize();
    if (!m_dok->pagesOn() || seite.height() <= 0)
        return punkt;
    const QPointF versatz(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF p = punkt + versatz;
    const qreal oben = std::floor(p.y() / seite.height()) * seite.height();
    const qreal textOben = oben + ui::pixelAusTwips(PageMarginT());
    const qreal textUnten = oben + seite.height() - ui::pixelAusTwips(PageMarginB());
    if (p.y() >= textOben && p.y() < textUnten)
        return punkt;
    const bool unten = p.y() >= textUnten;
    QAbstractTextDocumentLayout *lay = document()->documentLayout();
    const int pos = lay->hitTest(QPointF(p.x(), unten ? textUnten - 0.5 : textOben + 0.5), Qt::FuzzyHit);
    if (pos < 0)
        return punkt;
    const QTextBlock mitte = document()->findBlock(pos);
    // the line on this page nearest to the margin, in the block found or the one beside it
    qreal bestY = -1, bestMitte = 0;
    for (const QTextBlock &b : {mitte.previous(), mitte, mitte.next()}) {
        if (!b.isValid() || !b.layout())
            continue;
        const qreal blockOben = lay->blockBoundingRect(b).top();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine z = b.layout()->lineAt(i);
            const qreal y = blockOben + z.y();
            if (y < textOben - 1 || y + z.height() > textUnten + 1)
                continue;   // not on this page's text
            if (bestY < 0 || (unten ? y > bestY : y < bestY)) {
                bestY = y;
                bestMitte = y + z.height() / 2;
            }
        }
    }
    if (bestY < 0)
        return punkt;
    return QPointF(punkt.x(), bestMitte - versatz.y());
}

void DocControl::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blink.start(flash / 2, this);
    m_caretOn = true;
    emit GotFocus();
}

void DocControl::focusOutEvent(QFocusEvent *e)
{
    m_blink.stop();
    QTextEdit::focusOutEvent(e);
    viewport()->update();
}

} // namespace wp
