#pragma once
#include <QString>

namespace gemeinsam {

// The program folder with a trailing "/". TORMANDPRO_HOME, when set, names another folder
// (the tests run the program in a temporary one).
QString AppPfad();

// The user data folder with a trailing "/": the files the program writes for the user (the text
// kept at close, the mail folders, the web profile). $XDG_DATA_HOME/TormandPRO (default
// ~/.local/share/TormandPRO), or TORMANDPRO_HOME when that is set. Made when missing.
QString Benutzerdatenordner();

} // namespace gemeinsam
