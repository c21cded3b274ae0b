/*
 * A modeless colour dialog, kept as one instance in g_instanz, that edits the colours of a target
 * window's drive, folder and file lists and of its text field. Four sample labels show these
 * colours. Farben_anzeigen fills them first from the stored keys and then from the target. The
 * colour buttons change the target and copy its colour back onto the sample, and Fertig stores
 * what the samples show before unloading. Timer1 unloads the dialog a minute after it loses focus,
 * and m_dialogOffen holds that off while one of the dialog's own colour or font dialogs runs.
 */
#include "settings/frmFarben.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Fensterplatz.h"
#include "settings/Einstellungen.h"
#include "settings/OptionenKeys.h"

using gemeinsam::Besitzer_setzen;
using gemeinsam::Vor_dem_Besitzer_zeigen;

using ui::FarbeAusWert;

namespace optionen {

namespace {
// The single instance. It is cleared before deletion, so instanz() builds a new dialog afterwards.
frmFarben *g_instanz = nullptr;

// Selects which sample and which colour a colour button edits. The switches in farbKnopf treat
// every value past DateiVorn as TextHinten.
enum Knopf {
    LaufwerkHinten, LaufwerkVorn, VerzeichnisHinten, VerzeichnisVorn, DateiHinten, DateiVorn,
    TextHinten
};
} // namespace

frmFarben &frmFarben::instanz()
{
    if (!g_instanz) {
        // Created hidden. The samples get the stored colours at once, even though no target is set
        // yet.
        g_instanz = new frmFarben();
        g_instanz->Farben_anzeigen();
    }
    return *g_instanz;
}

bool frmFarben::geladen() { return g_instanz != nullptr; }

void frmFarben::entladen()
{
    if (!g_instanz)
        return;
    // The global is cleared first, so any call made during teardown already sees no dialog.
    // deleteLater defers the deletion to the event loop, so this can be called from the dialog's
    // own button handlers and timer while they are still running.
    frmFarben *f = g_instanz;
    g_instanz = nullptr;
    f->hide();
    // Stopped so that no timeout fires between this call and the deferred deletion.
    f->Timer1->stop();
    f->deleteLater();
}

frmFarben &frmFarben::zeigen(EinstellungsZiel &ziel, QWidget *besitzer)
{
    frmFarben &f = instanz();
    // setZiel refreshes the samples from this target before the dialog is shown.
    f.setZiel(&ziel);
    f.m_besitzer = besitzer;
    Vor_dem_Besitzer_zeigen(&f, besitzer);
    return f;
}

void frmFarben::vergessen(const EinstellungsZiel *ziel)
{
    // Only the dialog's own target is dropped; a call with another target or with null changes
    // nothing. With m_ziel null, the colour and font buttons skip the target and Farben_anzeigen
    // shows only the stored colours.
    if (g_instanz && ziel && g_instanz->m_ziel == ziel) {
        g_instanz->m_ziel = nullptr;
        g_instanz->m_besitzer = nullptr;
    }
}

void frmFarben::setZiel(EinstellungsZiel *ziel)
{
    m_ziel = ziel;
    Farben_anzeigen();
}

QColor frmFarben::hintergrund(const QLabel *l) { return l->palette().color(QPalette::Window); }
QColor frmFarben::vordergrund(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

// Works on a copy of the palette and sets it back. The label paints its background from Window
// because autoFillBackground is on.
void frmFarben::setHintergrund(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

void frmFarben::setVordergrund(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

frmFarben::frmFarben() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmFarben"));
    setWindowTitle(QStringLiteral(" Tormand - Einstellung der Farben "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setStyleSheet(QStringLiteral("QDialog#frmFarben { background: black; }"));

    // The layout fixes the size: a 2x2 grid of framed samples, each with its buttons below, and a
    // bottom row with Standardfarben and OK.
    auto *haupt = new QVBoxLayout(this);
    haupt->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    auto *tabs = new QTabWidget(this);
    haupt->addWidget(tabs);
    auto *seite = new QWidget;
    tabs->addTab(seite, QStringLiteral("Farbgestaltung"));
    auto *raster = new QGridLayout(seite);

    // Creates one framed sample at grid cell (zeile, spalte), stores it through the label
    // reference, and returns the empty button row under it.
    auto rahmen = [&](const QString &titel, int zeile, int spalte, QLabel *&label,
                      const QString &muster, const char *labelName) {
        auto *g = new QGroupBox(titel, seite);
        auto *v = new QVBoxLayout(g);
        label = new QLabel(muster, g);
        label->setObjectName(QLatin1String(labelName));
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(40);
        v->addWidget(label);
        auto *knoepfe = new QHBoxLayout;
        v->addLayout(knoepfe);
        raster->addWidget(g, zeile, spalte);
        return knoepfe;
    };
    // autoDefault is off, so a focused button is not made the default that Enter presses.
    auto knopf = [&](QHBoxLayout *l, const QString &text, const char *name) {
        auto *k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        k->setAutoDefault(false);
        l->addWidget(k);
        return k;
    };

    QHBoxLayout *k1 = rahmen(QStringLiteral("Laufwerkauswahl"), 0, 0, lblLaufwerkauswahl,
                             QStringLiteral("Drive C:/"), "lblLaufwerkauswahl");
    cmdHintergrundLaufwerkauswahl = knopf(k1, QStringLiteral("Hi&ntergrund "), "cmdHintergrundLaufwerkauswahl");
    cmdFontColorLaufwerkauswahl = knopf(k1, QStringLiteral("Font-&Color "), "cmdFontColorLaufwerkauswahl");
    QHBoxLayout *k2 = rahmen(QStringLiteral("Verzeichnisauswahl"), 0, 1, lblVerzeichnisauswahl,
                             QStringLiteral("My Files"), "lblVerzeichnisauswahl");
    cmdHintergrundVerzeichniswahl = knopf(k2, QStringLiteral("Hi&ntergrund "), "cmdHintergrundVerzeichniswahl");
    cmdFontColorVerzeichniswahl = knopf(k2, QStringLiteral("Font-&Color "), "cmdFontColorVerzeichniswahl");
    QHBoxLayout *k3 = rahmen(QStringLiteral("Dateiauswahl"), 1, 0, lblDateiauswahl,
                             QStringLiteral("Muster.txt"), "lblDateiauswahl");
    cmdHintergrundDateiauswahl = knopf(k3, QStringLiteral("Hin&tergrund "), "cmdHintergrundDateiauswahl");
    cmdFontColorDateiauswahl = knopf(k3, QStringLiteral("Font-Co&lor "), "cmdFontColorDateiauswahl");
    QHBoxLayout *k4 = rahmen(QStringLiteral("Textfeld"), 1, 1, lblTextfeld, QStringLiteral("Text"),
                             "lblTextfeld");
    // Only the text-field sample uses a larger font. Farben_anzeigen later takes the family and
    // size from the target's text font.
    QFont gross = lblTextfeld->font();
    gross.setPointSize(20);
    lblTextfeld->setFont(gross);
    cmdBackcolorTextfeld = knopf(k4, QStringLiteral("&Hintergrund "), "cmdBackcolorTextfeld");
    cmdFontset = knopf(k4, QStringLiteral("&Fontset"), "cmdFontset");

    // First look of the samples.
    setHintergrund(lblLaufwerkauswahl, Qt::white);
    setVordergrund(lblLaufwerkauswahl, Qt::black);
    setHintergrund(lblVerzeichnisauswahl, Qt::black);
    setVordergrund(lblVerzeichnisauswahl, Qt::yellow);
    setHintergrund(lblDateiauswahl, FarbeAusWert(0x400000));
    setVordergrund(lblDateiauswahl, Qt::white);
    setHintergrund(lblTextfeld, FarbeAusWert(0x80FFFF));

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    cmdStandard = knopf(unten, QStringLiteral("&Standardfarben"), "cmdStandard");
    cmdFertig = knopf(unten, QStringLiteral(" OK"), "cmdFertig");
    haupt->addLayout(unten);

    // Single-shot. changeEvent restarts it each time the dialog loses activation, so it only
    // counts while the dialog is visible and inactive.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Never under an open colour or font dialog: wait for the next minute then.
        if (m_dialogOffen || QApplication::activeModalWidget()) {
            Timer1->start();
            return;
        }
        // Unloads only if this is still the registered instance, so a timeout from a dialog that
        // has already been replaced does nothing.
        if (g_instanz == this)
            entladen();
    });

    // Each colour button passes its Knopf value, which farbKnopf uses to pick both the target's
    // getter and its setter.
    connect(cmdHintergrundLaufwerkauswahl, &QPushButton::clicked, this, [this] { farbKnopf(LaufwerkHinten); });
    connect(cmdFontColorLaufwerkauswahl, &QPushButton::clicked, this, [this] { farbKnopf(LaufwerkVorn); });
    connect(cmdHintergrundVerzeichniswahl, &QPushButton::clicked, this, [this] { farbKnopf(VerzeichnisHinten); });
    connect(cmdFontColorVerzeichniswahl, &QPushButton::clicked, this, [this] { farbKnopf(VerzeichnisVorn); });
    connect(cmdHintergrundDateiauswahl, &QPushButton::clicked, this, [this] { farbKnopf(DateiHinten); });
    connect(cmdFontColorDateiauswahl, &QPushButton::clicked, this, [this] { farbKnopf(DateiVorn); });
    connect(cmdBackcolorTextfeld, &QPushButton::clicked, this, [this] { farbKnopf(TextHinten); });
    connect(cmdFontset, &QPushButton::clicked, this, [this] { fontset(); });
    connect(cmdStandard, &QPushButton::clicked, this, [this] { Standardfarben(); });
    connect(cmdFertig, &QPushButton::clicked, this, [this] { Fertig(); });

    // Sized to its fixed layout first, so the centre computed from rect() is the final one.
    adjustSize();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

frmFarben::~frmFarben()
{
    // entladen has already cleared the pointer on its own path. This covers any other deletion of
    // the dialog.
    if (g_instanz == this)
        g_instanz = nullptr;
}

void frmFarben::Farben_anzeigen()
{
    // Applies a stored colour only when FarbeLesen returns one; otherwise the sample keeps what it
    // already shows.
    auto probe = [](QLabel *l, const char *key, long long standard, bool vorn) {
        if (auto c = FarbeLesen(QLatin1String(key), standard))
            vorn ? setVordergrund(l, *c) : setHintergrund(l, *c);
    };
    probe(lblLaufwerkauswahl, OptKey::LaufwerkHintergrund, 0xFFFFFF, false);
    probe(lblLaufwerkauswahl, OptKey::LaufwerkVordergrund, 0, true);
    probe(lblVerzeichnisauswahl, OptKey::VerzeichnisHintergrund, 0, false);
    probe(lblVerzeichnisauswahl, OptKey::VerzeichnisVordergrund, 0xFFFF, true);
    probe(lblDateiauswahl, OptKey::DateiHintergrund, 0x400000, false);
    probe(lblDateiauswahl, OptKey::DateiVordergrund, 0xFFFFFF, true);
    probe(lblTextfeld, OptKey::TextHintergrund, Optionen::StandardTextHintergrund, false);

    // The target's live colours override the stored ones, so an open window's unsaved colours are
    // what the samples show.
    if (EinstellungsZiel *f = m_ziel) {
        setHintergrund(lblLaufwerkauswahl, f->laufwerkHintergrund());
        setVordergrund(lblLaufwerkauswahl, f->laufwerkVordergrund());
        setHintergrund(lblVerzeichnisauswahl, f->verzeichnisHintergrund());
        setVordergrund(lblVerzeichnisauswahl, f->verzeichnisVordergrund());
        setHintergrund(lblDateiauswahl, f->dateiHintergrund());
        setVordergrund(lblDateiauswahl, f->dateiVordergrund());
        setHintergrund(lblTextfeld, f->textHintergrund());
        QFont schrift = lblTextfeld->font();
        const QFont text = f->textSchrift();
        schrift.setFamily(text.family());
        // A font set in pixels reports pointSizeF() as -1, in which case the sample keeps its own
        // size.
        if (text.pointSizeF() > 0)
            schrift.setPointSizeF(text.pointSizeF());
        lblTextfeld->setFont(schrift);
    }
}

void frmFarben::farbKnopf(int welcher)
{
    // The target is captured before the modal dialog because vergessen or setZiel can change
    // m_ziel while that dialog runs.
    EinstellungsZiel *f = m_ziel;
    if (!f)
        return;
    QColor jetzt;
    switch (welcher) {
    case LaufwerkHinten: jetzt = f->laufwerkHintergrund(); break;
    case LaufwerkVorn: jetzt = f->laufwerkVordergrund(); break;
    case VerzeichnisHinten: jetzt = f->verzeichnisHintergrund(); break;
    case VerzeichnisVorn: jetzt = f->verzeichnisVordergrund(); break;
    case DateiHinten: jetzt = f->dateiHintergrund(); break;
    case DateiVorn: jetzt = f->dateiVordergrund(); break;
    default: jetzt = f->textHintergrund(); break;
    }
    // Set around the dialog so that Timer1's timeout waits instead of unloading this dialog
    // underneath it.
    m_dialogOffen = true;
    const std::optional<QColor> neu = f->farbDialog(jetzt, this);
    m_dialogOffen = false;
    nachVorn();
    if (!neu || !neu->isValid())
        return;   // cancelled: nothing changes
    if (m_ziel != f)
        return;   // the window went while the dialog was open
    switch (welcher) {
    case LaufwerkHinten:
        f->setLaufwerkHintergrund(*neu);
        // The sample reads the colour back from the target rather than from neu, so it shows what
        // the target kept.
        setHintergrund(lblLaufwerkauswahl, f->laufwerkHintergrund());
        break;
    case LaufwerkVorn:
        f->setLaufwerkVordergrund(*neu);
        setVordergrund(lblLaufwerkauswahl, f->laufwerkVordergrund());
        break;
    case VerzeichnisHinten:
        f->setVerzeichnisHintergrund(*neu);
        setHintergrund(lblVerzeichnisauswahl, f->verzeichnisHintergrund());
        break;
    case VerzeichnisVorn:
        f->setVerzeichnisVordergrund(*neu);
        setVordergrund(lblVerzeichnisauswahl, f->verzeichnisVordergrund());
        break;
    case DateiHinten:
        f->setDateiHintergrund(*neu);
        setHintergrund(lblDateiauswahl, f->dateiHintergrund());
        break;
    case DateiVorn:
        f->setDateiVordergrund(*neu);
        setVordergrund(lblDateiauswahl, f->dateiVordergrund());
        break;
    default:
        f->setTextHintergrund(*neu);
        setHintergrund(lblTextfeld, f->textHintergrund());
        break;
    }
}

void frmFarben::fontset()
{
    if (EinstellungsZiel *f = m_ziel) {
        m_dialogOffen = true;
        Fontset_aufrufen(*f);
        m_dialogOffen = false;
        nachVorn();
    }
    // Runs even without a target, in which case the samples show only the stored colours.
    Farben_anzeigen();
}

void frmFarben::Standardfarben()
{
    // Writes Textfarbe as "0", resets the target's colours and its text font (20 pt when istMaxi,
    // else 14), then unloads. The seven colour keys are written only by Fertig.
    Optionen::Schreiben(QLatin1String(OptKey::Textfarbe), QStringLiteral("0"));
    if (EinstellungsZiel *f = m_ziel) {
        f->setLaufwerkHintergrund(FarbeAusWert(0xFFFFFF));
        f->setLaufwerkVordergrund(FarbeAusWert(0));
        f->setVerzeichnisHintergrund(FarbeAusWert(0));
        f->setDateiHintergrund(FarbeAusWert(0x400000));
        f->setVerzeichnisVordergrund(FarbeAusWert(0xFFFF));
        f->setDateiVordergrund(FarbeAusWert(0xFFFFFF));
        f->setTextHintergrund(FarbeAusWert(0x80FFFF));
        f->textGanzSchrift(QStringLiteral("Times New Roman"), f->istMaxi() ? 20 : 14);
        f->textGanzFaerben(FarbeAusWert(0));
    }
    Farben_anzeigen();
    entladen();
}

void frmFarben::Fertig()
{
    // Stored values are read from the samples, which farbKnopf, fontset and Farben_anzeigen keep
    // equal to the target's colours.
    FarbeSchreiben(QLatin1String(OptKey::VerzeichnisHintergrund), hintergrund(lblVerzeichnisauswahl));
    FarbeSchreiben(QLatin1String(OptKey::VerzeichnisVordergrund), vordergrund(lblVerzeichnisauswahl));
    FarbeSchreiben(QLatin1String(OptKey::DateiHintergrund), hintergrund(lblDateiauswahl));
    FarbeSchreiben(QLatin1String(OptKey::DateiVordergrund), vordergrund(lblDateiauswahl));
    FarbeSchreiben(QLatin1String(OptKey::TextHintergrund), hintergrund(lblTextfeld));
    FarbeSchreiben(QLatin1String(OptKey::LaufwerkVordergrund), vordergrund(lblLaufwerkauswahl));
    FarbeSchreiben(QLatin1String(OptKey::LaufwerkHintergrund), hintergrund(lblLaufwerkauswahl));
    entladen();
}

void frmFarben::nachVorn()
{
    // back in front after one of its own dialogs, ready for the next colour
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void frmFarben::showEvent(QShowEvent *e)
{
    // kept above the reading window it colours
    Besitzer_setzen(this, m_besitzer);
    // Loaded hidden by the font command, it may be shown much later: show the current colours.
    QDialog::showEvent(e);
    // Runs after the base showEvent, so every show refreshes the samples, even if no new target
    // was set since the last one.
    Farben_anzeigen();
}

void frmFarben::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Only activation changes steer Timer1. Gaining focus cancels the countdown; losing focus
    // while visible starts the 60 s countdown again from zero.
    if (e->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Timer1->stop();
    else if (isVisible())
        Timer1->start();
}

} // namespace optionen
