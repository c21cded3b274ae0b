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

// A fetched message on its way into the inbox: written to a temporary file in the folder, then
// given the described name, or on a clash the next free number; an existing file is never
// replaced. The file is not synced here: sichern() makes the whole folder durable at once, before
// the server is told to delete anything.
class Eingangsdatei
{
public:
    explicit Eingangsdatei(const QString &ordner);
    ~Eingangsdatei(); // a file that was not filed away is removed
    Eingangsdatei(const Eingangsdatei &) = delete;
    Eingangsdatei &operator=(const Eingangsdatei &) = delete;

    bool schreiben(const char *daten, qint64 laenge);
    // The full path the message now has; empty (with fehler()) on failure.
    QString ablegen(const QDateTime &zeit, qint64 nummer);
    const QString &fehler() const { return m_fehler; }

private:
    bool leeren();
    QString m_ordner, m_temp, m_fehler;
    QByteArray m_puffer; // the transfer comes in pieces of a line or so
    int m_fd = -1;
};

// Removes the temporary files a killed or crashed fetch left in the folder; the number removed.
int aufraeumen(const QString &ordner);

// Writes a file with mail in it for its user only (0600), also where an older one was wider.
bool privatSchreiben(const QString &pfad, const QByteArray &daten, QString *fehler = nullptr);

// Syncs everything written to the folder's file system, and the folder itself, to the disk.
bool sichern(const QString &ordner, QString *fehler);

// The full path of the next sent message: the first N from 0 whose file does not exist.
QString EML_Dateiname(const QString &ordner, const QDateTime &zeit);

// The unread marker of a message file: its name up to the last "." and ".new".
QString markerPfad(const QString &emlPfad);
// The empty marker is made by the inbox (synced with it), never by replacing a file.
bool ungelesenMarkieren(const QString &emlPfad, QString *fehler);
bool Ist_neue_Mail(const QString &ordner, const QString &name);

// Deletes a message and its unread marker. false, with the reason, when the message stays.
bool loeschen(const QString &emlPfad, QString *fehler);

// The ".eml" files of a folder (ending compared without case), sorted by name.
QStringList nachrichten(const QString &ordner);

// Reads only the header of a stored message. false when the file is no message.
bool zeileLesen(const QString &ordner, const QString &name, Nachrichtenzeile &zeile);
// The rows of all messages of a folder in name order; files that are no message are left out.
QList<Nachrichtenzeile> ordnerLesen(const QString &ordner);

} // namespace Postablage
} // namespace mail
