/*
 * Builds the reading window's menus and toolbar from the MenueTabelle tables and dispatches their
 * commands. Menues_einrichten puts the builder into frmLesen::dienste. The window then calls it,
 * and it creates one Lesefenster_Menues as a child QObject that von() finds again by object name.
 * The constructor first wires the document import to the file browser and to the window's signals,
 * then fills the command table, menus, toolbar and event filters in that order. Menu items and
 * toolbar keys that this builder creates end in ausfuehren, which offers the name to an observer
 * in m_ziele before running the stored command; the window's own four actions keep their own
 * handlers. The edit items are re-enabled by Menue_Regeln whenever a menu opens or a menu shortcut
 * is about to act.
 */
#include "reading/menus/Menues.h"
#include "common/Still.h"

#include "common/AppPfad.h"
#include "common/windows/HilfeFenster.h"
#include "common/windows/frmInfo.h"
#include "common/windows/frmLaudatio.h"
#include "common/windows/frmTip.h"
#include "documents/DateiBrowser.h"
#include "documents/DokumentHistorie.h"
#include "documents/DokumentImport.h"
#include "documents/ImportFeld.h"
#include "documents/DokumentMenue.h"
#include "documents/Speichern.h"
#include "mail/Einstieg.h"
#include "platform/agent/AgentControl.h"
#include "platform/doccontrol/Document.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/Dialoge.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/Zwischenablage_Befehle.h"
#include "reading/clipboard/frmSofortlesen.h"
#include "reading/core/Lesezustand.h"
#include "reading/frmLesen.h"
#include "reading/modes/Lesemodi.h"
#include "settings/Einstellungen.h"
#include "settings/Installation.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/einfuehrung/Einfuehrung.h"
#include "mail/Einstieg.h"
#include "web/Webfenster.h"
#include "wordproc/frmMDIParent.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QToolBar>

using optionen::Fontset_aufrufen;
using optionen::MyColor;
using optionen::Reparatur;
using optionen::frmFarben;
using optionen::frmOptionen;

using sprache::Alles_stoppen;
using sprache::Einfuehrung_starten;

using richtext::TextField;

using gemeinsam::AppPfad;
using gemeinsam::HilfeFenster;
using gemeinsam::Hilfe_zeigen;
using gemeinsam::Tipps_angefordert;
using gemeinsam::frmInfo;
using gemeinsam::frmLaudatio;
using gemeinsam::frmTip;
using gemeinsam::still;

using ui::MsgBox;
using ui::vbExclamation;

// The toolbar images are compiled into the library (Symbole.qrc).
static void symboleEinbinden()
{
    // The flag makes Q_INIT_RESOURCE run only once, even when menus are built for more than one
    // window.
    static bool eingebunden = false;
    if (!eingebunden) {
        Q_INIT_RESOURCE(Symbole);
        eingebunden = true;
    }
}

