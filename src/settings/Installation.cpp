/*
 * Checks and installs the program's speech and character components through a replaceable
 * KomponentenBackend. By default this is a Linux backend that maps the package and file names onto
 * espeak-ng languages and character files. Erstinstallation runs only while the stored
 * installation state is not positive. It needs every core package, writes "1", then tries the
 * optional language packages and writes "2" only when none failed. Komponenten_pruefen reruns
 * packages for missing files, and Reparatur clears the state, reinstalls and reports by the state
 * reached. Messages go to a settable function or, without one, to a message box.
 */
#include "settings/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include "common/AppPfad.h"
#include "platform/agent/AgentControl.h"
#include "platform/agent/CharacterFile.h"
#include "platform/files/SafeFile.h"
#include "platform/system/Plattform.h"
#include "platform/system/Prozess.h"
#include "platform/ui/Dialoge.h"
#include "settings/OptionenKeys.h"
#include "settings/Sprachen.h"

using agent::AgentError;
using agent::CharacterDesign;

using dateien::SafeFile;

using systemnah::Betriebssystemname;
using systemnah::Prozess;

using gemeinsam::AppPfad;
using gemeinsam::ProgrammName;

using ui::MsgBox;
using ui::vbCritical;
using ui::vbInformation;

// ---------------------------------------------------------------- backend selection

