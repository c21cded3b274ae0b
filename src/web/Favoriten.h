#pragma once
// The user's favourites: Internet shortcut files ("*.url") in the favourites folder.
//
//   [InternetShortcut]
//   URL=https://www.example.de/
#include <QByteArray>
#include <QList>
#include <QString>

namespace web {

struct Favorit
{
    QString name;      // the file name without ".url"
    QString adresse;   // its "URL=" line
};

// The address of a shortcut file's contents: the "URL=" line of its "[InternetShortcut]" section,
// with or without CR at the end; empty when it has none.
QString Verknuepfungsadresse(const QByteArray &inhalt);

// The shortcuts in a folder (not its subfolders): its "*.url" files by name, regardless of case;
// a file that cannot be read, holds no address or one that is refused (Adresse_erlaubt) is left out.
QList<Favorit> Favoriten_lesen(const QString &ordner);

// The picker's caption of entry i (from 0): the number i + 1 right-aligned in four places, then the
// name with its first letter in upper case ("   1Heise", "  10Zeitung").
QString Eintragstext(int i, const QString &name);
// The name as the caption holds it, without the number.
inline QString Eintragsname(const QString &eintragstext) { return eintragstext.mid(4); }

// A file name (without ".url") made from a page title: no path separators, reserved or control
// characters, no leading dots, at most 100 characters; "Favorit" when nothing is left.
QString Favoritenname(const QString &titel);

// The contents of a shortcut file for an address (CRLF line ends).
QByteArray Verknuepfung(const QString &adresse);

// Writes the shortcut `name`.url into the folder (made when missing). False with the German reason.
bool Favorit_schreiben(const QString &ordner, const QString &name, const QString &adresse, QString *grund);

} // namespace web