namespace lesen {

namespace {
// The keys in front of which the toolbar has a separator.
bool trennerDavor(const QString &key)
{
    // A listed key that a window size lacks (for example "Löschen" in Mini) simply adds no
    // separator in that size.
    static const QStringList l = {QStringLiteral("Löschen"), QStringLiteral("Suchen"),
                                  QStringLiteral("Markierten Text lesen"), QStringLiteral("Sprechen"),
                                  QStringLiteral("Textverarbeitung")};
    return l.contains(key);
}

bool programmStartenStandard(const QString &programm)
{
    // Anything that is not an existing executable file fails here with false, so the caller shows
    // its message instead of trying to start it.
    const QFileInfo f(programm);
    if (!f.isFile() || !f.isExecutable())
        return false;
    // by its full path, no arguments, no shell; it runs on when this program ends
    return QProcess::startDetached(f.absoluteFilePath(), {}, f.absolutePath());
}
} // namespace

// The name is appended directly to whatever AppPfad() returns.
QString Recorder_Pfad() { return AppPfad() + QStringLiteral("TormandPRO-Recorder"); }

QString Recorder_Startfehler_Text(const QString &pfad)
{
    return QStringLiteral("Das Programm TormandPRO-Recorder konnte nicht gestartet werden.\n\n"
                          "Es wird im Programmordner erwartet:\n")
           + pfad;
}

bool Recorder_starten(QWidget *eltern, const std::function<bool(const QString &)> &starten)
{
    // A caller-supplied starter replaces the default one. An exception from either counts as a
    // failure.
    const QString pfad = Recorder_Pfad();
    bool ok = false;
    try {
        ok = starten ? starten(pfad) : programmStartenStandard(pfad);
    } catch (...) {
        ok = false;
    }
    // Every failure, whether refused, not started or thrown, ends in the same message box,
    // parented to eltern.
    if (!ok)
        MsgBox(Recorder_Startfehler_Text(pfad), vbExclamation, QStringLiteral("Recorder"), eltern);
    return ok;
}

void Menues_bauen(frmLesen &fenster)
{
    // A second call finds the existing child and builds nothing. Being a child of the window, the
    // object goes when the window is destroyed.
    if (!Lesefenster_Menues::von(fenster))
        new Lesefenster_Menues(fenster);
}

void Menues_einrichten()
{
    // This must run before the window's load asks for menuesBauen; otherwise the window gets no
    // menus.
    frmLesen::dienste().menuesBauen = &Menues_bauen;
    frmLesen::dienste().bearbeitenMenue = [](frmLesen &w, const BearbeitenMenue &zustand, QPoint pos) {
        // Until the menus exist, a right click in the text shows nothing.
        if (Lesefenster_Menues *m = Lesefenster_Menues::von(w))
            m->Bearbeiten_Popup(zustand, pos);
    };
}

// ---- The reading window as the import sees it ---------------------------------------------------

struct Lesefenster_Menues::Importfenster : dokumente::ImportFeld {
    frmLesen &w;
    // The import reaches the window's file browser through this base member.
    explicit Importfenster(frmLesen &f) : w(f) { browser = &f.browser(); }
    TextField &txtAnzeige() override { return w.txtAnzeige(); }
    void Alles_stoppen() override { sprache::ALLES_STOP(); }
    // A window without reading modes skips the reset instead of failing.
    void Dokumentreset() override
    {
        if (Lesemodi *m = w.modi())
            m->Dokumentreset();
    }
    QFont Textschrift() const override { return w.textSchrift(); }
    void Zeichenzaehlen() override
    {
        if (Lesemodi *m = w.modi())
            m->Zeichenzaehlen();
    }
    void Lesezeit_ausrechnen() override
    {
        if (Lesemodi *m = w.modi())
            m->Lesezeit_ausrechnen();
    }
    void MyColor() override { optionen::MyColor(w); }
    QWidget *fensterWidget() override { return &w; }
};

// ---- Building ------------------------------------------------------------------------------------

Lesefenster_Menues::Lesefenster_Menues(frmLesen &fenster) : QObject(&fenster), m_fenster(fenster)
{
    // The name is what von() searches for, so the two must stay equal.
    setObjectName(QStringLiteral("Lesefenster_Menues"));
    symboleEinbinden();

    // The document history is created and loaded before the import and the Dokumente submenu, both
    // of which are given it.
    m_historie = std::make_unique<dokumente::DokumentHistorie>();
    still([&] { m_historie->Dokument_Verlauf(); });
    m_importFenster = std::make_unique<Importfenster>(fenster);
    // Enter in the window's file list imports, a double-click imports and records the document
    m_import = std::make_unique<dokumente::DokumentImport>(*m_importFenster, m_historie.get());
    // Connects the browser's Enter and double-click to this import.
    dokumente::browserVerbinden(*m_import, fenster.browser());
    // Esc, the Stop key and closing end a conversion that still runs
    connect(&fenster, &frmLesen::gestoppt, m_import.get(), &dokumente::DokumentImport::abbrechen);
    connect(&fenster, &frmLesen::schliesst, m_import.get(), &dokumente::DokumentImport::abbrechen);
    // the file browser goes to the document the open dialog chose
    connect(m_import.get(), &dokumente::DokumentImport::importBegonnen, this,
            [this](const QString &pfad) { still([&] { browserZu(pfad); }); });
    // While a large file is read, the character count shows how far; it comes back when the
    // import ends without a new text (with one, the count is made anew). The progress goes
    // through the label's keeper like the count itself, so a count equal to the one before
    // still replaces the progress.
    connect(m_import.get(), &dokumente::DokumentImport::importFortschritt, this, [this](int prozent) {
        // The first progress report saves the current count text. Later reports of the same import
        // overwrite only the label.
        sprache::SprachFenster &s = m_fenster.sprachseite();
        if (m_zeichenVorher.isNull())
            m_zeichenVorher = s.lblZeichen();
        s.setLblZeichen(QStringLiteral("Öffnen %1 %").arg(prozent));
    });
    connect(m_import.get(), &dokumente::DokumentImport::importBeendet, this,
            [this](const dokumente::DokumentImport::Ergebnis &e) {
        // When the import loaded a text, the count is left for the new text to set. Either way the
        // saved value is cleared, so that the next import saves afresh.
        if (!m_zeichenVorher.isNull() && e.ausgang != dokumente::DokumentImport::Ausgang::Geladen)
            m_fenster.sprachseite().setLblZeichen(m_zeichenVorher);
        m_zeichenVorher = QString();
    });
    // The save dialog state lives as long as the menus, so later saves start from what the
    // previous one chose.
    m_speichern = std::make_unique<dokumente::SpeicherDialogZustand>();

    QMenuBar *leiste = fenster.menuBar();
    // This is the height before any menu exists. It is compared with the height after building.
    const int leisteVorher = leiste->sizeHint().height();
    befehleEintragen();
    menuesAufbauen();
    toolbarAufbauen();
    filterEinsetzen();
    // the fixed windows grow by what the filled menu bar needs more than the empty one
    if (!fenster.layout().maximiert) {
        // Example: a hint of 0 before and 22 after makes the fixed window 22 pixels taller, so the
        // client area keeps the layout table's size.
        const int mehr = leiste->sizeHint().height() - leisteVorher;
        if (mehr != 0)
            fenster.setFixedSize(fenster.width(), fenster.height() + mehr);
    }
}

Lesefenster_Menues::~Lesefenster_Menues()
{
    // the help is owned by the reading window: it goes with it
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<HilfeFenster *>(w))
            h->close();
    // The document menu is deleted here, before the members it was given are destroyed.
    delete m_dokumentMenue;
    m_dokumentMenue = nullptr;
    // Hands the target recorded in Farben back to the colour window.
    frmFarben::vergessen(m_farbziel);
}

