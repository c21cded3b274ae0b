#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Every test process gets its own temporary program folder (TORMANDPRO_HOME) and settings folder
// (XDG_CONFIG_HOME), so no test sees the user's files or another test's.
namespace testenv {
QString programFolder();  // with a trailing "/"
QString configFolder();
QString tempFolder();     // a fresh scratch folder for the running test process
// Empties the settings store (files and cache).
void clearSettings();

// Runs tests of this test program (a gtest filter; disabled ones too) in a child process on an X
// display with Qt's xcb platform; the child sees the variable `merkmal` set to "1". Returns the
// child's output, and its exit code (-1 when it did not end within ms).
struct KindLauf { int exitCode = -1; QString ausgabe; };
KindLauf imKindAufDisplay(const QString &display, const QString &filter, const char *merkmal, int ms);

// The whole file; empty when it cannot be read. writeFile() makes or replaces it; false on failure.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &data);

// True when the process has ended: gone, or a zombie waiting for its reaper (a container may have
// none). waitEnded() gives it up to `ms`.
bool processEnded(qint64 pid);
bool waitEnded(qint64 pid, int ms = 3000);

// A stand-in for an outside converter: a shell script at `path` that starts a child, notes its own
// id and the child's in `pidFile`, waits `seconds` for the child and then runs `then` (shell text;
// the script's arguments are $1...). Made executable; returns `path`.
QString standInConverter(const QString &path, const QString &pidFile, double seconds, const QString &then = {});
// The ids a stand-in noted (itself and its child); waits up to `ms` for the file.
QList<qint64> notedIds(const QString &pidFile, int ms = 5000);
} // namespace testenv

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
