#pragma once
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
} // namespace testenv

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
