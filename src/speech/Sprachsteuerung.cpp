/*
 * Keeps the reading window handed over last in file-level globals and routes every stop, speak,
 * speaker, language and visibility request to its two characters, its reading modes and its
 * reading state. A Sprachanmeldung writes the globals when it is built, and clears them when it
 * ends only if no later one has replaced it. Every entry point first asks offenesSprachFenster and
 * does nothing when that is null. The reading state falls back to the program-wide one, and the
 * speaker choice falls back to a built-in routine. The two main stop routines share a re-entry
 * flag, because the reading modes they call can call them back.
 */
#include "common/ProgrammInfo.h"
#include "common/Still.h"
#include "speech/Sprachsteuerung.h"

#include "platform/agent/AgentControl.h"
#include "reading/core/Lesezustand.h"
#include "settings/OptionenKeys.h"
#include "speech/SprachFenster.h"
#include "speech/Sprechen.h"

#include <QPointer>

using agent::AgentCharacter;

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using lesen::Lesezustand;
using lesen::lesezustand;

using gemeinsam::still;

namespace sprache {

namespace {

// The open reading window as it was handed over, and by whom.
const Sprachanmeldung *g_anmeldung = nullptr;
// A QPointer, so it reads null once the window object is destroyed, even while its Sprachanmeldung
// still lives; the entry points test this, not g_anmeldung.
QPointer<SprachFenster> g_offen;
Lesemodi_Anbindung *g_modi = nullptr;
Lesezustand *g_zustand = nullptr;
// Empty unless the handed-over window brought its own speaker choice; waehlen then falls back to
// eingebautWaehlen.
std::function<void(bool mann)> g_waehlen;

// Every routine here reaches the reading state through this call, so with no state handed over
// they all work on the program-wide lesezustand().
Lesezustand &zustand() { return g_zustand ? *g_zustand : lesezustand(); }

// Guards a stop routine against running again from inside itself (the reading modes call back).
struct Sperre {
    bool &flag;
    // True only for the instance that found the flag clear; a nested instance leaves the flag set,
    // so only the outermost one clears it when it ends.
    bool frei;
    explicit Sperre(bool &f) : flag(f), frei(!f) { flag = true; }
    ~Sperre()
    {
        if (frei)
            flag = false;
    }
};

// One row per output language: the key stored in the reading state, the identifier passed to
// setLanguageID, and an engine mode for each character.
struct Sprache {
    const char *schluessel;
    int lcid;
    const char *peedy;   // engine mode; nullptr: none set
    const char *zozu;
};

// Nine rows; their order is the order of Sprachschluessel and of the filtered language list.
// ENGLISCH has no engine modes, so only its language identifier is applied.
const Sprache g_sprachen[] = {
    {"DEUTSCH", 1031, "{3A1FB761-A92B-11D1-B17B-0020AFED142E}", "{3A1FB760-A92B-11D1-B17B-0020AFED142E}"},
    {"ENGLISCH", 1033, nullptr, nullptr},
    {"Englisch_GB", 2057, "{227A0E41-A92A-11D1-B17B-0020AFED142E}", "{227A0E41-A92A-11D1-B17B-0020AFED142E}"},
    {"Französisch", 1036, "{0879A4E1-A92C-11D1-B17B-0020AFED142E}", "{0879A4E0-A92C-11D1-B17B-0020AFED142E}"},
    {"Holländisch", 1043, "{A0DDCA41-A92C-11D1-B17B-0020AFED142E}", "{A0DDCA40-A92C-11D1-B17B-0020AFED142E}"},
    {"Italienisch", 1040, "{7EF71701-A92D-11D1-B17B-0020AFED142E}", "{7EF71700-A92D-11D1-B17B-0020AFED142E}"},
    {"Portugiesisch", 1046, "{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}", "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}"},
    {"Russisch", 1049, "{06377F81-D48E-11D1-B17B-0020AFED142E}", "{06377F80-D48E-11D1-B17B-0020AFED142E}"},
    {"Spanisch", 3082, "{2CE326E1-A935-11D1-B17B-0020AFED142E}", "{2CE326E0-A935-11D1-B17B-0020AFED142E}"},
};

// Exact, case-sensitive match; any key not in the table gives null, which Sprache_anwenden turns
// into a switch to DEUTSCH.
const Sprache *spracheZu(const QString &schluessel)
{
    for (const Sprache &s : g_sprachen)
        if (schluessel == QString::fromUtf8(s.schluessel))
            return &s;
    return nullptr;
}

void beideStopAll(SprachFenster *f)
{
    if (f->peedy)
        still([&] { f->peedy->StopAll(); });
    if (f->zozu)
        still([&] { f->zozu->StopAll(); });
}

// This wrapper and the two below do nothing when no reading modes were handed over.
void dauerlesenAus()
{
    if (g_modi)
        still([] { g_modi->Dauerlesen_aus(); });
}

void absatzlesenZuruecksetzen()
{
    if (g_modi)
        still([] { g_modi->Absatzlesen_zuruecksetzen(); });
}

void countdownStop()
{
    if (g_modi)
        still([] { g_modi->Countdown_Stop(); });
}

// Shared by STOP_SPRACHAUSGABE and ALLES_STOP, so while either runs, a callback into either of
// them returns at once.
bool g_inStop = false;

// The speech control's own speaker choice runs what the options window's speaker buttons run.
void eingebautWaehlen(bool mann)
{
    Lesezustand &z = zustand();
    // Choosing the speaker already held changes nothing: no stop, no label, nothing stored.
    if (z.mann() == mann && z.frau() == !mann)
        return;
    z.setSprecher(mann, !mann);
    // Runs ALLES_STOP, so a change of speaker also resets the pause controls and ends paragraph
    // and continuous reading.
    Alles_stoppen();
    Sprecherlabel_setzen(mann ? QStringLiteral("Peedy") : QStringLiteral("Girl"));
    z.sprecherSpeichern();
}

// A chooser handed over with the window replaces the built-in one completely.
void waehlen(bool mann)
{
    if (g_waehlen)
        g_waehlen(mann);
    else
        eingebautWaehlen(mann);
}

} // namespace

// --- The open reading window --------------------------------------------------------------------

Sprachanmeldung::Sprachanmeldung(Sprachanbindung a)
{
    // The newest registration wins: it overwrites all five globals, and an earlier registration's
    // destructor then leaves them alone.
    g_anmeldung = this;
    g_offen = a.fenster;
    g_modi = a.modi;
    g_zustand = a.zustand;
    g_waehlen = std::move(a.waehlen);
}

Sprachanmeldung::~Sprachanmeldung()
{
    if (g_anmeldung != this)
        return;   // another window was handed over since
    // Clears all five together, so the entry points see no window, no modes, the program-wide
    // state and the built-in speaker choice.
    g_anmeldung = nullptr;
    g_offen = nullptr;
    g_modi = nullptr;
    g_zustand = nullptr;
    g_waehlen = {};
}

SprachFenster *offenesSprachFenster() { return g_offen.data(); }
// Null once the window is gone, even if g_modi is still set, because the QPointer is tested first.
Lesemodi_Anbindung *lesemodiAnbindung() { return g_offen ? g_modi : nullptr; }

// --- Stop routines ------------------------------------------------------------------------------

void STOP_SPRACHAUSGABE()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f || g_inStop)
        return;
    // Held to the end of the function, so callbacks from the modes during the three steps below
    // find g_inStop set.
    Sperre s(g_inStop);
    // in every size, so that paragraph reading never resumes by itself after the stop
    absatzlesenZuruecksetzen();
    beideStopAll(f);
    dauerlesenAus();
}

