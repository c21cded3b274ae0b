/*
 * Builds a frameless black mail panel with a close picture, a grey block of three buttons and a
 * close button, puts it on the reading window's lower-right corner and disables that window until
 * the panel is destroyed. A button click hides the panel, runs the matching entry of the static
 * Fenster table, or tells that the window is not there yet, and then shows the panel again; a
 * successful fetch leads straight to the message list. offenesPanel holds the open panel as a
 * QPointer, which turns null once the panel deletes itself on close. Closing offers a hang-up
 * once, through Auflegen_anbieten.
 */
#include "mail/frm_eMail.h"

#include "mail/Einstieg.h"
#include "mail/MailOrdner.h"
#include "mail/Onlinepruefung.h"
#include "platform/ui/Dialoge.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

using ui::MsgBox;
using ui::vbExclamation;
using ui::vbOKOnly;

namespace mail {

namespace {
QPointer<frm_eMail> &offenesPanel()
{
    // A QPointer turns null when the panel is deleted on close, so offen() then returns nullptr
    // with no more bookkeeping.
    static QPointer<frm_eMail> p;
    return p;
}


// The close picture: drawn as a cross, darker while pressed.
QPixmap schliessenBild(bool gedrueckt)
{
    // An 18 by 18 picture whose cross runs from (4,4) to (13,13) both ways.
    QPixmap p(18, 18);
    p.fill(gedrueckt ? QColor(90, 90, 90) : QColor(160, 160, 160));
    QPainter m(&p);
    m.setPen(QPen(gedrueckt ? Qt::white : Qt::black, 2));
    m.drawLine(4, 4, 13, 13);
    m.drawLine(13, 4, 4, 13);
    return p;
}
} // namespace

void eMail_Ordner_anlegen()
{
    QString grund;
    // Ordner_anlegen fills grund when it fails; the panel still opens, and the message adds that
    // mail cannot be stored.
    if (!Ordner_anlegen(&grund))
        MsgBox(grund + QStringLiteral("\r\nEmpfangene und gesendete Nachrichten können nicht gespeichert werden."),
               vbOKOnly | vbExclamation, QStringLiteral("E-Mail"));
}

frm_eMail::Fenster &frm_eMail::fenster()
{
    // One table for the whole program; an empty std::function converts to false, which
    // cmdItem_Click reads as "not there yet".
    static Fenster f;
    return f;
}

frm_eMail *frm_eMail::offen() { return offenesPanel(); }

frm_eMail::frm_eMail(QWidget *lesefenster)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_lesefenster(lesefenster)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frm_eMail"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    picExit = new QLabel(this);
    picExit->setPixmap(schliessenBild(false));
    picExit->setFocusPolicy(Qt::ClickFocus);
    picExit->installEventFilter(this);
    l->addWidget(picExit, 0, Qt::AlignRight);

    grau = new QFrame;
    grau->setAutoFillBackground(true);
    QPalette g = grau->palette();
    g.setColor(QPalette::Window, QColor(192, 192, 192));
    grau->setPalette(g);
    grau->installEventFilter(this);
    auto *gl = new QVBoxLayout(grau);
    lblTitel = new QLabel(QStringLiteral("E -Mail"));
    lblTitel->setAlignment(Qt::AlignCenter);
    lblTitel->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold; font-size: 16pt;"));
    lblTitel->installEventFilter(this);
    gl->addWidget(lblTitel);
    const QStyle::StandardPixmap bilder[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowForward,
                                             QStyle::SP_ArrowDown};
    const char *const texte[] = {"&Nachrichten", "Mail &senden", "Mails &abrufen"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(style()->standardIcon(bilder[i]), QString::fromUtf8(texte[i]));
        b->setIconSize(QSize(32, 32));
        b->setMinimumHeight(48);
        b->setCursor(Qt::PointingHandCursor);
        b->setObjectName(QStringLiteral("cmdItem%1").arg(i));
        cmdItem[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdItem_Click(i); });
        gl->addWidget(b);
    }
    l->addWidget(grau);
    cmdExit = new QPushButton(QStringLiteral("Sch&ließen"));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    l->addWidget(cmdExit);
    // At least 180 px wide; the size is fixed because the frameless window has no frame to resize.
    setFixedSize(sizeHint().expandedTo(QSize(180, 0)));

    offenesPanel() = this;
    eMail_Ordner_anlegen();
    // m_lesefenster is a QPointer: when the reading window is gone, nothing is disabled here or
    // enabled again in the destructor.
    if (m_lesefenster)
        m_lesefenster->setEnabled(false);
    platzieren();
}

frm_eMail::~frm_eMail()
{
    // however the panel goes, the reading window works again
    if (m_lesefenster)
        m_lesefenster->setEnabled(true);
}

void frm_eMail::platzieren()
{
    if (!m_lesefenster)
        return;
    const QRect f = m_lesefenster->frameGeometry();
    // Right and bottom edges of the panel on those of the window frame: a frame at (100,50) of 800
    // by 600 and a panel of 180 by 300 give (720,350).
    move(f.x() + f.width() - width(), f.y() + f.height() - height());
}

void frm_eMail::cmdItem_Click(int index)
{
    Fenster &f = fenster();
    const bool vorhanden[] = {bool(f.nachrichten), bool(f.senden), bool(f.abrufen)};
    const char *const namen[] = {"Nachrichten", "Mail senden", "Mails abrufen"};
    // An index out of range returns before the panel is hidden.
    if (index < 0 || index > 2)
        return;
    // Hidden while the modal window runs, shown again when it returns.
    hide();
    if (!vorhanden[index]) {
        nochNichtVorhanden(m_lesefenster, QString::fromLatin1(namen[index]));
    } else if (index == 0) {
        f.nachrichten(this);
    } else if (index == 1) {
        f.senden(this);
    } else if (f.abrufen(this)) {
        // fetched: the message list opens with the new mail
        cmdItem_Click(0);
        return;
    }
    show();
}

void frm_eMail::closeEvent(QCloseEvent *e)
{
    // The hang-up is offered only on the first close event; the event is accepted either way, so
    // the panel always closes.
    if (!m_schliesst) {
        m_schliesst = true;
        Auflegen_anbieten(this);
    }
    e->accept();
}

void frm_eMail::mousePressEvent(QMouseEvent *e)
{
    // the panel has no title bar: it moves with the mouse from its background
    if (e->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(e);
}

bool frm_eMail::eventFilter(QObject *o, QEvent *e)
{
    if (o == picExit) {
        // The picture acts as a button: a press darkens it and takes the focus, so that losing the
        // focus restores it; a release inside closes the panel, a release outside only restores
        // it.
        if (e->type() == QEvent::MouseButtonPress) {
            picExit->setPixmap(schliessenBild(true));
            picExit->setFocus();
        } else if (e->type() == QEvent::FocusOut) {
            picExit->setPixmap(schliessenBild(false));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (picExit->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                close();
            else
                picExit->setPixmap(schliessenBild(false));
        }
    } else if (o == grau || o == lblTitel) {
        // Moving over the grey block or the title restores the picture in case a press left it
        // dark.
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            picExit->setPixmap(schliessenBild(false));
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton &&
            windowHandle())
            windowHandle()->startSystemMove();
    }
    // The base result is returned, so the events still reach their widgets.
    return QWidget::eventFilter(o, e);
}

} // namespace mail
