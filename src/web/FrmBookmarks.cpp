/*
 * Builds the favourites picker. Its entries are Eintragslabel children of the panel PicBookmarks,
 * stacked one under another, and two boxes at the top and bottom scroll the list by moving the
 * whole panel. The event filter routes Enter and mouse-move events of entries, boxes and panel to
 * the *_MouseMove handlers. These set m_hover to an entry index, to -2 for a scroll box, or to -1
 * for nothing. The 300 ms TmrSpeak tick reads m_hover to speak an entry the mouse rests on or to
 * scroll one step. Releasing the mouse on an entry queues LblBook_Click, which hands the address
 * to the callback and closes the picker.
 */
#include "web/FrmBookmarks.h"
#include "web/Favoriten.h"

#include "common/Sonderordner.h"
#include "common/Still.h"
#include "platform/system/Plattform.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbFarbe.h"
#include "speech/Sprachsteuerung.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>

using sprache::Ansage_sprechen;

using systemnah::Bildschirmgroesse;

using gemeinsam::CSIDL_FAVORITES;
using gemeinsam::GetSpecialFolder;
using gemeinsam::still;

using ui::FarbeAusWert;
using ui::twips;

namespace web {

namespace {
// The height of one entry and of each scroll box, both passed through twips() where they are used.
constexpr int EintragHoehe = 615;   // twips
constexpr int BoxHoehe = 615;

// Milliseconds since the first call. The timer starts on that first call, so only differences
// between calls are meaningful, which is all TmrSpeak_Timer uses.
qint64 monoton()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t.elapsed();
}

void farben(QWidget *w, const QColor &hinten, const QColor &vorn)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, hinten);
    p.setColor(QPalette::WindowText, vorn);
    w->setPalette(p);
    // Without autoFillBackground a QWidget or QLabel would not paint the Window colour set just
    // above.
    w->setAutoFillBackground(true);
}

// An entry: the number, then the name; a name that needs a second line goes on under the name's
// beginning, not under the number.
class Eintragslabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        // The caption's first four characters are the number (see Eintragstext). einzug is their
        // width, so every wrapped line of the name starts at the same x as its first line.
        const QString nummer = text().left(4);
        const int einzug = fontMetrics().horizontalAdvance(nummer);
        const QString name = text().mid(4);
        const QRect nameRechteck = r.adjusted(einzug, 0, 0, 0);
        // noetig is the size the wrapped name needs in the space right of the number; its height
        // decides the vertical centring below.
        const QRect noetig = p.boundingRect(nameRechteck, Qt::AlignLeft | Qt::TextWordWrap, name);
        // both parts on the name's first line, the whole centred in the entry's height
        const int oben = r.top() + std::max(0, (r.height() - noetig.height()) / 2);
        // The number gets one line of its own width. The name's rectangle reaches down to the
        // entry's bottom so that its later lines are not clipped.
        p.drawText(QRect(r.left(), oben, einzug, fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop, nummer);
        p.drawText(QRect(nameRechteck.left(), oben, nameRechteck.width(), r.bottom() - oben + 1),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
    }
};
} // namespace

// m_uhr starts as monoton; setUhr can replace it after construction.
FrmBookmarks::FrmBookmarks(QWidget *webfenster, std::function<void(const QUrl &)> navigieren)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_web(webfenster)
    , m_navigieren(std::move(navigieren))
    , m_uhr(monoton)
{
    setObjectName(QStringLiteral("FrmBookmarks"));
    // close() ends in deleting the picker, and the destructor enables the web window again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Favoriten"));
    setFixedSize(twips(7830), twips(5655));
    // Mouse tracking on the window, the panel and the entries makes moves arrive with no button
    // pressed, which the hover logic depends on.
    setMouseTracking(true);

    PicBookmarks = new QWidget(this);
    PicBookmarks->setObjectName(QStringLiteral("PicBookmarks"));
    // The panel begins just below the top box; loadBookmarks sets its height.
    PicBookmarks->setGeometry(0, twips(BoxHoehe), width(), twips(EintragHoehe));
    PicBookmarks->setMouseTracking(true);
    PicBookmarks->installEventFilter(this);

    const QString texte[2] = {QStringLiteral("Aufwärts"), QStringLiteral("Abwärts")};
    for (int i = 0; i < 2; ++i) {
        Box[i] = new QFrame(this);
        // Box 0 (Aufwärts) sits at the top edge, box 1 (Abwärts) at the bottom edge.
        Box[i]->setGeometry(0, i == 0 ? 0 : height() - twips(BoxHoehe), width(), twips(BoxHoehe));
        Box[i]->setFrameShape(QFrame::NoFrame);
        Box[i]->setLineWidth(2);
        farben(Box[i], i == 0 ? Qt::black : Qt::white, i == 0 ? Qt::white : Qt::black);
        LblUPDn[i] = new QLabel(texte[i], Box[i]);
        LblUPDn[i]->setObjectName(QStringLiteral("LblUPDn%1").arg(i));
        LblUPDn[i]->setGeometry(Box[i]->rect().adjusted(3, 3, -3, -3));
        LblUPDn[i]->setAlignment(Qt::AlignCenter);
        LblUPDn[i]->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
        farben(LblUPDn[i], i == 0 ? Qt::black : Qt::white, i == 0 ? Qt::white : Qt::black);
        // Both the label and its box are filtered, since the label covers most of the box and a
        // move over either must count.
        LblUPDn[i]->installEventFilter(this);
        Box[i]->installEventFilter(this);
        Box[i]->raise();   // the list passes beneath the arrow boxes
    }

    TmrSpeak = new QTimer(this);
    TmrSpeak->setInterval(300);
    connect(TmrSpeak, &QTimer::timeout, this, &FrmBookmarks::TmrSpeak_Timer);

    m_hover = -1;
    // Stays disabled until closeEvent, the destructor or LblBook_Click enables it again.
    if (m_web)
        m_web->setEnabled(false);
    const QSize s = Bildschirmgroesse();
    move((s.width() - frameGeometry().width()) / 2, (s.height() - frameGeometry().height()) / 2);
    // The tick stops and restarts itself, so it keeps running for the picker's whole life.
    TmrSpeak->start();
}

