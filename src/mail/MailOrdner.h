#pragma once
#include <QString>

// The mail folders in the user data folder (Benutzerdatenordner), each with a trailing "/". Valid from
// the start of the program, whether or not the mail panel was opened.
namespace mail {

QString Pfad_Posteingang();   // received mail: "mailsin/"
QString Pfad_Versandt();      // sent mail: "mailsout/"

// Creates both folders; false with a German reason when one cannot be made.
bool Ordner_anlegen(QString *grund = nullptr);

} // namespace mail
