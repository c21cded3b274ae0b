#pragma once
#include <QString>

namespace gemeinsam {

// The folder the system keeps its shared components in, without a trailing "/". On this system
// "/usr/lib"; the environment variable TORMANDPRO_WINDIR names another one (tests, other layouts).
QString Windows_Verzeichnis();

// True when a file or folder matches the path. The last part of the path may hold the wildcards
// "*" (any characters) and "?" (one character); no other character is special and nothing is run
// through a shell. Matching is case-sensitive as the file system is.
bool Datei_vorhanden(const QString &pfad);

// Wildcard match of a name with "*" and "?" only.
bool Platzhalter_passt(const QString &muster, const QString &name);

} // namespace gemeinsam
