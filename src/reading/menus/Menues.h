#pragma once
// The reading window's menu bar and toolbar: every command of the window by menu, shortcut and
// toolbar key, in all three window sizes.
//
//   Menues_einrichten();          // once, before the reading window opens (the program's main)
//   ... Lesefenster_oeffnen(g);   // the window builds its menus and keys through the hook
//   Lesefenster_Menues *m = Lesefenster_Menues::von(*frmLesen::offen());
//   m->Toolbar1_ButtonClick("Zwischenablage ");   // a key by its text
//
// The menu shortcuts win over the text field's own key bindings (Ctrl+C copies through the menu
// command, Ctrl+A selects through it, Shift+Del empties the clipboard). The edit items are
// enabled by the clipboard, the selection and the caret when a menu opens and again before one
// of their shortcuts acts.

#include "common/NichtVorhanden.h"
#include "reading/menus/MenueTabelle.h"
#include "reading/modes/LeseFenster.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;
namespace optionen { class EinstellungsZiel; }
namespace dokumente {
class DokumentHistorie;
class DokumentImport;
class DokumentMenue;
struct SpeicherDialogZustand;
}

namespace lesen {

class frmLesen;

// Where the commands of one reading window lead outside it. The defaults are the program's own
// windows and programs; parts not yet in the program show a message saying so. Tests and later
// parts put their own entries in (Lesefenster_Menues::ziele()).
struct MenueZiele {
    std::function<void(frmLesen &)> oeffnen;          // "&Öffnen" (F3)
    std::function<void(frmLesen &)> speichern;        // "&Speichern" (F4)
    std::function<void(frmLesen &)> drucken;          // "&Drucken" (Ctrl+D)
    std::function<void(frmLesen &)> textverarbeitung; // "&Textverarbeitung" (Ctrl+T)
    std::function<void(frmLesen &)> webbrowser;       // "&Webbrowser" (Ctrl+I)
    std::function<void(frmLesen &)> email;            // "&E-Mail Programm" (F5)
    std::function<void(frmLesen &)> hilfe;            // "&Hilfe" (F1)
    // Starts a program detached, with no arguments and no shell. False when it did not start.
    std::function<bool(const QString &programm)> programmStarten;
    // Sees every command (menu item name or toolbar handler "tb...") before it runs; true means
    // it was handled here and the command itself does not run (tests).
    std::function<bool(const QString &befehl)> beobachter;
};

// Installs the builder into frmLesen::dienste().menuesBauen.
void Menues_einrichten();
// Builds the menus and the toolbar keys of one window (the hook calls it).
void Menues_bauen(frmLesen &fenster);


// The recorder program: its path in the program folder and the start (a failure says so in a
// message box) through `starten` (empty: detached, no arguments, no shell). True when it started.
QString Recorder_Pfad();
bool Recorder_starten(QWidget *eltern = nullptr, const std::function<bool(const QString &)> &starten = {});
QString Recorder_Startfehler_Text(const QString &pfad);

// The menus and toolbar keys of one reading window (a child of the window).
class Lesefenster_Menues : public QObject
{
    Q_OBJECT
public:
    explicit Lesefenster_Menues(frmLesen &fenster);
    ~Lesefenster_Menues() override;

    static Lesefenster_Menues *von(const frmLesen &fenster);

    frmLesen &fenster() const { return m_fenster; }
    // The targets of this window's commands; an empty entry means the default.
    MenueZiele &ziele() { return m_ziele; }
    QMenu *menue(const QString &name) const;          // a top menu or "mnuDokumente"
    QAction *punkt(const QString &name) const;        // a menu item by its name
    QAction *taste(const QString &key) const;         // a toolbar key by its text
    QList<QAction *> tasten() const;                  // the toolbar keys in their order

    // The toolbar's key handler, by the key's text.
    void Toolbar1_ButtonClick(const QString &key);
    // Runs a command by name (menu item or "tb..." key handler); failures are ignored.
    void ausfuehren(const QString &befehl);
    // The opening of a top menu: the history caption (file menu) and the edit items' rules.
    void Menue_oeffnen(const QString &menue);
    void Regeln_anwenden();
    // The right mouse button in the text: the "&Bearbeiten" menu pops up at a screen position with
    // the edit items enabled as the reading modes found them.
    void Bearbeiten_Popup(const BearbeitenMenue &zustand, QPoint globalPos);

    dokumente::DokumentHistorie &historie() const { return *m_historie; }
    dokumente::DokumentImport &dokumentImport() const { return *m_import; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void menuesAufbauen();
    void toolbarAufbauen();
    void befehleEintragen();
    void filterEinsetzen();
    QAction *aktionFuer(const QKeySequence &taste) const;
    void browserZu(const QString &datei);

    // Handlers of this window.
    void Neu();
    void Tb_Loeschen();
    void Tb_Ausschneiden(bool loeschen);
    void Tb_Loeschen_der_Zwischenablage();
    void Tb_Pause();
    void Optionen_zeigen();
    void Fontset();
    void Farben();
    void Tipps();
    void Info();

    frmLesen &m_fenster;
    MenueZiele m_ziele;
    QHash<QString, QMenu *> m_menues;
    QHash<QString, QAction *> m_punkte;
    QList<QAction *> m_tasten;
    QHash<QString, std::function<void()>> m_befehle;
    std::unique_ptr<dokumente::DokumentHistorie> m_historie;
    struct Importfenster;
    std::unique_ptr<Importfenster> m_importFenster;
    std::unique_ptr<dokumente::DokumentImport> m_import;
    dokumente::DokumentMenue *m_dokumentMenue = nullptr;
    std::unique_ptr<dokumente::SpeicherDialogZustand> m_speichern;
    QString m_zeichenVorher;   // the character count shown before a large file was read
    bool m_regelnAus = false;   // the pop-up brings its own state
    optionen::EinstellungsZiel *m_farbziel = nullptr;   // this window as the colour dialog's target
};

} // namespace lesen
