/*
 * Shows a small always-on-top window that reads aloud each new text copied to the clipboard.
 * oeffnen creates a window only when none is open; its laden minimises the reading window, puts a
 * start text on the clipboard and arms the one-second single-shot Timer1. The clipboard watcher
 * calls Zwischenablage_geaendert, which stores the new text in RichTextBox1, marks it new and
 * starts the timer; Timer1_Timer then speaks it through sprechen with the chosen speaker. Closing,
 * by the user or through the reading window closing, restores the reading window to its former
 * state and disconnects the watcher, and the shared options window is handed back before this one
 * goes.
 */
#include "reading/clipboard/frmSofortlesen.h"
#include "common/Still.h"

#include "common/FormOnTop.h"
#include "platform/system/Plattform.h"
#include "platform/system/Zwischenablage.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/Zwischenablage_Befehle.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTime>
#include <algorithm>

using optionen::frmFarben;
using optionen::frmOptionen;

using sprache::ALLES_STOP;
using sprache::Auswahltext;
using sprache::Frau2;
using sprache::Mann2;
using sprache::Mann_gewaehlt;
using sprache::Sprachlabel;

using gemeinsam::FormOnTop;
using gemeinsam::still;

using systemnah::Bildschirmgroesse;
using systemnah::Zwischenablage;

