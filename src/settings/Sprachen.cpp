/*
 * Keeps the fixed data of the nine output languages and of the core speech packages in static
 * arrays. It answers lookups by index, stored key, LanguageID, option-button name and TTSModeID.
 * Every lookup scans the array in SprachIndex order and returns the first match. Returned pointers
 * point into these arrays and stay valid for the whole run.
 */
#include "settings/Sprachen.h"

#include <iterator>

namespace optionen {

namespace {

// Rows must stay in SprachIndex order, because SpracheAus indexes this array directly by the enum
// value. The key column is written exactly as it is stored in "15", umlauts included, since
// SpracheNachSchluessel compares it as it stands.
const Sprache kSprachen[SprachAnzahl] = {
    {SprachIndex::Deutsch, "optDeutsch", "Deutsch", "DEUTSCH", "Deutsch", 1031,
     "{3A1FB761-A92B-11D1-B17B-0020AFED142E}", "{3A1FB760-A92B-11D1-B17B-0020AFED142E}",
     "\\LHSP\\ttsGEDwr.dll", "\\Msagent\\Intl\\AGT0407.dll", {}, false, "de", "de+m3", "de+f2"},
    {SprachIndex::Englisch, "optEnglisch", "Englisch (USA)", "ENGLISCH", "Englisch", 1033, "", "",
     "\\LHSP\\tv\\tv_enua.dll", "", {}, false, "en-us", "en-us+m3", "en-us+f2"},
    {SprachIndex::EnglischGB, "optEnglischGB", "Englisch (GB)", "Englisch_GB", "EnglischGB", 2057,
     "{227A0E41-A92A-11D1-B17B-0020AFED142E}", "{227A0E41-A92A-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsengwr.dll", "", {QStringLiteral("lhttseng")}, false, "en-gb", "en-gb+m3",
     "en-gb+m3"},
    {SprachIndex::Franzoesisch, "optFranzoesisch", "Französisch", "Französisch", "Franzoesisch",
     1036, "{0879A4E1-A92C-11D1-B17B-0020AFED142E}", "{0879A4E0-A92C-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsfrfwr.dll", "\\Msagent\\Intl\\AGT040C.dll",
     {QStringLiteral("AgtX040C"), QStringLiteral("lhttsfrf")}, false, "fr-fr", "fr-fr+m3",
     "fr-fr+f2"},
    {SprachIndex::Hollaendisch, "optHollaendisch", "Holländisch", "Holländisch", "Hollaendisch",
     1043, "{A0DDCA41-A92C-11D1-B17B-0020AFED142E}", "{A0DDCA40-A92C-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsdunwr.dll", "\\Msagent\\Intl\\AGT0413.dll",
     {QStringLiteral("AgtX0413"), QStringLiteral("lhttsdun")}, false, "nl", "nl+m3", "nl+f2"},
    {SprachIndex::Italienisch, "optItalienisch", "Italienisch", "Italienisch", "Italienisch", 1040,
     "{7EF71701-A92D-11D1-B17B-0020AFED142E}", "{7EF71700-A92D-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsitiwr.dll", "\\Msagent\\Intl\\AGT0410.dll",
     {QStringLiteral("agtx0410"), QStringLiteral("lhttsiti")}, false, "it", "it+m3", "it+f2"},
    {SprachIndex::Russisch, "optRussisch", "Russisch", "Russisch", "Russisch", 1049,
     "{06377F81-D48E-11D1-B17B-0020AFED142E}", "{06377F80-D48E-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsrurwr.dll", "\\Msagent\\Intl\\AGT0419.dll",
     {QStringLiteral("AgtX0419"), QStringLiteral("lhttsrur")}, true, "ru", "ru+m3", "ru+f2"},
    {SprachIndex::Spanisch, "optSpanisch", "Spanisch", "Spanisch", "Spanisch", 3082,
     "{2CE326E1-A935-11D1-B17B-0020AFED142E}", "{2CE326E0-A935-11D1-B17B-0020AFED142E}",
     "\\LHSP\\Ttsspewr.dll", "\\Msagent\\Intl\\AGT0C0A.dll",
     {QStringLiteral("AgtX0C0A"), QStringLiteral("lhttsspe")}, false, "es", "es+m3", "es+f2"},
    {SprachIndex::Portugiesisch, "optPortugiesisch", "Portugiesisch", "Portugiesisch",
     "Portugiesisch", 1046, "{8AA08CA1-A1AE-11D3-9BC5-00A0C967A2D1}",
     "{8AA08CA0-A1AE-11D3-9BC5-00A0C967A2D1}", "\\LHSP\\Ttsptbwr.dll",
     "\\Msagent\\Intl\\AGT0416.dll", {QStringLiteral("lhttsptb"), QStringLiteral("AgtX0416")},
     false, "pt-br", "pt-br+m3", "pt-br+f2"},
};

// The order here is the order in which the core packages are listed. datei is the file whose
// presence shows the package is installed.
const Kernpaket kKern[] = {
    {"tv_enua", "US English engine", "\\LHSP\\tv\\tv_enua.dll"},
    {"lhttsged", "German engine", "\\LHSP\\ttsGEDwr.dll"},
    {"msagent", "agent-character service", "\\MSAGENT\\AgentCtl.dll"},
    {"Vrgirl", "female character", "\\MSAGENT\\CHARS\\Vrgirl.acs"},
    {"peedy", "male character", "\\MSAGENT\\CHARS\\peedy.acs"},
    {"spchapi", "speech interface", "\\speech\\Xvoice.dll"},
    {"agtx0407", "German language component of the agent service", "\\Msagent\\Intl\\AGT0407.dll"},
};

} // namespace

// Points to the first of SprachAnzahl rows.
const Sprache *Sprachen() { return kSprachen; }

// Has no range check, so i must be one of the nine enumerators.
const Sprache &SpracheAus(SprachIndex i) { return kSprachen[static_cast<int>(i)]; }

// Compares with case: "deutsch" gives nullptr. The UTF-8 conversion lets "Französisch" match its
// stored text.
const Sprache *SpracheNachSchluessel(const QString &schluessel)
{
    for (const auto &s : kSprachen)
        if (schluessel == QString::fromUtf8(s.schluessel))
            return &s;
    return nullptr;
}

const Sprache *SpracheNachLanguageId(int languageId)
{
    for (const auto &s : kSprachen)
        if (s.languageId == languageId)
            return &s;
    return nullptr;
}

// Ignores case, unlike the key lookup: "OPTDEUTSCH" finds the German row.
const Sprache *SpracheNachButton(const QString &buttonName)
{
    for (const auto &s : kSprachen)
        if (buttonName.compare(QLatin1String(s.button), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString EspeakStimmeFuerModus(const QString &ttsModeId)
{
    // Needed because the Englisch row has empty modes. Without it, an empty ttsModeId would match
    // that row and return "en-us+m3".
    if (ttsModeId.isEmpty())
        return QString();
    // Within each row the peedy mode is tested before the zozu mode, and the first row that
    // matches wins.
    for (const auto &s : kSprachen) {
        if (ttsModeId.compare(QLatin1String(s.modusPeedy), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.stimmePeedy);
        if (ttsModeId.compare(QLatin1String(s.modusZozu), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.stimmeZozu);
    }
    return QString();
}

// Works like Tabelle: anzahl may be null, and the count follows the array.
const Kernpaket *Kernpakete(int *anzahl)
{
    if (anzahl)
        *anzahl = int(std::size(kKern));
    return kKern;
}

} // namespace optionen
