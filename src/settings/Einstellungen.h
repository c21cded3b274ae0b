#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace optionen {

// What the reading window offers to the loading and saving of its settings. The reading window
// implements it over its controls (dirVerzeichnis, filDatei, drvLaufwerk, txtAnzeige and picAnzeige,
// lblSprache, CMDialog); the tests implement it with plain members.
class EinstellungsZiel
{
public:
    virtual ~EinstellungsZiel() = default;

    // Maxi window (font size default 20) or Midi/Mini (14).
    virtual bool istMaxi() const = 0;

    // Colours of the file browser and the text field.
    virtual QColor verzeichnisHintergrund() const = 0;      // dirVerzeichnis
    virtual void setVerzeichnisHintergrund(const QColor &) = 0;
    virtual QColor verzeichnisVordergrund() const = 0;
    virtual void setVerzeichnisVordergrund(const QColor &) = 0;
    virtual QColor dateiHintergrund() const = 0;            // filDatei
    virtual void setDateiHintergrund(const QColor &) = 0;
    virtual QColor dateiVordergrund() const = 0;
    virtual void setDateiVordergrund(const QColor &) = 0;
    virtual QColor laufwerkHintergrund() const = 0;         // drvLaufwerk
    virtual void setLaufwerkHintergrund(const QColor &) = 0;
    virtual QColor laufwerkVordergrund() const = 0;
    virtual void setLaufwerkVordergrund(const QColor &) = 0;
    virtual QColor textHintergrund() const = 0;             // txtAnzeige
    // Sets the text field's back colour and that of the picture box behind it.
    virtual void setTextHintergrund(const QColor &) = 0;

    // The text field's font (name, size, bold, italic, underline, strikethrough).
    virtual QFont textSchrift() const = 0;
    virtual void setTextSchrift(const QFont &) = 0;

    // File browser. setVerzeichnis/setLaufwerk return false when the folder/drive does not exist;
    // a drive change moves the folder list to that drive's current folder.
    virtual QString verzeichnis() const = 0;
    virtual bool setVerzeichnis(const QString &pfad) = 0;
    virtual QString laufwerk() const = 0;
    virtual bool setLaufwerk(const QString &laufwerk) = 0;

    // Caret (selection start) of txtAnzeige, 0 = before the first character.
    virtual int caret() const = 0;
    virtual void setCaret(int pos) = 0;

    // The language label lblSprache; a changed caption runs the window's language change.
    virtual QString sprache() const = 0;
    virtual void setSprache(const QString &schluessel) = 0;

    // The text as rich text (txtAnzeige LoadFile/SaveFile, RTF). false on failure; a failed
    // save leaves the old file as it was (SafeFile).
    virtual bool textLaden(const QString &datei) = 0;
    virtual bool textSpeichern(const QString &datei) = 0;

    // Selects the whole text, gives it the colour, leaves nothing selected with the caret at 0.
    virtual void textGanzFaerben(const QColor &farbe) = 0;
    // Selects the whole text and gives it the font name and size; leaves nothing selected.
    virtual void textGanzSchrift(const QString &name, double punkte) = 0;
    // The text colour at the caret.
    virtual QColor textFarbeAmCaret() const = 0;

    // The window's common dialog. Font: preset with `schrift`/`farbe`; returns true and fills them
    // when the user confirms. Save: returns the chosen file, nullopt on cancel.
    struct SpeicherDialog
    {
        QString titel;
        QString filter;
        QString standardEndung;
        QString datei;
        int flags = 0;
    };
    virtual bool schriftDialog(QFont &schrift, QColor &farbe) = 0;
    virtual std::optional<QString> speicherDialog(const SpeicherDialog &angaben) = 0;
    // besitzer: the window the colour dialog comes up in front of (null: this window).
    virtual std::optional<QColor> farbDialog(const QColor &start, QWidget *besitzer) = 0;
};

// Name of the file that keeps the window text between runs, in the program folder.
QString DuvoDUV_Pfad();

// Restores the reading window's settings (section "Options"). Every step runs on its own: a
// missing DuvoDUV.bin or one bad value leaves only that step undone. Loads the options dialog
// first (speaker buttons, chkSpeichern, chkBegruessung take their keys).
void Einstellungen_laden(EinstellungsZiel &fenster);

// Writes the window's keys ("1".."15", "17", "18") and then its text through the save dialog
// (preset DuvoDUV.bin; cancelled = DuvoDUV.bin). false when the text could not be saved; the
// old file then stays as it was. Nothing is shown.
bool Speichern_der_Einstellungen(EinstellungsZiel &fenster);

// The font dialog for the whole text; writes "6" to "9" and "27" and gives the colour dialog's
// text sample the colour.
void Fontset_aufrufen(EinstellungsZiel &fenster);

// Gives the whole text the stored text colour "27" (default black).
void MyColor(EinstellungsZiel &fenster);

} // namespace optionen