void ALLES_STOP()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f || g_inStop)
        return;
    Sperre s(g_inStop);
    zustand().setPauseAnzeige(QStringLiteral("&Pause"), false, false);
    absatzlesenZuruecksetzen();
    beideStopAll(f);
    dauerlesenAus();
}

// Has no re-entry guard; continuous reading is switched off once for each character that was
// active, so up to twice.
void STOP_Agenten()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    auto stop = [](AgentCharacter *c, bool schnell) {
        if (!c)
            return;
        still([&] {
            if (c->Activate()) {
                c->StopAll();
                c->Hide(schnell);
                dauerlesenAus();
            }
        });
    };
    // Peedy hides with false and Girl with true as Hide's argument, the same pairing used by
    // Sprecher_wechseln and Textsprechen.
    stop(f->peedy, false);
    stop(f->zozu, true);
}

void Stop_Alle()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    // Chosen by the reading state's speaker, not by which character is visible.
    AgentCharacter *c = Mann_gewaehlt() ? f->peedy : f->zozu;
    if (!c)
        return;
    still([&] {
        if (c->Activate())
            c->StopAll();
        else
            c->Show();
    });
}

// --- Services -----------------------------------------------------------------------------------

void Ansage_sprechen(const QString &text)
{
    // The label follows the choice even when that character is missing, since it is set before the
    // null check.
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    const bool mann = Mann_gewaehlt();
    f->setLblSprecher(mann ? QStringLiteral("Peedy") : QStringLiteral("Girl"));
    AgentCharacter *c = mann ? f->peedy : f->zozu;
    if (!c)
        return;
    // Built fresh on every call from the current voice settings, so a changed voice applies to the
    // next announcement.
    const QString prefix = mann ? Sprachtags_Peedy() : Sprachtags_Zozu();
    c->Show();
    c->Speak(prefix + text);
}