Lesefenster_Menues *Lesefenster_Menues::von(const frmLesen &fenster)
{
    // Only direct children count, so an object of this name deeper in the tree is never returned.
    return fenster.findChild<Lesefenster_Menues *>(QStringLiteral("Lesefenster_Menues"), Qt::FindDirectChildrenOnly);
}

QMenu *Lesefenster_Menues::menue(const QString &name) const { return m_menues.value(name); }
QAction *Lesefenster_Menues::punkt(const QString &name) const { return m_punkte.value(name); }
QList<QAction *> Lesefenster_Menues::tasten() const { return m_tasten; }

QAction *Lesefenster_Menues::taste(const QString &key) const
{
    // Matches the data that toolbarAufbauen stores, which is the key text. A key that this size's
    // toolbar lacks gives nullptr.
    for (QAction *a : m_tasten)
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

void Lesefenster_Menues::menuesAufbauen()
{
    frmLesen &w = m_fenster;
    const Fenstergroesse g = w.groesse();
    QMenuBar *leiste = w.menuBar();
    // Each top menu re-applies the rules through Menue_oeffnen just before it shows.
    for (const Hauptmenue &h : Hauptmenues()) {
        QMenu *m = leiste->addMenu(QString::fromUtf8(h.text));
        const QString name = QString::fromLatin1(h.name);
        m->setObjectName(name);
        m_menues.insert(name, m);
        connect(m, &QMenu::aboutToShow, this, [this, name] { Menue_oeffnen(name); });
    }
    // the commands the window has made itself
    const QHash<QString, QAction *> vorhanden = {
        {QStringLiteral("mnuVorlesen"), w.mnuVorlesen},
        {QStringLiteral("mnuPause"), w.mnuPause},
        {QStringLiteral("mnuStop"), w.mnuStop},
        {QStringLiteral("mnuBeenden"), w.mnuBeenden},
    };
    for (const Menuepunkt &p : Menuepunkte()) {
        // The menu is found by the row's first field; the tables guarantee that it was created
        // just above.
        QMenu *m = m_menues.value(QString::fromLatin1(p.menue));
        if (p.trenner()) {
            m->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(p.name);
        // Only "Do&kumente" takes this path. Its menu action is stored among the items so that
        // shortcuts and lookups see it, and the DokumentMenue is parented to this object.
        if (p.untermenue) {
            QMenu *u = m->addMenu(p.beschriftung(g));
            u->setObjectName(name);
            u->menuAction()->setObjectName(name);
            m_menues.insert(name, u);
            m_punkte.insert(name, u->menuAction());
            m_dokumentMenue = new dokumente::DokumentMenue(u, *m_historie, &w.browser(), this);
            continue;
        }
        // The window's own actions keep their handlers and captions. Only the shortcut is set, and
        // only when it differs.
        QAction *a = vorhanden.value(name);
        if (a) {
            // the window's own command (its caption may change, its handler is its own)
            if (a->shortcut() != p.tastenkuerzel())
                a->setShortcut(p.tastenkuerzel());
        } else {
            // New actions belong to the window and are added to it, so their shortcuts work while
            // every menu is closed. Their trigger goes through ausfuehren by name.
            a = new QAction(p.beschriftung(g), &w);
            a->setObjectName(name);
            a->setShortcut(p.tastenkuerzel());
            a->setShortcutContext(Qt::WindowShortcut);
            w.addAction(a);
            connect(a, &QAction::triggered, this, [this, name] { ausfuehren(name); });
        }
        m->addAction(a);
        m_punkte.insert(name, a);
    }
}

void Lesefenster_Menues::toolbarAufbauen()
{
    frmLesen &w = m_fenster;
    QToolBar *tb = w.Toolbar1;
    // Icon-only 16-pixel keys; the key text lives on in the tooltip and the action data.
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Toolbartaste &t : Toolbartasten(w.groesse())) {
        const QString key = QString::fromUtf8(t.key);
        // The icon comes from the resources included by symboleEinbinden, and its size-specific
        // name comes from bildname.
        const QIcon bild(QStringLiteral(":/tormandpro/icons/") + t.bildname(w.groesse()) + QStringLiteral(".svg"));
        // No separator is placed in front of the first key.
        if (trennerDavor(key) && !m_tasten.isEmpty())
            tb->addSeparator();
        QAction *a;
        if (key == QLatin1String("Pause")) {
            // the window's two-state key; its handler is the window's, the state follows the pause
            a = w.tbPause;
            a->setIcon(bild);
            // This extra slot sets the key's checked state from Pausiert once the key is
            // triggered.
            connect(a, &QAction::triggered, this, [this] {
                if (Lesemodi *m = m_fenster.modi())
                    m_fenster.tbPause->setChecked(m->Pausiert());
            });
        } else {
            a = new QAction(bild, key, tb);
            // The object name uses the Maxi image name in every size.
            a->setObjectName(QStringLiteral("Toolbar1_") + QString::fromLatin1(t.bild));
            connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        // Stored key text; taste() and Toolbar1_ButtonClick rely on it.
        a->setData(key);
        a->setToolTip(t.tipp());
        tb->addAction(a);
        // narrow keys, so that all of them fit beside the drive list and the web address
        if (QWidget *knopf = tb->widgetForAction(a))
            knopf->setFixedWidth(21);
        m_tasten << a;
    }
}

void Lesefenster_Menues::filterEinsetzen()
{
    // Only widgets that exist now get the filter, which is why this runs after the toolbar is
    // built.
    m_fenster.installEventFilter(this);
    for (QWidget *k : m_fenster.findChildren<QWidget *>())
        k->installEventFilter(this);
}

QAction *Lesefenster_Menues::aktionFuer(const QKeySequence &taste) const
{
    if (taste.isEmpty())
        return nullptr;
    // The first item with an equal, non-empty shortcut wins. Items without a key, and the submenu,
    // are never matched.
    for (QAction *a : m_punkte)
        if (!a->shortcut().isEmpty() && a->shortcut() == taste)
            return a;
    return nullptr;
}

bool Lesefenster_Menues::eventFilter(QObject *o, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::ShortcutOverride || t == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Dropping the keypad modifier lets keypad keys match the same menu shortcuts as the main
        // keys.
        const QKeyCombination c(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()));
        if (QAction *a = aktionFuer(QKeySequence(c))) {
            if (t == QEvent::ShortcutOverride) {
                // the menu's key: the text field leaves it alone, the item is enabled by the
                // rules of the moment, and the shortcut acts
                Regeln_anwenden();
                e->ignore();
                return true;
            }
            // a key press of a menu key reaches a control only when its item did not act
            // (disabled): the control does not act on it either
            if (!a->isEnabled())
                return true;
        }
    }
    // Every other event passes through unchanged.
    return QObject::eventFilter(o, e);
}

