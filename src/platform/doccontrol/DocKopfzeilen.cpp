// Headers and footers of the document control: the bits and distances, and the editor of the part
// being edited, which lies over the part's place on its page.
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Kopfzeilen.h"
#include "platform/ui/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>

using wp::Kopfzeilen;

namespace wp {

// Bits and distances are read and written straight through to the document's Kopfzeilen.
int DocControl::HeaderFooter() const { return m_dok->kopfzeilen().bits(); }
void DocControl::setHeaderFooter(int bits) { m_dok->kopfzeilen().setBits(bits); }
int DocControl::HeaderFooterPosition(int index) const { return m_dok->kopfzeilen().abstand(index); }
void DocControl::setHeaderFooterPosition(int index, int twips) { m_dok->kopfzeilen().setAbstand(index, twips); }

void DocControl::setHeaderFooterStyle(int style)
{
    // Any style other than 1 is stored as 0; the editor is placed again at once.
    m_kopfRahmen = style == 1 ? 1 : 0;
    kopfPlatzieren();
}

QTextEdit *DocControl::HeaderFooterEditor() const
{
    // The editor counts only while a part is being edited, i.e. m_kopfArt is not 0.
    return m_kopfArt != 0 ? m_kopfEditor : nullptr;
}

QTextEdit &DocControl::eingabe()
{
    QTextEdit *kopf = HeaderFooterEditor();
    // The widget that takes input: the header or footer editor while a part is edited, otherwise
    // the control.
    return kopf ? *kopf : *this;
}

bool DocControl::CanUndo() const
{
    const QTextEdit *kopf = HeaderFooterEditor();
    // Undo and redo follow the part being edited, else the main document.
    return kopf ? kopf->document()->isUndoAvailable() : m_dok->CanUndo();
}

bool DocControl::CanRedo() const
{
    const QTextEdit *kopf = HeaderFooterEditor();
    return kopf ? kopf->document()->isRedoAvailable() : m_dok->CanRedo();
}

void DocControl::Undo()
{
    if (QTextEdit *kopf = HeaderFooterEditor())
        kopf->undo();
    else
        m_dok->Undo();
}

void DocControl::Redo()
{
    if (QTextEdit *kopf = HeaderFooterEditor())
        kopf->redo();
    else
        m_dok->Redo();
}

int DocControl::seiteDerEingabe() const
{
    // The caret's centre in document coordinates divided by the page height, counted from 1, e.g.
    // page height 1000 and y 2500 give page 3; kept between 1 and the page count.
    const double y = cursorRect().center().y() + verticalScrollBar()->value();
    return std::clamp(int(y / m_dok->pageSize().height()) + 1, 1, m_dok->CurrentPages());
}

bool DocControl::HeaderFooterActivate(int kind)
{
    Kopfzeilen &k = m_dok->kopfzeilen();
    // Going back to the text returns true even when no part was being edited.
    if (kind == wp::kfText) {
        if (m_kopfArt == 0)
            return true;
        m_kopfArt = 0;
        m_kopfEditor->hide();
        setFocus();
        viewport()->update();
        emit HeaderFooterDeactivated();
        return true;
    }
    // A kind with no part document is refused.
    if (!k.teil(kind))
        return false;
    // Switching straight from one part to another first reports the old one as left.
    if (m_kopfArt != 0 && m_kopfArt != kind) {
        m_kopfArt = 0;
        emit HeaderFooterDeactivated();
    }
    // Editing a part switches on its bit, so the part shows on the pages.
    if (!(k.bits() & kind))
        k.setBits(k.bits() | kind);
    // The editor is made once, as a child of the viewport, and reused for every part; white base
    // and black text keep it readable over the page.
    if (!m_kopfEditor) {
        m_kopfEditor = new QTextEdit(viewport());
        m_kopfEditor->setObjectName(QStringLiteral("kopfFussEditor"));
        m_kopfEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_kopfEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_kopfEditor->setAcceptRichText(true);
        QPalette pal = m_kopfEditor->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::gray);
        m_kopfEditor->setPalette(pal);
    }
    // the first page's parts stand on page 1; the others where the caret is, on page 2 when
    // page 1 has a part of its own
    int seite = 1;
    if (kind == wp::kfKopf || kind == wp::kfFuss) {
        seite = seiteDerEingabe();
        const int erste = kind == wp::kfKopf ? wp::kfKopfErste : wp::kfFussErste;
        if (seite == 1 && (k.bits() & erste) && m_dok->CurrentPages() > 1)
            seite = 2;
    }
    QTextDocument *teil = k.teil(kind);
    if (m_kopfEditor->document() != teil) {
        // The part's default font is saved before setDocument and set again afterwards, so it
        // survives the change of document; UniqueConnection keeps one connection when a part is
        // opened again.
        const QFont font = teil->defaultFont();
        m_kopfEditor->setDocument(teil);
        teil->setDefaultFont(font);
        m_kopfEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        connect(teil->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &DocControl::kopfPlatzieren, Qt::UniqueConnection);
    }
    m_kopfArt = kind;
    // The page is remembered for kopfPlatzieren, which lays the editor over it.
    m_kopfSeite = seite;
    kopfPlatzieren();
    m_kopfEditor->show();
    m_kopfEditor->setFocus();
    emit HeaderFooterActivated(kind);
    return true;
}

