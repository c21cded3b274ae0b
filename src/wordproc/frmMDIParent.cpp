/*
 * The word processor's frame window: it holds the document windows in an MDI area, builds the
 * toolbar of 32 positions and the format bar, shows a status line, and fills the menu bar with the
 * menus of the active document. zeigen builds a frame only while s_offen is empty; the constructor
 * sets it, and WA_DeleteOnClose clears it again when the frame goes. Each change of the active
 * window runs aktiviert, which refreshes the toolbar buttons, the edit menu's captions, the menu
 * bar and the binding of format bar and status line to the active control. Toolbar clicks are
 * dispatched by key string in Toolbar1_ButtonClick, and closing the frame first asks each open
 * document window.
 */
#include "wordproc/frmMDIParent.h"

#include "common/NichtVorhanden.h"
#include "common/Still.h"
#include "common/windows/HilfeFenster.h"
#include "common/windows/frmInfo.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/ui/Dialoge.h"
#include "settings/frmOptionen.h"
#include "speech/Sprachsteuerung.h"
#include "speech/SprachFenster.h"
#include "platform/agent/AgentControl.h"
#include "wordproc/Bearbeiten.h"
#include "wordproc/Datei.h"
#include "wordproc/Global.h"
#include "wordproc/Lineal.h"
#include "wordproc/Regeln.h"
#include "wordproc/Uebergabe.h"
#include "wordproc/frmFontViewer.h"
#include "wordproc/KopfFuss.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmSuchen.h"
#include "wordproc/frmTableDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

using optionen::frmOptionen;

using sprache::Agenten_stoppen;
using sprache::Alles_stoppen;

using gemeinsam::Hilfe_zeigen;
using gemeinsam::frmInfo;
using gemeinsam::still;

// The word processor's pictures are compiled into the library (Textsymbole.qrc).
static void symboleEinbinden()
{
    // Function-local flag, so Q_INIT_RESOURCE runs once per process, on the first picture that is
    // asked for.
    static bool eingebunden = false;
    if (!eingebunden) {
        Q_INIT_RESOURCE(Textsymbole);
        eingebunden = true;
    }
}

namespace wp {

// The status bar's text ("Seiten: … Zeile: … Spalte: …"), new with every key: it only paints itself
// anew, where a label would have the status bar laid out anew each time (as long as the key).
class Statuszeile : public QWidget
{
public:
    using QWidget::QWidget;
    // An unchanged text returns early and costs no repaint; a new one only schedules a repaint,
    // because the size hint does not depend on the text.
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        update();
    }
    void clear() { setText(QString()); }
    QString text() const { return m_text; }
    // Width of a sample with four-digit pages, five-digit line, four-digit column and "EINFG", so
    // typical values fit without the widget asking for more room; height is one text line plus 2
    // pixels.
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("Seiten: 0000    Zeile: 00000    Spalte: 0000    EINFG")),
                fontMetrics().height() + 2};
    }
    // Width 0 lets the status bar squeeze the text below the sample's width when the frame is
    // narrow.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height() + 2}; }

protected:
    // Draws the text left-aligned and vertically centred in the contents rect, greyed through the
    // isEnabled flag when the widget is disabled.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        style()->drawItemText(&p, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), m_text,
                              foregroundRole());
    }

private:
    QString m_text;
};

const QString frmMDIParent::Titel = QStringLiteral(" Textverarbeitung");