// ---- Opening a menu ------------------------------------------------------------------------------

void Lesefenster_Menues::Menue_oeffnen(const QString &menue)
{
    // The document list is refreshed only when "&Datei" opens. The rules below apply to every top
    // menu.
    if (menue == QLatin1String("mnuDatei") && m_dokumentMenue)
        still([&] { m_dokumentMenue->aktualisieren(); });
    Regeln_anwenden();
}

void Lesefenster_Menues::Bearbeiten_Popup(const BearbeitenMenue &zustand, QPoint globalPos)
{
    Menuezustand z;
    // The single paste flag drives all three clipboard items, mirroring Menue_Regeln's clipboard
    // rule.
    z.einfuegen = z.zwischenablageLesen = z.leeren = zustand.einfuegen;
    z.hinzufuegen = zustand.hinzufuegen;
    z.ausschneiden = z.kopieren = z.loeschen = z.auswahlLesen = zustand.auswahl;
    z.vorCursorAuswaehlen = z.liesVorCursor = zustand.vorCursor;
    for (const auto &[name, an] : Menuezustand_Punkte(z))
        if (QAction *a = punkt(name))
            a->setEnabled(an);
    QMenu *m = menue(QStringLiteral("MenuBearbeiten"));
    // popup emits aboutToShow synchronously, which calls Regeln_anwenden; the flag keeps it from
    // replacing the state that the caller passed.
    m_regelnAus = true;
    m->popup(globalPos);
    m_regelnAus = false;
}

