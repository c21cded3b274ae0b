#pragma once
// The reading window's menu bar and toolbar as tables: every item with its caption and shortcut,
// every toolbar key with its tooltip, image and the window sizes that show it, and the rules that
// enable the edit items when a menu opens. No widgets here; Menues.h builds them.

#include "startup/Aufloesung.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace lesen {

// A top menu of the menu bar.
struct Hauptmenue {
    const char *name;       // object name of the QMenu
    const char *text;       // caption
};

// One item of a top menu. A separator has the name "-"; "Do&kumente" is a submenu.
struct Menuepunkt {
    const char *menue;      // object name of its top menu
    const char *name;       // object name of the item's QAction ("-" for a separator)
    const char *text;       // caption
    const char *textMidi;   // caption in the Midi window when it differs (else nullptr)
    const char *taste;      // shortcut in portable text ("Ctrl+X", "Shift+Del", "F3"); "" for none
    bool untermenue = false;

    bool trenner() const { return name[0] == '-' && name[1] == 0; }
    QString beschriftung(Fenstergroesse g) const;
    QKeySequence tastenkuerzel() const;
};

// One key of the toolbar.
struct Toolbartaste {
    const char *key;        // the key's text, the handler tells keys apart by it
    const char *tooltip;    // nullptr: the key's text
    const char *bild;       // image in the Maxi window
    const char *bildKlein;  // image in the Midi and Mini windows (nullptr: the same)
    bool maxi, midi, mini;  // the sizes that show it
    const char *befehl;     // what it runs: a menu item's name or a key handler of its own ("tb...")

    bool in(Fenstergroesse g) const;
    QString bildname(Fenstergroesse g) const;
    QString tipp() const;
};

const QList<Hauptmenue> &Hauptmenues();
const QList<Menuepunkt> &Menuepunkte();
const QList<Toolbartaste> &Toolbartasten();
// The keys of one window size, in their order on the toolbar.
QList<Toolbartaste> Toolbartasten(Fenstergroesse g);

// The command a toolbar key runs; empty for a key the toolbar does not have. Keys are matched
// exactly: "Zwischenablage " with its trailing blank reads the clipboard, "Zwischenablage" is no key.
QString Toolbar_Befehl(const QString &key);

// The edit items' state when any top menu opens.
struct Menuezustand {
    bool einfuegen = true;              // "&Einfügen"
    bool zwischenablageLesen = true;    // "&Zwischenablage lesen"
    bool leeren = true;                 // "Lee&ren (der Zwischenablage)"
    bool hinzufuegen = true;            // "&Hinzufügen (zur Zwischenablage)"
    bool ausschneiden = true;           // "&Ausschneiden"
    bool kopieren = true;               // "&Kopieren"
    bool loeschen = true;               // "&Löschen"
    bool auswahlLesen = true;           // "A&uswahl lesen"
    bool vorCursorAuswaehlen = true;    // "v&or Cursor auswählen"
    bool liesVorCursor = true;          // "Lies alles vo&r Cursor"
};
// zwischenablageText: the clipboard holds text; auswahl: the text has a selection;
// caretAmAnfang: the caret stands at the start of the text.
Menuezustand Menue_Regeln(bool zwischenablageText, bool auswahl, bool caretAmAnfang);
// The state as pairs of item name and enabled flag.
QList<QPair<QString, bool>> Menuezustand_Punkte(const Menuezustand &z);

} // namespace lesen
