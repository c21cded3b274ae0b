#pragma once
#include <QString>

// The per-user settings store: text values under an application name, a section and a key.
// One INI file per application under $XDG_CONFIG_HOME/TormandPRO (default ~/.config). Sections and
// keys are compared without regard to case; the spelling first written is kept in the file.
// Every write replaces the file through a temporary file and a rename, so a crash never leaves
// a half-written store behind.
class SettingsStore
{
public:
    static QString Read(const QString &app, const QString &section, const QString &key,
                        const QString &standard = QString());
    static QString Read(const QString &app, const QString &section, const QString &key,
                        const char *standard);
    static QString Read(const QString &app, const QString &section, const QString &key,
                        long long standard);
    static void Write(const QString &app, const QString &section, const QString &key,
                      const QString &value);
    // Without a key the whole section goes.
    static void Delete(const QString &app, const QString &section, const QString &key = QString());

    static bool Exists(const QString &app, const QString &section, const QString &key);

    // The folder that holds the stores and the file of one application.
    static QString folder();
    static QString fileFor(const QString &app);

    // Forgets what was read, so the next access reads the files again (tests, other processes).
    static void reset();
};