namespace lesen {

namespace {
// A QPointer, so it becomes null once the window is deleted on close, and the next oeffnen builds
// a fresh one.
QPointer<frmSofortlesen> g_offen;
} // namespace

frmSofortlesen *frmSofortlesen::offen() { return g_offen.data(); }

frmSofortlesen *frmSofortlesen::oeffnen()
{
    if (!g_offen) {
        g_offen = new frmSofortlesen;
        g_offen->laden();
        g_offen->show();
    }
    return g_offen;
}

void mnuSofortlesen()
{
    still([] { ALLES_STOP(); });
    still([] {
        frmSofortlesen *f = frmSofortlesen::offen();
        // A minimised window is only restored; otherwise one is opened if needed and raised.
        if (f && f->isMinimized())
            f->showNormal();
        else
            frmSofortlesen::oeffnen()->raise();
    });
}

QString frmSofortlesen::Starttext(bool deutsch)
{
    // The German speech label gives a spoken sentence; any other label gives the current time as
    // hh:mm:ss.
    if (deutsch)
        return QStringLiteral("Ab jetzt lese ich alles vor, was Sie in die Zwischenablage kopieren!");
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

QPoint frmSofortlesen::Position(const QRect &b, const QSize &r)
{
    // 12600 x 10785 twips at 15 twips per pixel.
    int x = b.left() + 840, y = b.top() + 719;
    // Clamped so the window stays inside b. Example: b at 0,0 sized 1000 x 800 and r of 300 x 60
    // give x = min(840, 700) = 700 and y = 719.
    x = std::max(b.left(), std::min(x, b.left() + b.width() - r.width()));
    y = std::max(b.top(), std::min(y, b.top() + b.height() - r.height()));
    return {x, y};
}

frmSofortlesen::frmSofortlesen()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSofortlesen"));
    setWindowTitle(QStringLiteral("Sofort Lesen "));

    QMenuBar *mb = menuBar();
    mnuLesen = mb->addAction(QStringLiteral("&Lesen"));
    mnuStop = mb->addAction(QStringLiteral("&Stop   "));
    // The "&Optionen" menu is held in mnuFenstergroesse; its submenus hold the size and send
    // commands.
    mnuFenstergroesse = mb->addMenu(QStringLiteral("&Optionen"));
    mnuOptionen = mnuFenstergroesse->addAction(QStringLiteral("&Sprache/Sprecher wechseln"));
    QMenu *fenster = mnuFenstergroesse->addMenu(QStringLiteral("&Fenstergröße"));
    mnuMinimieren = fenster->addAction(QStringLiteral("&Minimieren"));
    mnuMaximieren = fenster->addAction(QStringLiteral("Ma&ximieren"));
    QMenu *senden = mnuFenstergroesse->addMenu(QStringLiteral("&Text senden "));
    mnuText_zu_Tormand = senden->addAction(QStringLiteral("Text &zu Tormand"));
    mnuHinzufuegen_zu_Tormand = senden->addAction(QStringLiteral("&Hinzufügen (zu Tormand)"));
    mnuLies_sofort = mnuFenstergroesse->addAction(QStringLiteral("&Lies immer sofort!"));
    mnuLies_sofort->setCheckable(true);
    mnuLies_sofort->setChecked(true);
    mnuBeenden = mnuFenstergroesse->addAction(QStringLiteral("&Ende"));

    connect(mnuLesen, &QAction::triggered, this, &frmSofortlesen::mnuLesen_Click);
    connect(mnuStop, &QAction::triggered, this, &frmSofortlesen::mnuStop_Click);
    connect(mnuOptionen, &QAction::triggered, this, &frmSofortlesen::mnuOptionen_Click);
    connect(mnuMinimieren, &QAction::triggered, this, &frmSofortlesen::mnuMinimieren_Click);
    connect(mnuMaximieren, &QAction::triggered, this, &frmSofortlesen::mnuMaximieren_Click);
    connect(mnuText_zu_Tormand, &QAction::triggered, this, [] { Text_zu_Tormand(); });
    connect(mnuHinzufuegen_zu_Tormand, &QAction::triggered, this, [] { Hinzufuegen_zu_Tormand(); });
    connect(mnuBeenden, &QAction::triggered, this, &QWidget::close);

    Timer1.setInterval(1000);
    // Single shot: each start gives one read a second later, and copies arriving meanwhile do not
    // restart it.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmSofortlesen::Timer1_Timer);

    auto *mitte = new QWidget(this);
    mitte->setFixedHeight(3);   // 45 twips: the window is its title and its menu
    setCentralWidget(mitte);
    // wide enough for the whole caption beside the title bar's icon and buttons (the window
    // manager would cut it short)
    QFont titel = font();
    titel.setBold(true);
    const int titelBreite = QFontMetrics(titel).horizontalAdvance(windowTitle()) + 120;
    // The width is the largest of 152 pixels, the menu bar's width and the bold title plus 120;
    // the height is the menu bar plus the 3-pixel centre.
    setFixedSize(std::max({152, mb->sizeHint().width(), titelBreite}), mb->sizeHint().height() + 3);
}

frmSofortlesen::~frmSofortlesen()
{
    // The options window may be a child of this one after mnuOptionen_Click; handing it back keeps
    // it from being deleted with this window.
    optionenZurueckgeben();
    disconnect(&Zwischenablage::instanz(), nullptr, this, nullptr);
}

void frmSofortlesen::laden()
{
    still([&] { FormOnTop(this, true, true); });
    // Watch the clipboard (the desktop's clipboard only, not the mouse selection).
    connect(&Zwischenablage::instanz(), &Zwischenablage::geaendert, this, [this] { Zwischenablage_geaendert(); });
    Timer1.stop();
    mnuStop_Click();
    still([] {
        if (frmFarben::geladen())
            frmFarben::entladen();
    });
    if (ZwischenablageZiel *z = offenesZiel())
        m_lesefenster = z->fenster();
    if (m_lesefenster) {
        m_lesefenster->installEventFilter(this);
        // The state is kept without the minimised flag, so restoring returns to maximised, full
        // screen or normal as before.
        m_lesefensterZustand = m_lesefenster->windowState() & ~Qt::WindowMinimized;
        still([&] { m_lesefenster->showMinimized(); });
    }
    // The clipboard receives the start text, which stays on it; a second later it is read like a
    // copy (the watcher takes it as known, so it is read once).
    m_starttext = Starttext(Sprachlabel() == QLatin1String("DEUTSCH"));
    // RichTextBox1 already equals the start text when the clipboard signals its change, so the
    // watcher ignores it and m_neu stays false; the timer then speaks the start text itself.
    RichTextBox1 = m_starttext;
    still([&] { Ablage::setText(m_starttext); });
    m_neu = false;
    Timer1.start();
}

void frmSofortlesen::Zwischenablage_geaendert()
{
    if (!Ablage::hatText())
        return;   // pictures, files, an emptied clipboard: nothing to read
    const QString t = Ablage::text();
    // Unchanged text, including the start text, is not read again.
    if (t == RichTextBox1)
        return;
    RichTextBox1 = t;
    m_neu = true;
    // The timer is not restarted while it runs, so a burst of copies within a second is read once,
    // using the clipboard text current when it fires.
    if (!Timer1.isActive())
        Timer1.start();
}

void frmSofortlesen::Timer1_Timer()
{
    Timer1.stop();
    // With "Lies immer sofort!" unchecked nothing is spoken, but the new mark and the start text
    // are still dropped.
    if (mnuLies_sofort->isChecked()) {
        if (m_neu)
            Zwischenablage_lesen();
        else if (!m_starttext.isEmpty())
            sprechen(m_starttext);
    }
    m_neu = false;
    m_starttext.clear();
}

void frmSofortlesen::sprechen(const QString &text)
{
    // Auswahltext holds the text for the Mann2 or Frau2 call and is cleared after it. A blank text
    // speaks nothing and does not stop earlier speech.
    Auswahltext = text;
    if (Auswahltext.trimmed().isEmpty())
        return;
    still([] { ALLES_STOP(); });
    still([] { Mann_gewaehlt() ? Mann2() : Frau2(); });
    Auswahltext.clear();
}

void frmSofortlesen::Zwischenablage_lesen() { sprechen(Ablage::text()); }

void frmSofortlesen::Test_ob_Text_vorhanden()
{
    const bool text = Ablage::hatText();
    // All three items follow whether the clipboard holds text.
    mnuText_zu_Tormand->setEnabled(text);
    mnuHinzufuegen_zu_Tormand->setEnabled(text);
    mnuLies_sofort->setEnabled(text);
}

void frmSofortlesen::mnuLesen_Click()
{
    Test_ob_Text_vorhanden();
    Zwischenablage_lesen();
}

void frmSofortlesen::mnuStop_Click()
{
    still([] { ALLES_STOP(); });
}

void frmSofortlesen::mnuMinimieren_Click()
{
    if (m_lesefenster)
        still([&] { m_lesefenster->showMinimized(); });
}

void frmSofortlesen::lesefensterWiederherstellen()
{
    if (!m_lesefenster)
        return;
    still([&] {
        // Restores the state saved in laden; maximised is checked before full screen.
        if (m_lesefensterZustand & Qt::WindowMaximized)
            m_lesefenster->showMaximized();
        else if (m_lesefensterZustand & Qt::WindowFullScreen)
            m_lesefenster->showFullScreen();
        else
            m_lesefenster->showNormal();
    });
}

void frmSofortlesen::mnuMaximieren_Click()
{
    lesefensterWiederherstellen();
    activateWindow();
    setFocus();
}

void frmSofortlesen::mnuOptionen_Click()
{
    // Modal and owned by this window, so it stays above it on top of the others. Already open
    // (from the reading window's toolbar), it is taken over as it is.
    QPointer<frmSofortlesen> selbst(this);
    // o becomes null if the options window is deleted during exec, and selbst becomes null if this
    // window is; each is checked before use afterwards.
    QPointer<frmOptionen> o;
    still([&] { o = &frmOptionen::instanz(); });
    // m_optionenOffen blocks a second nested exec while the first one runs.
    if (!o || m_optionenOffen)
        return;
    m_optionenOffen = true;
    o->hide();
    // The window is reparented with its own flags, so it stays a separate window above this one.
    o->setParent(this, o->windowFlags());
    o->setWindowModality(Qt::ApplicationModal);
    still([&] { o->exec(); });
    if (o)
        o->setWindowModality(Qt::NonModal);
    // If this window was deleted during exec, its destructor has already handed the options window
    // back.
    if (selbst) {
        m_optionenOffen = false;
        optionenZurueckgeben();
    }
}

void frmSofortlesen::optionenZurueckgeben()
{
    // The options window is shared: it never goes with this window.
    if (!frmOptionen::geladen())
        return;
    frmOptionen &o = frmOptionen::instanz();
    // The window is taken back only while this one is still its parent; its flags are kept so it
    // stays a top-level window.
    if (o.parentWidget() == this) {
        const Qt::WindowFlags flags = o.windowFlags();
        o.hide();
        o.setParent(nullptr, flags);
    }
}

void frmSofortlesen::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    platzieren();
}