void Alles_stoppen() { ALLES_STOP(); }
void Agenten_stoppen() { STOP_Agenten(); }

// --- Visibility ---------------------------------------------------------------------------------

void Figur_einstellen()
{
    // Only the exact value 1, after trimming blanks, means visible; any other value, including an
    // empty one, hides the characters.
    if (Optionen::Lesen(QLatin1String(OptKey::Figur)).trimmed() == QLatin1String("1"))
        Figur_sichtbar();
    else
        Figur_unsichtbar();
}

void Figur_sichtbar()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    // stops at the first failing step (the caller decides what that means)
    if (f->peedy) {
        // Peedy gets 160 by 128 and Girl 128 by 128; both get the same balloon style and sound
        // effects on.
        f->peedy->setWidth(160);
        f->peedy->setHeight(128);
        f->peedy->setBalloon_Style(0x0218000D);
        f->peedy->setSoundEffectsOn(true);
    }
    if (f->zozu) {
        f->zozu->setWidth(128);
        f->zozu->setHeight(128);
        f->zozu->setBalloon_Style(0x0218000D);
        f->zozu->setSoundEffectsOn(true);
    }
}

void Figur_unsichtbar()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    // Both characters shrink to 1 by 1 pixel with another balloon style and no sound, each setter
    // in its own still call.
    for (AgentCharacter *c : {f->peedy, f->zozu}) {
        if (!c)
            continue;
        still([&] { c->setWidth(1); });
        still([&] { c->setHeight(1); });
        still([&] { c->setBalloon_Style(0x021C000E); });
        still([&] { c->setSoundEffectsOn(false); });
    }
}

// --- Speaker ------------------------------------------------------------------------------------

bool Mann_gewaehlt() { return zustand().mann(); }

void Sprecher_wechseln()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    // The countdown ends before the characters change.
    countdownStop();
    // The current speaker is stopped and hidden and the other one shown; only then does the choice
    // pass through waehlen.
    if (Mann_gewaehlt()) {
        if (f->peedy) {
            still([&] { f->peedy->StopAll(); });
            still([&] { f->peedy->Hide(); });
        }
        if (f->zozu)
            still([&] { f->zozu->Show(); });
        still([] { waehlen(false); });
    } else {
        if (f->zozu) {
            still([&] { f->zozu->StopAll(); });
            still([&] { f->zozu->Hide(true); });
        }
        if (f->peedy)
            still([&] { f->peedy->Show(); });
        still([] { waehlen(true); });
    }
    dauerlesenAus();
    // Runs after waehlen, so Cursor_Peedy reads the new speaker from the state.
    still([] { Cursor_Peedy(); });
    if (g_modi)
        still([] { g_modi->Worte_zaehlen(); });
}

QString Sprecherlabel()
{
    SprachFenster *f = offenesSprachFenster();
    return f ? f->lblSprecher() : QString();
}

void Sprecherlabel_setzen(const QString &name)
{
    if (SprachFenster *f = offenesSprachFenster())
        f->setLblSprecher(name);
}

void Cursor_Peedy()
{
    SprachFenster *f = offenesSprachFenster();
    if (f && f->caretBild)
        f->caretBild(Mann_gewaehlt());
}

