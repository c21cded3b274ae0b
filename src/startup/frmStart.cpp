/*
 * The frameless start window lays out its fixed widgets in twips, and laden then runs counter,
 * installation hook, width, preselection and the six-second timer. Three static hooks, held in
 * file-scope function objects, connect it to the rest of the program. A size option goes through
 * Groessenwahl and restarts the timer; the timeout and a click on the yellow title both end in
 * Programm_starten, which hides the window and hands the size named by the global flags to the
 * opener hook. The close picture ends the event loop instead.
 */
#include "startup/frmStart.h"

#include "common/DrawGradient.h"
#include "common/FormOnTop.h"
#include "common/ProgrammInfo.h"
#include "common/Schriftgroesse.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using lesen::Fenstergroesse;

using gemeinsam::DrawGradient;
using gemeinsam::Schrift_die_passt;
using gemeinsam::ScreenWidthPixels;
using gemeinsam::Version_Major;
using gemeinsam::Version_Minor;
using gemeinsam::Version_Revision;

namespace startup {

namespace {
// Shared by every frmStart, since the static setters write these objects; an empty hook is
// skipped, and an empty width hook falls back to ScreenWidthPixels.
std::function<void(long long)> g_installation;
std::function<void(Fenstergroesse)> g_oeffner;
std::function<int()> g_breite;

// Draws the 18 by 18 close picture, a red rounded square with a white cross; the pressed version
// is darker and its cross moves one pixel down and right.
QPixmap schliessbild(bool gedrueckt)
{
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(gedrueckt ? QColor(0x80, 0, 0) : QColor(0xC0, 0x20, 0x20));
    m.setPen(QPen(Qt::white, 1));
    m.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    m.setPen(QPen(Qt::white, 2));
    const int d = gedrueckt ? 1 : 0;
    m.drawLine(5 + d, 5 + d, 13 + d, 13 + d);
    m.drawLine(13 + d, 5 + d, 5 + d, 13 + d);
    return p;
}
} // namespace

void frmStart::setInstallation(std::function<void(long long)> f) { g_installation = std::move(f); }
void frmStart::setLesefensterOeffner(std::function<void(Fenstergroesse)> f) { g_oeffner = std::move(f); }
void frmStart::setBildschirmbreite(std::function<int()> f) { g_breite = std::move(f); }

frmStart::frmStart(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    // Hiding or closing this window must not end the program while the reading window is being
    // opened.
    setAttribute(Qt::WA_QuitOnClose, false);
    Timer2.setInterval(6000);
    // The timer repeats, but its slot stops it first, so each arming leads to exactly one start.
    Timer2.setSingleShot(false);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer2.stop();
        Programm_starten();
    });
    aufbauen();
}

frmStart::~frmStart() = default;

void frmStart::aufbauen()
{
    // At 96 dpi this is 353 by 194 pixels.
    setFixedSize(Twips(5295, this), Twips(2910, this));

    const QString titel = QStringLiteral(" Tormand PRO  ultimativ ...");
    QFont titelSchrift(QStringLiteral("Times New Roman"));
    titelSchrift.setPointSizeF(36);
    titelSchrift.setBold(true);
    // The three title labels share text, font and geometry and differ only in colour and top edge.
    auto titelLabel = [&](const QColor &farbe, int y) {
        auto *l = new QLabel(titel, this);
        l->setFont(titelSchrift);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
        l->setGeometry(Twips(480, this), Twips(y, this), Twips(4335, this), Twips(1905, this));
        // where this system's font runs wider, it gets smaller until the whole title fits
        l->setFont(Schrift_die_passt(titelSchrift, l->contentsRect(), titel, Qt::TextWordWrap | Qt::AlignHCenter, 20));
        return l;
    };
    // shadow first, so that the yellow title lies on top and takes the clicks
    titelLabel(Qt::black, 130);
    titelLabel(Qt::white, 90);
    // A sibling created later lies above the earlier ones, so this yellow label, created last,
    // covers the shadow and the white copy.
    Label1 = titelLabel(QColor(0xFF, 0xFF, 0x00), 100);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("Starten Sie hier das Programm!"));
    Label1->setCursor(Qt::PointingHandCursor);
    // Its release is handled in eventFilter.
    Label1->installEventFilter(this);

    QFont knopfSchrift(QStringLiteral("Tahoma"));
    knopfSchrift.setPointSizeF(9.75);
    knopfSchrift.setBold(true);
    m_gruppe = new QButtonGroup(this);
    // Checking one option unchecks the others.
    m_gruppe->setExclusive(true);
    auto option = [&](const char *name, const QString &text, Fenstergroesse g, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        b->setFont(knopfSchrift);
        b->setToolTip(QStringLiteral("Wählen Sie die Größe von Tormand!"));
        b->setGeometry(Twips(x, this), Twips(2280, this), Twips(1095, this), Twips(420, this));
        m_gruppe->addButton(b);
        connect(b, &QPushButton::clicked, this, [this, g] { optionKlick(g); });
        return b;
    };
    // At x 480, 1680 and 2880 with a width of 1095 twips, each pair of options is 105 twips apart
    // (480 + 1095 = 1575, then 1680).
    opt640 = option("opt640", QStringLiteral(" Mini  "), Fenstergroesse::Mini, 480);
    opt800 = option("opt800", QStringLiteral(" Midi  "), Fenstergroesse::Midi, 1680);
    opt1024 = option("opt1024", QStringLiteral(" Maxi "), Fenstergroesse::Maxi, 2880);

    QFont versionSchrift(QStringLiteral("Arial"));
    versionSchrift.setPointSizeF(8.25);
    versionSchrift.setBold(true);
    // White on the dark top of the gradient (its bottom is white), "SP1a" on the same line.
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(versionSchrift);
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->move(Twips(90, this), Twips(60, this));
    lblSP = new QLabel(QStringLiteral("SP1a"), this);
    lblSP->setObjectName(QStringLiteral("lblSP"));
    lblSP->setFont(versionSchrift);
    lblSP->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Arranged here with the still empty version text and again in laden once the text is set.
    versionAnordnen();

    imgXPic = new QLabel(this);
    imgXPic->setObjectName(QStringLiteral("imgXPic"));
    imgXPic->setPixmap(schliessbild(false));
    imgXPic->setFixedSize(18, 18);
    // The size is already fixed, so this leaves a 4-pixel margin on the right as on the top.
    imgXPic->move(width() - 22, 4);
    imgXPic->setCursor(Qt::PointingHandCursor);
    imgXPic->installEventFilter(this);
}

