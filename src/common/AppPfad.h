#pragma once
#include <QString>

// The program folder with a trailing "/". TORMANDPRO_HOME, when set, names another folder
// (the tests run the program in a temporary one).
QString AppPfad();
