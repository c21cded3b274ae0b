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
} // namespace testenv

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