void Lesefenster_Menues::Regeln_anwenden()
{
    // Skipped while Bearbeiten_Popup shows its own state.
    if (m_regelnAus)
        return;
    TextField &t = m_fenster.txtAnzeige();
    bool zwischenablage = false;
    still([&] { zwischenablage = Ablage::hatText(); });
    // Example: a selection of 5 characters starting at 0 turns the four selection items on and
    // both "before caret" items off.
    const Menuezustand z = Menue_Regeln(zwischenablage, t.SelLength() > 0, t.SelStart() == 0);
    for (const auto &[name, an] : Menuezustand_Punkte(z))
        if (QAction *a = punkt(name))
            a->setEnabled(an);
}

void Lesefenster_Menues::browserZu(const QString &datei)
{
    // Empty paths and anything that is not an existing file leave the browser where it is.
    if (datei.isEmpty() || !QFileInfo(datei).isFile())
        return;
    // file, pattern, folder and drive of the browser
    m_fenster.browser().setDateiPfad(QFileInfo(datei).absoluteFilePath());
}

// ---- Commands ------------------------------------------------------------------------------------

void Lesefenster_Menues::ausfuehren(const QString &befehl)
{
    // An observer that returns true takes the command, and nothing else runs.
    if (const auto &b = m_ziele.beobachter; b && b(befehl))
        return;
    const auto it = m_befehle.constFind(befehl);
    // Names that have no entry are ignored.
    if (it == m_befehle.constEnd())
        return;
    still(*it);
}

