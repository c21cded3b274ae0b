/*
 * The reading window in its three sizes. It builds its widgets from the size's layout table,
 * turning twip values into pixels. It mirrors the shared reading state into its status row,
 * language list and pause controls, and passes text-field and label events on to the reading
 * modes. laden loads settings and the two characters step by step and ends the program with
 * message boxes when a step throws; entladen runs once on closing, saving settings, closing the
 * other top-level windows and hiding the characters. Only the window loaded last is registered as
 * open and connected to the options window's requests. The menu builder and other services come in
 * through the static dienste hooks.
 */
#include "reading/frmLesen.h"
#include "common/Still.h"

#include "common/AppPfad.h"
#include "common/Beenden.h"
#include "common/CenterForm.h"
#include "common/FormOnTop.h"
#include "common/ProgrammInfo.h"
#include "documents/DateiBrowser.h"
#include "platform/agent/AgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Plattform.h"
#include "platform/ui/Dialoge.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbFarbe.h"
#include "speech/Ansagen.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "web/Website.h"

#include "settings/Installation.h"
#include "settings/OptionenKeys.h"
#include "settings/Sprachen.h"
#include "settings/Stimmen.h"
#include "reading/core/Lesezustand.h"
#include "reading/modes/Lesemodi.h"
#include "common/windows/frmInfo.h"
#include "common/windows/frmLaudatio.h"
#include "common/windows/frmTip.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QFileInfo>
#include <QTime>
#include <QToolBar>
#include <QUrl>
#include <QVariant>

using agent::AgentCharacter;
using agent::AgentControl;
using agent::AgentError;
using agent::agentControl;

using optionen::Einstellungen_laden;
using optionen::Komponenten_pruefen;
using optionen::MyColor;
namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;
using optionen::Speichern_der_Einstellungen;
using optionen::frmOptionen;

using sprache::Ansage_sprechen;
using sprache::Datum_ansagen;
using sprache::Figur_einstellen;
using sprache::Frau;
using sprache::Frau2;
using sprache::Frau3;
using sprache::Mann;
using sprache::Mann2;
using sprache::Mann3;
using sprache::Mann_gewaehlt;
using sprache::Pause_Befehl;
using sprache::SprachFenster;
using sprache::Sprache_anwenden;
using sprache::Sprachen_installierte;
using sprache::Sprachlabel_setzen;
using sprache::Sprecher_wechseln;
using sprache::Textsprechen;
using sprache::Vorlesen;
using sprache::Zeit_ansagen;

using gemeinsam::AppPfad;
using gemeinsam::Beenden_durch_Signal;
using gemeinsam::Benutzerdatenordner;
using gemeinsam::CenterForm;
using gemeinsam::Hersteller_Hinweis;
using gemeinsam::Hersteller_Web;
using gemeinsam::Version_Major;
using gemeinsam::Version_Minor;
using gemeinsam::Version_Revision;
using gemeinsam::frmInfo;
using gemeinsam::frmTip;
using gemeinsam::still;

using richtext::TextField;
using richtext::TextModel;

using systemnah::Bildschirmgroesse;

using ui::DateiDialog;
using ui::FarbeAusWert;
using ui::MsgBox;
using ui::Schrift;
using ui::dialoge;
using ui::inTwips;
using ui::vbCritical;
using ui::vbInformation;
using ui::vbOKOnly;

namespace lesen {

namespace {
// A status label's writing as large as its own font, or smaller where its text would not fit in
// its width (an eight-digit count in the narrow Midi label).
void schriftEinpassen(QLabel *l)
{
    // The label's first font is kept as a property, so each call starts from the full size;
    // without it a font shrunk for a long text would never grow back for a shorter one.
    QVariant grund = l->property("grundschrift");
    if (!grund.isValid()) {
        grund = l->font();
        l->setProperty("grundschrift", grund);
    }
    QFont f = grund.value<QFont>();
    l->setFont(f);
    // The font shrinks in quarter points until the text fits or the size reaches 6; e.g. going
    // from 9.75 to 8.75 takes four steps.
    while (l->sizeHint().width() > l->width() && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }
}

// Guarded pointer: deleting the window clears it, so offen() returns null afterwards.
QPointer<frmLesen> g_offen;

// An option's text with the key table's default.
QString option(const char *key)
{
    return Optionen::Lesen(QLatin1String(key)).trimmed();
}

QColor oleFarbe(const char *key)
{
    bool ok = false;
    const long long v = option(key).toLongLong(&ok);
    // A stored value that is not a number falls back to the key table's default, converted the
    // same way.
    return FarbeAusWert(ok ? v : Optionen::Standard(QLatin1String(key)).toLongLong());
}

QPixmap caretBild(const QColor &farbe, const QString &buchstabe)
{
    // A 32 by 32 transparent picture with a 4-pixel bar at the left and a coloured disc carrying a
    // white letter.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(farbe);
    m.setPen(Qt::NoPen);
    m.drawRect(0, 0, 4, 32);
    m.drawEllipse(QRectF(6, 2, 24, 24));
    m.setPen(Qt::white);
    QFont f = m.font();
    f.setBold(true);
    f.setPixelSize(16);
    m.setFont(f);
    m.drawText(QRectF(6, 2, 24, 24), Qt::AlignCenter, buchstabe);
    return p;
}

} // namespace

frmLesen::Dienste &frmLesen::dienste()
{
    // Function-local static, so hooks set before any window is built already apply to the first
    // one.
    static Dienste d;
    return d;
}

frmLesen *frmLesen::offen() { return g_offen.data(); }

frmLesen::frmLesen(Fenstergroesse groesse, QWidget *parent)
    : QMainWindow(parent), m_groesse(groesse), m_layout(&Layout_fuer(groesse)),
      m_sprache(std::make_unique<SprachFenster>())
{
    setObjectName(QLatin1String(m_layout->name));
    // Options are read first; fensterAnfang then resets pause, language label and list without
    // signals, and anzeigenAbgleichen at the end of the constructor shows the result.
    lesezustand().laden();
    lesezustand().fensterAnfang();
    m_sprache->groesse = groesse == Fenstergroesse::Maxi ? SprachFenster::Groesse::Maxi
                         : groesse == Fenstergroesse::Midi ? SprachFenster::Groesse::Midi
                                                           : SprachFenster::Groesse::Mini;
    aufbauen();
    // These callbacks use the text field, so they can only be set after aufbauen has created it.
    m_sprache->fenstertext = [this] { return txtAnzeigeFeld->Text(); };
    m_sprache->caretBild = [this](bool mann) { txtAnzeigeFeld->setCaretPicture(mann ? picPeedy() : picZozu()); };
    m_sprache->piepen = [] { QApplication::beep(); };
    connect(m_sprache.get(), &SprachFenster::geaendert, this, &frmLesen::anzeigenAbgleichen);
    // The reading modes are created after aufbauen, so the field handlers connected there check
    // m_modi, and a change that arrives earlier falls back to SprachFenster's counting.
    m_modi = std::make_unique<Lesemodi>(*this, lesezustand());
    // The status row follows the counts of the reading state.
    Lesezustand &z = lesezustand();
    // The character count goes through SprachFenster, whose geaendert signal then refreshes
    // lblZeichen and refits its font; words and reading time go straight to their labels.
    connect(&z, &Lesezustand::zeichenGeaendert, this, [this](const QString &t) { m_sprache->setLblZeichen(t); });
    connect(&z, &Lesezustand::worteGeaendert, lblWorte, &QLabel::setText);
    connect(&z, &Lesezustand::lesezeitGeaendert, lblLesezeit, &QLabel::setText);
    // The language label and list and the pause controls follow the state as well.
    connect(&z, &Lesezustand::pauseGeaendert, this, &frmLesen::anzeigenAbgleichen);
    connect(&z, &Lesezustand::spracheGeaendert, this, &frmLesen::anzeigenAbgleichen);
    connect(&z, &Lesezustand::sprachanzeigeGeaendert, this, &frmLesen::anzeigenAbgleichen);

    Timer1.setInterval(1000);
    Timer5.setInterval(1000);
    tmrLaufschrift.setInterval(100);
    Timer3.setInterval(30000);
    Timer2.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &frmLesen::Timer1_Timer);
    connect(&Timer5, &QTimer::timeout, this, &frmLesen::Timer5_Timer);
    connect(&tmrLaufschrift, &QTimer::timeout, this, &frmLesen::tmrLaufschrift_Timer);
    connect(&Timer3, &QTimer::timeout, this, &frmLesen::Timer3_Timer);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        // Stopped before close(), so closeEvent takes the way recorded by the menu or button
        // rather than the title bar.
        Timer2.stop();
        close();
    });
    anzeigenAbgleichen();
}

