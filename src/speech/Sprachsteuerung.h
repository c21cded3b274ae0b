#pragma once
// Speech control: the stop routines, the speak service, the speaker and the output language of
// the open reading window, and the characters' visibility.
//
// Other windows reach the characters only through these functions; with no reading window open
// every one of them does nothing.
//
//   Ansage_sprechen("Es ist zwölf Uhr.");   // the chosen speaker says it (queued, not cut)
//   Alles_stoppen();                         // as the Stop button: every reading mode ends
//
// The open reading window is handed over once (Sprachanmeldung): its speech side, its reading
// modes, which the stop routines reset without this library knowing them, and the reading state,
// which holds the speaker, the output language and the pause controls.

#include <QString>
#include <QStringList>
#include <functional>

namespace lesen { class Lesezustand; }
namespace sprache {

class SprachFenster;
class Lesemodi_Anbindung;

// --- The open reading window ------------------------------------------------------------------
// What the speech control works on while a reading window is open. `waehlen` chooses a new
// speaker as the options window's speaker buttons do; empty: the speech control's own choice
// (stop, speaker label, the reading state's speaker, keys "17"/"18").
struct Sprachanbindung {
    SprachFenster *fenster = nullptr;
    Lesemodi_Anbindung *modi = nullptr;   // nullptr: none (the stop routines skip the modes)
    lesen::Lesezustand *zustand = nullptr;       // nullptr: the program's reading state
    std::function<void(bool mann)> waehlen;
};
// Hands the window over for as long as it lives; at its end the speech control has none again.
class Sprachanmeldung
{
public:
    explicit Sprachanmeldung(Sprachanbindung anbindung);
    ~Sprachanmeldung();
    Sprachanmeldung(const Sprachanmeldung &) = delete;
    Sprachanmeldung &operator=(const Sprachanmeldung &) = delete;
};

// --- Stop routines of the open reading window ------------------------------------------------
// STOP_SPRACHAUSGABE: both characters StopAll, paragraph reading reset, continuous reading off;
//                     the pause controls stay as they are.
// ALLES_STOP:         as STOP_SPRACHAUSGABE, and the pause controls go back to "&Pause",
//                     released and disabled (Stop button, Esc, menu, toolbar, double-click on a
//                     character).
// STOP_Agenten:       each active character (Peedy, then Girl) is stopped and hidden, and
//                     continuous reading is switched off with it.
// Stop_Alle:          only the chosen speaker: StopAll when it is active, otherwise Show.
void STOP_SPRACHAUSGABE();
void ALLES_STOP();
void STOP_Agenten();
void Stop_Alle();

// --- Program-wide services ---------------------------------------------------------------------
// The chosen speaker shows itself and speaks the voice-tagged text behind what it has queued.
// The text is not cut, nothing is stopped, the speaker is not hidden afterwards.
void Ansage_sprechen(const QString &text);
void Alles_stoppen();     // ALLES_STOP of the open window
void Agenten_stoppen();   // STOP_Agenten of the open window

// --- Visibility of the characters (settings key "19": 1 normal size, else 1 x 1 pixel) -------
void Figur_einstellen();
void Figur_sichtbar();
void Figur_unsichtbar();

// --- Speaker -------------------------------------------------------------------------------
// The chosen speaker, as the reading state holds it.
bool Mann_gewaehlt();
// Click on the speaker label: countdown ends, the other character takes over (the option is set,
// which stores keys "17"/"18"), continuous reading off, caret picture, word count refreshed.
void Sprecher_wechseln();
// Speaker label of the open window ("Peedy" / "Girl"); empty without a window.
QString Sprecherlabel();
void Sprecherlabel_setzen(const QString &name);
// The speaker's caret picture in the text field.
void Cursor_Peedy();

// --- Output language ---------------------------------------------------------------------
// The nine keys in the order of the language list.
QStringList Sprachschluessel();
// The output language of the open window ("DEUTSCH" without a window).
QString Sprachlabel();
// Writes the key into the reading state's language; a real change runs the language change:
// speech stopped, language identifier and engine mode set on both characters; an unknown key
// becomes "DEUTSCH". The options window follows the state (its label, button and voice set).
void Sprachlabel_setzen(const QString &schluessel);
// Refills the hidden language list with the installed languages of the reading state.
void Sprachen_installierte();

// --- Reading modes as the speech control sees them --------------------------------------------
class Lesemodi_Anbindung
{
public:
    virtual ~Lesemodi_Anbindung() = default;
    virtual void Absatzlesen_zuruecksetzen() = 0;  // cmdRedim
    virtual void Countdown_Stop() = 0;
    virtual void Dauerlesen_aus() = 0;             // chkDauerlesen unchecked, Dauerlesen false
    virtual void Absatzlesen_starten() = 0;        // cmdSplit: paragraph reading from the caret
    virtual void Pause_umschalten() = 0;           // cmdPause
    virtual bool Pausiert() const = 0;             // Pause
    virtual void Worte_zaehlen() {}                // word count and reading time of the whole text
};
Lesemodi_Anbindung *lesemodiAnbindung();   // the open window's modes (nullptr: none)

// --- Reading commands of the window --------------------------------------------------------
void Vorlesen();        // "&Vorlesen" (F12)
void Pause_Befehl();    // "&Pause" (F9)

} // namespace sprache