void Lesefenster_Menues::Toolbar1_ButtonClick(const QString &key)
{
    // only the keys this window's toolbar has; the text must match exactly
    if (!taste(key))
        return;
    const QString befehl = Toolbar_Befehl(key);
    if (!befehl.isEmpty())
        ausfuehren(befehl);
}

void Lesefenster_Menues::befehleEintragen()
{
    frmLesen &w = m_fenster;
    // Wraps a mode command so that it does nothing while the window has no modes.
    auto modi = [&w](auto f) {
        return [&w, f] {
            if (Lesemodi *m = w.modi())
                f(*m);
        };
    };
    // The replacement in m_ziele is read when the command runs, not when it is built, so setting
    // it later still takes effect. When it is empty, the standard action runs.
    auto ziel = [this, &w](std::function<void(frmLesen &)> MenueZiele::*eintrag, std::function<void()> standard) {
        return [this, &w, eintrag, standard] {
            const auto &z = m_ziele.*eintrag;
            if (z)
                z(w);
            else
                standard();
        };
    };
    QHash<QString, std::function<void()>> &b = m_befehle;

    // "&Datei"
    b[QStringLiteral("mnuOeffnen")] = ziel(&MenueZiele::oeffnen, [this] { m_import->Alle_Dateien_oeffnen(); });
    // the file list shows what was saved into its folder
    b[QStringLiteral("mnuSpeichern")] = ziel(&MenueZiele::speichern, [this, &w] {
        dokumente::Datei_speichern(w.txtAnzeige(), *m_speichern, &w.browser(), &w);
    });
    // the menu stops the speech before the preview, the toolbar key does not
    const auto vorschau = ziel(&MenueZiele::drucken, [&w] {
        wp::Document d;
        dokumente::Druckvorschau(w.txtAnzeige(), d, &w);
    });
    // One preview for both: the menu item stops the speech first, while the toolbar key goes
    // straight to the preview.
    b[QStringLiteral("mnuDrucken")] = [vorschau] {
        still([] { sprache::ALLES_STOP(); });
        vorschau();
    };
    b[QStringLiteral("tbDrucken")] = vorschau;
    b[QStringLiteral("mnuSofortlesen")] = [] { lesen::mnuSofortlesen(); };
    // These four name the window's own actions. The menu items trigger them directly, so these
    // entries are reached through ausfuehren, for example from toolbar keys.
    b[QStringLiteral("mnuBeenden")] = [&w] { w.mnuBeenden->trigger(); };

    // "&Bearbeiten"
    b[QStringLiteral("mnuAusschneiden")] = [] { Bearbeiten_Click(1); };
    b[QStringLiteral("mnuKopieren")] = [] { Bearbeiten_Click(2); };
    b[QStringLiteral("mnuEinfuegen")] = [] { Bearbeiten_Click(3); };
    b[QStringLiteral("mnuLoeschen")] = [] { Bearbeiten_Click(4); };
    b[QStringLiteral("mnuSuchen")] = [] { lesen::Text_suchen(); };
    b[QStringLiteral("mnuLoeschen_der_Zwischenablage")] = [] { lesen::mnuLoeschen_der_Zwischenablage(); };
    b[QStringLiteral("mnuZur_Zwischenablage_hinzufuegen")] = [] { lesen::mnuZur_Zwischenablage_hinzufuegen(); };
    b[QStringLiteral("mnuAlles_auswaehlen")] = modi([](Lesemodi &m) { m.Menuauswaehlen(); });
    b[QStringLiteral("mnuvor_Cursor_auswaehlen")] = modi([](Lesemodi &m) { m.vor_Cursor_auswaehlen(); });
    b[QStringLiteral("mnunachCursor_auswaehlen")] = modi([](Lesemodi &m) { m.nach_Cursor_auswaehlen(); });
    b[QStringLiteral("mnulies_vor_Cursor")] = modi([](Lesemodi &m) { m.lies_vor_Cursor(); });
    b[QStringLiteral("mnuLesen_ab_Cursor")] = modi([](Lesemodi &m) { m.lies_alles_ab_Cursor(); });
    b[QStringLiteral("mnuMarkierung_lesen")] = modi([](Lesemodi &m) { m.mnuMarkierung_lesen(); });
    b[QStringLiteral("mnuDauerlesefunktion")] = modi([](Lesemodi &m) { m.mnuDauerlesefunktion(); });
    b[QStringLiteral("mnuCountdownlesefunktion")] = modi([](Lesemodi &m) { m.mnuCountdownlesefunktion(); });
    b[QStringLiteral("mnuZwischenablage_lesen")] = [] { lesen::mnuZwischenablage_lesen(); };
    b[QStringLiteral("mnuVorlesen")] = [&w] { w.mnuVorlesen->trigger(); };
    b[QStringLiteral("mnuPause")] = [&w] { w.mnuPause->trigger(); };
    b[QStringLiteral("mnuStop")] = [&w] { w.mnuStop->trigger(); };

    // "&Optionen"
    b[QStringLiteral("mnuOptionen")] = [this] { Optionen_zeigen(); };
    b[QStringLiteral("mnuFontset")] = [this] { Fontset(); };
    b[QStringLiteral("mnuFarben")] = [this] { Farben(); };

    // "E&xtras"
    b[QStringLiteral("mnuTextverarbeitung")] =
        ziel(&MenueZiele::textverarbeitung, [&w] { wp::frmMDIParent::zeigen(&w); });
    b[QStringLiteral("mnuWebbrowser")] =
        ziel(&MenueZiele::webbrowser, [&w] { mail::Webbrowser_starten(&w, [] { web::Webfenster_oeffnen(); }); });
    b[QStringLiteral("mnuEMail")] =
        ziel(&MenueZiele::email, [&w] { mail::eMail_starten(&w); });
    // An empty programmStarten falls back to programmStartenStandard inside Recorder_starten.
    b[QStringLiteral("mnuRecorder")] = [this, &w] { Recorder_starten(&w, m_ziele.programmStarten); };

    // "&?"
    b[QStringLiteral("mnuHilfe")] = ziel(&MenueZiele::hilfe, [&w] { Hilfe_zeigen(&w); });
    b[QStringLiteral("mnuEinfuehrung")] = [] { Einfuehrung_starten(); };
    b[QStringLiteral("mnuWebsite")] = [&w] { w.Website_Click(); };
    b[QStringLiteral("mnuTipps")] = [this] { Tipps(); };
    b[QStringLiteral("mnuReparieren")] = [] { Reparatur(); };
    b[QStringLiteral("mnuLaudatio")] = [&w] { frmLaudatio::zeigen(&w); };
    b[QStringLiteral("mnuInfo")] = [this] { Info(); };

    // toolbar keys with handlers of their own
    b[QStringLiteral("tbNeu")] = [this] { Neu(); };
    b[QStringLiteral("tbLoeschen")] = [this] { Tb_Loeschen(); };
    b[QStringLiteral("tbLoeschen_der_Zwischenablage")] = [this] { Tb_Loeschen_der_Zwischenablage(); };
    b[QStringLiteral("tbAusschneiden")] = [this] { Tb_Ausschneiden(true); };
    b[QStringLiteral("tbKopieren")] = [this] { Tb_Ausschneiden(false); };
    b[QStringLiteral("tbZur_Zwischenablage_hinzufuegen")] = [] { lesen::Toolbar_Zur_Zwischenablage_hinzufuegen(); };
    b[QStringLiteral("tbEinfuegen")] = [] { lesen::Einfuegen_aus_Zwischenablage(); };
    b[QStringLiteral("tbEinstellungen")] = [this] { Optionen_zeigen(); };
    // The reading time is recomputed only when the window has modes.
    b[QStringLiteral("tbLesezeit")] = modi([](Lesemodi &m) { m.Lesezeit_ausrechnen(); });
    b[QStringLiteral("tbPause")] = [this] { Tb_Pause(); };
}

