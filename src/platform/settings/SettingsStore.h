#pragma once
#include <QString>
#include <functional>

namespace einstellungsspeicher {

// The per-user settings store: text values under an application name, a section and a key.
// One INI file per application under $XDG_CONFIG_HOME/TormandPRO (default ~/.config). Sections and
// keys are compared without regard to case; the spelling first written is kept in the file.
// Every write replaces the file through SafeFile: a crash, a full disk or a folder that cannot be
// written never leaves a half or empty store behind. A write that fails keeps the value for this
// run, returns false and is told to the handler the program sets (the store shows nothing).
class SettingsStore
{
public:
    static QString Read(const QString &app, const QString &section, const QString &key,
                        const QString &standard = QString());
    static QString Read(const QString &app, const QString &section, const QString &key,
                        const char *standard);
    static QString Read(const QString &app, const QString &section, const QString &key,
                        long long standard);
    // false when the file could not be written.
    static bool Write(const QString &app, const QString &section, const QString &key,
                      const QString &value);
    // Without a key the whole section goes.
    static bool Delete(const QString &app, const QString &section, const QString &key = QString());

    // Called after every write that failed, with the file and the German reason.
    using WriteFailed = std::function<void(const QString &file, const QString &reason)>;
    static void setWriteFailedHandler(WriteFailed handler);

    static bool Exists(const QString &app, const QString &section, const QString &key);

    // The folder that holds the stores and the file of one application.
    static QString folder();
    static QString fileFor(const QString &app);

    // Forgets what was read, so the next access reads the files again (tests, other processes).
    static void reset();
};

} // namespace einstellungsspeicher