FrmBookmarks::~FrmBookmarks()
{
    if (m_web)
        m_web->setEnabled(true);
}

void FrmBookmarks::closeEvent(QCloseEvent *e)
{
    // m_web is a QPointer, so a web window that is already gone is skipped both here and in the
    // destructor.
    if (m_web)
        m_web->setEnabled(true);
    QWidget::closeEvent(e);
}

QLabel *FrmBookmarks::neuerEintrag()
{
    // A new entry sits at the top of the panel; loadBookmarks moves it under the previous one.
    auto *l = new Eintragslabel(PicBookmarks);
    l->setObjectName(QStringLiteral("LblBook%1").arg(LblBook.size()));
    l->setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    l->setGeometry(0, 0, PicBookmarks->width(), twips(EintragHoehe));
    l->setWordWrap(true);   // a long name goes on in a second line, not past the window's edge
    l->setContentsMargins(4, 0, 4, 0);
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    // Window and WindowText are set from the picker's button colours, then the text colour is
    // overridden. A later eintragFarben(l, false) restores the button text colour, not this one.
    eintragFarben(l, false);
    l->setPalette([&] {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, FarbeAusWert(0x800000));
        return p;
    }());
    l->installEventFilter(this);
    // Hidden until loadBookmarks has placed it.
    l->hide();
    LblBook.append(l);
    return l;
}

void FrmBookmarks::loadBookmarks() { loadBookmarks(GetSpecialFolder(CSIDL_FAVORITES)); }

void FrmBookmarks::loadBookmarks(const QString &ordner)
{
    // Old entries are deleted first, so calling this again rebuilds the list. m_hover is not
    // reset; the bounds checks in the handlers and in the tick cover an index that is now past the
    // end.
    qDeleteAll(LblBook);
    LblBook.clear();
    const QList<Favorit> favoriten = Favoriten_lesen(ordner);
    QLabel *letzter = nullptr;
    // Entries stack at y = 0, h, 2h and so on; with three entries of height h the panel becomes 3h
    // + twips(10) high, and with none it becomes 0.
    for (int i = 0; i < favoriten.size(); ++i) {
        QLabel *l = neuerEintrag();
        l->setText(Eintragstext(i, favoriten[i].name));
        l->setProperty("adresse", favoriten[i].adresse);
        if (letzter)
            l->move(0, letzter->y() + letzter->height());
        l->show();
        letzter = l;
    }
    // the panel ends below the last shown entry
    PicBookmarks->resize(PicBookmarks->width(), letzter ? letzter->y() + letzter->height() + twips(10) : 0);
}

void FrmBookmarks::eintragFarben(QLabel *l, bool hervorgehoben)
{
    // Highlighted entries get fixed colours; plain ones take the picker's own palette, so they
    // follow the style.
    if (hervorgehoben)
        farben(l, FarbeAusWert(0x800000), Qt::white);
    else
        farben(l, palette().color(QPalette::Button), palette().color(QPalette::ButtonText));
}

