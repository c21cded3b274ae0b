/*
 * A single options dialog, held in g_instanz and only hidden on close. It edits the speaker, the
 * output language, the ten voice sliders on two speaker tabs, six option boxes and the wave-out
 * volume. Its handlers write the speaker, the language and the options into the shared reading
 * state, and that state's signals flow back into the widgets. stimmSlider indexes the sliders like
 * Stimmen's table. This lets Stimmen_auslesen load a language's stored set into them, and lets
 * Testsprechen and Speichern_Speak copy them to the globals or to the store.
 */
#include "settings/frmOptionen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Fensterplatz.h"
#include "common/SprachDatum.h"
#include "reading/core/Lesezustand.h"
#include "settings/Installation.h"
#include "settings/OptionenKeys.h"
#include "settings/Stimmen.h"
#include "settings/Wellenlautstaerke.h"
#include "settings/frmFarben.h"

using lesen::Lesezustand;
using lesen::lesezustand;

using gemeinsam::Besitzer_setzen;
using gemeinsam::Kurzdatum_in_Sprache;
using gemeinsam::Vor_dem_Besitzer_zeigen;

namespace optionen {

namespace {
frmOptionen *g_instanz = nullptr;

// Sets a button of an exclusive group; false on the selected one leaves the group empty.
void setzeKnopf(QButtonGroup *gruppe, QAbstractButton *knopf, bool wert)
{
    // If the state is unchanged, no toggled signal is emitted, so handlers run only on a real
    // change.
    if (knopf->isChecked() == wert)
        return;
    if (wert) {
        knopf->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button directly, so exclusivity is lifted
    // for that one step. Afterwards no button of the group is checked.
    gruppe->setExclusive(false);
    knopf->setChecked(false);
    gruppe->setExclusive(true);
}

// A vertical slider under its title with a caption beside each position, level with the handle
// there (the first value at the top).
class Skalenregler : public QWidget
{
public:
    // Takes the slider as its child. The caption labels are named after the slider with _Stufe1,
    // _Stufe2 and so on.
    Skalenregler(QSlider *regler, const QString &titel, const QStringList &stufen, QWidget *eltern)
        : QWidget(eltern), m_regler(regler)
    {
        m_titel = new QLabel(titel, this);
        regler->setParent(this);
        for (int i = 0; i < stufen.size(); ++i) {
            auto *l = new QLabel(stufen.at(i), this);
            l->setObjectName(regler->objectName() + QStringLiteral("_Stufe") + QString::number(i + 1));
            m_stufen << l;
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The width is the larger of the title and of the widest caption plus the gap plus the slider.
    // The height allows one line plus a gap per caption and one extra line. With a 20 px title, 16
    // px lines and three captions: 20 + 6 + 3*22 + 16 = 108.
    QSize sizeHint() const override
    {
        int breite = 0;
        for (QLabel *l : m_stufen)
            breite = std::max(breite, l->sizeHint().width());
        breite = std::max(m_titel->sizeHint().width(), breite + kAbstand + m_regler->sizeHint().width());
        const int zeile = fontMetrics().height();
        return {breite, m_titel->sizeHint().height() + kAbstand + int(m_stufen.size()) * (zeile + kAbstand) + zeile};
    }

protected:
    void resizeEvent(QResizeEvent *) override { anordnen(); }

private:
    static constexpr int kAbstand = 6;

    // Centre of the handle at value v, in this widget.
    int griffMitte(int v) const
    {
        QStyleOptionSlider o;
        o.initFrom(m_regler);
        o.orientation = Qt::Vertical;
        o.minimum = m_regler->minimum();
        o.maximum = m_regler->maximum();
        o.sliderPosition = o.sliderValue = v;
        o.singleStep = m_regler->singleStep();
        o.pageStep = m_regler->pageStep();
        o.tickPosition = m_regler->tickPosition();
        o.tickInterval = m_regler->tickInterval();
        // Mirrors QSlider's own rule for vertical sliders, so the computed handle matches the
        // drawn one. With invertedAppearance set, the minimum sits at the top.
        o.upsideDown = !m_regler->invertedAppearance();
        // Uses the slider's current geometry, so anordnen must place the slider before asking for
        // handle positions.
        o.rect = m_regler->rect();
        const QRect griff = m_regler->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, m_regler);
        // Converts from the slider's coordinates into this widget's coordinates.
        return m_regler->y() + griff.center().y();
    }

    void anordnen()
    {
        const int oben = m_titel->sizeHint().height() + kAbstand;
        m_titel->setGeometry(0, 0, width(), oben - kAbstand);
        int links = 0;
        for (QLabel *l : m_stufen)
            links = std::max(links, l->sizeHint().width());
        const int rb = m_regler->sizeHint().width();
        m_regler->setGeometry(links + kAbstand, oben, rb, height() - oben);
        for (int i = 0; i < m_stufen.size(); ++i) {
            QLabel *l = m_stufen.at(i);
            const int h = l->sizeHint().height();
            // Caption i is centred on the handle at value minimum+i, which assumes one caption per
            // step starting at the minimum. For the 1..3 sliders, caption 1 sits beside value 1 at
            // the top.
            l->setGeometry(0, griffMitte(m_regler->minimum() + i) - h / 2, links, h);
        }
    }

    QSlider *m_regler;
    QLabel *m_titel;
    QList<QLabel *> m_stufen;
};

} // namespace

frmOptionen &frmOptionen::instanz()
{
    if (!g_instanz) {
        // Assigned before laden() runs, so nested instanz() calls during loading, such as the one
        // in Stimmen_auslesen, find this dialog instead of building another.
        g_instanz = new frmOptionen();
        g_instanz->laden();
    }
    return *g_instanz;
}

bool frmOptionen::geladen() { return g_instanz != nullptr; }

void frmOptionen::entladen(bool leseFensterFreigeben)
{
    if (!g_instanz)
        return;
    frmOptionen *f = g_instanz;
    // Cleared before delete, so the destructor and any code reached during deletion see no
    // instance.
    g_instanz = nullptr;
    if (leseFensterFreigeben)
        lesezustand().fensterFreigeben();
    // Deleted at once, unlike frmFarben's deferred deletion.
    delete f;
}

frmOptionen::frmOptionen() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("    Optionen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // Created before aufbauen, which connects the volume slider to it.
    m_lautstaerke = new Wellenlautstaerke(this);
    aufbauen();
}

frmOptionen::~frmOptionen()
{
    if (g_instanz == this)
        g_instanz = nullptr;
}

void frmOptionen::aufbauen()
{
    setStyleSheet(QStringLiteral(
        "QDialog#frmOptionen { background: black; } "
        "QDialog#frmOptionen > QGroupBox, "
        "QDialog#frmOptionen > QGroupBox QLabel { color: white; }"));
    auto *haupt = new QHBoxLayout(this);
    haupt->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    auto *links = new QVBoxLayout;
    haupt->addLayout(links);

    // Speaker.
    auto *stimme = new QGroupBox(QStringLiteral("Stimme"), this);
    stimme->setToolTip(QStringLiteral("Möchten Sie eine weibliche oder männliche Stimme?"));
    auto *sl = new QVBoxLayout(stimme);
    optMann = new QRadioButton(QStringLiteral("&Mann"), stimme);
    optMann->setObjectName(QStringLiteral("optMann"));
    optMann->setToolTip(QStringLiteral("Männlichen Sprecher wählen"));
    optFrau = new QRadioButton(QStringLiteral("&Frau"), stimme);
    optFrau->setObjectName(QStringLiteral("optFrau"));
    optFrau->setToolTip(QStringLiteral("Weiblichen Sprecher wählen"));
    // White captions on the black frame; the dot of the chosen button stays dark on its white circle.
    for (QRadioButton *r : {optMann, optFrau}) {
        QPalette p = r->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        r->setPalette(p);
    }
    sl->addWidget(optMann);
    sl->addWidget(optFrau);
    // One exclusive group, so checking one speaker unchecks the other. Lese_Sprecher can still
    // leave both unchecked through setzeKnopf.
    m_sprecher = new QButtonGroup(this);
    m_sprecher->addButton(optMann);
    m_sprecher->addButton(optFrau);
    optMann->setChecked(true);
    links->addWidget(stimme);

    // Languages.
    auto *sprache = new QGroupBox(QStringLiteral("Sprache"), this);
    sprache->setToolTip(QStringLiteral("Sprache für Ausgabe hier auswählen!"));
    auto *spl = new QVBoxLayout(sprache);
    m_sprachen = new QButtonGroup(this);
    // Pointers to the members let one loop create the nine buttons in Sprachen() order and store
    // each in its named member. Each button's id in the group is its language index.
    QPushButton **knoepfe[SprachAnzahl] = {&optDeutsch,  &optEnglisch,    &optEnglischGB,
                                           &optFranzoesisch, &optHollaendisch, &optItalienisch,
                                           &optRussisch, &optSpanisch,    &optPortugiesisch};
    for (int i = 0; i < SprachAnzahl; ++i) {
        const Sprache &s = Sprachen()[i];
        auto *k = new QPushButton(QString::fromUtf8(s.caption), sprache);
        k->setObjectName(QLatin1String(s.button));
        k->setCheckable(true);
        m_sprachen->addButton(k, i);
        spl->addWidget(k);
        *knoepfe[i] = k;
    }
    // Only a starting selection. Aktuelle_Sprache in laden may replace it with the language
    // matching the label or the open reading window.
    optSpanisch->setChecked(true);
    lblSprache = new QLabel(QStringLiteral("DEUTSCH"), sprache);
    lblSprache->setObjectName(QStringLiteral("lblSprache"));
    spl->addWidget(lblSprache);
    links->addWidget(sprache);

    // Tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setToolTip(QStringLiteral("Sprechgeschwindigkeit"));
    haupt->addWidget(SSTab1, 1);

    auto slider = [](QWidget *eltern, Qt::Orientation o, int min, int max, const QString &tipp,
                     const char *name) {
        auto *s = new QSlider(o, eltern);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        s->setToolTip(tipp);
        if (o == Qt::Vertical)
            s->setInvertedAppearance(true);   // 1 at the top
        return s;
    };
    auto sprecherSeite = [&](bool frau) {
        auto *seite = new QWidget;
        auto *v = new QVBoxLayout(seite);
        auto *rahmen = new QGroupBox(frau ? QStringLiteral("  \"Girl\" (weibliche Stimme)")
                                          : QStringLiteral("  \"Peedy\" (männliche Stimme)"),
                                     seite);
        rahmen->setObjectName(frau ? QStringLiteral("frmZozu") : QStringLiteral("frmPeedy"));
        rahmen->setToolTip(frau ? QStringLiteral("Alle Einstellungen in diesem Feld gelten für Zozu.")
                                : QStringLiteral("Alle Einstellungen in diesem Feld gelten für Peedy."));
        v->addWidget(rahmen);
        auto *g = new QGridLayout(rahmen);
        // These ranges match Stimmen's table, so slider positions and stored values share the same
        // bounds, and Laden clamps stored values into them.
        QSlider *w = slider(rahmen, Qt::Horizontal, 50, 250, QStringLiteral("Sprechgeschwindigkeit"),
                            frau ? "SlidermikuWoerter" : "SliderPeedyWoerter");
        QSlider *f = frau ? slider(rahmen, Qt::Horizontal, 50, 400, QStringLiteral("Stimmlage"),
                                   "SlidermikuFrequenz")
                          : slider(rahmen, Qt::Horizontal, 45, 200, QStringLiteral("Stimmlage"),
                                   "SliderPeedyFrequenz");
        QSlider *a = slider(rahmen, Qt::Vertical, 1, 3, QStringLiteral("Sprechart"),
                            frau ? "SlidermikuAusgabe" : "SliderPeedyAusgabe");
        QSlider *t = slider(rahmen, Qt::Vertical, 1, 3, QStringLiteral("Context des Lesestoffes"),
                            frau ? "SlidermikuTextinhalt" : "SliderPeedyTextinhalt");
        QSlider *vol = slider(rahmen, Qt::Horizontal, -32767, 32767, QStringLiteral("Lautstärke"),
                              frau ? "SlidermikuVolume" : "SliderPeedyVolume");
        int r = 0;
        g->addWidget(new QLabel(QStringLiteral("Wörter pro Minute"), rahmen), r++, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("50"), rahmen), r, 0);
        g->addWidget(w, r, 1);
        g->addWidget(new QLabel(QStringLiteral("250"), rahmen), r++, 2);
        g->addWidget(new QLabel(QStringLiteral("Frequenz in (Hz)"), rahmen), r++, 0, 1, 3);
        g->addWidget(new QLabel(frau ? QStringLiteral("50") : QStringLiteral("45"), rahmen), r, 0);
        g->addWidget(f, r, 1);
        g->addWidget(new QLabel(frau ? QStringLiteral("400") : QStringLiteral("200"), rahmen), r++, 2);
        auto *stil = new QHBoxLayout;
        stil->addWidget(new Skalenregler(a, QStringLiteral("Ausgabe"),
                                         {QStringLiteral("normal"), QStringLiteral("monoton"), QStringLiteral("flüstert")},
                                         rahmen));
        stil->addSpacing(24);
        stil->addWidget(new Skalenregler(t, QStringLiteral("Textinhalt"),
                                         {QStringLiteral("Adressen"), QStringLiteral("e-Mail"), QStringLiteral("Standard")},
                                         rahmen));
        stil->addStretch(1);
        g->addLayout(stil, r++, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Volume"), rahmen), r++, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("min"), rahmen), r, 0);
        g->addWidget(vol, r, 1);
        g->addWidget(new QLabel(QStringLiteral("max"), rahmen), r++, 2);
        auto *knoepfe = new QHBoxLayout;
        auto knopf = [&](const QString &text, const char *name) {
            auto *k = new QPushButton(text, rahmen);
            k->setObjectName(QLatin1String(name));
            k->setAutoDefault(false);
            knoepfe->addWidget(k);
            return k;
        };
        QPushButton *std = knopf(QStringLiteral("&Standard"), frau ? "cmdZozuDefault" : "cmdPeedyDefault");
        QPushButton *test = knopf(QStringLiteral("&Testen"), frau ? "cmdZozuTest" : "cmdPeedyTest");
        QPushButton *abb = knopf(QStringLiteral("&Abbrechen"),
                                 frau ? "cmdAbbrechenZozu" : "cmdAbbrechenPeedy");
        QPushButton *sav = knopf(QStringLiteral("&Speichern"), frau ? "cmdSAVEZozu" : "cmdSAVEPeedy");
        g->addLayout(knoepfe, r++, 0, 1, 3);
        if (frau) {
            SlidermikuWoerter = w; SlidermikuFrequenz = f; SlidermikuAusgabe = a;
            SlidermikuTextinhalt = t; SlidermikuVolume = vol;
            cmdZozuDefault = std; cmdZozuTest = test; cmdAbbrechenZozu = abb; cmdSAVEZozu = sav;
        } else {
            SliderPeedyWoerter = w; SliderPeedyFrequenz = f; SliderPeedyAusgabe = a;
            SliderPeedyTextinhalt = t; SliderPeedyVolume = vol;
            cmdPeedyDefault = std; cmdPeedyTest = test; cmdAbbrechenPeedy = abb; cmdSAVEPeedy = sav;
        }
        // frau is captured by value, so each page's buttons act on their own speaker.
        connect(std, &QPushButton::clicked, this, [this, frau] { standardSetzen(frau); });
        connect(test, &QPushButton::clicked, this, [this, frau] { testen(frau); });
        connect(abb, &QPushButton::clicked, this, [this] { abbrechen(); });
        connect(sav, &QPushButton::clicked, this, [this] {
            // Saves the sliders for the selected language, then reloads that section. This puts
            // the stored, clamped values back on the sliders and into the globals.
            Speichern_Speak();
            Stimmen_auslesen();
        });
        return seite;
    };
    SSTab1->addTab(sprecherSeite(false), QStringLiteral("Mann"));
    SSTab1->addTab(sprecherSeite(true), QStringLiteral("Frau"));
    // Design positions of the sliders: the standard set.
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        stimmSlider(i)->setValue(Stimmen::Standard(i));

    // General options.
    auto *optional = new QWidget;
    auto *ov = new QVBoxLayout(optional);
    auto *rahmen = new QGroupBox(QStringLiteral("Einstellungen "), optional);
    rahmen->setObjectName(QStringLiteral("frmSprachausgabe"));
    rahmen->setToolTip(QStringLiteral("Einstellungen für TormandPRO"));
    ov->addWidget(rahmen);
    auto *rv = new QVBoxLayout(rahmen);
    auto check = [&](const QString &text, const char *name, bool an) {
        auto *c = new QCheckBox(text, rahmen);
        c->setObjectName(QLatin1String(name));
        c->setChecked(an);
        rv->addWidget(c);
        return c;
    };
    // Starting states only; laden overwrites them from the reading state.
    chkBegruessung = check(QStringLiteral("Ansage von Datum und Zeit "), "chkBegruessung", true);
    chkSpeichern = check(QStringLiteral("Fensterinhalt beim Beenden speichern"), "chkSpeichern", true);
    chkFigur = check(QStringLiteral("Sprecher als Animation sichtbar"), "chkFigur", true);
    chkWort_per_Click_lesen = check(QStringLiteral("Wort lesen bei Mausklick + Tastendruck"),
                                    "chkWort_per_Click_lesen", true);
    chkOnlineverbindung = check(QStringLiteral("Hinweis auf bestehende Onlineverbindung"),
                                "chkOnlineverbindung", true);
    chkRouter = check(QStringLiteral("Onlineverbindung mit DSL und Router"), "chkRouter", false);
    chkRouter->setToolTip(
        QStringLiteral("Verwenden Sie diese Einstellung wenn Sie nicht per DFÜ ins Internet gehen!"));
    auto *hinweis = new QLabel(
        QStringLiteral("Beim Einsatz eines Routers, bzw. eines Netzwerks und jeder Verbindung die "
                       "nicht über DFÜ hergestellt wird! Bitte dieses Häkchen aktivieren."),
        rahmen);
    hinweis->setWordWrap(true);
    rv->addWidget(hinweis);
    rv->addWidget(new QLabel(QStringLiteral("Lautstärke (Windowseinstellung)"), rahmen));
    auto *lv = new QHBoxLayout;
    vsbVolume = new QSlider(Qt::Horizontal, rahmen);
    vsbVolume->setObjectName(QStringLiteral("vsbVolume"));
    vsbVolume->setRange(20, 255);
    // Set before the valueChanged connection below, so building the dialog sends no volume change.
    vsbVolume->setValue(255);
    vsbVolume->setToolTip(QStringLiteral("Hier kannst Du die Windows \"Wavelautstärke\" einstellen"));
    lv->addWidget(new QLabel(QStringLiteral("min"), rahmen));
    lv->addWidget(vsbVolume, 1);
    lv->addWidget(new QLabel(QStringLiteral("max"), rahmen));
    rv->addLayout(lv);
    SSTab1->addTab(optional, QStringLiteral("Optional"));

    cmdFertig = new QPushButton(QStringLiteral("&Fertig!"), this);
    cmdFertig->setObjectName(QStringLiteral("cmdFertig"));
    cmdFertig->setAutoDefault(false);
    links->addStretch(1);
    links->addWidget(cmdFertig);

    // Handlers. Changes made by code run them as a click does, but only on a real change.
    // The speaker buttons write the reading state first: the click handling reads it.
    for (QRadioButton *r : {optMann, optFrau})
        connect(r, &QRadioButton::toggled, this, [this, frau = r == optFrau](bool an) {
            // Both buttons of the group emit toggled on a switch. Each writes the speaker state,
            // but only the one turned on runs sprecherKlick.
            lesezustand().setSprecher(optMann->isChecked(), optFrau->isChecked());
            if (an)
                sprecherKlick(frau);
        });
    // Only the newly checked button reacts; the one it replaced emits toggled(false), which is
    // ignored.
    for (int i = 0; i < SprachAnzahl; ++i)
        connect(sprachButton(SprachIndex(i)), &QPushButton::toggled, this, [this, i](bool an) {
            if (an)
                sprachKlick(SprachIndex(i));
        });
    // The boxes run checkKlick on both states, on and off.
    for (int i = 0; i < Lesezustand::OptionAnzahl; ++i)
        connect(optionBox(Lesezustand::Option(i)), &QCheckBox::toggled, this,
                [this, i] { checkKlick(Lesezustand::Option(i)); });
    // Options changed elsewhere show here (and run the box's handling as a click does).
    connect(&lesezustand(), &Lesezustand::optionGeaendert, this,
            [this](Lesezustand::Option o, bool an) { optionBox(o)->setChecked(an); });
    // So does the output language: the label, the language button and its voice set.
    connect(&lesezustand(), &Lesezustand::spracheGeaendert, this, [this](const QString &schluessel) {
        // Changing the button may already run sprachKlick, which reloads the voice set; the call
        // below reloads it in either case.
        lblSprache->setText(schluessel);
        if (const Sprache *s = SpracheNachSchluessel(schluessel))
            setSprache(s->index);
        Stimmen_auslesen();
    });
    // The slider only hands values to Wellenlautstaerke, which sends the newest one after a short
    // wait.
    connect(vsbVolume, &QSlider::valueChanged, m_lautstaerke, &Wellenlautstaerke::setzen);
    // Fertig only hides the dialog; the instance and its state stay.
    connect(cmdFertig, &QPushButton::clicked, this, &QWidget::hide);
}

QCheckBox *frmOptionen::optionBox(Lesezustand::Option o) const
{
    switch (o) {
    case Lesezustand::Begruessung: return chkBegruessung;
    case Lesezustand::TextSpeichern: return chkSpeichern;
    case Lesezustand::Figur: return chkFigur;
    case Lesezustand::WortPerClick: return chkWort_per_Click_lesen;
    case Lesezustand::Onlinehinweis: return chkOnlineverbindung;
    case Lesezustand::Router: return chkRouter;
    }
    // Reached only for a value outside the six options.
    return nullptr;
}

QPushButton *frmOptionen::sprachButton(SprachIndex i) const
{
    switch (i) {
    case SprachIndex::Deutsch: return optDeutsch;
    case SprachIndex::Englisch: return optEnglisch;
    case SprachIndex::EnglischGB: return optEnglischGB;
    case SprachIndex::Franzoesisch: return optFranzoesisch;
    case SprachIndex::Hollaendisch: return optHollaendisch;
    case SprachIndex::Italienisch: return optItalienisch;
    case SprachIndex::Russisch: return optRussisch;
    case SprachIndex::Spanisch: return optSpanisch;
    case SprachIndex::Portugiesisch: return optPortugiesisch;
    }
    return nullptr;
}

const Sprache *frmOptionen::gewaehlteSprache() const
{
    // The first checked button wins; nullptr when none is checked.
    for (int i = 0; i < SprachAnzahl; ++i)
        if (sprachButton(SprachIndex(i))->isChecked())
            return &Sprachen()[i];
    return nullptr;
}

void frmOptionen::setSprache(SprachIndex i)
{
    // With a true value, setzeKnopf never empties the group. If the button was not checked yet,
    // its toggled signal runs sprachKlick.
    setzeKnopf(m_sprachen, sprachButton(i), true);
}

void frmOptionen::setMann(bool wert) { setzeKnopf(m_sprecher, optMann, wert); }
void frmOptionen::setFrau(bool wert) { setzeKnopf(m_sprecher, optFrau, wert); }
bool frmOptionen::frauGewaehlt() const { return optFrau->isChecked(); }

QSlider *frmOptionen::stimmSlider(int i) const
{
    // Same order as Stimmen's table: Peedy and Zozu alternate for speed, pitch, context, style and
    // volume.
    QSlider *const s[Stimmen::Anzahl] = {SliderPeedyWoerter,    SlidermikuWoerter,
                                         SliderPeedyFrequenz,   SlidermikuFrequenz,
                                         SliderPeedyTextinhalt, SlidermikuTextinhalt,
                                         SliderPeedyAusgabe,    SlidermikuAusgabe,
                                         SliderPeedyVolume,     SlidermikuVolume};
    return (i >= 0 && i < Stimmen::Anzahl) ? s[i] : nullptr;
}

void frmOptionen::laden()
{
    // Marks loading, so speaker toggles triggered below do not save sliders that are only half
    // loaded.
    m_laden = true;
    // The boxes show the reading state as the keys hold it.
    Lesezustand &z = lesezustand();
    z.laden();
    // A box whose state changes runs checkKlick, which writes the same value back to the reading
    // state.
    for (const Lesezustand::Option o : {Lesezustand::Begruessung, Lesezustand::Figur, Lesezustand::TextSpeichern,
                                        Lesezustand::WortPerClick, Lesezustand::Onlinehinweis, Lesezustand::Router})
        optionBox(o)->setChecked(z.option(o));
    // A new window starts with the male speaker until the stored keys say otherwise.
    z.setSprecher(optMann->isChecked(), optFrau->isChecked());
    // Any colour dialog left from before is unloaded.
    if (frmFarben::geladen())
        frmFarben::entladen();
    // The order is: the stored speaker, then language availability, then the selected language's
    // voice set, then the current language, then availability again.
    Lese_Sprecher();
    Sprachen_abfragen();
    Stimmen_auslesen();
    Aktuelle_Sprache();
    Sprachen_abfragen();
    SSTab1->setCurrentIndex(optMann->isChecked() ? 0 : 1);
    z.figurenAnwenden();
    m_laden = false;
}

void frmOptionen::Sprachen_abfragen()
{
    bool verfuegbar[SprachAnzahl];
    // Sprachen_pruefen fills one flag per language in Sprachen() order. A language without its
    // flag gets a disabled button.
    Sprachen_pruefen(verfuegbar);
    QStringList installiert;
    for (int i = 0; i < SprachAnzahl; ++i) {
        sprachButton(SprachIndex(i))->setEnabled(verfuegbar[i]);
        if (verfuegbar[i])
            installiert << QString::fromUtf8(SpracheAus(SprachIndex(i)).schluessel);
    }
    // The keys of the available languages are handed to the reading state.
    lesezustand().setInstallierteSprachen(installiert);
}

void frmOptionen::Lese_Sprecher()
{
    // A key that does not parse as a boolean leaves its button as it is. Mann is applied before
    // Frau, so if both are stored true, Frau ends up checked; if both are false, neither is
    // checked.
    if (auto m = Optionen::LeseBool(QLatin1String(OptKey::Mann)))
        setMann(*m);
    if (auto f = Optionen::LeseBool(QLatin1String(OptKey::Frau)))
        setFrau(*f);
}

void frmOptionen::Aktuelle_Sprache()
{
    const Lesezustand &z = lesezustand();
    // An open reading window's language wins; otherwise the label's text is kept.
    const QString kennung = z.leseFensterOffen() ? z.sprache() : lblSprache->text();
    lblSprache->setText(kennung);
    // An unknown key leaves the language buttons unchanged.
    if (const Sprache *s = SpracheNachSchluessel(kennung))
        setSprache(s->index);
}

void frmOptionen::Stopp()
{
    lesezustand().stoppen();
}

void frmOptionen::Testsprechen()
{
    // Only the globals change; nothing is stored.
    Stimmsatz s;
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        Stimmen::Feld(s, i) = stimmSlider(i)->value();
    Stimmen::GlobaleSetzen(s);
}

void frmOptionen::Wiederherstellen()
{
    const Stimmsatz s = Stimmen::Globale();
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        stimmSlider(i)->setValue(Stimmen::Feld(s, i));
}

void frmOptionen::Speichern_Speak()
{
    Optionen::Schreiben(QLatin1String(OptKey::Mann), Optionen::BoolText(optMann->isChecked()));
    Optionen::Schreiben(QLatin1String(OptKey::Frau), Optionen::BoolText(optFrau->isChecked()));
    // The speaker keys are always written. The voice set is written only when a language is
    // selected, and then into that language's section.
    const Sprache *sprache = gewaehlteSprache();
    if (!sprache)
        return;
    Stimmsatz s;
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        Stimmen::Feld(s, i) = stimmSlider(i)->value();
    Stimmen::Speichern(QString::fromUtf8(sprache->abschnitt), s);
}

QString frmOptionen::Testtext(const QString &sprache, const QDateTime &jetzt)
{
    // The result is the date in the language's short form, a space, the time and "+ ", then the
    // digits 1 to 9: for example "<date> 14:05:09+ 1 2 3 4 5 6 7 8 9 ".
    return Kurzdatum_in_Sprache(jetzt.date(), sprache) + QLatin1Char(' ')
           + jetzt.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("+ ")
           + QStringLiteral("1 2 3 4 5 6 7 8 9 ");
}

void frmOptionen::sprecherKlick(bool frau)
{
    // Speech stops first. Then the sliders, which still hold the previous speaker's edits, are
    // saved to the selected language.
    lesezustand().allesStoppen();
    // While the window loads the sliders may not yet hold the stored set: nothing is saved then.
    if (!m_laden)
        Speichern_Speak();
    lesezustand().sprecherZeigen(frau ? QStringLiteral("Girl") : QStringLiteral("Peedy"));
    SSTab1->setCurrentIndex(frau ? 1 : 0);
    // Written here too because Speichern_Speak is skipped while loading.
    Optionen::Schreiben(QLatin1String(OptKey::Mann), Optionen::BoolText(optMann->isChecked()));
    Optionen::Schreiben(QLatin1String(OptKey::Frau), Optionen::BoolText(optFrau->isChecked()));
    emit sprecherGewechselt(frau);
}

void frmOptionen::sprachKlick(SprachIndex i)
{
    const Sprache &s = SpracheAus(i);
    // Choosing Englisch does not stop speech; every other language does.
    if (i != SprachIndex::Englisch)
        Stopp();
    // The new button is already checked when toggled fires, so this loads the new language's set.
    Stimmen_auslesen();
    const QString schluessel = QString::fromUtf8(s.schluessel);
    lblSprache->setText(schluessel);
    lesezustand().spracheWechseln(schluessel);
    emit spracheGewaehlt(schluessel);
}

void frmOptionen::checkKlick(Lesezustand::Option o)
{
    const bool an = optionBox(o)->isChecked();
    lesezustand().setOption(o, an);
    if (o == Lesezustand::Figur) {
        lesezustand().figurenAnwenden();
        emit figurGeaendert(an);
    } else if (o == Lesezustand::Router && an) {
        chkOnlineverbindung->setChecked(false);
        lesezustand().setOption(Lesezustand::Onlinehinweis, chkOnlineverbindung->isChecked());
    }
}

void frmOptionen::standardSetzen(bool frau)
{
    const int erster = frau ? 1 : 0;   // the speaker's keys are every second one
    // Peedy's indices are 0, 2, 4, 6 and 8; Zozu's are 1, 3, 5, 7 and 9. Only the sliders move:
    // the globals change on Testen, and the store changes on Speichern.
    for (int i = erster; i < Stimmen::Anzahl; i += 2)
        stimmSlider(i)->setValue(Stimmen::Standard(i));
}

void frmOptionen::abbrechen()
{
    // Reloads the stored set into the sliders and the globals, then copies the globals back onto
    // the sliders and stops speech.
    Stimmen_auslesen();
    Wiederherstellen();
    Stopp();
}

void frmOptionen::testen(bool frau)
{
    // The test speaks with the current slider positions, in the language shown on the label.
    Testsprechen();
    lesezustand().testsprechen(frau, Testtext(lblSprache->text(), QDateTime::currentDateTime()));
}

void frmOptionen::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // On gaining activation, the dialog re-reads the speaker, the voices and the available
        // languages from the stored keys.
        Lese_Sprecher();
        Stimmen_auslesen();
        Sprachen_abfragen();
    } else if (QWidget *aktiv = QApplication::activeWindow();
               aktiv && aktiv != this && isVisible()
               && !(aktiv->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
        // Another window of the program became active.
        Lese_Sprecher();
        // Hides when another window of the program that takes focus becomes active. activeWindow()
        // is null for other applications, so switching away from the program leaves the dialog
        // shown.
        hide();
    }
}

frmOptionen &frmOptionen::zeigen(QWidget *besitzer)
{
    frmOptionen &o = instanz();
    // m_besitzer is a QPointer, so a deleted owner reads as null.
    o.m_besitzer = besitzer;
    Vor_dem_Besitzer_zeigen(&o, besitzer);
    return o;
}

void frmOptionen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // in front of the window that opened it: the one handed in, else the one active until now
    QWidget *besitzer = m_besitzer ? m_besitzer.data() : QApplication::activeWindow();
    if (besitzer != this)
        Besitzer_setzen(this, besitzer);
    // Centred only on the first show; later shows keep the position the user moved it to.
    if (!m_zentriert) {
        m_zentriert = true;
        if (QScreen *s = screen()) {
            const QRect r = s->availableGeometry();
            move(r.center() - rect().center());
        }
    }
}

void frmOptionen::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Cleared on hide, so a later show without an owner falls back to whichever window is active
    // then.
    m_besitzer = nullptr;
}

void frmOptionen::closeEvent(QCloseEvent *e)
{
    // The window is only hidden; its state stays loaded.
    e->ignore();
    hide();
}

void Stimmen_auslesen()
{
    // Builds and loads the dialog if needed, so this works before the dialog has ever been shown.
    frmOptionen &opt = frmOptionen::instanz();
    const Sprache *sprache = opt.gewaehlteSprache();
    if (!sprache)
        return;
    // Starting from the slider positions means a stored value that does not parse leaves its
    // slider where it is.
    Stimmsatz bisher;
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        Stimmen::Feld(bisher, i) = opt.stimmSlider(i)->value();
    const Stimmsatz satz = Stimmen::Laden(QString::fromUtf8(sprache->abschnitt), bisher);
    for (int i = 0; i < Stimmen::Anzahl; ++i)
        opt.stimmSlider(i)->setValue(Stimmen::Feld(satz, i));
    opt.Testsprechen();   // the sliders' positions become the values in force
}

} // namespace optionen