namespace optionen {

namespace {
KomponentenBackend *g_backend = nullptr;
MeldungsFunktion g_meldung;

// With a function set, the message goes only there and no box opens.
void meldung(MeldungsArt art, const QString &titel, const QString &text)
{
    if (g_meldung) {
        g_meldung(art, titel, text);
        return;
    }
    MsgBox(text, int(art == MeldungsArt::Kritisch ? vbCritical : vbInformation), titel);
}

// Forward slashes become backslashes, so both spellings match the backslash names compared in
// dateiInstalliert.
QString normiert(const QString &datei)
{
    QString d = datei;
    d.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return d;
}
} // namespace

// A backend set through setKomponenten wins and is not owned here, so it must outlive its use.
// Otherwise a static LinuxKomponenten is built on first use, and setKomponenten(nullptr) returns
// to it.
KomponentenBackend &Komponenten()
{
    if (g_backend)
        return *g_backend;
    static LinuxKomponenten standard;
    return standard;
}

void setKomponenten(KomponentenBackend *backend) { g_backend = backend; }

void setInstallationsMeldung(MeldungsFunktion f) { g_meldung = std::move(f); }

// ---------------------------------------------------------------- Linux backend

LinuxKomponenten::LinuxKomponenten(QString figurenOrdner, Vorlage vorlage)
    : m_figuren(std::move(figurenOrdner)), m_vorlage(vorlage ? std::move(vorlage) : eingebauteFigur)
{
}

// The mutex serialises callers. gelesen is set before reading, so a failed list is not read again
// and the empty set then answers false for every language. Both sides are lowered, so case does
// not matter.
bool LinuxKomponenten::espeakHatSprache(const QString &sprache)
{
    // The list is read once: espeak-ng keeps it in global state that speech also uses.
    static QMutex mutex;
    static QSet<QString> sprachen;
    static bool gelesen = false;
    QMutexLocker lock(&mutex);
    if (!gelesen) {
        gelesen = true;
        // A null path lets espeak-ng use its own default data location.
        espeak_ng_InitializePath(nullptr);
        if (const espeak_VOICE **liste = espeak_ListVoices(nullptr)) {
            for (int i = 0; liste[i]; ++i) {
                // languages: a priority byte, then a zero-ended name, repeated; ends with a 0.
                const char *p = liste[i]->languages;
                while (p && *p) {
                    // Skips the priority byte, stores the name, then jumps past its terminating
                    // zero to the next entry, so a voice with several languages adds each of them.
                    ++p;
                    sprachen.insert(QString::fromLatin1(p).toLower());
                    p += strlen(p) + 1;
                }
            }
        }
    }
    return sprachen.contains(sprache.toLower());
}

QByteArray LinuxKomponenten::eingebauteFigur(const QString &datei)
{
    // Hands over the file name without its extension: "peedy.acs" becomes "peedy".
    return CharacterDesign::builtIn(QFileInfo(datei).completeBaseName());
}

namespace {

// A character file that the character service can read.
bool figurLesbar(const QString &pfad)
{
    // The file must exist and load without an AgentError. Exceptions of other types are not caught
    // here.
    if (!QFileInfo::exists(pfad))
        return false;
    try {
        CharacterDesign::load(pfad);
    } catch (const AgentError &) {
        return false;
    }
    return true;
}

// Language whose engine or agent-language file this is.
const Sprache *spracheZuDatei(const QString &datei)
{
    // Matches the engine file or, when it is set, the agent file, ignoring case. The first match
    // in table order wins.
    const Sprache *s = Sprachen();
    for (int i = 0; i < SprachAnzahl; ++i) {
        if (datei.compare(QLatin1String(s[i].engineDatei), Qt::CaseInsensitive) == 0)
            return &s[i];
        // An empty agent file name is skipped, so it cannot match.
        if (*s[i].agentDatei
            && datei.compare(QLatin1String(s[i].agentDatei), Qt::CaseInsensitive) == 0)
            return &s[i];
    }
    return nullptr;
}

// Language a package installs (engine or agent language component); nullptr for the others.
const Sprache *spracheZuPaket(const QString &name)
{
    const QString n = name.toLower();
    // These three names are mapped directly before the language table's package lists are
    // searched.
    if (n == QLatin1String("tv_enua"))
        return &SpracheAus(SprachIndex::Englisch);
    if (n == QLatin1String("lhttsged") || n == QLatin1String("agtx0407"))
        return &SpracheAus(SprachIndex::Deutsch);
    const Sprache *s = Sprachen();
    for (int i = 0; i < SprachAnzahl; ++i)
        for (const QString &p : s[i].pakete)
            if (p.toLower() == n)
                return &s[i];
    return nullptr;
}

QString figurDatei(const QString &paket)
{
    // Only these two packages carry a character file. The empty result marks every other package.
    if (paket.compare(QLatin1String("peedy"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("peedy.acs");
    if (paket.compare(QLatin1String("Vrgirl"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Vrgirl.acs");
    return QString();
}

} // namespace

bool LinuxKomponenten::dateiInstalliert(const QString &datei)
{
    const QString d = normiert(datei);
    // The prefix is 15 characters long, so "\MSAGENT\CHARS\peedy.acs" looks for "peedy.acs" in the
    // character folder, or in the program path when none was given.
    if (d.startsWith(QLatin1String("\\MSAGENT\\CHARS\\"), Qt::CaseInsensitive)) {
        const QString ordner = m_figuren.isEmpty() ? AppPfad() : m_figuren;
        return figurLesbar(QDir(ordner).filePath(d.mid(15)));
    }
    if (d.compare(QLatin1String("\\MSAGENT\\AgentCtl.dll"), Qt::CaseInsensitive) == 0)
        return true;   // the character service is part of the program
    // This file counts as present when espeak-ng offers German or English.
    if (d.compare(QLatin1String("\\speech\\Xvoice.dll"), Qt::CaseInsensitive) == 0)
        return espeakHatSprache(QStringLiteral("de")) || espeakHatSprache(QStringLiteral("en"));
    // Other known files map through the language table to their espeak-ng language, and unknown
    // files count as missing.
    if (const Sprache *s = spracheZuDatei(d))
        return espeakHatSprache(QLatin1String(s->espeakSprache));
    return false;
}

bool LinuxKomponenten::paketVorhanden(const QString &name)
{
    // A character package counts as present when its template has content or a readable file
    // already exists. "msagent" is always present, "spchapi" follows the speech file, and language
    // packages follow their espeak-ng language.
    const QString figur = figurDatei(name);
    if (!figur.isEmpty())
        return !m_vorlage(figur).isEmpty()
               || dateiInstalliert(QStringLiteral("\\MSAGENT\\CHARS\\") + figur);
    if (name.compare(QLatin1String("msagent"), Qt::CaseInsensitive) == 0)
        return true;
    if (name.compare(QLatin1String("spchapi"), Qt::CaseInsensitive) == 0)
        return dateiInstalliert(QStringLiteral("\\speech\\Xvoice.dll"));
    if (const Sprache *s = spracheZuPaket(name))
        return espeakHatSprache(QLatin1String(s->espeakSprache));
    return false;
}

bool LinuxKomponenten::paketAusfuehren(const QString &name)
{
    const QString figur = figurDatei(name);
    if (figur.isEmpty())
        return paketVorhanden(name);   // nothing to install: succeeds when the component is there
    // Only a character package is installed. An existing readable file is kept, otherwise the
    // template is written through SafeFile, and an empty template fails.
    const QString ordner = m_figuren.isEmpty() ? AppPfad() : m_figuren;
    const QString ziel = QDir(ordner).filePath(figur);
    if (figurLesbar(ziel))
        return true;   // a missing or damaged file is written anew
    const QByteArray inhalt = m_vorlage(figur);
    if (inhalt.isEmpty())
        return false;
    return SafeFile::writeAll(ziel, inhalt);
}

QString LinuxKomponenten::betriebssystem() { return Betriebssystemname(); }

// ---------------------------------------------------------------- the routines

void Sprachen_pruefen(bool verfuegbar[9])
{
    // German always counts as available, and every other language counts when its engine file is
    // found. The array must hold at least SprachAnzahl entries.
    KomponentenBackend &b = Komponenten();
    const Sprache *s = Sprachen();
    for (int i = 0; i < SprachAnzahl; ++i)
        verfuegbar[i] = (s[i].index == SprachIndex::Deutsch)
                        || b.dateiInstalliert(QLatin1String(s[i].engineDatei));
}

namespace {

// Optional language packages, tried only after every core package succeeded.
const char *const kSprachpakete[] = {"lhttsptb", "AgtX0416", "AgtX0413", "lhttsdun", "agtx0410",
                                     "lhttsiti", "AgtX0C0A", "lhttsspe", "AgtX040C", "lhttsfrf"};
// Skipped when the backend reports the system name "Windows 95".
const char *const kRussisch[] = {"AgtX0419", "lhttsrur"};

// The message is joined with line breaks and names the program twice.
QString initialisierungsFehler()
{
    const QString prog = ProgrammName();
    return QStringLiteral("Leider ist keine Initialisierung bzw. Reparatur möglich. ") + QChar('\n')
           + QStringLiteral("Wichtige Installationspakete fehlen oder sind beschädigt.") + QChar('\n')
           + QStringLiteral("Beachten Sie das ") + prog + QStringLiteral(" sich dazu in dem ")
           + QChar('\n') + QStringLiteral("ursprünglichen Programm - Verzeichnis befinden muß.")
           + QStringLiteral("\n\n") + QStringLiteral("Andernfalls installieren Sie ") + prog
           + QStringLiteral(" bitte erneut!");
}

} // namespace

void Erstinstallation()
{
    KomponentenBackend &b = Komponenten();
    bool fehler = false;
    // A positive stored state ends the routine at once. An unreadable state marks an error up
    // front, so the core packages still run but the routine then ends with the failure message and
    // writes no state.
    const auto stand = Optionen::AlsZahl(Optionen::Lesen(QLatin1String(OptKey::Installation)));
    if (!stand)
        fehler = true;
    else if (*stand > 0)
        return;

    // Core packages (the German engine twice, as it always was).
    const char *const kern[] = {"tv_enua", "lhttsged", "msagent", "Vrgirl",
                                "peedy", "spchapi", "lhttsged", "agtx0407"};
    bool fehlt = false;
    // Every core package is checked, even after one is missing. Each missing one gets its own
    // message, and each present one is run.
    for (const char *p : kern) {
        const QString name = QLatin1String(p);
        if (b.paketVorhanden(name)) {
            if (!b.paketAusfuehren(name))
                fehler = true;
        } else {
            meldung(MeldungsArt::Kritisch, QStringLiteral("Installationspaket fehlt"),
                    name + QStringLiteral(".exe  ---  wurde nicht gefunden!"));
            fehlt = true;
        }
    }

    // Any missing or failed core package ends the routine with the general message and leaves the
    // stored state unchanged.
    if (fehlt || fehler) {
        meldung(MeldungsArt::Kritisch, QStringLiteral("Fehler bei der Initialisierung"),
                initialisierungsFehler());
        return;
    }

    // "1" is written before the optional packages, so a partial result stays recorded for
    // Reparatur to report.
    Optionen::Schreiben(QLatin1String(OptKey::Installation), QStringLiteral("1"));
    // An absent optional package is skipped without a message, and only a failed run counts as an
    // error.
    auto sprachpaket = [&](const QString &name) {
        if (b.paketVorhanden(name) && !b.paketAusfuehren(name))
            fehler = true;
    };
    for (const char *p : kSprachpakete)
        sprachpaket(QLatin1String(p));
    if (b.betriebssystem() != QLatin1String("Windows 95"))
        for (const char *p : kRussisch)
            sprachpaket(QLatin1String(p));
    sprachpaket(QStringLiteral("lhttseng"));
    // "2" is written only when every present optional package ran without failure.
    if (!fehler)
        Optionen::Schreiben(QLatin1String(OptKey::Installation), QStringLiteral("2"));
}

void Komponenten_pruefen()
{
    KomponentenBackend &b = Komponenten();
    int n = 0;
    const Kernpaket *kern = Kernpakete(&n);
    // A core package is rerun when its file is missing, and its result is ignored.
    for (int i = 0; i < n; ++i)
        if (!b.dateiInstalliert(QLatin1String(kern[i].datei)))
            b.paketAusfuehren(QLatin1String(kern[i].name));

    const SprachIndex reihe[] = {SprachIndex::Portugiesisch, SprachIndex::Hollaendisch,
                                 SprachIndex::Italienisch,   SprachIndex::Spanisch,
                                 SprachIndex::Franzoesisch,  SprachIndex::Russisch};
    // Languages are handled in this fixed order. A language is skipped when both its agent and
    // engine files exist, or when it is marked for this and the system is "Windows 95". Otherwise
    // each of its present packages is run.
    for (SprachIndex idx : reihe) {
        const Sprache &s = SpracheAus(idx);
        if (b.dateiInstalliert(QLatin1String(s.agentDatei))
            && b.dateiInstalliert(QLatin1String(s.engineDatei)))
            continue;
        if (s.nichtAufWindows95 && b.betriebssystem() == QLatin1String("Windows 95"))
            continue;
        for (const QString &p : s.pakete)
            if (b.paketVorhanden(p))
                b.paketAusfuehren(p);
    }

    // British English is checked by its engine file alone and repaired with "lhttseng".
    const Sprache &gb = SpracheAus(SprachIndex::EnglischGB);
    if (!b.dateiInstalliert(QLatin1String(gb.engineDatei)))
        if (b.paketVorhanden(QStringLiteral("lhttseng")))
            b.paketAusfuehren(QStringLiteral("lhttseng"));
}

void Reparatur()
{
    // Clearing the state makes Erstinstallation run in full. The state is then read with "0" as
    // the default: "2" reports success, "1" reports a partial repair, and any other value adds no
    // message beyond those already shown.
    Optionen::Loeschen(QLatin1String(OptKey::Installation));
    Erstinstallation();
    const QString stand = Optionen::Lesen(QLatin1String(OptKey::Installation), QStringLiteral("0"));
    if (stand.trimmed() == QLatin1String("2")) {
        meldung(MeldungsArt::Information, QStringLiteral("Erfolgsmeldung"),
                QStringLiteral("Die Reparatur wurde erfolgreich abgeschlossen!"));
    } else if (stand.trimmed() == QLatin1String("1")) {
        meldung(MeldungsArt::Information, QStringLiteral("Statusmeldung"),
                QStringLiteral("Die Reparatur war nur teilweise erfolgreich, einige Module fehlen "
                               "oder sind beschädigt!")
                    + QStringLiteral("Wenn Sie die zusätzlichen Sprachen benötigen, installieren Sie ")
                    + ProgrammName() + QStringLiteral(" neu!"));
    }
}

bool Shell_und_warten(const QString &programm, const QStringList &argumente, int zeitlimitMs)
{
    // True only when the process result reports success within the time limit given in
    // milliseconds.
    return Prozess::ausfuehren(programm, argumente, zeitlimitMs).ok();
}

} // namespace optionen