void Lesefenster_Menues::Neu()
{
    // Order matters: stop the countdown and the speech, then empty the text, then let the modes
    // reset what they show.
    frmLesen &w = m_fenster;
    // reading of the old text ends first, so nothing of it is read after it is gone
    if (Lesemodi *m = w.modi())
        still([&] { m->Countdown_Stop(); });
    still([] { sprache::ALLES_STOP(); });
    still([&] { w.txtAnzeige().setText(QString()); });
    if (Lesemodi *m = w.modi()) {
        still([&] { m->Neu(); });
    } else {
        // Without modes, the word and time labels are set straight to their empty-text captions.
        lesezustand().setWorte(QStringLiteral("Worte"));
        lesezustand().setLesezeit(QStringLiteral("? min"));
    }
}

void Lesefenster_Menues::Tb_Loeschen()
{
    TextField &t = m_fenster.txtAnzeige();
    // Removes only the selection; the clipboard is not touched.
    if (t.SelLength() > 0)
        t.setSelText(QString());
}

void Lesefenster_Menues::Tb_Ausschneiden(bool loeschen)
{
    TextField &t = m_fenster.txtAnzeige();
    // without a selection the clipboard keeps what it holds
    if (t.SelLength() <= 0)
        return;
    // The clipboard is replaced, not extended, with the selected text.
    const QString text = t.SelText();
    still([] { Ablage::leeren(); });
    still([&] { Ablage::setText(text); });
    if (loeschen)
        still([&] { t.setSelText(QString()); });
    // The clipboard now holds text, so adding to it becomes possible.
    if (QAction *a = punkt(QStringLiteral("mnuZur_Zwischenablage_hinzufuegen")))
        a->setEnabled(true);
}

