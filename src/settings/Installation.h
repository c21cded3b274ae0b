#pragma once
#include <QString>
#include <functional>

namespace optionen {

// The speech components: which languages can be spoken, the installation at the first start and in
// the repair, and the check at every later start. The decisions are made here; what "installed",
// "package present" and "run a package" mean is up to the backend.
class KomponentenBackend
{
public:
    virtual ~KomponentenBackend() = default;
    // A component file, named as in the tables ("\LHSP\ttsGEDwr.dll", "\MSAGENT\CHARS\peedy.acs").
    virtual bool dateiInstalliert(const QString &datei) = 0;
    // The package (install step) "name" is available in the program folder.
    virtual bool paketVorhanden(const QString &name) = 0;
    // Runs the package and waits for it, with a time limit. true only when it succeeded.
    virtual bool paketAusfuehren(const QString &name) = 0;
    // Name of the operating system as Betriebssystem_ermitteln gives it.
    virtual QString betriebssystem() = 0;
};

// The backend in use. Default: the Linux backend (espeak-ng voices, the character files).
KomponentenBackend &Komponenten();
// Replaces the backend (tests); nullptr restores the default. Not owned.
void setKomponenten(KomponentenBackend *backend);

// The Linux backend. Engine and agent-language files stand for the espeak-ng voice of their
// language; "\MSAGENT\CHARS\peedy.acs" and "Vrgirl.acs" for the character files in the character
// folder; the agent service and the speech interface for our own libraries (espeak-ng must start).
// Packages are our own install steps: the character packages write the character file from the
// copy kept in the program; the others succeed when their component is present.
class LinuxKomponenten : public KomponentenBackend
{
public:
    // The copy of a character file ("peedy.acs", "Vrgirl.acs") the packages write; empty when
    // none is available.
    using Vorlage = std::function<QByteArray(const QString &datei)>;
    // The character folder (default: the program folder) and where the copies come from
    // (default: eingebauteFigur).
    explicit LinuxKomponenten(QString figurenOrdner = QString(), Vorlage vorlage = {});
    bool dateiInstalliert(const QString &datei) override;
    bool paketVorhanden(const QString &name) override;
    bool paketAusfuehren(const QString &name) override;
    QString betriebssystem() override;

    // Languages espeak-ng has a voice for (its language names, e.g. "de", "en-gb").
    static bool espeakHatSprache(const QString &sprache);

    // The built-in copy of a character file (the agent layer knows how its files are made).
    static QByteArray eingebauteFigur(const QString &datei);

private:
    QString m_figuren;
    Vorlage m_vorlage;
};

// Message boxes of the installation (critical/information icon, title, text). Default: the
// program's dialog service; tests replace it.
enum class MeldungsArt { Kritisch, Information };
using MeldungsFunktion = std::function<void(MeldungsArt, const QString &titel, const QString &text)>;
void setInstallationsMeldung(MeldungsFunktion f);   // empty = default

// Enables the language buttons whose engine is present (German always). Fills `verfuegbar` with
// one flag per language in SprachIndex order.
void Sprachen_pruefen(bool verfuegbar[9]);

// First installation ("Options" key "23").
void Erstinstallation();
// The check at every later start; runs missing components' packages, no message.
void Komponenten_pruefen();
// The repair command "Erkennen und &Reparieren": deletes "23", reruns the installation and reports.
void Reparatur();
// Runs a command line (program and arguments, no shell) and waits with a time limit while
// events are processed. false when it could not start, timed out or ended with an error.
bool Shell_und_warten(const QString &programm, const QStringList &argumente, int zeitlimitMs = 120000);

} // namespace optionen
