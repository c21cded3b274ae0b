#pragma once
// Documents of the word processor that were changed when the program was ended by the system
// (logout, kill): nobody can answer the close question then, so each one is kept as a copy in the
// user data folder, and the next start says where.
#include <QString>
#include <QStringList>

class QWidget;

namespace wp {

class frmMDIChild;

// The folder of the copies (with a trailing "/"), in the user data folder.
QString Wiederherstellungsordner();

// Writes the document of window w as a copy in the program's own format under a new name;
// the path, empty when it could not be written (the reason goes to the error output).
QString Wiederherstellung_sichern(frmMDIChild &w);

// The copies made since the last notice.
QStringList Wiederherstellung_offen();

// Tells once, in a message box, where the copies of the last end are; nothing when there are none.
void Wiederherstellung_melden(QWidget *eltern = nullptr);

// The notice's text for these copies.
QString Wiederherstellung_Text(const QStringList &dateien);

} // namespace wp
