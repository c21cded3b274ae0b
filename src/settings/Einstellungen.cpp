/*
 * Loads, saves and changes the reading window's settings through the EinstellungsZiel interface,
 * reading and writing keys with the Optionen helpers. Loading walks fixed steps: speaker and
 * reading options, the saved text, colours, font, folder and drive, drive colours, caret and
 * language. Most steps set a value only when a readable one comes back, so one bad key leaves only
 * that setting as it was. Saving writes every key first and then the text through the window's
 * save dialog, keeping DuvoDUV.bin current. The font routine applies the font dialog's result to
 * the whole text and writes the font keys and the text colour at once.
 */
#include "settings/Einstellungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/AppPfad.h"
#include "reading/core/Lesezustand.h"
#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"

using lesen::Lesezustand;
using lesen::lesezustand;

using einstellungsspeicher::SettingsStore;

using gemeinsam::AppPfad;
using gemeinsam::Benutzerdatenordner;
using gemeinsam::ProgrammName;

namespace optionen {

// The path is the user data folder followed directly by the file name.
QString DuvoDUV_Pfad() { return Benutzerdatenordner() + QStringLiteral("DuvoDUV.bin"); }

namespace {

// Reads the key, with standard handed to FarbeLesen as the fallback, and calls the setter through
// the member pointer only when a colour comes back.
void farbeAnwenden(const char *key, long long standard, EinstellungsZiel &f,
                   void (EinstellungsZiel::*setter)(const QColor &))
{
    if (auto c = FarbeLesen(QLatin1String(key), standard))
        (f.*setter)(*c);
}

} // namespace

void Einstellungen_laden(EinstellungsZiel &fenster)
{
    using namespace Optionen;
    // 1. Speaker (the options dialog loads first).
    frmOptionen &opt = frmOptionen::instanz();
    // Each speaker button takes the stored value only when it reads as a boolean. An unreadable
    // key leaves the dialog's state as it was.
    if (auto mann = LeseBool(QLatin1String(OptKey::Mann)))
        opt.setMann(*mann);
    if (auto frau = LeseBool(QLatin1String(OptKey::Frau)))
        opt.setFrau(*frau);

    // 2. Options.
    Lesezustand &zustand = lesezustand();
    // Any non-zero number turns the option on, and an unreadable value leaves the option
    // unchanged.
    if (auto v = LeseZahl(QLatin1String(OptKey::TextSpeichern)))
        zustand.setOption(Lesezustand::TextSpeichern, *v != 0);
    if (auto v = LeseZahl(QLatin1String(OptKey::Begruessung)))
        zustand.setOption(Lesezustand::Begruessung, *v != 0);

    // 3. The text of the last close. Missing or damaged: the rest is restored all the same.
    const bool textVerlangt = zustand.option(Lesezustand::TextSpeichern);
    // textGeladen records whether the load succeeded, and the text background step below depends
    // on it.
    bool textGeladen = false;
    if (textVerlangt && QFileInfo::exists(DuvoDUV_Pfad()))
        textGeladen = fenster.textLaden(DuvoDUV_Pfad());

    // 4. Colours.
    farbeAnwenden(OptKey::VerzeichnisHintergrund, 0, fenster,
                  &EinstellungsZiel::setVerzeichnisHintergrund);
    farbeAnwenden(OptKey::VerzeichnisVordergrund, 0xFFFF, fenster,
                  &EinstellungsZiel::setVerzeichnisVordergrund);
    farbeAnwenden(OptKey::DateiHintergrund, 0x400000, fenster,
                  &EinstellungsZiel::setDateiHintergrund);
    farbeAnwenden(OptKey::DateiVordergrund, 0xFFFFFF, fenster,
                  &EinstellungsZiel::setDateiVordergrund);
    // Without a stored text colour the load's own default (&H80FFFF) comes in only behind a saved
    // text; at the first start the text keeps the window's first colour (&HC0FFFF).
    if (SettingsStore::Exists(ProgrammName(), QLatin1String(Abschnitt), QLatin1String(OptKey::TextHintergrund))
        || !textVerlangt || textGeladen)
        farbeAnwenden(OptKey::TextHintergrund, StandardTextHintergrundLaden, fenster,
                      &EinstellungsZiel::setTextHintergrund);

    // 5. Font; each part on its own.
    QFont schrift = fenster.textSchrift();
    // Starts from the window's current font, so each part that does not read keeps its present
    // value.
    if (auto fett = LeseBool(QLatin1String(OptKey::Fett)))
        schrift.setBold(*fett);
    const QString name = Lesen(QLatin1String(OptKey::Schriftname));
    if (!name.trimmed().isEmpty())
        schrift.setFamily(name);
    // The size falls back to the Maxi or Midi/Mini default when the key is missing. Values that do
    // not convert, are not positive or exceed 1638 points are ignored.
    const auto groesse = AlsGroesse(
        Lesen(QLatin1String(OptKey::Schriftgroesse),
              Standard(QLatin1String(OptKey::Schriftgroesse), fenster.istMaxi())));
    if (groesse && *groesse > 0 && *groesse <= 1638)
        schrift.setPointSizeF(*groesse);
    if (auto kursiv = LeseBool(QLatin1String(OptKey::Kursiv)))
        schrift.setItalic(*kursiv);
    fenster.setTextSchrift(schrift);

    // 6. Folder, then drive.
    fenster.setVerzeichnis(Lesen(QLatin1String(OptKey::Verzeichnis), AppPfad()));
    fenster.setLaufwerk(Lesen(QLatin1String(OptKey::Laufwerk), AppPfad()));

    // 7. Drive list colours.
    farbeAnwenden(OptKey::LaufwerkVordergrund, 0, fenster,
                  &EinstellungsZiel::setLaufwerkVordergrund);
    farbeAnwenden(OptKey::LaufwerkHintergrund, 0xFFFFFF, fenster,
                  &EinstellungsZiel::setLaufwerkHintergrund);

    // 8. Caret.
    if (auto pos = LeseZahl(QLatin1String(OptKey::Caret)); pos && *pos >= 0 && *pos <= INT_MAX)
        fenster.setCaret(static_cast<int>(*pos));

    // 9. Language.
    fenster.setSprache(Lesen(QLatin1String(OptKey::Sprache)));
}

// Every key is written before the text, so they are stored even when the text save fails. The
// return value reflects only the text saves.
bool Speichern_der_Einstellungen(EinstellungsZiel &fenster)
{
    using namespace Optionen;
    FarbeSchreiben(QLatin1String(OptKey::VerzeichnisHintergrund), fenster.verzeichnisHintergrund());
    FarbeSchreiben(QLatin1String(OptKey::VerzeichnisVordergrund), fenster.verzeichnisVordergrund());
    FarbeSchreiben(QLatin1String(OptKey::DateiHintergrund), fenster.dateiHintergrund());
    FarbeSchreiben(QLatin1String(OptKey::DateiVordergrund), fenster.dateiVordergrund());
    FarbeSchreiben(QLatin1String(OptKey::TextHintergrund), fenster.textHintergrund());
    const QFont schrift = fenster.textSchrift();
    Schreiben(QLatin1String(OptKey::Fett), BoolText(schrift.bold()));
    Schreiben(QLatin1String(OptKey::Schriftname), schrift.family());
    Schreiben(QLatin1String(OptKey::Schriftgroesse), GroesseText(schrift.pointSizeF()));
    Schreiben(QLatin1String(OptKey::Kursiv), BoolText(schrift.italic()));
    Schreiben(QLatin1String(OptKey::Verzeichnis), fenster.verzeichnis());
    Schreiben(QLatin1String(OptKey::Laufwerk), fenster.laufwerk());
    FarbeSchreiben(QLatin1String(OptKey::LaufwerkVordergrund), fenster.laufwerkVordergrund());
    FarbeSchreiben(QLatin1String(OptKey::LaufwerkHintergrund), fenster.laufwerkHintergrund());
    Schreiben(QLatin1String(OptKey::Caret), QString::number(fenster.caret()));
    Schreiben(QLatin1String(OptKey::Sprache), fenster.sprache());
    // The speaker buttons write their keys at once; an unloaded dialog is not loaded again here.
    if (frmOptionen::geladen())
        lesezustand().sprecherSpeichern();

    // The text: through the save dialog, cancelled = the preset file.
    EinstellungsZiel::SpeicherDialog angaben;
    angaben.titel = QStringLiteral("TormandPRO - Datei speichern");
    angaben.filter = QStringLiteral("RTF-Datei (Rich Text Format)|*.rtf");
    angaben.standardEndung = QStringLiteral("rtf");
    angaben.datei = DuvoDUV_Pfad();
    // The flags are handed to the window's dialog unchanged.
    angaben.flags = 2050;
    const std::optional<QString> gewaehlt = fenster.speicherDialog(angaben);
    // A cancel or an empty choice saves to DuvoDUV.bin.
    QString datei = (gewaehlt && !gewaehlt->isEmpty()) ? *gewaehlt : DuvoDUV_Pfad();
    bool ok = fenster.textSpeichern(datei);
    // The next start reloads DuvoDUV.bin: keep it current when the text went elsewhere too.
    if (QFileInfo(datei).absoluteFilePath() != QFileInfo(DuvoDUV_Pfad()).absoluteFilePath())
        ok = fenster.textSpeichern(DuvoDUV_Pfad()) && ok;
    // The DuvoDUV.bin save runs even when the first save failed, because it stands left of the &&.
    // The result is true only when both succeeded.
    return ok;
}

void Fontset_aufrufen(EinstellungsZiel &fenster)
{
    using namespace Optionen;
    // The dialog is preset with the current font and the colour at the caret. On cancel both
    // variables keep these presets.
    QFont dialogSchrift = fenster.textSchrift();
    QColor dialogFarbe = fenster.textFarbeAmCaret();
    if (fenster.schriftDialog(dialogSchrift, dialogFarbe))
        fenster.setTextSchrift(dialogSchrift);

    // Family, size (only when positive), bold, underline and strike-out are copied onto the
    // current font again. After a cancel this reapplies the window's own values.
    QFont schrift = fenster.textSchrift();
    schrift.setFamily(dialogSchrift.family());
    if (dialogSchrift.pointSizeF() > 0)
        schrift.setPointSizeF(dialogSchrift.pointSizeF());
    schrift.setBold(dialogSchrift.bold());
    schrift.setUnderline(dialogSchrift.underline());
    schrift.setStrikeOut(dialogSchrift.strikeOut());
    fenster.setTextSchrift(schrift);

    // The whole text gets the colour whether or not the dialog was confirmed. After a cancel that
    // is the colour that was at the caret.
    fenster.textGanzFaerben(dialogFarbe);

    // The keys are written from the font as it now stands. The colour is read back at the caret,
    // which textGanzFaerben left at 0.
    const QFont neu = fenster.textSchrift();
    Schreiben(QLatin1String(OptKey::Fett), BoolText(neu.bold()));
    Schreiben(QLatin1String(OptKey::Schriftname), neu.family());
    Schreiben(QLatin1String(OptKey::Schriftgroesse), GroesseText(neu.pointSizeF()));
    Schreiben(QLatin1String(OptKey::Kursiv), BoolText(neu.italic()));
    FarbeSchreiben(QLatin1String(OptKey::Textfarbe), fenster.textFarbeAmCaret());

    // The colour dialog's text sample takes the same colour as the text.
    frmFarben::setVordergrund(frmFarben::instanz().lblTextfeld, dialogFarbe);
}

void MyColor(EinstellungsZiel &fenster)
{
    // Nothing changes when no colour comes back for the key.
    if (auto c = FarbeLesen(QLatin1String(OptKey::Textfarbe), 0))
        fenster.textGanzFaerben(*c);
}

} // namespace optionen
