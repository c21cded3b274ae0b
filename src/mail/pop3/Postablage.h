#pragma once
// The mail store: one ".eml" file per message in the inbox and the sent folder, named
// "yyyyMMdd_HHmmss_N.eml" (local time of writing), and beside an unread message an empty file of
// the same name ending in ".new". There is nothing else: a folder's messages are its ".eml" files.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

// One row of the message list, read from the header of a stored message.
struct Nachrichtenzeile {
    QString name;              // file name without folder
    QString datum, zeit;       // "dd.MM.yyyy", "HH:mm:ss"; empty when the message has no date
    QString von, betreff;
    qint64 groesse = 0;        // bytes of the file
    int prioritaet = 3;        // 1 the highest
    bool ungelesen = false;
};

namespace Postablage {

// "yyyyMMdd_HHmmss_N.eml"
QString dateiname(const QDateTime &zeit, qint64 n);

// A new inbox file for message `nummer`: the name above, or on a clash the next free number.
// The file is created empty (mode 0600) so no other writer takes the name; the message then
// replaces it. Empty with `fehler` set when the folder cannot take it.
QString eingangReservieren(const QString &ordner, const QDateTime &zeit, qint64 nummer, QString *fehler);

// The full path of the next sent message: the first N from 0 whose file does not exist.
QString EML_Dateiname(const QString &ordner, const QDateTime &zeit);

// The unread marker of a message file: its name up to the last "." and ".new".
QString markerPfad(const QString &emlPfad);
bool ungelesenMarkieren(const QString &emlPfad, QString *fehler);
bool Ist_neue_Mail(const QString &ordner, const QString &name);

// Deletes a message and its unread marker. false, with the reason, when the message stays.
bool loeschen(const QString &emlPfad, QString *fehler);

// The ".eml" files of a folder (ending compared without case), sorted by name.
QStringList nachrichten(const QString &ordner);

// Reads only the header of a stored message. false when the file is no message.
bool zeileLesen(const QString &ordner, const QString &name, Nachrichtenzeile &zeile);

} // namespace Postablage
} // namespace mail