void frmSofortlesen::platzieren()
{
    QRect flaeche(QPoint(0, 0), Bildschirmgroesse());
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        // The available geometry, without the taskbars, is used only when the primary screen
        // matches Bildschirmgroesse; otherwise the whole area from 0,0 is used.
        if (s->geometry().size() == flaeche.size())
            flaeche = s->availableGeometry();
    }
    QSize rahmen = frameGeometry().size();
    // A frameGeometry no taller than the window means no frame is counted yet, so the assumed 8 x
    // 30 is added.
    if (rahmen.height() <= height())
        rahmen = size() + QSize(8, 30);   // title bar and border not known yet
    move(Position(flaeche, rahmen));
}

bool frmSofortlesen::eventFilter(QObject *o, QEvent *e)
{
    // The reading window takes this window with it when it closes.
    if (o == m_lesefenster && e->type() == QEvent::Close && !m_entladen) {
        m_lesefenster->removeEventFilter(this);
        m_lesefenster = nullptr;
        // The close is queued, so this window closes after the reading window's close event is
        // handled. m_lesefenster is cleared first, so closeEvent neither restores nor unhooks it.
        // m_entladen skips all of this when this window is already closing.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(o, e);
}

void frmSofortlesen::closeEvent(QCloseEvent *e)
{
    // m_entladen makes the cleanup run once, whether the close came from the menu, the title bar
    // or the reading window.
    if (!m_entladen) {
        m_entladen = true;
        lesefensterWiederherstellen();
        if (m_lesefenster)
            m_lesefenster->removeEventFilter(this);
        still([&] { FormOnTop(this, false, false); });
        Timer1.stop();
        disconnect(&Zwischenablage::instanz(), nullptr, this, nullptr);
    }
    // The close is always accepted; with WA_DeleteOnClose the window is then deleted.
    e->accept();
}

} // namespace lesen
