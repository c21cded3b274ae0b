#pragma once
// The receiving wizard's work with the servers: listing the messages of all accounts, fetching
// the checked ones into the inbox and deleting them on the server. It runs in a thread of its
// own (moveToThread) and reports by signals, in the wizard's order of steps and with its status
// texts; the POP3 session stays open between a listing and the next fetch or delete.

#include "mail/pop3/Pop3Client.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace mail {

struct Pop3Konto {
    QString server, user, passwort, port; // port as typed
};

// One listed message.
struct Pop3Zeile {
    QString key;         // "Msg_" account index (two digits) "_" message number
    int konto = 0;
    Pop3Eintrag eintrag;
    Pop3Kopf kopf;
    bool uidEindeutig = false; // the server's ids name its messages for good (Pop3Client::uidsEindeutig)
    bool gespeichert = false;  // already in the inbox (by its id): not fetched again
};

namespace Postablage { class Uidliste; }

// A port as typed: plain digits, 1 to 65535.
bool portLesen(const QString &text, int &port);
// "Msg_00_7"; and back (false for any other key).
QString zeilenKey(int konto, int nummer);
bool keyLesen(const QString &key, int &konto, int &nummer);

class Pop3Abruf : public QObject
{
    Q_OBJECT
public:
    explicit Pop3Abruf(QObject *parent = nullptr);

    ~Pop3Abruf() override;

    // The work; each ends with fertig(). Called in the worker's thread.
    // With `posteingang`, rows of messages already stored there are marked as such.
    void auflisten(const QList<mail::Pop3Konto> &konten, bool loeschenNachAbruf, const QString &posteingang = QString());
    // Fetches the listed messages into `posteingang`; fertig(true) only when every one of them
    // is on disk with its unread marker (and, with `loeschen`, marked on the server). A message
    // stored before (by its id) is not fetched again; with `loeschen` it is marked when its
    // stored size is the listed one. Every message's id goes into the inbox's list of stored ids.
    void abrufen(const QList<mail::Pop3Zeile> &zeilen, const QList<mail::Pop3Konto> &konten, bool loeschen,
                 const QString &posteingang);
    void loeschen(const QList<mail::Pop3Zeile> &zeilen, const QList<mail::Pop3Konto> &konten);
    void trennen() { m_client.disconnect(); }

    // From any thread: the running command stops, and so does the running work.
    void abbrechen()
    {
        m_abgebrochen = true;
        m_client.abbrechen();
    }

signals:
    void status(const QString &text);
    void fortschritt(int prozent);  // 0..100; -1 hides the bar
    void zeile(const mail::Pop3Zeile &zeile);
    void fertig(bool erfolg);
    // An account's server offers no TLS, and the user has not said whether its password may go
    // in the clear: the window asks (Verbindungsschutz) and lists again.
    void klartextFrage(int konto);

private:
    void neueArbeit();
    bool verbindenFuer(const Pop3Konto &konto);
    bool einstellen(const Pop3Konto &konto);
    // The item as it stands in the open session (its number may have changed); false: skip it.
    bool pruefen(const Pop3Zeile &z, Pop3Zeile &aktuell);
    // Connects for the item, counts it, says so and checks its number; false: skip it.
    bool beginnen(const Pop3Zeile &z, const QList<Pop3Konto> &konten, int &zaehler, int gesamt, const QString &muster,
                  Pop3Zeile &aktuell);
    bool sitzungBeenden();
    // The list of the open session, read once per session.
    bool sitzungsListe(QList<Pop3Eintrag> *&liste);
    Postablage::Uidliste &uidliste(const Pop3Konto &konto, int index, const QString &ordner);
    void verbindungsFehler(int konto);

    Pop3Client m_client;
    quint64 m_listenSitzung[100] = {};
    QString m_eingang;     // the inbox of the running fetch
    QList<Pop3Zeile> m_markiert; // stored and marked for deletion in the open session
    QList<Pop3Eintrag> m_sitzungsListe;
    quint64 m_sitzungsListeVon = 0;
    QHash<int, std::shared_ptr<Postablage::Uidliste>> m_uidlisten; // of the running work
    std::atomic<bool> m_abgebrochen{false};
};

} // namespace mail

Q_DECLARE_METATYPE(mail::Pop3Zeile)
