#pragma once
// What the reading modes need from the open reading window (frmLesen in any of its three sizes).
// The window implements this interface and owns one Lesemodi (Lesemodi.h) that drives the modes.
//
// Everything here is a thin forward to the window's controls and its characters. The stop
// routines are the speech control's (speech/Sprachsteuerung.h), the options, counts and pause
// controls live in the reading state (reading/core/Lesezustand.h). The modes never touch a widget of the window
// in any other way.

#include <QPoint>
#include <QString>

namespace richtext { class TextModel; }

namespace lesen {

// Which items of the "&Bearbeiten" menu the right mouse button enables before it pops up.
struct BearbeitenMenue
{
    bool einfuegen = false;          // "&Einfügen", "&Zwischenablage lesen", "Lee&ren (der Zwischenablage)"
    bool hinzufuegen = false;        // "&Hinzufügen (zur Zwischenablage)"
    bool auswahl = false;            // "&Ausschneiden", "&Kopieren", "&Löschen", "A&uswahl lesen"
    bool vorCursor = false;          // "v&or Cursor auswählen", "Lies alles vo&r Cursor"
};

class LeseFenster
{
public:
    virtual ~LeseFenster() = default;

    // --- Controls --------------------------------------------------------------------------
    // The text of the text field. The modes read and set text and selection on it; the window
    // hands the field's events to the modes (Lesemodi::txtAnzeige_SelChange() and the others).
    virtual richtext::TextModel &anzeigeText() = 0;
    // Focus to the text field (SetFocus).
    virtual void textFokus() = 0;
    // The lock of countdown reading: false disables the text field against the user (the
    // program can still change its text and selection). While it is disabled, mouse presses on
    // the text area go to Lesemodi::picAnzeige_MouseDown.
    virtual void setTextAktiv(bool aktiv) = 0;
    // Line (from 0) that holds the given character position, as the text field lays the text
    // out; a position past the end counts as the last line.
    virtual int zeileVonZeichen(int position) = 0;

    // Pops the "&Bearbeiten" menu up at the mouse (screen position) with the items enabled as given.
    virtual void bearbeitenMenue(const BearbeitenMenue &zustand, QPoint globalPos) = 0;

    // --- Characters and speaking -------------------------------------------------------------
    // "Activated": the chosen character is asked to Activate and shown when that is not True.
    virtual void figurAktivieren() = 0;
    // Worttext := text; Mann3 (male) or Frau3 (female) speaks it.
    virtual void Worttext_sprechen(const QString &text) = 0;
    // The selection slot Auswahltext (set on a mouse move over the text, read by "A&uswahl lesen").
    virtual QString Auswahltext() const = 0;
    virtual void setAuswahltext(const QString &text) = 0;
    // "A&uswahl lesen" with the slot as it stands: male: zozu.Hide(fast), peedy.Show, Mann2,
    // peedy.Hide; female: peedy.Hide, zozu.Show, Frau2, zozu.Hide(fast).
    virtual void Auswahltext_sprechen() = 0;
    // Lesetext := text; Textsprechen.
    virtual void Lesetext_sprechen(const QString &text) = 0;
    // LESEN_DES_ABSATZES: lblSprecher by the chosen speaker, Show, and one Speak of the
    // speech-tag prefix followed by the text, never cut into pieces.
    virtual void LESEN_DES_ABSATZES(const QString &text) = 0;
    // The speaker's caret picture.
    virtual void Cursor_Peedy() = 0;
    // The polled audio status (Agent1.AudioOutput.Status): 0 idle, anything else busy.
    virtual int audioStatus() = 0;

    // --- Messages ----------------------------------------------------------------------------
    // An information box through the dialog service (MsgBox with vbInformation).
    virtual void hinweis(const QString &text) = 0;
};

} // namespace lesen
