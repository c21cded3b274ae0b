/*
 * Holds the constant tables behind the reading window's menu bar and toolbar, and the small
 * lookups over them. Each table is a function-local static built on its first call and returned by
 * reference, so all callers share one list for the whole run. Toolbartasten(g) filters the full
 * key list by window size and keeps its order. Toolbar_Befehl maps a key's text to the command
 * name that the menu builder dispatches. Menue_Regeln turns three facts about clipboard, selection
 * and caret into enable flags, and Menuezustand_Punkte pairs those flags with item names so that a
 * caller can apply them to actions by name.
 */
#include "reading/menus/MenueTabelle.h"

namespace lesen {

// Only the Midi window uses the alternative caption, and only when the row has one. For example,
// "mnuvor_Cursor_auswaehlen" reads "vo&r Cursor auswählen" in Midi and "v&or Cursor auswählen" in
// Maxi and Mini.
QString Menuepunkt::beschriftung(Fenstergroesse g) const
{
    if (g == Fenstergroesse::Midi && textMidi)
        return QString::fromUtf8(textMidi);
    return QString::fromUtf8(text);
}

// Portable text parses the same on every platform. The "" of items without a key gives an empty
// sequence, which aktionFuer in the builder skips.
QKeySequence Menuepunkt::tastenkuerzel() const
{
    return QKeySequence::fromString(QString::fromLatin1(taste), QKeySequence::PortableText);
}

bool Toolbartaste::in(Fenstergroesse g) const
{
    // Each size reads its own flag from the row.
    switch (g) {
    case Fenstergroesse::Maxi: return maxi;
    case Fenstergroesse::Midi: return midi;
    case Fenstergroesse::Mini: return mini;
    }
    // Reached only for a value outside the three enumerators, because the switch covers all of
    // them.
    return false;
}

QString Toolbartaste::bildname(Fenstergroesse g) const
{
    // Maxi always takes bild. The smaller sizes take bildKlein when the row sets it, so
    // "Satzweise" shows "Satzweise21" in Maxi and "Satzweise2" in Midi and Mini.
    return QString::fromLatin1(g != Fenstergroesse::Maxi && bildKlein ? bildKlein : bild);
}

// A null tooltip falls back to the key's text: "Neu" shows "Neu", while "Lesezeit" shows "Lesezeit
// ausrechnen".
QString Toolbartaste::tipp() const { return QString::fromUtf8(tooltip ? tooltip : key); }

const QList<Hauptmenue> &Hauptmenues()
{
    // The order here is the order of the menu bar from left to right. The first field is the
    // object name that every Menuepunkt row names as its menu.
    static const QList<Hauptmenue> l = {
        {"mnuDatei", "&Datei"},
        {"MenuBearbeiten", "&Bearbeiten"},
        {"mnuOptionenMenue", "&Optionen"},
        {"mnuExtras", "E&xtras"},
        {"mnuFragezeichen", "&?"},
    };
    return l;
}

const QList<Menuepunkt> &Menuepunkte()
{
    // Rows are in display order within each top menu, and their first field must equal a
    // Hauptmenue name, because the builder finds the QMenu by it. "-" rows become separators. The
    // sixth field marks "Do&kumente" as the only submenu. The four rows mnuVorlesen, mnuPause,
    // mnuStop and mnuBeenden reuse the window's own actions.
    static const QList<Menuepunkt> l = {
        {"mnuDatei", "mnuOeffnen", "&Öffnen", nullptr, "F3"},
        {"mnuDatei", "mnuSpeichern", "&Speichern", nullptr, "F4"},
        {"mnuDatei", "mnuDokumente", "Do&kumente", nullptr, "", true},
        {"mnuDatei", "mnuDrucken", "&Drucken", nullptr, "Ctrl+D"},
        {"mnuDatei", "-", "-", nullptr, ""},
        {"mnuDatei", "mnuSofortlesen", "&Sofortlesen", nullptr, "F8"},
        {"mnuDatei", "-", "-", nullptr, ""},
        {"mnuDatei", "mnuBeenden", "&Beenden", nullptr, "Ctrl+F4"},

        {"MenuBearbeiten", "mnuAusschneiden", "&Ausschneiden", nullptr, "Ctrl+X"},
        {"MenuBearbeiten", "mnuKopieren", "&Kopieren", nullptr, "Ctrl+C"},
        {"MenuBearbeiten", "mnuEinfuegen", "&Einfügen", nullptr, ""},
        {"MenuBearbeiten", "mnuLoeschen", "&Löschen", nullptr, "Ctrl+Y"},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnuSuchen", "&Text suchen", nullptr, "Ctrl+S"},
        {"MenuBearbeiten", "mnuLoeschen_der_Zwischenablage", "Lee&ren (der Zwischenablage)", nullptr, "Shift+Del"},
        {"MenuBearbeiten", "mnuZur_Zwischenablage_hinzufuegen", "&Hinzufügen (zur Zwischenablage)", nullptr, "Ctrl+H"},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnuAlles_auswaehlen", "Alles a&uswählen", nullptr, "Ctrl+A"},
        {"MenuBearbeiten", "mnuvor_Cursor_auswaehlen", "v&or Cursor auswählen", "vo&r Cursor auswählen", ""},
        {"MenuBearbeiten", "mnunachCursor_auswaehlen", "&nach Cursor auswählen", nullptr, ""},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnulies_vor_Cursor", "Lies alles vo&r Cursor", nullptr, "Ctrl+R"},
        {"MenuBearbeiten", "mnuLesen_ab_Cursor", "Lies alles a&b Cursor", nullptr, "Ctrl+B"},
        {"MenuBearbeiten", "mnuMarkierung_lesen", "A&uswahl lesen", nullptr, "Ctrl+L"},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnuDauerlesefunktion", "&Dauerlesefunktion (Satzweise)", nullptr, "F2"},
        {"MenuBearbeiten", "mnuCountdownlesefunktion", "&Countdown - Lesefunktion", nullptr, "F7"},
        {"MenuBearbeiten", "mnuZwischenablage_lesen", "&Zwischenablage lesen", nullptr, "F11"},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnuVorlesen", "&Vorlesen", nullptr, "F12"},
        {"MenuBearbeiten", "mnuPause", "&Pause", nullptr, "F9"},
        {"MenuBearbeiten", "-", "-", nullptr, ""},
        {"MenuBearbeiten", "mnuStop", "&Stop          ------>    \"ESC\"", nullptr, ""},

        {"mnuOptionenMenue", "mnuOptionen", "&Optionen", nullptr, "Ctrl+O"},
        {"mnuOptionenMenue", "-", "-", nullptr, ""},
        {"mnuOptionenMenue", "mnuFontset", "&Fontset", nullptr, "Ctrl+F"},
        {"mnuOptionenMenue", "mnuFarben", "F&arben", nullptr, "Ctrl+E"},

        {"mnuExtras", "mnuTextverarbeitung", "&Textverarbeitung", nullptr, "Ctrl+T"},
        {"mnuExtras", "mnuWebbrowser", "&Webbrowser", nullptr, "Ctrl+I"},
        {"mnuExtras", "mnuEMail", "&E-Mail Programm", nullptr, "F5"},
        {"mnuExtras", "-", "-", nullptr, ""},
        {"mnuExtras", "mnuRecorder", "&Recorder", nullptr, "F6"},

        {"mnuFragezeichen", "mnuHilfe", "&Hilfe", nullptr, "F1"},
        {"mnuFragezeichen", "mnuEinfuehrung", "&Einführung", nullptr, "Ctrl+F1"},
        {"mnuFragezeichen", "mnuWebsite", "&Website", nullptr, "Ctrl+W"},
        {"mnuFragezeichen", "mnuTipps", "&Tipps && Tricks", nullptr, ""},
        {"mnuFragezeichen", "-", "-", nullptr, ""},
        {"mnuFragezeichen", "mnuReparieren", "Erkennen und &Reparieren", nullptr, "Ctrl+F2"},
        {"mnuFragezeichen", "-", "-", nullptr, ""},
        {"mnuFragezeichen", "mnuLaudatio", "&Laudatio", nullptr, ""},
        {"mnuFragezeichen", "mnuInfo", "&Info", nullptr, ""},
    };
    return l;
}

const QList<Toolbartaste> &Toolbartasten()
{
    // The order here is the toolbar order. The fields are: text, tooltip, Maxi image, small image,
    // the Maxi/Midi/Mini flags, and the command. Commands starting with "tb" have handlers of
    // their own; all others are menu item names run through the same dispatch as the menu.
    static const QList<Toolbartaste> l = {
        {"Neu", nullptr, "New", nullptr, true, true, true, "tbNeu"},
        {"Öffnen", nullptr, "Open", nullptr, true, true, true, "mnuOeffnen"},
        {"Speichern", nullptr, "Save", nullptr, true, true, true, "mnuSpeichern"},
        {"Drucken", nullptr, "Print", nullptr, true, true, true, "tbDrucken"},
        {"Löschen", nullptr, "Delete", nullptr, true, true, false, "tbLoeschen"},
        {"Löschen der Zwischenablage", nullptr, "Note11", nullptr, true, false, false, "tbLoeschen_der_Zwischenablage"},
        {"Ausschneiden", nullptr, "Cut", nullptr, true, true, false, "tbAusschneiden"},
        {"Zur Zwischenablage hinzufügen", nullptr, "Note04", nullptr, true, false, false,
         "tbZur_Zwischenablage_hinzufuegen"},
        {"Kopieren", nullptr, "Copy", nullptr, true, true, false, "tbKopieren"},
        {"Einfügen", nullptr, "Paste", nullptr, true, true, false, "tbEinfuegen"},
        {"Suchen", nullptr, "Suchen", nullptr, true, true, true, "mnuSuchen"},
        {"Einstellungen", nullptr, "wrench", nullptr, true, true, true, "tbEinstellungen"},
        {"Fontset", nullptr, "font02", nullptr, true, true, true, "mnuFontset"},
        {"Lesezeit", "Lesezeit ausrechnen", "timer01", nullptr, true, true, true, "tbLesezeit"},
        {"Markierten Text lesen", nullptr, "erase02", nullptr, true, true, true, "mnuMarkierung_lesen"},
        {"Zwischenablage ", "Zwischenablage vorlesen", "volume02", nullptr, true, true, true, "mnuZwischenablage_lesen"},
        {"Satzweise", "Satzweise lesen", "Satzweise21", "Satzweise2", true, true, true, "mnuDauerlesefunktion"},
        {"Countdown", "Countdown Lesen", "Countdown1", "Countdown", true, true, true, "mnuCountdownlesefunktion"},
        {"Sprechen", "Text vorlesen", "volume01", nullptr, true, true, true, "mnuVorlesen"},
        {"Pause", nullptr, "CUP3", nullptr, true, true, true, "tbPause"},
        {"Stop", nullptr, "trffc14", nullptr, true, true, true, "mnuStop"},
        {"Textverarbeitung", nullptr, "Pencil04", nullptr, true, true, false, "mnuTextverarbeitung"},
    };
    return l;
}

QList<Toolbartaste> Toolbartasten(Fenstergroesse g)
{
    // Filtering keeps the table order. Of the 22 keys, Midi drops the two clipboard keys shown
    // only in Maxi and keeps 20. Mini drops the 7 rows whose mini flag is false and keeps 15.
    QList<Toolbartaste> r;
    for (const Toolbartaste &t : Toolbartasten())
        if (t.in(g))
            r << t;
    return r;
}

QString Toolbar_Befehl(const QString &key)
{
    // Searches the whole table whatever the size, and the first exact match wins. Checking that
    // the current window's toolbar has the key is left to the caller.
    for (const Toolbartaste &t : Toolbartasten())
        if (key == QString::fromUtf8(t.key))
            return QString::fromLatin1(t.befehl);
    // An empty result means the text names no key in any size.
    return QString();
}

Menuezustand Menue_Regeln(bool zwischenablageText, bool auswahl, bool caretAmAnfang)
{
    // The struct's defaults are all true, and this function overwrites each of its ten fields.
    Menuezustand z;
    // clipboard: paste, read and empty need text; adding a quote needs text and a selection
    z.einfuegen = z.zwischenablageLesen = z.leeren = zwischenablageText;
    // Example: the clipboard holds text, nothing is selected and the caret is at 0. Then paste,
    // clipboard reading and emptying are on, adding is off, the four selection items are off, and
    // both "before caret" items are off.
    z.hinzufuegen = zwischenablageText && auswahl;
    // selection
    z.ausschneiden = z.kopieren = z.loeschen = z.auswahlLesen = auswahl;
    // caret
    z.vorCursorAuswaehlen = z.liesVorCursor = !caretAmAnfang;
    return z;
}

QList<QPair<QString, bool>> Menuezustand_Punkte(const Menuezustand &z)
{
    // The names must equal the Menuepunkte names, since callers look up actions by them. A name
    // with no action is skipped there.
    return {
        {QStringLiteral("mnuEinfuegen"), z.einfuegen},
        {QStringLiteral("mnuZwischenablage_lesen"), z.zwischenablageLesen},
        {QStringLiteral("mnuLoeschen_der_Zwischenablage"), z.leeren},
        {QStringLiteral("mnuZur_Zwischenablage_hinzufuegen"), z.hinzufuegen},
        {QStringLiteral("mnuAusschneiden"), z.ausschneiden},
        {QStringLiteral("mnuKopieren"), z.kopieren},
        {QStringLiteral("mnuLoeschen"), z.loeschen},
        {QStringLiteral("mnuMarkierung_lesen"), z.auswahlLesen},
        {QStringLiteral("mnuvor_Cursor_auswaehlen"), z.vorCursorAuswaehlen},
        {QStringLiteral("mnulies_vor_Cursor"), z.liesVorCursor},
    };
}

} // namespace lesen