void frmStart::laden()
{
    // 1. start counter
    try {
        m_startzahl = Startzaehler_erhoehen();
    } catch (...) {
        // On failure the installation hook gets 1, the count that its header names as the first
        // installation.
        m_startzahl = 1;
    }
    // 2. first installation or component check
    if (g_installation) {
        try {
            g_installation(m_startzahl);
        } catch (...) {
        }
    }
    // 3. screen width
    int breite = 0;
    try {
        breite = g_breite ? g_breite() : ScreenWidthPixels();
    } catch (...) {
        // A width of 0 preselects Mini and disables Midi and Maxi.
        breite = 0;
    }
    // 4. preselection (runs the choice, which arms the timer)
    m_wahl = std::make_unique<Groessenwahl>(breite);
    optionenZeigen();
    Timer2.stop();
    // Stopping first makes the full 6000 ms run again even if the timer was already running.
    Timer2.start();
    // 5. background: painted in paintEvent
    update();
    // 6. version
    lblVersion->setText(QStringLiteral("Version ") + Versionsnummer(Version_Major(), Version_Minor(), Version_Revision()));
    versionAnordnen();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

QPushButton *frmStart::knopf(Fenstergroesse g) const
{
    switch (g) {
    case Fenstergroesse::Mini: return opt640;
    case Fenstergroesse::Midi: return opt800;
    // Maxi is the only case left for the default.
    default: return opt1024;
    }
}

void frmStart::optionenZeigen()
{
    if (!m_wahl)
        return;
    // The checked button follows the fallback, so a Maxi click on a 900-pixel screen checks Midi.
    knopf(m_wahl->gewaehlt())->setChecked(true);
    opt800->setEnabled(m_wahl->aktiv(Fenstergroesse::Midi));
    opt1024->setEnabled(m_wahl->aktiv(Fenstergroesse::Maxi));
}

void frmStart::optionKlick(Fenstergroesse g)
{
    if (!m_wahl)
        m_wahl = std::make_unique<Groessenwahl>(g_breite ? g_breite() : ScreenWidthPixels());
    m_wahl->waehlen(g);
    optionenZeigen();
    // the six seconds run again from this choice
    Timer2.stop();
    Timer2.start();
}

void frmStart::Programm_starten()
{
    // the timer stops first, so that a slow load is never opened twice
    Timer2.stop();
    hide();
    Fenstergroesse g;
    // With no flag set or no opener, the window is only hidden; g is read only when the flags
    // named a size.
    if (Fenstergroesse_lesen(g) && g_oeffner)
        g_oeffner(g);
}

void frmStart::versionAnordnen()
{
    lblVersion->adjustSize();
    lblSP->adjustSize();
    // geometry().right() is the last pixel of the version label, so +1 is the first free one; one
    // space width of its font then separates the two labels on the same line.
    lblSP->move(lblVersion->geometry().right() + 1 + QFontMetrics(lblVersion->font()).horizontalAdvance(QLatin1Char(' ')),
                lblVersion->y());
}

void frmStart::paintEvent(QPaintEvent *)
{
    DrawGradient(this, 0xFFFFFF, true);
}

bool frmStart::eventFilter(QObject *o, QEvent *e)
{
    if (o == Label1 && e->type() == QEvent::MouseButtonRelease) {
        // Only a release inside the label starts, so moving off it before letting go cancels; the
        // release is consumed either way.
        if (Label1->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
            Programm_starten();
        return true;
    }
    if (o == imgXPic) {
        if (e->type() == QEvent::MouseButtonPress) {
            // The pressed picture is shown until the release, which always restores the normal
            // one.
            imgXPic->setPixmap(schliessbild(true));
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            imgXPic->setPixmap(schliessbild(false));
            if (imgXPic->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint())) {
                Timer2.stop();
                hide();
                // Hiding alone would not quit, since WA_QuitOnClose is off, so the event loop is
                // ended here with code 0.
                QCoreApplication::exit(0);
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace startup