namespace {
// A QPointer, so it turns null when the frame is destroyed and zeigen then builds a new one.
QPointer<frmMDIParent> s_offen;

struct Knopf {
    const char *key;       // nullptr: separator
    const char *tip;
    const char *bild;      // the picture's name in the resources
};
// The toolbar's 32 positions.
const Knopf knoepfe[] = {
    {"Neu", "Neu", "New"},
    {"Öffnen", "Öffnen", "Open"},
    {"Speichern", "Speichern", "Save"},
    {nullptr, nullptr, nullptr},
    {"Drucken", "Drucken", "Print"},
    {"Druckvorschau", "Druckvorschau", "Druckvorschau"},
    {nullptr, nullptr, nullptr},
    {"Ausschneiden", "Ausschneiden", "Cut"},
    {"Kopieren", "Kopieren", "Copy"},
    {"Einfügen", "Einfügen", "Paste"},
    {nullptr, nullptr, nullptr},
    {"Rückgängig", "Rückgängig", "Rueckgaengig"},
    {"Wiederherstellen", "Wiederherstellen", "Wiederherstellen"},
    {"Suchen", "Suchen", "Suchen"},
    {nullptr, nullptr, nullptr},
    {"HeaderProperties", "Einstellungen Kopf und Fußzeile", "KopfFussEinstellungen"},
    {"SwitchBetweenHeaderAndFooter", "Umschalten zwischen Kopf und Fußzeile", "KopfFussUmschalten"},
    {"GoToFirstPage", "Kopf oder Fußzeile erste Seite", "KopfErsteSeite"},
    {"GoToDefault", "Aktuelle Kopf oder Fußzeile", "KopfAktuell"},
    {nullptr, nullptr, nullptr},
    {"Schriften", "Schrift auswählen", "font02"},
    {nullptr, nullptr, nullptr},
    {"Querformat", "Querformat", "Querformat"},
    {"Hochformat", "Hochformat", "Hochformat"},
    {nullptr, nullptr, nullptr},
    {"Tabelle", "Tabelle einfügen", "Tabelle"},
    {nullptr, nullptr, nullptr},
    {"Lesen", "Lesen", "volume01"},
    {"Stop", "Stop", "trffc14"},
    {nullptr, nullptr, nullptr},
    {"Optionen", "Optionen zur Sprachausgabe", "wrench"},
    {"Ende", "Ende", "Ende"},
};
} // namespace

// Null while no frame exists.
frmMDIParent *frmMDIParent::offen()
{
    return s_offen;
}

// The arguments after the program name, joined with single spaces: a path split by the shell into
// several arguments comes back as one string, and no arguments give an empty string, which laden
// treats as "new document".
QString frmMDIParent::befehlszeile()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

// After construction s_offen already points at f, because the constructor sets it; the show, raise
// and activate below then serve both a new and an existing frame. The timer has f as context, so
// it does not fire if f is gone first.
frmMDIParent *frmMDIParent::zeigen(QWidget *lesefenster)
{
    if (!s_offen) {
        auto *f = new frmMDIParent(lesefenster);
        f->laden(befehlszeile());
        f->showMaximized();
        // once the window manager has given the frame its size
        QTimer::singleShot(200, f, [f] { f->figurBeiseite(); });
    }
    s_offen->show();
    s_offen->raise();
    s_offen->activateWindow();
    return s_offen;
}

// Moves each visible figure of the open speech window that overlaps the MDI area into the area's
// bottom-right corner. Example: area at global (0,0) of size 1000x700, scroll bar extent 16 gives
// rand 24; a 128x128 figure goes to left 999-24-128 = 847 and top 699-24-128 = 547. std::max keeps
// a figure larger than the area at its top-left corner.
void frmMDIParent::figurBeiseite()
{
    sprache::SprachFenster *sf = sprache::offenesSprachFenster();
    if (!sf || !isVisible())
        return;
    // The area is taken in global coordinates because the figures' Left and Top are compared with
    // it directly.
    const QRect flaeche(m_mdi->mapToGlobal(QPoint(0, 0)), m_mdi->size());
    for (agent::AgentCharacter *c : {sf->peedy, sf->zozu}) {
        if (!c || !c->Visible())
            continue;
        const QRect figur(c->Left(), c->Top(), c->Width(), c->Height());
        if (!figur.intersects(flaeche))
            continue;
        // left of the vertical scroll bar, above the bottom edge
        const int rand = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        c->setLeft(std::max(flaeche.left(), flaeche.right() - rand - figur.width()));
        c->setTop(std::max(flaeche.top(), flaeche.bottom() - rand - figur.height()));
    }
}