frmLesen::~frmLesen()
{
    // A window deleted without a close event is unloaded here, as if it had been closed from the
    // title bar.
    if (!m_entladen && m_geladen)
        entladen(Schliessweg::Titelleiste);
    m_anmeldung.reset();
    optionenTrennen();
}

// Twips to pixels for this window's screen.
int frmLesen::tw(int twips) const { return startup::Twips(twips, this); }
QRect frmLesen::tw(const QRect &r) const { return QRect(tw(r.x()), tw(r.y()), tw(r.width()), tw(r.height())); }

void frmLesen::setFarbe(QWidget *w, QPalette::ColorRole rolle, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(rolle, c);
    // A Base colour also sets Window, so the area outside the items gets the same colour as the
    // items.
    if (rolle == QPalette::Base)
        p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without auto-fill the Window colour would not be painted.
    w->setAutoFillBackground(true);
}

QColor frmLesen::farbe(QWidget *w, QPalette::ColorRole rolle) const { return w->palette().color(rolle); }

void frmLesen::aufbauen()
{
    const Lesefenster_Layout &L = *m_layout;
    setWindowTitle(QString());
    flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("flaeche"));
    setFarbe(flaeche, QPalette::Window, Qt::black);
    setCentralWidget(flaeche);
    // The menu bar: its menus are added by the menu builder (dienste().menuesBauen).
    menuBar()->setNativeMenuBar(false);

    // Toolbar: the drive list sits at its left; the keys are added after it.
    Toolbar1 = new QToolBar(flaeche);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setGeometry(0, 0, tw(L.breite), tw(Toolbarhoehe));
    auto *platz = new QWidget(Toolbar1);
    // The spacer spans the drive list's offset, its width and 60 twips more, so the toolbar keys
    // added later start right of the drive list.
    platz->setFixedSize(tw(53 + 3000 + 60), tw(315));
    Toolbar1->addWidget(platz);
    // The file browser: its three lists go where the layout table puts them (the browser itself
    // stays hidden and keeps their logic).
    m_browser = new dokumente::DateiBrowser(this);
    m_browser->setObjectName(QStringLiteral("DateiBrowser"));
    m_browser->hide();
    m_browser->setPfad(AppPfad());
    drvLaufwerk = m_browser->drvLaufwerk();
    // The browser keeps the logic, but its widgets are reparented here and shown while the browser
    // stays hidden.
    drvLaufwerk->setParent(Toolbar1);
    drvLaufwerk->setGeometry(tw(53), 0, tw(3000), tw(315));
    drvLaufwerk->show();
    tbPause = new QAction(QStringLiteral("Pause"), this);
    tbPause->setObjectName(QStringLiteral("tbPause"));
    tbPause->setCheckable(true);
    // Disabled until the reading state enables it, through anzeigenAbgleichen.
    tbPause->setEnabled(false);

    // Folder and file lists of the file browser.
    dirVerzeichnis = m_browser->dirVerzeichnis();
    dirVerzeichnis->setParent(flaeche);
    dirVerzeichnis->setGeometry(tw(L.verzeichnis));
    dirVerzeichnis->show();
    filDatei = m_browser->filDatei();
    filDatei->setParent(flaeche);
    filDatei->setGeometry(tw(L.dateien));
    filDatei->show();

    // Text.
    picAnzeige = new QFrame(flaeche);
    picAnzeige->setObjectName(QStringLiteral("picAnzeige"));
    picAnzeige->setFrameShape(L.rahmenMitRand ? QFrame::Panel : QFrame::NoFrame);
    picAnzeige->setGeometry(tw(L.rahmen));
    setFarbe(picAnzeige, QPalette::Window, FarbeAusWert(0xC0FFFF));
    txtAnzeigeFeld = new TextField(picAnzeige);
    txtAnzeigeFeld->setObjectName(QStringLiteral("txtAnzeige"));
    txtAnzeigeFeld->setGeometry(tw(L.text));
    txtAnzeigeFeld->setFontSize(L.schriftgroesse);

    // Status row.
    QFont fett(QStringLiteral("MS Sans Serif"));
    fett.setPointSizeF(9.75);
    fett.setBold(true);
    QFont normal = fett;
    normal.setBold(false);
    // Each label is filtered by this window, so its clicks and hovering are handled in
    // eventFilter.
    auto label = [&](const char *name, const QString &text, const QRect &r, quint32 ole, const QString &tipp,
                     bool istFett, bool rand = true) {
        auto *l = new QLabel(text, flaeche);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(istFett ? fett : normal);
        l->setGeometry(tw(r));
        l->setToolTip(tipp);
        if (rand)
            l->setFrameShape(QFrame::Box);
        const QColor c = FarbeAusWert(ole);
        l->setStyleSheet(QStringLiteral("QLabel { background: black; color: %1; %2 }")
                             .arg(c.name(), rand ? QStringLiteral("border: 1px solid gray;") : QString()));
        l->installEventFilter(this);
        return l;
    };
    lblDatum = label("lblDatum", QStringLiteral("Datum"), L.lblDatum, 0xC0FFFF, QStringLiteral("Datum ansagen"), true);
    lblUhrzeit = label("lblUhrzeit", QStringLiteral("Uhrzeit"), L.lblUhrzeit, 0xC0FFFF, QStringLiteral("Uhrzeit ansagen"), true);
    lblSprecher = label("lblSprecher", QStringLiteral("Sprecher"), L.lblSprecher, 0xC0C0FF, QStringLiteral("Sprecher wechseln"), true);
    lblSprache = label("lblSprache", QStringLiteral("DEUTSCH"), L.lblSprache, 0x80FFFF, QStringLiteral("Ausgabesprache wechseln"), true);
    lblSprache->setMouseTracking(true);
    lblZeichen = label("lblZeichen", QStringLiteral("Zeichen"), L.lblZeichen, 0xFFFFFF, QStringLiteral("Zeichen zählen"), true);
    lblWorte = label("lblWorte", QStringLiteral("Worte"), L.lblWorte, 0xFFFFFF, QStringLiteral("Wörter zählen"), false);
    lblLesezeit = label("lblLesezeit", QStringLiteral("? min"), L.lblLesezeit, 0xFF00, QStringLiteral("Lesezeit"), false);
    lblCopyright = label("lblCopyright", Hersteller_Hinweis(), L.lblCopyright, 0xFFFF, QString(), false, L.copyrightMitRand);
    {
        QFont klein = normal;
        klein.setPointSizeF(8.25);
        lblCopyright->setFont(klein);
        lblCopyright->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                        .arg(FarbeAusWert(0xFFFF).name()));
        lblCopyright->setCursor(Qt::PointingHandCursor);
    }
    // Hidden; it holds the temporary folder that laden sets.
    lblPathTEMP = new QLabel(flaeche);
    lblPathTEMP->setObjectName(QStringLiteral("lblPathTEMP"));
    lblPathTEMP->hide();

    cmdStop = new QPushButton(L.cmdStopText, flaeche);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setGeometry(tw(L.cmdStop));
    cmdStop->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(FarbeAusWert(0x8080FF).name()));
    connect(cmdStop, &QPushButton::clicked, this, &frmLesen::cmdStop_Click);
    // Where the button stands in the text frame (Midi, Mini), the text begins below it: the
    // button would otherwise cover the text's first lines and the scroll bar's arrow.
    {
        const QRect text = txtAnzeigeFeld->geometry().translated(picAnzeige->pos());
        if (cmdStop->geometry().intersects(text)) {
            // The new top is the button's bottom plus one pixel and a 45-twip gap, in the frame's
            // coordinates; e.g. a button bottom of 100, a 3-pixel gap and a frame at y 40 give a
            // top of 64.
            const int oben = cmdStop->geometry().bottom() + 1 + tw(45) - picAnzeige->y();
            QRect r = txtAnzeigeFeld->geometry();
            r.setTop(oben);
            txtAnzeigeFeld->setGeometry(r);
        }
    }
    // Escape stops speech anywhere in the window, even before the menus exist.
    auto *esc = new QAction(this);
    esc->setShortcut(Qt::Key_Escape);
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &frmLesen::cmdStop_Click);
    addAction(esc);

    // In the status row the layout gives the place; on the toolbar the button sits at the right
    // edge, 2 pixels inside the window width.
    cmdEnde = new QPushButton(L.cmdEndeText, L.endeInStatuszeile ? flaeche : static_cast<QWidget *>(Toolbar1));
    cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    cmdEnde->setStyleSheet(QStringLiteral("QPushButton { background: %1; }").arg(FarbeAusWert(0xC0C000).name()));
    if (L.endeInStatuszeile)
        cmdEnde->setGeometry(tw(L.cmdEnde));
    else
        cmdEnde->setGeometry(tw(L.breite) - tw(L.cmdEnde.width()) - 2, 0, tw(L.cmdEnde.width()), tw(315));
    connect(cmdEnde, &QPushButton::clicked, this, &frmLesen::cmdEnde_Click);

    // Web address: a frame on the Maxi toolbar; the label exists hidden in the other sizes.
    fraWebsite = new QFrame(Toolbar1);
    fraWebsite->setObjectName(QStringLiteral("fraWebsite"));
    fraWebsite->setGeometry(tw(11640), tw(40), tw(3540), tw(255));
    setFarbe(fraWebsite, QPalette::Window, Qt::white);
    URL = new QLabel(Hersteller_Web(), fraWebsite);
    URL->setObjectName(QStringLiteral("URL"));
    URL->setGeometry(0, 0, tw(3540), tw(255));
    URL->setAlignment(Qt::AlignCenter);
    URL->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; text-decoration: underline; }")
                           .arg(FarbeAusWert(0xC00000).name()));
    URL->setCursor(Qt::PointingHandCursor);
    URL->installEventFilter(this);
    fraWebsite->installEventFilter(this);
    // The frame exists in every size but is shown only where the layout asks for it.
    fraWebsite->setVisible(L.webadresseSichtbar);

    // The hidden language list.
    Combo1 = new QComboBox(flaeche);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // white on dark blue; its open list dark on white, the chosen entry in the box's colours
    Combo1->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: white; } "
                                         "QComboBox QAbstractItemView { background: white; color: black; "
                                         "selection-background-color: %1; selection-color: white; }")
                              .arg(FarbeAusWert(0x800000).name()));
    // entries drawn in the list's own colours, not in the box's white writing
    Combo1->setItemDelegate(new QStyledItemDelegate(Combo1));
    Combo1->hide();
    Combo1->installEventFilter(this);
    // activated fires only on a user's choice, so the programmatic selections in
    // anzeigenAbgleichen and lblSprache_MouseMove never reach Combo1_Click.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { Combo1_Click(Combo1->itemText(i)); });

    // Controls over which the language list goes away.
    QList<QWidget *> verbergen;
    // Moving over these widgets hides the list: in Mini the whole surface and two labels,
    // otherwise the speaker label, toolbar and character label; eventFilter finds them by the
    // property.
    if (m_groesse == Fenstergroesse::Mini)
        verbergen = {flaeche, lblWorte, lblLesezeit};
    else
        verbergen = {lblSprecher, Toolbar1, lblZeichen};
    for (QWidget *w : verbergen) {
        w->setProperty("verbirgtCombo1", true);
        w->installEventFilter(this);
    }

    // Commands reachable by their keys until the menus are built.
    auto befehl = [this](const char *name, const QString &text, const QKeySequence &taste) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(taste);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    mnuVorlesen = befehl("mnuVorlesen", QStringLiteral("&Vorlesen"), QKeySequence(Qt::Key_F12));
    mnuPause = befehl("mnuPause", QStringLiteral("&Pause"), QKeySequence(Qt::Key_F9));
    // No shortcut of its own: Escape reaches cmdStop_Click through the esc action.
    mnuStop = befehl("mnuStop", QStringLiteral("&Stop          ------>    \"ESC\""), QKeySequence());
    mnuBeenden = befehl("mnuBeenden", QStringLiteral("&Beenden"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    mnuPause->setEnabled(false);
    connect(mnuVorlesen, &QAction::triggered, this, [this] {
        if (m_modi) {
            m_modi->mnuVorlesen();
            return;
        }
        Vorlesen();
    });
    // Shared by the menu item and the toolbar key; without reading modes the plain pause command
    // runs.
    auto pause = [this] {
        if (m_modi) {
            m_modi->mnuPause();
            return;
        }
        Pause_Befehl();
    };
    connect(mnuPause, &QAction::triggered, this, pause);
    connect(tbPause, &QAction::triggered, this, [this, pause] {
        pause();
        // A checkable key toggles itself on a click; refreshing sets it back to what the state
        // says.
        anzeigenAbgleichen();   // the key shows the real state
    });
    connect(mnuStop, &QAction::triggered, this, &frmLesen::cmdStop_Click);
    connect(mnuBeenden, &QAction::triggered, this, &frmLesen::mnuBeenden_Click);

    // The language list goes away when the mouse moves over the text.
    connect(txtAnzeigeFeld, &TextField::MouseMove, this, [this](int, int, int, int) { Combo1_verbergen(); });
    // The text field's events go to the reading modes.
    connect(txtAnzeigeFeld, &TextField::Change, this, [this] {
        // Lesetext is updated on every change, before the modes see it.
        sprache::Lesetext = txtAnzeigeFeld->Text();
        if (m_modi)
            m_modi->txtAnzeige_Change();
        else
            m_sprache->Zeichenzaehlen();
    });
    auto knopf = [](int b) {
        // Button codes 2 and 4 mean right and middle; every other code counts as left.
        return b == 4 ? Qt::MiddleButton : b == 2 ? Qt::RightButton : Qt::LeftButton;
    };
    connect(txtAnzeigeFeld, &TextField::MouseDown, this, [this, knopf](int b, int, int x, int y) {
        if (m_modi)
            m_modi->txtAnzeige_MouseDown(knopf(b), txtAnzeigeFeld->viewport()->mapToGlobal(QPoint(x, y)));
    });
    connect(txtAnzeigeFeld, &TextField::MouseMove, this, [this](int, int, int, int) {
        if (m_modi)
            m_modi->txtAnzeige_MouseMove();
    });
    connect(txtAnzeigeFeld, &TextField::Click, this, [this] {
        if (m_modi)
            m_modi->txtAnzeige_Click(istMaxi());
    });
    connect(txtAnzeigeFeld, &TextField::KeyPress, this, [this](int &zeichen) {
        if (m_modi)
            m_modi->txtAnzeige_KeyPress(zeichen);
    });
    connect(txtAnzeigeFeld, &TextField::KeyUp, this, [this](int, int) {
        if (m_modi)
            m_modi->txtAnzeige_KeyUp();
    });
    connect(txtAnzeigeFeld, &TextField::SelChange, this, [this] {
        if (m_modi)
            m_modi->txtAnzeige_SelChange();
    });
    // Mouse presses on the text frame reach eventFilter.
    picAnzeige->installEventFilter(this);

    // The window itself.
    resize(tw(L.breite), tw(L.hoehe) + menuBar()->sizeHint().height());
    // Layouts that are not maximised get a fixed size and no maximise button; the Maxi layout
    // follows its size in Form_Resize.
    if (!L.maximiert) {
        setFixedSize(size());
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    // The menu builder runs last, when every action and widget exists.
    if (dienste().menuesBauen)
        dienste().menuesBauen(*this);
}

// Copies the reading state and SprachFenster into the widgets. Several signals call it, so costly
// sets are done only on a difference.
void frmLesen::anzeigenAbgleichen()
{
    const SprachFenster &s = *m_sprache;
    const Lesezustand &z = lesezustand();
    lblSprecher->setText(s.lblSprecher());
    // The font is refitted only when the text changed.
    if (lblZeichen->text() != s.lblZeichen()) {
        lblZeichen->setText(s.lblZeichen());
        schriftEinpassen(lblZeichen);
    }
    lblSprache->setText(z.sprache());
    QFont f = lblSprache->font();
    if (f.pointSize() != z.spracheSchrift()) {
        f.setPointSize(z.spracheSchrift());
        lblSprache->setFont(f);
    }
    {
        // Blocked, so rebuilding and selecting do not emit the box's signals.
        QSignalBlocker b(Combo1);
        QStringList jetzt;
        for (int i = 0; i < Combo1->count(); ++i)
            jetzt << Combo1->itemText(i);
        // Rebuilt only when the entries differ, so an unchanged list keeps its items.
        if (jetzt != z.sprachliste()) {
            Combo1->clear();
            Combo1->addItems(z.sprachliste());
        }
        // An empty shown text gives -1, no selection; a text missing from the list gives -1
        // through indexOf as well.
        Combo1->setCurrentIndex(z.sprachlisteText().isEmpty() ? -1 : int(z.sprachliste().indexOf(z.sprachlisteText())));
    }
    mnuPause->setText(z.pauseText());
    mnuPause->setEnabled(z.pauseAktiv());
    tbPause->setEnabled(z.pauseAktiv());
    tbPause->setChecked(z.pauseGedrueckt());
}

// ---- Load --------------------------------------------------------------------------------------

void frmLesen::verbindenMitFiguren()
{
    AgentControl *a = agentControl();
    // A click on a character acts as pause only while the pause controls are enabled.
    m_figurVerbindungen << connect(a, &AgentControl::Click, this, [this](const QString &, int, int, int, int) {
        if (!lesezustand().pauseAktiv())
            return;
        if (m_modi) {
            m_modi->figurKlick();
            return;
        }
        Pause_Befehl();
    });
    m_figurVerbindungen << connect(a, &AgentControl::DblClick, this,
                                   [](const QString &, int, int, int, int) { sprache::ALLES_STOP(); });
    // Each time a character is shown, the character settings are applied again.
    m_figurVerbindungen << connect(a, &AgentControl::Show, this, [](const QString &, int) { still([] { Figur_einstellen(); }); });
}

void frmLesen::farbenAnwenden()
{
    still([&] { setVerzeichnisHintergrund(oleFarbe(OptKey::VerzeichnisHintergrund)); });
    still([&] { setVerzeichnisVordergrund(oleFarbe(OptKey::VerzeichnisVordergrund)); });
    still([&] { setDateiHintergrund(oleFarbe(OptKey::DateiHintergrund)); });
    still([&] { setDateiVordergrund(oleFarbe(OptKey::DateiVordergrund)); });
    still([&] { setTextHintergrund(oleFarbe(OptKey::TextHintergrund)); });
    still([&] { setLaufwerkVordergrund(oleFarbe(OptKey::LaufwerkVordergrund)); });
    still([&] { setLaufwerkHintergrund(oleFarbe(OptKey::LaufwerkHintergrund)); });
}

bool frmLesen::laden()
{
    // only the window opened last follows the options window
    if (g_offen && g_offen != this)
        g_offen->optionenTrennen();
    g_offen = this;
    // Joins SprachFenster and the reading modes; the callback reports a chosen speaker to the
    // options window as male or female.
    m_anmeldung = std::make_unique<Lesemodi_Anmeldung>(*m_sprache, *m_modi, [](bool mann) {
        if (mann)
            frmOptionen::instanz().setMann(true);
        else
            frmOptionen::instanz().setFrau(true);
    });
    optionenAnschliessen();

    // 1. The history menu is built with the menus. 2. Paragraph reading starts empty.
    if (m_modi)
        m_modi->Absaetze = QStringList{QString()};
    // 3. Pause controls off.
    lesezustand().setPauseAnzeige(QStringLiteral("&Pause"), false, false);
    // 4. Temporary folder.
    lblPathTEMP->setText(QDir::tempPath());
    // 5. Colours.
    farbenAnwenden();
    // 6. The program folder is the current folder.
    QDir::setCurrent(AppPfad());
    // 7. Tips.
    still([&] { frmTip::zeigen(this); });
    // 8. The text colour at the caret.
    still([&] { txtAnzeigeFeld->setSelColor(oleFarbe(OptKey::Textfarbe)); });
    // 9. Marquee.
    Laufschrift_starten(Laufschrift_Text(Version_Major(), Version_Minor(), Version_Revision()));
    // The marquee starts from an empty caption.
    setWindowTitle(QString());
    tmrLaufschrift.start();
    // 10. Settings.
    still([&] { Einstellungen_laden(*this); });
    // exactly one speaker: male when the stored keys name neither
    still([] {
        // When the stored keys set neither speaker, the male one is chosen, so exactly one is set.
        if (!lesezustand().mann() && !lesezustand().frau())
            frmOptionen::instanz().setMann(true);
    });
    // 11. File pattern.
    m_browser->Richtig_Pattern();

    // Steps 12 to 17 each end the load with their own boxes when they fail.
    const auto schritt = [this](Ladefehler art, auto &&arbeit) {
        try {
            arbeit();
            return true;
        } catch (const AgentError &e) {
            ladeFehler(art, e.description(), e.number());
        } catch (const std::exception &e) {
            ladeFehler(art, QString::fromLocal8Bit(e.what()), 0);
        }
        return false;
    };

    // 12. The male character.
    AgentControl *agent = agentControl();
    // Connected before loading, so a character shown during the load already triggers
    // Figur_einstellen.
    verbindenMitFiguren();
    if (!schritt(Ladefehler::Peedy, [&] {
            agent->Characters().Load(QStringLiteral("peedy"), AppPfad() + QStringLiteral("peedy.acs"));
            peedy = agent->Characters()(QStringLiteral("peedy"));
            m_sprache->peedy = peedy;
        }))
        return false;
    // 13.-16. The female character, visibility, places, the chosen speaker shown.
    if (!schritt(Ladefehler::Girl, [&] {
            agent->Characters().Load(QStringLiteral("Girl"), AppPfad() + QStringLiteral("Vrgirl.acs"));
            zozu = agent->Characters()(QStringLiteral("Girl"));
            m_sprache->zozu = zozu;
            Figur_einstellen();
            const QSize bild = Bildschirmgroesse();
            // Both characters start at the screen centre; only the male one is then moved, to the
            // layout's place.
            for (AgentCharacter *c : {peedy, zozu}) {
                c->setLeft(bild.width() / 2);
                c->setTop(bild.height() / 2);
            }
            if (Mann_gewaehlt()) {
                m_sprache->setLblSprecher(QStringLiteral("Peedy"));
                peedy->Show();
                peedy->MoveTo(m_layout->peedyX, m_layout->peedyY);
            } else {
                m_sprache->setLblSprecher(QStringLiteral("Girl"));
                zozu->Show();
            }
            // Two-digit day, month and year, after a leading space.
            lblDatum->setText(QDate::currentDate().toString(QStringLiteral(" dd.MM.yy")));
        }))
        return false;
    // 17. Language list, the stored language on both characters, the greeting.
    if (!schritt(Ladefehler::Sprache, [&] {
            sprachlisteFuellen();
            Sprache_anwenden();
            if (option(OptKey::Begruessung) == QLatin1String("1")) {
                Zeit_ansagen();
                Datum_ansagen();
            }
        }))
        return false;

    // Set only after every step succeeded, so closeEvent and the destructor unload only a fully
    // loaded window.
    m_geladen = true;
    // The clock is shown at once instead of after the first second.
    Timer1_Timer();
    Timer1.start();
    Timer5.start();
    Timer3.start();
    return true;
}

// Shows two boxes, checks the components, unloads the start window, then tears the window down.
// m_entladen is set first, so a later close or destructor skips entladen and nothing is saved.
void frmLesen::ladeFehler(Ladefehler pfad, const QString &beschreibung, int nummer)
{
    tmrLaufschrift.stop();
    MsgBox(Ladefehler_Text(pfad), vbCritical, QString());
    MsgBox(Ladefehler_Beschreibung(beschreibung, nummer), vbOKOnly, QString());
    if (dienste().komponentenPruefen)
        still([] { dienste().komponentenPruefen(); });
    else
        still([] { Komponenten_pruefen(); });
    if (dienste().startfensterEntladen)
        still([] { dienste().startfensterEntladen(); });
    // The program ends here: nothing of this window stays behind.
    m_entladen = true;
    for (AgentCharacter *c : {peedy, zozu})
        if (c)
            still([&] { c->StopAll(); c->Hide(true); });
    for (const auto &v : m_figurVerbindungen)
        disconnect(v);
    m_anmeldung.reset();
    optionenTrennen();
    g_offen = nullptr;
    hide();
    // Deleted later, not at once, because laden is still on the stack; Lesefenster_oeffnen then
    // returns null.
    deleteLater();
    if (dienste().programmende)
        dienste().programmende(1);
    else
        QCoreApplication::exit(1);
}

frmLesen *Lesefenster_oeffnen(Fenstergroesse g)
{
    auto *w = new frmLesen(g);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A failed load has already scheduled the window's deletion; the caller gets null.
    if (!w->laden())
        return nullptr;
    // The Maxi layout opens maximised; the others are centred after being shown.
    if (w->layout().maximiert) {
        w->showMaximized();
    } else {
        w->show();
        CenterForm(w);
    }
    return w;
}

// ---- Timers ------------------------------------------------------------------------------------

void frmLesen::Timer1_Timer() { lblUhrzeit->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); }

void frmLesen::Timer5_Timer()
{
    // Runs once, a second after loading.
    Timer5.stop();
    if (option(OptKey::TextSpeichern) == QLatin1String("1"))
        still([&] { txtAnzeigeFeld->LoadFile(Benutzerdatenordner() + QStringLiteral("DuvoDUV.bin"), TextField::rtfRTF); });
    if (m_modi)
        still([&] { m_modi->Zeilennummer(); });
    // An empty field gets the greeting text.
    if (txtAnzeigeFeld->TextLength() == 0)
        txtAnzeigeFeld->setText(Begruessungstext);
    still([&] { MyColor(*this); });
    bool ok = false;
    // A stored caret that is not a number or is negative becomes 0; a larger one is clamped, e.g.
    // 500 in a 120-character text gives 120.
    int pos = option(OptKey::Caret).toInt(&ok);
    if (!ok || pos < 0)
        pos = 0;
    txtAnzeigeFeld->setSelStart(qMin(pos, txtAnzeigeFeld->TextLength()));
    txtAnzeigeFeld->setFocus();
    sprache::Cursor_Peedy();
}

void frmLesen::tmrLaufschrift_Timer()
{
    QString caption = windowTitle();
    // Laufschrift_Schritt moves the caption on; false ends the marquee and the last caption stays.
    if (!Laufschrift_Schritt(caption))
        tmrLaufschrift.stop();
    setWindowTitle(caption);
}

void frmLesen::Timer3_Timer() { lblCopyright->setText(Copyright_naechster(lblCopyright->text())); }

// ---- Closing -----------------------------------------------------------------------------------

void frmLesen::mnuBeenden_Click()
{
    // A second request while the goodbye runs, or after unloading, is ignored.
    if (Timer2.isActive() || m_entladen)
        return;
    // Remembered for closeEvent once Timer2 closes the window.
    m_weg = Schliessweg::Menue;
    if (m_modi)
        still([&] { m_modi->Countdown_Stop(); });
    // every reading mode ends before the goodbye, so nothing is read after it
    sprache::ALLES_STOP();
    // The timer starts before the goodbye, so the window closes 500 ms later whatever the speech
    // does.
    Timer2.start();
    still([&] {
        // Any speaker label other than "Peedy" gets the girl's goodbye.
        if (m_sprache->lblSprecher() != QLatin1String("Peedy")) {
            if (zozu) {
                zozu->Speak(QStringLiteral("Auf Wiedersehen. Bis zum \\emp\\nächsten Mal!"));
                zozu->Hide(true);
            }
        } else if (peedy) {
            peedy->setBalloon_Style(0x010E000D);
            peedy->Speak(QStringLiteral("Tschüß!"));
            peedy->Hide();
        }
    });
}

void frmLesen::cmdEnde_Click()
{
    if (Timer2.isActive() || m_entladen)
        return;
    // The button closes without a goodbye, only after the same delay.
    m_weg = Schliessweg::Knopf;
    sprache::ALLES_STOP();
    Timer2.start();
}

void frmLesen::closeEvent(QCloseEvent *e)
{
    if (!m_entladen && m_geladen)
        entladen(Timer2.isActive() ? Schliessweg::Titelleiste : m_weg);
    e->accept();
}

void frmLesen::entladen(Schliessweg weg)
{
    if (m_entladen)
        return;
    // Set before anything else, so a close reaching this window again during the teardown returns
    // at once.
    m_entladen = true;
    Timer2.stop();
    // a document conversion still running ends before the text is saved
    emit schliesst();
    // from the title bar: speech stops at once (the other ways stopped it before their goodbye)
    if (weg == Schliessweg::Titelleiste)
        sprache::ALLES_STOP();
    // Stopped timers cannot touch the widgets during the teardown.
    Timer1.stop();
    Timer3.stop();
    Timer5.stop();
    tmrLaufschrift.stop();

    // 1. Settings and text.
    still([&] { Speichern_der_Einstellungen(*this); });
    // 2. The other windows.
    still([] {
        if (frmOptionen::geladen())
            frmOptionen::entladen();
    });
    if (dienste().startfensterEntladen)
        still([] { dienste().startfensterEntladen(); });
    // in the order of the program; windows not open are skipped
    for (const char *name : {"frmMDIParent", "frmInfo", "frmSofortlesen", "frmFarben", "frmSuchen", "frmLesen",
                             "frmLesen2", "frmLesen3", "frmTip", "frmLaudatio"}) {
        // Closes the windows with these object names in this order, other reading windows
        // included, but never this one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->objectName() == QLatin1String(name))
                still([&] { w->close(); });
    }
    // 3. The characters go.
    if (peedy)
        still([&] { peedy->Hide(); });
    if (zozu)
        still([&] { zozu->Hide(true); });

    for (const auto &v : m_figurVerbindungen)
        disconnect(v);
    m_anmeldung.reset();
    optionenTrennen();
    // Cleared only when it still points here; a window loaded later keeps its registration.
    if (g_offen == this)
        g_offen = nullptr;
    // The reading modes' timers stop, so no reading continues after unloading.
    if (m_modi) {
        m_modi->tmrAbschnittlesen.stop();
        m_modi->tmrDauerlesen.stop();
        m_modi->tmrTextweglesen.stop();
    }
}

// ---- Events ------------------------------------------------------------------------------------

void frmLesen::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void frmLesen::Form_Resize()
{
    // Only the Maxi layout adapts; a minimised window and one whose surface does not exist yet are
    // left alone.
    if (!m_layout->maximiert || isMinimized() || !flaeche)
        return;
    // tw(1440) is the number of pixels per inch; e.g. at 96, 960 pixels give 14400 twips. The
    // global conversion is used when that number is zero.
    const int proTwip = tw(1440);   // pixels per inch
    auto inTwips = [proTwip](int px) { return proTwip > 0 ? px * 1440 / proTwip : ::inTwips(px); };
    // Maxi_anpassen computes the file list, frame and text sizes in twips from the surface,
    // toolbar height and folder list height.
    const Maxi_Masse m = Maxi_anpassen(inTwips(flaeche->width()), inTwips(flaeche->height()), Toolbarhoehe,
                                       inTwips(dirVerzeichnis->height()));
    Toolbar1->setGeometry(0, 0, flaeche->width(), tw(Toolbarhoehe));
    filDatei->resize(filDatei->width(), tw(m.dateiHoehe));
    picAnzeige->resize(tw(m.rahmenBreite), tw(m.rahmenHoehe));
    txtAnzeigeFeld->resize(tw(m.textBreite), tw(m.textHoehe));
}

void frmLesen::focusInEvent(QFocusEvent *e)
{
    QMainWindow::focusInEvent(e);
    // Focus coming back restores the text frame's colour from the text background.
    setFarbe(picAnzeige, QPalette::Window, textHintergrund());
}

bool frmLesen::eventFilter(QObject *o, QEvent *e)
{
    const QEvent::Type t = e->type();
    // Clicks are taken on release.
    if (t == QEvent::MouseButtonRelease) {
        if (o == lblSprecher) lblSprecher_Click();
        else if (o == lblDatum) still([] { Datum_ansagen(); });
        else if (o == lblUhrzeit) still([] { Zeit_ansagen(); });
        else if (o == URL || o == fraWebsite) {
            Website_Click();
            return true;   // a click on the label does not reach its frame as a second one
        }
        else if (o == lblCopyright) {
            still([&] { frmInfo::zeigen(this, false); });
        }
        else if (o == lblZeichen && m_modi) m_modi->lblZeichen_Click();
        else if ((o == lblWorte || o == lblLesezeit) && m_modi) m_modi->lblWorte_Click();
    }
    if (o == picAnzeige && t == QEvent::MouseButtonPress && m_modi) {
        auto *me = static_cast<QMouseEvent *>(e);
        // A press on the text frame goes to the modes with its global position.
        m_modi->picAnzeige_MouseDown(me->button(), me->globalPosition().toPoint(), istMaxi());
    }
    if (o == lblSprache && (t == QEvent::Enter || t == QEvent::MouseMove))
        lblSprache_MouseMove();
    // Moving over a marked widget hides the list; the language label is skipped because it shows
    // the list.
    if (o != lblSprache && o->property("verbirgtCombo1").toBool() && (t == QEvent::Enter || t == QEvent::MouseMove))
        Combo1_verbergen();
    // The web frame lights up on entry and turns white again when the mouse moves onto the
    // surface.
    if (o == fraWebsite && t == QEvent::Enter)
        setFarbe(fraWebsite, QPalette::Window, FarbeAusWert(0xC0FFFF));
    if (o == flaeche && t == QEvent::Enter)
        setFarbe(fraWebsite, QPalette::Window, Qt::white);
    // The focus going into the box's own open list and back is no loss of focus.
    if (o == Combo1 && t == QEvent::FocusOut) {
        // Focus passing into the popup only sets the flag; when focus comes back, FocusIn clears
        // the flag instead of calling Combo1_GotFocus again.
        QWidget *liste = Combo1->view()->window();
        QWidget *neu = QApplication::focusWidget();
        if (static_cast<QFocusEvent *>(e)->reason() == Qt::PopupFocusReason || (neu && liste->isAncestorOf(neu))) {
            m_combo1ListeOffen = true;
        } else {
            m_combo1ListeOffen = false;
            Combo1_LostFocus();
        }
    } else if (o == Combo1 && t == QEvent::FocusIn) {
        if (m_combo1ListeOffen)
            m_combo1ListeOffen = false;
        else
            Combo1_GotFocus();
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- Status row --------------------------------------------------------------------------------

void frmLesen::lblSprecher_Click() { Sprecher_wechseln(); }

void frmLesen::lblSprache_MouseMove()
{
    // The list covers the label and selects the shown language without emitting signals.
    Combo1->setGeometry(lblSprache->geometry());
    const int i = Combo1->findText(lblSprache->text());
    if (i >= 0) {
        QSignalBlocker b(Combo1);
        Combo1->setCurrentIndex(i);
    }
    Combo1->show();
    Combo1->raise();
}

void frmLesen::Combo1_GotFocus()
{
    // In Maxi, speech stops while a language is chosen.
    if (istMaxi())
        sprache::STOP_SPRACHAUSGABE();
    sprachlisteFuellen();
}

void frmLesen::sprachlisteFuellen()
{
    // the options window asks the system which languages are installed
    frmOptionen::instanz().Sprachen_abfragen();
    Sprachen_installierte();
}

void frmLesen::Combo1_Click(const QString &eintrag)
{
    still([&] { Sprachlabel_setzen(eintrag); });
}

void frmLesen::Combo1_LostFocus()
{
    // An empty box asks for "DEUTSCH" as the shown entry; setSprachlisteText ignores it when the
    // list lacks that key.
    if (Combo1->currentText().isEmpty())
        lesezustand().setSprachlisteText(QStringLiteral("DEUTSCH"));
    Combo1->hide();
}

// Hides the list only when it is visible and its popup is closed.
void frmLesen::Combo1_verbergen()
{
    // not while its list is open: the user is choosing
    if (Combo1->isVisible() && !Combo1->view()->isVisible())
        Combo1->hide();
}

void frmLesen::Website_Click()
{
    still([&] { web::Website_aufrufen(URL->text()); });
}

void frmLesen::cmdStop_Click()
{
    sprache::ALLES_STOP();
    // Besides stopping all speech, listeners of gestoppt are told.
    emit gestoppt();
}

QPixmap frmLesen::picPeedy() { return caretBild(QColor(0x20, 0x60, 0xC0), QStringLiteral("P")); }
QPixmap frmLesen::picZozu() { return caretBild(QColor(0xC0, 0x30, 0x80), QStringLiteral("G")); }

// ---- LeseFenster -------------------------------------------------------------------------------

void frmLesen::textFokus() { txtAnzeigeFeld->setFocus(); }
void frmLesen::setTextAktiv(bool aktiv) { txtAnzeigeFeld->setEnabled(aktiv); }
int frmLesen::zeileVonZeichen(int position)
{
    // The position is clamped to the text length before the line is looked up.
    return txtAnzeigeFeld->GetLineFromChar(qMin(position, qMax(0, txtAnzeigeFeld->TextLength())));
}
bool frmLesen::pauseMenueAktiv() const { return lesezustand().pauseAktiv(); }
void frmLesen::bearbeitenMenue(const BearbeitenMenue &zustand, QPoint globalPos)
{
    if (dienste().bearbeitenMenue)
        still([&] { dienste().bearbeitenMenue(*this, zustand, globalPos); });
}
void frmLesen::figurAktivieren()
{
    // The chosen speaker's character; when it cannot be activated it is shown instead.
    AgentCharacter *c = Mann_gewaehlt() ? peedy : zozu;
    if (c && !c->Activate())
        c->Show();
}
void frmLesen::Worttext_sprechen(const QString &text)
{
    sprache::Worttext = text;
    // Mann3 and Frau3 speak the text set in Worttext.
    Mann_gewaehlt() ? Mann3() : Frau3();
}
QString frmLesen::Auswahltext() const { return sprache::Auswahltext; }
void frmLesen::setAuswahltext(const QString &text) { sprache::Auswahltext = text; }
void frmLesen::Auswahltext_sprechen()
{
    // Needs both characters, since it hides one and shows the other.
    if (!peedy || !zozu)
        return;
    still([&] {
        // The chosen character is shown, speaks the selection, then hides again.
        if (Mann_gewaehlt()) {
            zozu->Hide(true);
            peedy->Show();
            Mann2();
            peedy->Hide();
        } else {
            peedy->Hide();
            zozu->Show();
            Frau2();
            zozu->Hide(true);
        }
    });
}
void frmLesen::Lesetext_sprechen(const QString &text)
{
    sprache::Lesetext = text;
    Textsprechen();
}
void frmLesen::LESEN_DES_ABSATZES(const QString &text) { still([&] { Ansage_sprechen(text); }); }
void frmLesen::Cursor_Peedy() { sprache::Cursor_Peedy(); }
int frmLesen::audioStatus() { return agentControl()->AudioOutput_Status(); }
void frmLesen::hinweis(const QString &text) { MsgBox(text, vbInformation, QString(), this); }
TextModel &frmLesen::anzeigeText() { return txtAnzeigeFeld->model(); }

// ---- EinstellungsZiel --------------------------------------------------------------------------

QColor frmLesen::verzeichnisHintergrund() const { return dirVerzeichnis->palette().color(QPalette::Base); }
void frmLesen::setVerzeichnisHintergrund(const QColor &c) { setFarbe(dirVerzeichnis, QPalette::Base, c); }
QColor frmLesen::verzeichnisVordergrund() const { return dirVerzeichnis->palette().color(QPalette::Text); }
void frmLesen::setVerzeichnisVordergrund(const QColor &c) { setFarbe(dirVerzeichnis, QPalette::Text, c); }
QColor frmLesen::dateiHintergrund() const { return filDatei->palette().color(QPalette::Base); }
void frmLesen::setDateiHintergrund(const QColor &c) { setFarbe(filDatei, QPalette::Base, c); }
QColor frmLesen::dateiVordergrund() const { return filDatei->palette().color(QPalette::Text); }
void frmLesen::setDateiVordergrund(const QColor &c) { setFarbe(filDatei, QPalette::Text, c); }
QColor frmLesen::laufwerkHintergrund() const { return drvLaufwerk->palette().color(QPalette::Base); }
void frmLesen::setLaufwerkHintergrund(const QColor &c) { setFarbe(drvLaufwerk, QPalette::Base, c); }
QColor frmLesen::laufwerkVordergrund() const { return drvLaufwerk->palette().color(QPalette::Text); }
void frmLesen::setLaufwerkVordergrund(const QColor &c) { setFarbe(drvLaufwerk, QPalette::Text, c); }
QColor frmLesen::textHintergrund() const { return txtAnzeigeFeld->BackColor(); }
void frmLesen::setTextHintergrund(const QColor &c)
{
    txtAnzeigeFeld->setBackColor(c);
    setFarbe(picAnzeige, QPalette::Window, c);
}
QFont frmLesen::textSchrift() const { return txtAnzeigeFeld->Font(); }
void frmLesen::setTextSchrift(const QFont &f) { txtAnzeigeFeld->setFont(f); }
// An empty browser path reports the program folder.
QString frmLesen::verzeichnis() const { return m_browser->Pfad().isEmpty() ? AppPfad() : m_browser->Pfad(); }
bool frmLesen::setVerzeichnis(const QString &pfad)
{
    if (!m_browser->setPfad(pfad))
        return false;
    m_browser->Richtig_Pattern();
    return true;
}
QString frmLesen::laufwerk() const { return m_browser->Laufwerk(); }
bool frmLesen::setLaufwerk(const QString &lw)
{
    // The drive must be non-empty and exist.
    if (lw.isEmpty() || !QFileInfo::exists(lw))
        return false;
    const QString vorher = m_browser->Laufwerk();
    if (!m_browser->setLaufwerk(lw))
        return false;
    // Another drive: the folder list goes to it unless the folder already lies on it.
    const QString neu = m_browser->Laufwerk();
    if (neu != vorher) {
        // Compared with trailing slashes: drive "D:" becomes "D:/", and a folder "C:/x" does not
        // start with it, so the folder moves to "D:"; a folder "D:/x" stays.
        const auto mitSchluss = [](const QString &s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); };
        if (!mitSchluss(m_browser->Pfad()).startsWith(mitSchluss(neu)))
            m_browser->setPfad(neu);
        m_browser->setLaufwerk(neu);
        m_browser->Richtig_Pattern();
    }
    return true;
}
int frmLesen::caret() const { return txtAnzeigeFeld->SelStart(); }
void frmLesen::setCaret(int pos) { txtAnzeigeFeld->setSelStart(pos); }
QString frmLesen::sprache() const { return lesezustand().sprache(); }
void frmLesen::setSprache(const QString &schluessel) { Sprachlabel_setzen(schluessel); }
bool frmLesen::textLaden(const QString &datei) { return txtAnzeigeFeld->LoadFile(datei, TextField::rtfRTF).ok(); }
bool frmLesen::textSpeichern(const QString &datei) { return txtAnzeigeFeld->SaveFile(datei, TextField::rtfRTF).ok(); }
void frmLesen::textGanzFaerben(const QColor &f)
{
    // the field's text colour: nothing to do per character after an import
    txtAnzeigeFeld->setAllColor(f);
    txtAnzeigeFeld->setSelStart(0);
}
void frmLesen::textGanzSchrift(const QString &name, double punkte)
{
    // Selects the whole text, applies the font, then moves the caret to the start, which drops the
    // selection.
    txtAnzeigeFeld->setSelStart(0);
    txtAnzeigeFeld->setSelLength(txtAnzeigeFeld->TextLength());
    txtAnzeigeFeld->setSelFontName(name);
    txtAnzeigeFeld->setSelFontSize(punkte);
    txtAnzeigeFeld->setSelStart(0);
}
QColor frmLesen::textFarbeAmCaret() const { return txtAnzeigeFeld->SelColor(); }
bool frmLesen::schriftDialog(QFont &schrift, QColor &farbe)
{
    // The font and colour go into the dialog's fields and come back from its result; a cancelled
    // dialog returns false and leaves both untouched.
    Schrift s;
    s.name = schrift.family();
    s.groesse = schrift.pointSizeF();
    s.fett = schrift.bold();
    s.kursiv = schrift.italic();
    s.unterstrichen = schrift.underline();
    s.durchgestrichen = schrift.strikeOut();
    s.farbe = farbe;
    const auto r = dialoge().schrift(s, this);
    if (!r)
        return false;
    schrift.setFamily(r->name);
    schrift.setPointSizeF(r->groesse);
    schrift.setBold(r->fett);
    schrift.setItalic(r->kursiv);
    schrift.setUnderline(r->unterstrichen);
    schrift.setStrikeOut(r->durchgestrichen);
    farbe = r->farbe;
    return true;
}
std::optional<QString> frmLesen::speicherDialog(const SpeicherDialog &a)
{
    // Ended by the system (logout, kill): no dialog, the text goes to the preset file.
    if (Beenden_durch_Signal())
        return std::nullopt;
    DateiDialog d;
    d.titel = a.titel;
    d.filter = a.filter;
    d.standardEndung = a.standardEndung;
    d.dateiname = a.datei;
    d.eltern = this;
    const auto r = dialoge().speichern(d);
    // A cancelled dialog gives no path.
    if (!r)
        return std::nullopt;
    return r->pfad;
}
std::optional<QColor> frmLesen::farbDialog(const QColor &start, QWidget *besitzer)
{
    // Without an owner the dialog belongs to this window.
    return dialoge().farbe(start, besitzer ? besitzer : this);
}

// ---- The options window's requests ------------------------------------------------------------

void frmLesen::optionenAnschliessen()
{
    // Disconnecting first means a second call never doubles the connections.
    optionenTrennen();
    Lesezustand &z = lesezustand();
    m_optionenVerbindungen
        << connect(&z, &Lesezustand::stoppenVerlangt, this, [] { sprache::STOP_SPRACHAUSGABE(); })
        << connect(&z, &Lesezustand::allesStoppenVerlangt, this, [] { sprache::Alles_stoppen(); })
        << connect(&z, &Lesezustand::testsprechenVerlangt, this,
                   [](bool frau, const QString &text) {
                       // Speech stops, the text becomes Lesetext, and the female or male speaker
                       // reads it.
                       sprache::STOP_SPRACHAUSGABE();
                       sprache::Lesetext = text;
                       frau ? Frau() : Mann();
                   })
        << connect(&z, &Lesezustand::figurenAnwendenVerlangt, this, [] { still([] { Figur_einstellen(); }); })
        << connect(&z, &Lesezustand::fensterFreigebenVerlangt, this, [this] { setEnabled(true); })
        << connect(&z, &Lesezustand::sprecherZeigenVerlangt, this,
                   [this](const QString &name) { m_sprache->setLblSprecher(name); })
        << connect(&z, &Lesezustand::sprachwechselVerlangt, this,
                   [](const QString &schluessel) { Sprachlabel_setzen(schluessel); });
    // Marks a reading window as open, for the options window.
    z.setLeseFensterOffen(true);
}

void frmLesen::optionenTrennen()
{
    // A window with no connections leaves the open flag alone, so a window disconnected by a later
    // laden does not clear that later window's flag when it is destroyed.
    if (m_optionenVerbindungen.isEmpty())
        return;
    for (const auto &v : m_optionenVerbindungen)
        disconnect(v);
    m_optionenVerbindungen.clear();
    lesezustand().setLeseFensterOffen(false);
}

} // namespace lesen