void Lesefenster_Menues::Tb_Loeschen_der_Zwischenablage()
{
    still([] { Ablage::leeren(); });
    // With the clipboard empty, nothing can be added to it.
    if (QAction *a = punkt(QStringLiteral("mnuZur_Zwischenablage_hinzufuegen")))
        a->setEnabled(false);
}

void Lesefenster_Menues::Tb_Pause()
{
    frmLesen &w = m_fenster;
    // the key's own handler (the window's) toggles the pause; the key then shows the real state
    if (w.tbPause->isEnabled())
        w.tbPause->trigger();
    // Without modes, the checked state stays as the trigger left it.
    if (Lesemodi *m = w.modi())
        w.tbPause->setChecked(m->Pausiert());
}

void Lesefenster_Menues::Optionen_zeigen()
{
    frmLesen &w = m_fenster;
    // The speech stops and both characters hide before the options window opens.
    still([] { sprache::ALLES_STOP(); });
    if (w.peedy)
        still([&] { w.peedy->Hide(); });
    if (w.zozu)
        still([&] { w.zozu->Hide(true); });
    still([&] { frmOptionen::zeigen(&w); });
}

void Lesefenster_Menues::Fontset()
{
    still([] { sprache::ALLES_STOP(); });
    still([&] { Fontset_aufrufen(m_fenster); });
}

void Lesefenster_Menues::Farben()
{
    still([] { sprache::ALLES_STOP(); });
    still([&] {
        // The target is recorded so that the destructor can hand it back through
        // frmFarben::vergessen.
        m_farbziel = &m_fenster;
        frmFarben::zeigen(*m_farbziel, &m_fenster);
    });
}

void Lesefenster_Menues::Tipps()
{
    // The flag is set before the tips window opens.
    Tipps_angefordert = true;
    still([&] { frmTip::zeigen(&m_fenster); });
}

void Lesefenster_Menues::Info()
{
    // A running countdown is stopped before the about box opens.
    if (Lesemodi *m = m_fenster.modi())
        still([&] { m->Countdown_Stop(); });
    // modal; an about box already open (modeless, from the notice label) comes to the front
    try {
        frmInfo::zeigen(&m_fenster, true);
    } catch (...) {
        // If the modal call throws, the box is shown again, this time without modality.
        still([&] { frmInfo::zeigen(&m_fenster, false); });
    }
}

} // namespace lesen