// --- Language -----------------------------------------------------------------------------------

QStringList Sprachschluessel()
{
    QStringList l;
    for (const Sprache &s : g_sprachen)
        l << QString::fromUtf8(s.schluessel);
    return l;
}

QString Sprachlabel()
{
    // Without a window this is always DEUTSCH, whatever the state holds.
    return offenesSprachFenster() ? zustand().sprache() : QStringLiteral("DEUTSCH");
}

void Sprachen_installierte()
{
    if (!offenesSprachFenster())
        return;
    Lesezustand &z = zustand();
    // When the state has no list of installed languages, every key counts as installed.
    const QStringList installiert = z.installierteSprachen().value_or(Sprachschluessel());
    QStringList liste;
    for (const QString &k : Sprachschluessel())   // in the table's order
        if (installiert.contains(k))
            liste << k;
    // DEUTSCH is always included, put first when missing: installed Spanisch and ENGLISCH give
    // ENGLISCH, Spanisch in table order, then DEUTSCH, ENGLISCH, Spanisch.
    if (!liste.contains(QStringLiteral("DEUTSCH")))
        liste.prepend(QStringLiteral("DEUTSCH"));
    z.setSprachliste(liste);
}

// Applies the state's language to both characters. An unknown key puts "DEUTSCH" into the
// state (which runs the change again).
void Sprache_anwenden()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    Lesezustand &z = zustand();
    const QString schluessel = z.sprache();
    const Sprache *s = spracheZu(schluessel);
    if (!s) {
        // DEUTSCH is in the table, so the second pass finds a row and the switch ends there.
        Sprachlabel_setzen(QStringLiteral("DEUTSCH"));
        return;
    }
    try {
        // The language identifier goes to every character present; an engine mode is set only
        // where the row has one.
        for (AgentCharacter *c : {f->peedy, f->zozu})
            if (c)
                c->setLanguageID(s->lcid);
        if (s->peedy && f->peedy)
            f->peedy->setTTSModeID(QString::fromLatin1(s->peedy));
        if (s->zozu && f->zozu)
            f->zozu->setTTSModeID(QString::fromLatin1(s->zozu));
        // Sprachlabel_setzen sets the script value to 10 before calling here; only Portugiesisch
        // changes it, to 8.
        if (schluessel == QLatin1String("Portugiesisch"))
            z.setSpracheSchrift(8);
    } catch (...) {
        // the change ends quietly
    }
}

void Sprachlabel_setzen(const QString &schluessel)
{
    Lesezustand &z = zustand();
    // Repeating the current key does nothing; an unknown key is still stored here and is replaced
    // only in Sprache_anwenden.
    if (!offenesSprachFenster() || schluessel == z.sprache())
        return;
    // the language change (the options window follows the state: its label, button and voices)
    still([&] { z.setSprache(schluessel); });
    z.setSpracheSchrift(10);
    countdownStop();
    STOP_SPRACHAUSGABE();
    // The list shows the new key when it is listed; otherwise it shows DEUTSCH, but only when the
    // list text is empty and DEUTSCH is listed.
    if (z.sprachliste().contains(schluessel))
        z.setSprachlisteText(schluessel);
    else if (z.sprachlisteText().isEmpty() && z.sprachliste().contains(QStringLiteral("DEUTSCH")))
        z.setSprachlisteText(QStringLiteral("DEUTSCH"));
    Sprache_anwenden();
}

// --- Reading modes ------------------------------------------------------------------------------

void Pause_Befehl()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f || !g_modi)
        return;
    still([] { g_modi->Pause_umschalten(); });
    Lesezustand &z = zustand();
    // The state copies what the modes report after the toggle instead of flipping its own flag.
    z.setPausiert(g_modi->Pausiert());
    z.pauseAnzeigen();
}

void Vorlesen()
{
    SprachFenster *f = offenesSprachFenster();
    if (!f)
        return;
    // Enables the pause control even when there are no reading modes to start.
    zustand().setPauseAktiv(true);
    if (!g_modi)
        return;
    // A paused reading resumes through the pause toggle instead of starting paragraph reading
    // again.
    if (g_modi->Pausiert())
        Pause_Befehl();
    else
        still([] { g_modi->Absatzlesen_starten(); });
}

} // namespace sprache