// Registers the resources before the first icon is built; the name is given without extension and
// ".svg" is appended.
QIcon frmMDIParent::symbolBild(const QString &name)
{
    symboleEinbinden();
    return QIcon(QStringLiteral(":/tormandpro/textverarbeitung/") + name + QStringLiteral(".svg"));
}

frmMDIParent::frmMDIParent(QWidget *lesefenster) : QMainWindow(nullptr), m_lesefenster(lesefenster)
{
    // Set first, so offen() already returns this frame while the bars and menus below are being
    // built.
    s_offen = this;
    // the frame's and its document windows' picture (the window manager's and the corner's)
    setWindowIcon(symbolBild(QStringLiteral("Textverarbeitung")));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Titel);
    setAcceptDrops(true);
    resize(1000, 720);
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);
    // Every change of the active document window, null included, goes through aktiviert.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMDIParent::aktiviert);

    toolbarAufbauen();
    formatleisteAufbauen();
    TXStatusBar1 = new QStatusBar(this);
    TXStatusBar1->setObjectName(QStringLiteral("TXStatusBar1"));
    m_statusText = new Statuszeile(TXStatusBar1);
    m_statusText->setObjectName(QStringLiteral("Statuszeile"));
    TXStatusBar1->addWidget(m_statusText, 1);
    setStatusBar(TXStatusBar1);

    // The frame's own file menu with only New and Open; menuleisteAktualisieren shows it only
    // while no document window exists at all.
    m_eigenesMenue = new QMenu(QStringLiteral("&Datei"), this);
    m_eigenesMenue->setObjectName(QStringLiteral("mnuDateiRahmen"));
    QAction *a = m_eigenesMenue->addAction(QStringLiteral("&Neu"));
    a->setObjectName(QStringLiteral("mnuRahmenNeu"));
    // After a new document, the visible orientation button is chosen from its page.
    connect(a, &QAction::triggered, this, [this] {
        FileNew(*this);
        Bild_hoch_oder_quer();
    });
    a = m_eigenesMenue->addAction(QStringLiteral("&Öffnen..."));
    a->setObjectName(QStringLiteral("mnuRahmenOeffnen"));
    connect(a, &QAction::triggered, this, [this] {
        QString p;
        FileOpen(*this, p);
        Bild_hoch_oder_quer();
    });
    // At this point no document exists yet, so the bar gets the frame's own menu.
    menuleisteAktualisieren();

    // the frame goes with the window that opened it
    if (lesefenster)
        connect(lesefenster, &QObject::destroyed, this, &QWidget::close);
}

frmMDIParent::~frmMDIParent()
{
    // Set first: the subwindows' destroyed signals and zustandGeaendert, which fire while the
    // frame is being torn down, check it and then touch neither the bars nor the menus.
    m_abbau = true;
    disconnect(m_mdi, nullptr, this, nullptr);
    // the documents' menus belong to them; the menu bar must not show them any more
    menuBar()->clear();
    m_bindungen.clear();
}

