#pragma once
// The "&Bearbeiten" commands of the reading window: cut, copy, paste, delete, empty the
// clipboard, read the clipboard aloud, quotes collected on the clipboard or in the window, and
// the search window. Each command has a plain entry point for the menus, the pop-up menu and the
// toolbar; all of them act on the open reading window and do nothing without one.
//
//   Bearbeiten_Click(2);                        // "&Kopieren"
//   mnuZur_Zwischenablage_hinzufuegen();        // Ctrl+H: selection as a numbered quote
//   mnuZwischenablage_lesen();                  // F11
//   Text_suchen();                              // Ctrl+S, toolbar "Suchen"

#include <QString>

class QWidget;
namespace richtext { class TextField; }

namespace lesen {

// What the commands need of the open reading window. The reading window (frmLesen) is reached
// through an adapter; tests put a window of their own in its place.
class ZwischenablageZiel
{
public:
    virtual ~ZwischenablageZiel() = default;
    virtual QWidget *fenster() = 0;              // owner of the search window; minimised by the reader
    virtual richtext::TextField &txtAnzeige() = 0;
    virtual void textFokus() = 0;
    // The clipboard's word count and reading time (ZW_Woerter).
    virtual void ZW_Woerter() = 0;
    // Enables or disables "&Hinzufügen (zur Zwischenablage)".
    virtual void setHinzufuegenAktiv(bool aktiv) = 0;
    // The stored text colour over the whole text (MyColor).
    virtual void MyColor() = 0;
    // A selection set by the program; kept even while paragraph reading holds the caret.
    virtual void auswahlSetzen(int start, int laenge) = 0;
};

// The open reading window (nullptr when none is open). A target set here wins (tests).
ZwischenablageZiel *offenesZiel();
void setZwischenablageZiel(ZwischenablageZiel *ziel);

// ---- Edit commands ---------------------------------------------------------------------------
// One handler for items 1 "&Ausschneiden", 2 "&Kopieren", 3 "&Einfügen", 4 "&Löschen".
// Cut and copy put the selection on the clipboard; with nothing selected the clipboard stays as
// it is. After each, "&Hinzufügen (zur Zwischenablage)" is enabled.
void Bearbeiten_Click(int index);
inline void mnuAusschneiden() { Bearbeiten_Click(1); }
inline void mnuKopieren() { Bearbeiten_Click(2); }
inline void mnuEinfuegen() { Bearbeiten_Click(3); }
inline void mnuLoeschen() { Bearbeiten_Click(4); }
// Paste: the selection becomes the clipboard's plain text (never its formatting); then the stored
// text colour is applied to the whole text again. The caret stays behind the pasted text.
void Einfuegen_aus_Zwischenablage();
// "Lee&ren (der Zwischenablage)" (Shift+Del), toolbar "Löschen der Zwischenablage".
void mnuLoeschen_der_Zwischenablage();

// ---- Reading the clipboard ---------------------------------------------------------------------
// "&Zwischenablage lesen" (F11), toolbar "Zwischenablage ": ALLES_STOP, then Zwischenablage_vorlesen.
void mnuZwischenablage_lesen();
// Reads the clipboard's text with the chosen speaker; fewer than 3 characters (after trimming)
// beep and speak a notice instead.
void Zwischenablage_vorlesen();
inline const QString Zwischenablage_leer_Hinweis =
    QStringLiteral("Die Zwischenablage enthält im Moment keinen\\emp\\ sinnvollen \\emp\\ Text. ");

// ---- Quotes ------------------------------------------------------------------------------------
// Quote numbers are shared by both quote commands: 1, 2, 3 ... for the quotes actually added.
int Zitatnummer();
void setZitatnummer(int n);                     // tests; 0 starts again at 1
QString Zitatkopf(int nummer);                  // CR LF "......Zitat NR. n......" CR LF
QString Zitatrumpf(const QString &text);        // CR LF text CR LF CR LF
// Appends header and body to the clipboard's text; the clipboard's former text, or "" when it
// held no text (then nothing changes).
QString Zwischenablage_anhaengen(const QString &rumpf, const QString &kopf);
// Appends header and body to the open reading window's text.
void Text_anhaengen(const QString &rumpf, const QString &kopf);
// "&Hinzufügen (zur Zwischenablage)" (Ctrl+H): the selection as the next quote on the clipboard.
// True when it was added (the clipboard held text and something was selected).
bool mnuZur_Zwischenablage_hinzufuegen();
// The toolbar key "Zur Zwischenablage hinzufügen": as above, and a notice when the clipboard holds
// no text.
void Toolbar_Zur_Zwischenablage_hinzufuegen();
inline const QString Hinzufuegen_Hinweis = QStringLiteral(
    "Die Zwischenablage enthält im Moment keinen Text, zu dem Sie etwas \n"
    "hinzufügen können. Bitte kopieren Sie zunächst Text in die Zwischenablage.\n"
    "Dann können Sie mit dieser Funktion deren Inhalt beliebig erweitern. \n");
// "&Hinzufügen (zu Tormand)" of the clipboard reader: the clipboard's text as the next quote at the
// end of the reading window's text (countdown reading ends first). True when added (the clipboard
// held text).
bool Hinzufuegen_zu_Tormand();
// "Text &zu Tormand": the reading window's text becomes the clipboard's text (countdown reading
// ends first). Without clipboard text the window's text stays as it is (false).
bool Text_zu_Tormand();

// ---- Search ------------------------------------------------------------------------------------
// Where the next search starts: at the caret, or one behind the start of a selection (so that
// repeated searches step from match to match). -1 when not found. Case-sensitive.
int Suchposition(const QString &text, const QString &suche, int selStart, int selLength);
// One search in the open reading window: stops countdown reading, stops and hides the
// characters, selects the next match. Not found: the selection stays as it was; false.
bool Suchen_weiter(const QString &suche);
// "&Text suchen" (Ctrl+S), toolbar "Suchen": stops and hides the characters, opens frmSuchen
// modeless over the reading window (or brings the open one forward).
void Text_suchen();

} // namespace lesen
