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
// The reading modes are reached through setLesemodiAnbindung() so the stop routines can reset them
// without this library knowing them.

#include <QString>
#include <QStringList>
#include <functional>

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
// The chosen speaker: the options window's optMann / optFrau when it has registered itself
// (setSprecherwahl), otherwise a value kept here (male at start).
bool Mann_gewaehlt();
// Click on the speaker label: countdown ends, the other character takes over (the option is set,
// which stores keys "17"/"18"), continuous reading off, caret picture, word count refreshed.
void Sprecher_wechseln();
// Speaker label of the open window ("Peedy" / "Girl"); empty without a window.
QString Sprecherlabel();
void Sprecherlabel_setzen(const QString &name);
// The speaker's caret picture in the text field.
void Cursor_Peedy();

// How the speech control reads and sets the live speaker choice. The options window registers
// itself; setting must run its click handling (stop, store "17"/"18", speaker label).
struct Sprecherwahl {
    std::function<bool()> mannGewaehlt;
    std::function<void(bool mann)> waehlen;
};
void setSprecherwahl(const Sprecherwahl &w);   // an empty struct goes back to the built-in choice

// --- Output language ---------------------------------------------------------------------
// The nine keys in the order of the language list.
QStringList Sprachschluessel();
// Caption of the open window's language label ("DEUTSCH" without a window).
QString Sprachlabel();
// Writes the key into the language label; a real change runs the language change: voice set
// loaded, speech stopped, language identifier and engine mode set on both characters; an
// unknown key becomes "DEUTSCH".
void Sprachlabel_setzen(const QString &schluessel);
// Refills the hidden language list with the installed languages.
void Sprachen_installierte();

// What the language change needs of the options window (registered by it). Each may be empty.
struct Sprachoptionen {
    std::function<QStringList()> installierteSprachen;           // keys of enabled languages
    std::function<void(const QString &schluessel)> spracheGesetzt; // its label and language button
    std::function<void()> stimmenAuslesen;                        // Stimmen_auslesen
};
void setSprachoptionen(const Sprachoptionen &o);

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
void setLesemodiAnbindung(Lesemodi_Anbindung *m);   // nullptr: none (the stop routines skip the modes)
Lesemodi_Anbindung *lesemodiAnbindung();

// --- Reading commands of the window --------------------------------------------------------
void Vorlesen();        // "&Vorlesen" (F12)
void Pause_Befehl();    // "&Pause" (F9)