// m_positionen gets one entry per array element, separators included, so tasteAn(n) counts the
// positions from 1 across the separators.
void frmMDIParent::toolbarAufbauen()
{
    Toolbar1 = new QToolBar(QStringLiteral("Symbolleiste"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    for (const Knopf &k : knoepfe) {
        if (!k.key) {
            m_positionen.append(Toolbar1->addSeparator());
            continue;
        }
        // The key is both the button's text and its objectName; taste(key) finds the button by
        // that name, and the click lambda keeps its own copy of the key.
        const QString key = QString::fromUtf8(k.key);
        QAction *a = Toolbar1->addAction(symbolBild(QString::fromLatin1(k.bild)), key);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(k.tip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        m_positionen.append(a);
    }
    addToolBar(Qt::TopToolBarArea, Toolbar1);
}

void frmMDIParent::formatleisteAufbauen()
{
    TXButtonBar1 = new QToolBar(QStringLiteral("Formatierungsleiste"), this);
    TXButtonBar1->setObjectName(QStringLiteral("TXButtonBar1"));
    TXButtonBar1->setMovable(false);
    // The break puts the format bar on its own row under Toolbar1.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, TXButtonBar1);

    m_schrift = new QFontComboBox(TXButtonBar1);
    m_schrift->setToolTip(QStringLiteral("Schriftart"));
    TXButtonBar1->addWidget(m_schrift);
    m_groesse = new QComboBox(TXButtonBar1);
    // Editable, so sizes not in the list can be typed in.
    m_groesse->setEditable(true);
    m_groesse->setToolTip(QStringLiteral("Schriftgröße"));
    for (int g : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        m_groesse->addItem(QString::number(g));
    m_groesse->setMinimumContentsLength(3);
    TXButtonBar1->addWidget(m_groesse);
    // Merges only the properties that setzen sets into the active control's current format, then
    // gives the focus back to the text so typing goes on; without an active document nothing
    // happens.
    auto format = [this](const std::function<void(QTextCharFormat &)> &setzen) {
        if (frmMDIChild *w = ActiveForm()) {
            QTextCharFormat f;
            setzen(f);
            QTextEdit &e = w->TXTextControl1->eingabe();
            e.mergeCurrentCharFormat(f);
            e.setFocus();
        }
    };
    connect(m_schrift, &QFontComboBox::textActivated, this, [format](const QString &name) {
        format([&](QTextCharFormat &f) { f.setFontFamilies({name}); });
    });
    connect(m_groesse, &QComboBox::textActivated, this, [format](const QString &text) {
        // Read in the current locale, so "10,5" counts as 10.5 under a German locale; text that
        // does not parse gives 0 and, like any value above 1638, is ignored.
        const double g = QLocale().toDouble(text);
        if (g > 0 && g <= 1638)
            format([&](QTextCharFormat &f) { f.setFontPointSize(g); });
    });
    // Each switch takes its picture from the tooltip's name and is checkable, so its check state
    // arrives with triggered.
    auto schalter = [this](const QString &tip) {
        QAction *a = TXButtonBar1->addAction(symbolBild(tip), tip);
        a->setToolTip(tip);
        a->setCheckable(true);
        return a;
    };
    m_fett = schalter(QStringLiteral("Fett"));
    m_kursiv = schalter(QStringLiteral("Kursiv"));
    m_unterstrichen = schalter(QStringLiteral("Unterstrichen"));
    connect(m_fett, &QAction::triggered, this, [format](bool an) {
        format([&](QTextCharFormat &f) { f.setFontWeight(an ? QFont::Bold : QFont::Normal); });
    });
    connect(m_kursiv, &QAction::triggered, this, [format](bool an) { format([&](QTextCharFormat &f) { f.setFontItalic(an); }); });
    connect(m_unterstrichen, &QAction::triggered, this,
            [format](bool an) { format([&](QTextCharFormat &f) { f.setFontUnderline(an); }); });
    TXButtonBar1->addSeparator();
    // AlignAbsolute makes left and right mean the screen's left and right whatever the layout
    // direction.
    const struct { const char *text, *tip; Qt::Alignment a; } ausrichtungen[] = {  // picture, tooltip
        {"Linksbuendig", "Linksbündig", Qt::AlignLeft | Qt::AlignAbsolute},
        {"Zentriert", "Zentriert", Qt::AlignHCenter},
        {"Rechtsbuendig", "Rechtsbündig", Qt::AlignRight | Qt::AlignAbsolute},
        {"Blocksatz", "Blocksatz", Qt::AlignJustify},
    };
    for (const auto &r : ausrichtungen) {
        QAction *a = TXButtonBar1->addAction(symbolBild(QString::fromLatin1(r.text)), QString::fromUtf8(r.tip));
        a->setToolTip(QString::fromUtf8(r.tip));
        // Copied out of the loop element so that the lambda keeps the value.
        const Qt::Alignment al = r.a;
        connect(a, &QAction::triggered, this, [this, al] { ausrichten(al); });
    }
}

void frmMDIParent::ausrichten(Qt::Alignment a)
{
    if (frmMDIChild *w = ActiveForm())
        w->TXTextControl1->eingabe().setAlignment(a);
}

// A non-empty command line is opened as a file; otherwise a new document is made. tasteAn counts
// from 1 with separators: 23 is "Querformat", 24 "Hochformat".
void frmMDIParent::laden(const QString &befehlszeile)
{
    if (!befehlszeile.isEmpty()) {
        QString p = befehlszeile;
        FileOpen(*this, p);
    } else {
        FileNew(*this);
    }
    Bild_hoch_oder_quer();
    tasteAn(24)->setVisible(false);
    tasteAn(23)->setVisible(true);
}

// Linear search by objectName; separators carry no name, and an unknown key gives nullptr.
QAction *frmMDIParent::taste(const QString &key) const
{
    for (QAction *a : m_positionen)
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// 1-based; QList::value gives nullptr for positions outside 1..32, such as 0 or 33.
QAction *frmMDIParent::tasteAn(int position) const
{
    return m_positionen.value(position - 1);
}

// Null when there is no current subwindow, when it holds no document window, or when that window
// has already agreed to close, so nothing acts on a window on its way out.
frmMDIChild *frmMDIParent::ActiveForm() const
{
    QMdiSubWindow *sw = m_mdi->currentSubWindow();
    auto *w = sw ? qobject_cast<frmMDIChild *>(sw->widget()) : nullptr;
    return w && !w->geschlossen ? w : nullptr;
}

// Same filter as ActiveForm: windows that have agreed to close are not counted.
QList<frmMDIChild *> frmMDIParent::dokumente() const
{
    QList<frmMDIChild *> l;
    for (QMdiSubWindow *sw : m_mdi->subWindowList())
        if (auto *w = qobject_cast<frmMDIChild *>(sw->widget()); w && !w->geschlossen)
            l.append(w);
    return l;
}

// Unlike dokumente this also finds windows that have agreed to close.
QMdiSubWindow *frmMDIParent::rahmen(const frmMDIChild *w) const
{
    for (QMdiSubWindow *sw : m_mdi->subWindowList())
        if (sw->widget() == w)
            return sw;
    return nullptr;
}

// The window is created hidden; zeigeDokument shows it. WA_DeleteOnClose deletes the subwindow,
// and with it the document, once it closes.
frmMDIChild *frmMDIParent::neuesDokument()
{
    auto *w = new frmMDIChild(*this);
    QMdiSubWindow *sw = m_mdi->addSubWindow(w);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->hide();
    connect(w, &frmMDIChild::zustandGeaendert, this, [this] {
        if (!m_abbau)
            UpdateToolbarButtons(*this);
    });
    // the bars follow once the window is gone
    connect(sw, &QObject::destroyed, this, [this] {
        // Skipped during the frame's own teardown.
        if (!m_abbau)
            QTimer::singleShot(0, this, [this] { aktiviert(nullptr); });
    });
    return w;
}

// aktiviert is called even if no subwindow is found; it ignores its argument and reads ActiveForm.
void frmMDIParent::zeigeDokument(frmMDIChild *w)
{
    if (QMdiSubWindow *sw = rahmen(w)) {
        sw->showMaximized();
        m_mdi->setActiveSubWindow(sw);
        w->TXTextControl1->setFocus();
    }
    aktiviert(rahmen(w));
}

// The argument is unused; everything is read from ActiveForm. Order: toolbar buttons, edit menu
// captions, menu bar, then the bars' binding.
void frmMDIParent::aktiviert(QMdiSubWindow *)
{
    if (m_abbau)
        return;
    UpdateToolbarButtons(*this);
    if (frmMDIChild *w = ActiveForm())
        w->Menu_Beschriftung();
    menuleisteAktualisieren();
    leistenAktualisieren();
}

// Target: the active document's menus; the frame's own menu when there are no document windows; an
// empty bar when documents exist but none is active. Example: switching from document A to B, the
// bar holds A's nine menus, the target is B's nine, so the bar is rebuilt; an equal list leaves it
// untouched.
void frmMDIParent::menuleisteAktualisieren()
{
    QMenuBar *mb = menuBar();
    frmMDIChild *w = ActiveForm();
    QList<QMenu *> soll = w ? w->menues() : QList<QMenu *>{};
    if (!w && dokumente().isEmpty())
        soll = {m_eigenesMenue};
    QList<QMenu *> ist;
    for (QAction *a : mb->actions())
        if (a->menu())
            ist.append(a->menu());
    if (ist == soll)
        return;
    mb->clear();
    for (QMenu *m : soll)
        mb->addMenu(m);
}

// m_gebunden remembers the bound window, so activating the same one again changes nothing; the old
// connections are cut first, so caret moves in a background document no longer reach the bars.
void frmMDIParent::leistenAktualisieren()
{
    frmMDIChild *w = ActiveForm();
    if (w == m_gebunden)
        return;
    for (const auto &c : m_bindungen)
        disconnect(c);
    m_bindungen.clear();
    m_gebunden = w;
    // Reads m_gebunden when it runs, not w, so a queued call shows whatever window is bound by
    // then.
    auto zeigen = [this] {
        frmMDIChild *d = m_gebunden;
        if (!d) {
            m_statusText->clear();
            return;
        }
        DocControl &tx = *d->TXTextControl1;
        const QTextCursor c = tx.textCursor();
        const QTextCharFormat f = tx.currentCharFormat();
        // The combo boxes' signals are blocked while they are set from the document, so setting
        // them does not write back into the text.
        const QSignalBlocker b1(m_schrift), b2(m_groesse);
        if (!f.fontFamilies().toStringList().isEmpty())
            m_schrift->setCurrentFont(QFont(f.fontFamilies().toStringList().first()));
        else
            m_schrift->setCurrentFont(tx.document()->defaultFont());
        // A size of 0 or less means the format has none of its own; then the default font's size
        // is shown, e.g. 12 for a 12-point default font.
        const double g = f.fontPointSize() > 0 ? f.fontPointSize() : tx.document()->defaultFont().pointSizeF();
        m_groesse->setEditText(QLocale().toString(g));
        m_fett->setChecked(f.fontWeight() >= QFont::Bold);
        m_kursiv->setChecked(f.fontItalic());
        m_unterstrichen->setChecked(f.fontUnderline());
        // Line and column are 1-based from the text block and the position in it, so "Zeile"
        // counts paragraphs; "ÜB" is shown in overwrite mode, "EINFG" otherwise.
        m_statusText->setText(QStringLiteral("Seiten: %1    Zeile: %2    Spalte: %3    %4")
                                  .arg(tx.CurrentPages())
                                  .arg(c.blockNumber() + 1)
                                  .arg(c.positionInBlock() + 1)
                                  .arg(tx.overwriteMode() ? QStringLiteral("ÜB") : QStringLiteral("EINFG")));
    };
    if (w) {
        DocControl *tx = w->TXTextControl1;
        // once per turn of the event loop, after the key has been handled: a key moves the caret
        // and may change the format at it, and a new status text lays the status bar out anew
        auto spaeter = [this, zeigen] {
            // The flag is cleared before zeigen runs, so one key that fires both signals queues
            // one call, while a change made after that call can queue the next.
            if (m_zeigenBestellt)
                return;
            m_zeigenBestellt = true;
            QMetaObject::invokeMethod(this, [this, zeigen] {
                m_zeigenBestellt = false;
                zeigen();
            }, Qt::QueuedConnection);
        };
        m_bindungen << connect(tx, &QTextEdit::cursorPositionChanged, this, spaeter)
                    << connect(tx, &QTextEdit::currentCharFormatChanged, this, spaeter);
    }
    // Shown at once, so the bars match the new window, or the status text is cleared when none is
    // active.
    zeigen();
}

void frmMDIParent::Toolbar1_ButtonClick(const QString &key)
{
    frmMDIChild *w = ActiveForm();
    // the buttons that act on the document do nothing without one
    static const QStringList mitDokument = {
        QStringLiteral("Speichern"), QStringLiteral("Drucken"), QStringLiteral("Druckvorschau"),
        QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"), QStringLiteral("Einfügen"),
        QStringLiteral("Rückgängig"), QStringLiteral("Wiederherstellen"), QStringLiteral("Suchen"),
        QStringLiteral("HeaderProperties"), QStringLiteral("SwitchBetweenHeaderAndFooter"),
        QStringLiteral("GoToFirstPage"), QStringLiteral("GoToDefault"), QStringLiteral("Querformat"),
        QStringLiteral("Hochformat"), QStringLiteral("Tabelle"), QStringLiteral("Lesen")};
    // Guards the branches below that dereference w; "Neu", "Öffnen", "Schriften", "Stop",
    // "Optionen" and "Ende" also work without a document.
    if (!w && mitDokument.contains(key))
        return;
    if (key == QLatin1String("Neu")) {
        FileNew(*this);
        Bild_hoch_oder_quer();
    } else if (key == QStringLiteral("Öffnen")) {
        QString p;
        FileOpen(*this, p);
        Bild_hoch_oder_quer();
    } else if (key == QLatin1String("Speichern")) {
        FileSave(*this);
    } else if (key == QLatin1String("Drucken")) {
        FilePrint(*this);
    } else if (key == QLatin1String("Druckvorschau")) {
        ShowPreview(*this);
    } else if (key == QLatin1String("Ausschneiden")) {
        EditCut(*w->TXTextControl1);
    } else if (key == QLatin1String("Kopieren")) {
        EditCopy(*w->TXTextControl1);
    } else if (key == QStringLiteral("Einfügen")) {
        EditPaste(*w->TXTextControl1);
    } else if (key == QStringLiteral("Rückgängig")) {
        w->TXTextControl1->Undo();
    } else if (key == QLatin1String("Wiederherstellen")) {
        w->TXTextControl1->Redo();
    } else if (key == QLatin1String("Suchen")) {
        EditFindReplace(*this, 1);
    } else if (key == QLatin1String("HeaderProperties") || key == QLatin1String("SwitchBetweenHeaderAndFooter")
               || key == QLatin1String("GoToFirstPage") || key == QLatin1String("GoToDefault")) {
        KopfFussTaste(*w, key);
    } else if (key == QLatin1String("Schriften")) {
        frmFontViewer::zeigen(this);
    } else if (key == QLatin1String("Querformat") || key == QLatin1String("Hochformat")) {
        DocControl &tx = *w->TXTextControl1;
        // Both values are read before either setter runs, because the first setter changes the
        // width. Either key swaps them: 600x800 becomes 800x600. Bild_hoch_oder_quer then shows
        // the other button.
        const int breite = tx.PageWidth(), hoehe = tx.PageHeight();
        still([&] { tx.setPageWidth(hoehe); });
        still([&] { tx.setPageHeight(breite); });
        w->TXRuler1->update();
        Bild_hoch_oder_quer();
    } else if (key == QLatin1String("Tabelle")) {
        ShowTableDialog(*w->TXTextControl1, this);
    } else if (key == QLatin1String("Lesen")) {
        Lesen_Text();
    } else if (key == QLatin1String("Stop")) {
        still([] { Alles_stoppen(); });
    } else if (key == QLatin1String("Optionen")) {
        still([] { Alles_stoppen(); });
        still([] { Agenten_stoppen(); });
        still([this] { frmOptionen::zeigen(this); });
    } else if (key == QLatin1String("Ende")) {
        close();
    }
}

void frmMDIParent::Bild_hoch_oder_quer()
{
    frmMDIChild *w = ActiveForm();
    if (!w)
        return;
    // Width below height counts as portrait and shows "Querformat" (23); a square page counts as
    // landscape and shows "Hochformat" (24).
    const bool hoch = w->TXTextControl1->PageWidth() < w->TXTextControl1->PageHeight();
    tasteAn(23)->setVisible(hoch);
    tasteAn(24)->setVisible(!hoch);
}

void frmMDIParent::Lesen_Text()
{
    Dokument_vorlesen(*this);
}

void frmMDIParent::hilfe()
{
    Hilfe_zeigen(this);
}

void frmMDIParent::info()
{
    frmInfo::zeigen(this, true);
}

// Cascading is left to QMdiArea; the other kinds only arrange visible subwindows, minimised ones
// apart from the others.
void frmMDIParent::anordnen(Anordnung art)
{
    if (art == Anordnung::Ueberlappend) {
        m_mdi->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow *> offen, symbole;
    for (QMdiSubWindow *sw : m_mdi->subWindowList())
        if (sw->isVisible())
            (sw->isMinimized() ? symbole : offen).append(sw);
    const QRect flaeche = m_mdi->viewport()->rect();
    if (art == Anordnung::Symbole) {
        if (symbole.isEmpty())
            return;
        // All icons get the size of the first minimised window.
        const QList<QRect> r = symboleAnordnen(symbole.size(), flaeche, symbole.first()->size());
        for (int i = 0; i < symbole.size(); ++i)
            symbole[i]->move(r[i].topLeft());
        return;
    }
    const QList<QRect> r = art == Anordnung::Uebereinander ? uebereinander(offen.size(), flaeche)
                                                           : nebeneinander(offen.size(), flaeche);
    for (int i = 0; i < offen.size(); ++i) {
        // showNormal comes first so that a maximised window takes the given geometry; the
        // rectangles pair with the windows by index.
        offen[i]->showNormal();
        offen[i]->setGeometry(r[i]);
    }
}

void frmMDIParent::closeEvent(QCloseEvent *e)
{
    // every document window asks first; a "Abbrechen" keeps the frame open
    for (QMdiSubWindow *sw : m_mdi->subWindowList()) {
        auto *w = qobject_cast<frmMDIChild *>(sw->widget());
        if (w && !w->geschlossen) {
            // Activated first, so the document whose question appears is the active window; a
            // refusal leaves the remaining windows and the frame open.
            m_mdi->setActiveSubWindow(sw);
            if (!sw->close()) {
                e->ignore();
                return;
            }
        }
    }
    e->accept();
}

void frmMDIParent::dragEnterEvent(QDragEnterEvent *e)
{
    // Only drags that carry URLs are accepted, so a drop of plain text is refused.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void frmMDIParent::dropEvent(QDropEvent *e)
{
    if (fallenGelassen(e->mimeData()->urls()))
        e->acceptProposedAction();
}

// Opens only the first local file of the drop and ignores the rest; with no local file it returns
// false and the drop is not accepted.
bool frmMDIParent::fallenGelassen(const QList<QUrl> &dateien)
{
    for (const QUrl &u : dateien)
        if (u.isLocalFile()) {
            QString p = u.toLocalFile();
            FileOpen(*this, p);
            return true;
        }
    return false;
}

} // namespace wp
