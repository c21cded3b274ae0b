#pragma once
#include <QString>
#include <QStringList>

namespace optionen {

// The nine output languages. Index order is the order of the buttons in the options dialog, top
// to bottom.
enum class SprachIndex {
    Deutsch = 0,
    Englisch,       // USA
    EnglischGB,
    Franzoesisch,
    Hollaendisch,
    Italienisch,
    Russisch,
    Spanisch,
    Portugiesisch,
};
inline constexpr int SprachAnzahl = 9;

struct Sprache
{
    SprachIndex index;
    const char *button;       // option button of frmOptionen, e.g. "optDeutsch"
    const char *caption;      // its caption, e.g. "Deutsch"
    const char *schluessel;   // key as shown in lblSprache and stored in "Options" "15"
    const char *abschnitt;    // settings section of the voice set
    int languageId;           // LanguageID for both characters
    const char *modusPeedy;   // TTSModeID of peedy; "" = none set
    const char *modusZozu;    // TTSModeID of zozu; "" = none set
    const char *engineDatei;  // engine file tested for the language (under the Windows folder)
    const char *agentDatei;   // agent language file; "" = none
    QStringList pakete;       // language packages in order; empty = core packages
    bool nichtAufWindows95;   // Russian packages are never run on "Windows 95"
    // Our speech engine: espeak-ng language and the voice of each speaker (voice+variant).
    const char *espeakSprache;
    const char *stimmePeedy;
    const char *stimmeZozu;
};

// All nine, in SprachIndex order.
const Sprache *Sprachen();
const Sprache &SpracheAus(SprachIndex i);
// Looked up exactly (keys are compared as they stand); nullptr when unknown.
const Sprache *SpracheNachSchluessel(const QString &schluessel);
const Sprache *SpracheNachLanguageId(int languageId);
const Sprache *SpracheNachButton(const QString &buttonName);
// espeak-ng voice of a TTSModeID ("" when the mode is unknown or empty).
QString EspeakStimmeFuerModus(const QString &ttsModeId);

// Core packages of the speech components, in their order, each with the file that shows it is
// installed (under the Windows folder).
struct Kernpaket
{
    const char *name;
    const char *was;
    const char *datei;
};
const Kernpaket *Kernpakete(int *anzahl);

} // namespace optionen
