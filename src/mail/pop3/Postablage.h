#pragma once
// The mail store: one ".eml" file per message in the inbox and the sent folder, named
// "yyyyMMdd_HHmmss_N.eml" (local time of writing), and beside an unread message an empty file of
// the same name ending in ".new". A folder's messages are its ".eml" files; beside them the inbox
// keeps, hidden, the ids of the server messages it stores (Uidliste).

#include <QDateTime>
#include <QHash>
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

// Which messages of one account's server are stored: the server's unique ids of the messages
// whose files went into the folder, with their sizes, as mail clients keep them. A hidden file of
// the folder per account (".uids-" and a hash of server, port and user) takes a line per step, so
// a program killed at any moment leaves it true: "? uid size name" before a fetched file
// is given its name, "+ uid size name" after, "! uid size name" when the name was taken after all.
// A "?" without its "+" counts exactly when its file exists. Deleting a stored message does not
// take its id back: it is not fetched again.
class Uidliste
{
public:
    Uidliste(const QString &ordner, const QString &server, int port, const QString &user);
    bool enthaelt(const QString &uid) const { return m_gespeichert.contains(uid); }
    // The stored size of a stored message; -1 when none is stored.
    qint64 groesse(const QString &uid) const { return m_gespeichert.value(uid, -1); }
    bool vormerken(const QString &uid, qint64 groesse, const QString &name, QString *fehler);
    void bestaetigen(const QString &uid, qint64 groesse, const QString &name);
    void verwerfen(const QString &uid, qint64 groesse, const QString &name);

private:
    bool anhaengen(const QByteArray &zeile, bool synchron, QString *fehler);
    QString m_ordner, m_pfad;
    QHash<QString, qint64> m_gespeichert;
};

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
    // The full path the message now has; empty (with fehler()) on failure. With a list, the
    // message's id goes into it around the naming, so a crash never leaves a message stored and
    // not known as stored.
    QString ablegen(const QDateTime &zeit, qint64 nummer, Uidliste *liste = nullptr, const QString &uid = QString(),
                    qint64 groesse = 0);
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