void FrmBookmarks::LblBook_MouseMove(int index)
{
    // Moving within the same entry changes nothing, so small moves do not restart the hover clock.
    if (m_hover == index || index < 0 || index >= LblBook.size())
        return;
    m_hover = index;
    // Cleared so the new entry can be spoken even if it was the one spoken last: after hovering 2,
    // then 3, then 2 again, entry 2 is spoken again.
    m_gesprochen = -1;
    m_hoverStart = m_uhr();
    for (QFrame *b : Box)
        b->setFrameShape(QFrame::NoFrame);
    // Only entries whose background is not already the plain button colour are repainted.
    for (int i = 0; i < LblBook.size(); ++i)
        if (i != index && LblBook[i]->palette().color(QPalette::Window) != palette().color(QPalette::Button))
            eintragFarben(LblBook[i], false);
    eintragFarben(LblBook[index], true);
}

void FrmBookmarks::LblUPDn_MouseMove(int index)
{
    // Entering a box sets m_hover to -2, which the tick takes as scrolling, and m_aufwaerts picks
    // the direction; the same box again needs nothing.
    if (m_hover == -2 && m_aufwaerts == (index == 0))
        return;
    m_hover = -2;
    for (QLabel *l : LblBook)
        eintragFarben(l, false);
    Box[index]->setFrameShape(QFrame::Box);
    Box[1 - index]->setFrameShape(QFrame::NoFrame);
    m_aufwaerts = index == 0;
}

void FrmBookmarks::Form_MouseMove()
{
    for (QFrame *b : Box)
        b->setFrameShape(QFrame::NoFrame);
    // Over the panel or the window's background the frames go off and the hover ends, but entry
    // colours are left as they are.
    m_hover = -1;
}

void FrmBookmarks::TmrSpeak_Timer()
{
    // Stopped for the tick and started at its end, so the next tick comes 300 ms after this one
    // has finished.
    TmrSpeak->stop();
    still([&] {
        // Speaks after more than 1000 ms on the same entry, and once per hover. A hover from 5000
        // sees ticks at 5300, 5600 and 5900 too early and speaks at 6200; after that m_gesprochen
        // blocks further ticks.
        if (m_uhr() - m_hoverStart > 1000 && m_hover >= 0 && m_hover < LblBook.size() && m_gesprochen != m_hover) {
            Ansage_sprechen(Eintragsname(LblBook[m_hover]->text()));
            m_gesprochen = m_hover;
        }
    });
    if (m_hover == -2 && !LblBook.isEmpty()) {
        // One step is the first entry's height; every entry is made with the same height.
        const int schritt = LblBook.first()->height();
        if (m_aufwaerts) {
            // Up moves the panel down while its top is still above the top box's lower edge less
            // twips(40). Down moves it up while its bottom lies below the bottom box's top plus
            // twips(40).
            if (Box[0]->y() + Box[0]->height() - twips(40) > PicBookmarks->y())
                PicBookmarks->move(PicBookmarks->x(), PicBookmarks->y() + schritt);
        } else if (PicBookmarks->y() + PicBookmarks->height() > Box[1]->y() + twips(40)) {
            PicBookmarks->move(PicBookmarks->x(), PicBookmarks->y() - schritt);
        }
    }
    TmrSpeak->start();
}

void FrmBookmarks::LblBook_Click(int index)
{
    if (index < 0 || index >= LblBook.size())
        return;
    // The address is read before the label can be deleted by close().
    const QUrl ziel(LblBook[index]->property("adresse").toString());
    if (m_web) {
        m_web->setEnabled(true);
        m_web->show();
    }
    hide();
    // The hide and the web window's show are processed before navigating.
    QApplication::processEvents();
    m_hover = -1;
    if (m_navigieren)
        still([&] { m_navigieren(ziel); });
    close();
}

void FrmBookmarks::mouseMoveEvent(QMouseEvent *e)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

bool FrmBookmarks::eventFilter(QObject *o, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::Enter || t == QEvent::MouseMove) {
        // A move is taken where it happens: left alone, it would go on to the panel and the
        // window, whose own move ends the hover of the entry the mouse rests on.
        const bool bewegung = t == QEvent::MouseMove;
        for (int i = 0; i < 2; ++i)
            if (o == LblUPDn[i] || o == Box[i]) {
                LblUPDn_MouseMove(i);
                return bewegung;
            }
        if (o == PicBookmarks) {
            Form_MouseMove();
            return bewegung;
        }
        // qobject_cast gives null for an object that is not a label, and indexOf(null) gives -1.
        const int i = LblBook.indexOf(qobject_cast<QLabel *>(o));
        if (i >= 0) {
            LblBook_MouseMove(i);
            return bewegung;
        }
    } else if (t == QEvent::MouseButtonRelease) {
        const int i = LblBook.indexOf(qobject_cast<QLabel *>(o));
        if (i >= 0) {
            // Runs queued, after the release event has been delivered, because LblBook_Click hides
            // and closes the window whose label is still handling it.
            QMetaObject::invokeMethod(this, [this, i] { LblBook_Click(i); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace web
