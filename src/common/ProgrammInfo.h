#pragma once
#include <QString>

namespace gemeinsam {

// The program's title, version and the maker's notice, as the about box, the start window and
// the help show them.
QString Programmtitel();                 // "TormandPRO"

// The application name under which the general settings, the history and the voices are kept:
// the program file's name without its ending, normally "TormandPRO" (the program sets it at
// start). A program file started under another name starts with fresh general settings; the
// mail settings always use "TormandPRO".
QString ProgrammName();
void setProgrammName(const QString &name);
int Version_Major();
int Version_Minor();
int Version_Revision();
// "Version " major "." minor revision " SP1a " (the revision directly after the minor number).
QString Versionstext(int major, int minor, int revision);
QString Versionstext();

QString Hersteller_Hinweis();            // a notice naming the maker
QString Hersteller_Web();                // the maker's web address
QString Hersteller_Mail();               // the maker's mail address
QString Hersteller_Laufschrift();        // the about box's credits line

} // namespace gemeinsam