void DocControl::kopfPlatzieren()
{
    if (!m_kopfEditor || m_kopfArt == 0)
        return;
    const Kopfzeilen &k = m_dok->kopfzeilen();
    const QSizeF page = m_dok->pageSize();
    const int breite = wp::kopfBreite(*m_dok);
    m_kopfEditor->setLineWrapColumnOrWidth(breite);
    // The page is brought back within the page count when the document has grown shorter.
    m_kopfSeite = std::min(m_kopfSeite, m_dok->CurrentPages());
    QRectF r = k.bereich(m_kopfArt, page, m_dok->PageMarginL());
    r.setWidth(breite);
    // The part's area on its page is moved down by the pages before it and up by the scrolling,
    // e.g. page 2 of height 1100 with scroll 300 moves it 800 down.
    r.translate(-horizontalScrollBar()->value(), (m_kopfSeite - 1) * page.height() - verticalScrollBar()->value());
    // the thin frame is drawn by the control around the editor (paintEvent): a frame of the
    // editor's own would be scaled with the page view and lose edges below 100 %
    m_kopfEditor->setFrameStyle(QFrame::NoFrame);
    const QRect alt = m_kopfEditor->geometry();
    m_kopfEditor->setGeometry(r.toAlignedRect());
    const int d = kopfRahmenAbstand() + 1;
    // Both the old and the new place are repainted, widened by the frame distance plus one pixel,
    // so no part of the old frame stays behind.
    viewport()->update(alt.united(m_kopfEditor->geometry()).adjusted(-d, -d, d, d));
}

void DocControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    // a double click on a header or footer edits it
    if (e->button() == Qt::LeftButton && m_kopfArt == 0 && m_dok->pagesOn()) {
        // The click is turned into document coordinates, then into a page number from 1 and a
        // point on that page.
        const QSizeF page = m_dok->pageSize();
        const QPointF p = e->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const int seite = int(p.y() / page.height()) + 1;
        const QPointF aufSeite(p.x(), p.y() - (seite - 1) * page.height());
        const Kopfzeilen &k = m_dok->kopfzeilen();
        for (const bool kopf : {true, false}) {
            const int art = k.artAufSeite(seite, kopf);
            // The header is tried first, then the footer, each with 4 pixels of slack above and
            // below its area.
            if (art != 0 && k.bereich(art, page, m_dok->PageMarginL()).adjusted(0, -4, 0, 4).contains(aufSeite)) {
                HeaderFooterActivate(art);
                // The clicked page overrides the one HeaderFooterActivate chose from the caret.
                m_kopfSeite = seite;
                kopfPlatzieren();
                return;
            }
        }
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

} // namespace wp
