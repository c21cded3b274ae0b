/*
 * Runs the receiving wizard's server work on one Pop3Client: auflisten lists every account's
 * messages row by row, abrufen stores chosen messages into the inbox and may mark them for
 * deletion, and loeschen deletes chosen messages. Each starts with neueArbeit, reports through
 * status and fortschritt signals and ends with one fertig carrying its result. A row carries the
 * key "Msg_<account>_<number>", the account index and the listing's entry; message numbers hold
 * only in the listing's session (m_listenSitzung), and in any other session a row is found again
 * by unique id and size. Per-account Uidlisten of the inbox tell what is already stored, and
 * deletions are marked in the session and made real by sitzungBeenden only after the fetched files
 * are saved.
 */
#include "mail/pop3/Pop3Abruf.h"

#include "mail/pop3/Postablage.h"

#include <QDateTime>
#include <cmath>

namespace mail {

namespace {
// Percent of the bar after item i of n (the listing's count may be smaller than its list).
int prozent(int i, int n) { return std::clamp(int(std::floor(double(i + 1) / n * 100 + 0.5)), 0, 100); }
} // namespace

bool portLesen(const QString &text, int &port)
{
    qint64 p = 0;
    // The text must read as a number up to 65535 through zahlLesen, be at least 1 and have at most
    // five characters.
    if (!Pop3Client::zahlLesen(text.toLatin1(), 65535, p) || p < 1 || text.size() > 5)
        return false;
    port = int(p);
    return true;
}

QString zeilenKey(int konto, int nummer)
{
    // The account is padded to two digits: account 3 with message 17 gives "Msg_03_17".
    return QStringLiteral("Msg_%1_%2").arg(konto, 2, 10, QLatin1Char('0')).arg(nummer);
}

bool keyLesen(const QString &key, int &konto, int &nummer)
{
    // The reverse of zeilenKey: exactly three parts, the prefix "Msg", a two-digit account up to
    // 99 and a number above zero, so "Msg_3_17" is rejected for its one-digit account.
    const QStringList teile = key.split(QLatin1Char('_'));
    qint64 k = 0, n = 0;
    if (teile.size() != 3 || teile[0] != QLatin1String("Msg") || teile[1].size() != 2
        || !Pop3Client::zahlLesen(teile[1].toLatin1(), 99, k)
        || !Pop3Client::zahlLesen(teile[2].toLatin1(), 2147483647, n) || n == 0)
        return false;
    konto = int(k);
    nummer = int(n);
    return true;
}

Pop3Abruf::Pop3Abruf(QObject *parent) : QObject(parent)
{
    // Registering the type lets Pop3Zeile values go through the zeile signal over queued
    // connections between threads.
    qRegisterMetaType<mail::Pop3Zeile>();
}

Pop3Abruf::~Pop3Abruf() = default;

Postablage::Uidliste &Pop3Abruf::uidliste(const Pop3Konto &konto, int index, const QString &ordner)
{
    // One Uidliste per account index, made on first use from the inbox folder and the account's
    // server, port and user; neueArbeit drops them all. A port that does not read leaves 0.
    std::shared_ptr<Postablage::Uidliste> &l = m_uidlisten[index];
    if (!l) {
        int port = 0;
        portLesen(konto.port, port);
        l = std::make_shared<Postablage::Uidliste>(ordner, konto.server, port, konto.user);
    }
    return *l;
}

void Pop3Abruf::verbindungsFehler(int konto)
{
    emit status(QStringLiteral("Fehler: ") + m_client.errorText());
    // verbindenFuer passes -1, so its klartextFrage signal carries no account index.
    if (m_client.klartextFrage())
        emit klartextFrage(konto);
}

bool Pop3Abruf::einstellen(const Pop3Konto &konto)
{
    int port = 0;
    // The port is checked before anything is set, so after a bad port the client still holds the
    // previous account; callers skip that account.
    if (!portLesen(konto.port, port)) {
        emit status(QStringLiteral("Fehler: Der Port \"%1\" von %2 ist keine Zahl von 1 bis 65535.")
                        .arg(konto.port, konto.server));
        return false;
    }
    m_client.setServerName(konto.server);
    m_client.setPort(port);
    m_client.setUserName(konto.user);
    m_client.setPassword(konto.passwort);
    return true;
}

void Pop3Abruf::neueArbeit()
{
    // Clears a cancel left over from the last work.
    m_abgebrochen = false;
    m_client.fortsetzen();
    m_uidlisten.clear(); // read again: another fetch may have stored since
}

void Pop3Abruf::auflisten(const QList<Pop3Konto> &konten, bool loeschenNachAbruf, const QString &posteingang)
{
    neueArbeit();
    int zeilen = 0;
    // At most 100 accounts, matching the two-digit account of zeilenKey.
    for (int a = 0; a < konten.size() && a < 100 && !m_abgebrochen; ++a) {
        const Pop3Konto &konto = konten[a];
        // Each account starts from a dropped line, so a session of the previous account is never
        // used.
        m_client.disconnect();
        if (!einstellen(konto))
            continue;
        m_client.setDeleteAfterRetrieve(loeschenNachAbruf);
        emit status(QStringLiteral("Anmelden an ") + konto.server);
        if (!m_client.connected() && !m_client.connect())
            verbindungsFehler(a);
        if (!m_client.connected())
            continue;
        qint64 gesamt = 0;
        const int anzahl = m_client.messageCount(gesamt);
        // An empty mailbox or a failed count: the error or the client's hint is shown and the
        // account adds no rows.
        if (anzahl <= 0) {
            if (m_client.errorNumber() != 0)
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
            else if (!m_client.hinweis().isEmpty())
                emit status(m_client.hinweis());
            continue;
        }
        emit status(QStringLiteral("%1 Nachrichten (%2 Bytes)").arg(anzahl).arg(gesamt)
                    + (m_client.hinweis().isEmpty() ? QString() : QStringLiteral(" – ") + m_client.hinweis()));
        QList<Pop3Eintrag> liste;
        if (!m_client.listMessages(liste)) {
            emit status(QStringLiteral("Fehler: ") + m_client.errorText());
            continue;
        }
        // The session these numbers belong to; pruefen trusts them only while it lasts.
        m_listenSitzung[a] = m_client.sitzung();
        const bool eindeutig = Pop3Client::uidsEindeutig(liste);
        // Without an inbox no row is marked as stored.
        Postablage::Uidliste *gespeichert = posteingang.isEmpty() ? nullptr : &uidliste(konto, a, posteingang);
        emit fortschritt(0);
        for (int i = 0; i < liste.size() && !m_abgebrochen; ++i) {
            // The percent uses the server's count, not the length of the list.
            emit fortschritt(prozent(i, anzahl));
            Pop3Zeile z;
            z.key = zeilenKey(a, liste[i].nummer);
            z.konto = a;
            z.eintrag = liste[i];
            z.uidEindeutig = eindeutig;
            // A row counts as stored only when the ids of this listing are unique and the inbox's
            // list holds its id.
            z.gespeichert = eindeutig && gespeichert && gespeichert->enthaelt(z.eintrag.uid);
            // Once the session is gone (the server broke it off, or sent too much), the other
            // rows come without their headers rather than with a login each.
            if (m_client.connected() && !m_client.messageHeader(liste[i], z.kopf) && !m_client.connected()
                && !m_abgebrochen)
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
            emit zeile(z);
            ++zeilen;
        }
        emit fortschritt(-1);
    }
    // No row from any account: the line is dropped; otherwise the last account's session stays
    // open, and verbindenFuer reuses it while the settings match.
    if (zeilen == 0) {
        m_client.disconnect();
        emit status(QStringLiteral("Keine Nachrichten vorhanden..."));
    }
    // true even when accounts failed; those failures went out as status texts.
    emit fertig(true);
}

bool Pop3Abruf::verbindenFuer(const Pop3Konto &konto)
{
    int port = 0;
    // The session is kept only when port, server, user and password all match; otherwise it ends,
    // with its pending deletions, before the new settings.
    const bool gleich = portLesen(konto.port, port) && port == m_client.port()
                        && konto.server == m_client.serverName() && konto.user == m_client.userName()
                        && konto.passwort == m_client.password();
    if (gleich && m_client.connected())
        return true;
    sitzungBeenden();
    emit status(QStringLiteral("Verbinden mit ") + konto.server);
    if (!einstellen(konto))
        return false;
    if (!m_client.connect()) {
        verbindungsFehler(-1);
        return false;
    }
    return true;
}

bool Pop3Abruf::sitzungsListe(QList<Pop3Eintrag> *&liste)
{
    // The list is fetched once per session and reused; a new session or a lost line fetches it
    // again, and a failed fetch leaves m_sitzungsListeVon unchanged, so the next call tries again.
    if (m_sitzungsListeVon != m_client.sitzung() || !m_client.connected()) {
        m_sitzungsListe.clear();
        qint64 gesamt = 0;
        m_client.messageCount(gesamt);
        if (m_client.errorNumber() != 0 || !m_client.listMessages(m_sitzungsListe))
            return false;
        m_sitzungsListeVon = m_client.sitzung();
    }
    liste = &m_sitzungsListe;
    return true;
}

bool Pop3Abruf::sitzungBeenden()
{
    bool ok = true;
    if (!m_markiert.isEmpty()) {
        // The server deletes what is marked when the session ends: first the fetched files
        // must be on the disk; if they cannot be, nothing is deleted.
        QString grund;
        if (!Postablage::sichern(m_eingang, &grund)) {
            emit status(QStringLiteral("Fehler: ") + grund);
            if (m_client.connected())
                m_client.reset();
            m_markiert.clear();
            ok = false;
        } else if (m_client.taktVerloren()) {
            // The server's answers went out of step: nothing of that session is marked again.
            m_markiert.clear();
            ok = false;
        } else if (!m_client.connected() && !m_abgebrochen) {
            // The session broke off with its marks: the stored messages are marked again in a
            // new one, each found by its unique id and its size, and only on a server whose ids
            // name its messages for good.
            QList<Pop3Eintrag> *jetzt = nullptr;
            // The marks are made again only when reconnecting, listing and unique ids all succeed;
            // a mark whose row came from a listing without unique ids is skipped.
            if (m_client.connect() && sitzungsListe(jetzt) && Pop3Client::uidsEindeutig(*jetzt)) {
                for (const Pop3Zeile &z : std::as_const(m_markiert)) {
                    if (!z.uidEindeutig)
                        continue;
                    for (const Pop3Eintrag &e : std::as_const(*jetzt))
                        if (e.uid == z.eintrag.uid && e.groesse == z.eintrag.groesse)
                            m_client.remove(e.nummer);
                }
            } else {
                ok = false;
                emit status(QStringLiteral("Fehler: Die gespeicherten Nachrichten konnten auf dem Server nicht gelöscht werden."));
            }
        }
    }
    // Taken before the clear: a failed disconnect counts as failure only when deletions were
    // pending, since the server makes them when the session ends.
    const bool markiert = !m_markiert.isEmpty();
    m_markiert.clear();
    if (!m_client.disconnect() && markiert)
        ok = false;
    return ok;
}

bool Pop3Abruf::beginnen(const Pop3Zeile &z, const QList<Pop3Konto> &konten, int &zaehler, int gesamt,
                         const QString &muster, Pop3Zeile &aktuell)
{
    // An account index out of range or a failed connection skips the row without counting it.
    if (z.konto < 0 || z.konto >= konten.size() || !verbindenFuer(konten[z.konto]))
        return false;
    ++zaehler;
    // The count shows the rows begun, so for the second row begun out of five the text reads "...
    // 2 von 5...".
    emit status(muster.arg(zaehler).arg(gesamt));
    return pruefen(z, aktuell);
}

// Message numbers hold only for one session: in any other the message is looked up by its unique
// id and size, on a server whose ids name its messages for good.
bool Pop3Abruf::pruefen(const Pop3Zeile &z, Pop3Zeile &aktuell)
{
    aktuell = z;
    // Still the listing's session: the listed number holds and aktuell stays a copy of the row.
    if (z.konto >= 0 && z.konto < 100 && m_listenSitzung[z.konto] == m_client.sitzung())
        return true;
    QList<Pop3Eintrag> *jetzt = nullptr;
    // The ids must be unique in the row's listing and now; the first entry with the same id and
    // size gives the number in this session.
    if (z.uidEindeutig && sitzungsListe(jetzt) && Pop3Client::uidsEindeutig(*jetzt)) {
        for (const Pop3Eintrag &e : std::as_const(*jetzt)) {
            if (e.uid == z.eintrag.uid && e.groesse == z.eintrag.groesse) {
                aktuell.eintrag.nummer = e.nummer;
                return true;
            }
        }
    }
    // Not found: either the client failed or the mailbox has changed since the listing.
    if (m_client.errorNumber() != 0)
        emit status(QStringLiteral("Fehler: ") + m_client.errorText());
    else
        emit status(QStringLiteral("Fehler: Das Postfach wurde inzwischen verändert; Nachricht %1 wird übergangen.")
                        .arg(z.eintrag.nummer));
    return false;
}

void Pop3Abruf::abrufen(const QList<Pop3Zeile> &zeilen, const QList<Pop3Konto> &konten, bool loeschen,
                        const QString &posteingang)
{
    neueArbeit();
    // An empty selection counts as failure.
    bool erfolg = !zeilen.isEmpty();
    int gelesen = 0;
    m_eingang = posteingang;
    Postablage::aufraeumen(posteingang);
    QString grund;
    QSet<int> ausDemTakt; // accounts whose server's answers went out of step: not asked again
    emit fortschritt(0);
    for (int i = 0; i < zeilen.size() && !m_abgebrochen; ++i) {
        const Pop3Zeile &z = zeilen[i];
        // Later rows of an account whose server went out of step are skipped and count as failure.
        if (ausDemTakt.contains(z.konto)) {
            erfolg = false;
            continue;
        }
        Postablage::Uidliste *liste = z.uidEindeutig && z.konto >= 0 && z.konto < konten.size()
                                          ? &uidliste(konten[z.konto], z.konto, posteingang)
                                          : nullptr;
        const bool schonDa = liste && liste->enthaelt(z.eintrag.uid);
        // Already stored and nothing to delete: the row is passed over without connecting; with
        // deletion on, a stored message still goes on so that it can be removed from the server.
        if (schonDa && !loeschen) {
            emit fortschritt(prozent(i, int(zeilen.size())));
            continue; // stored before: never a second copy
        }
        Pop3Zeile aktuell;
        if (!beginnen(z, konten, gelesen, int(zeilen.size()), QStringLiteral("Lese Nachricht %1 von %2..."), aktuell)) {
            erfolg = false;
            continue;
        }
        bool gespeichert = schonDa;
        // Stored with a different size: it is neither fetched again nor deleted.
        if (schonDa && liste->groesse(z.eintrag.uid) != aktuell.eintrag.groesse) {
            emit status(QStringLiteral("Fehler: Nachricht %1 ist bereits gespeichert, aber mit einer anderen Größe; sie bleibt "
                                       "auf dem Server.").arg(aktuell.eintrag.nummer));
            erfolg = false;
            continue;
        }
        if (!schonDa) {
            Postablage::Eingangsdatei datei(posteingang);
            // The chunks go straight into the inbox file; when writing fails, the sink returns
            // false and hands the file's error to the client.
            const bool geholt = m_client.retrieve(aktuell.eintrag.nummer, [&](const char *p, size_t n) {
                if (datei.schreiben(p, qint64(n)))
                    return true;
                m_client.setSenkenfehler(datei.fehler());
                return false;
            }, aktuell.eintrag.groesse);
            if (!geholt) {
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
                erfolg = false;
                if (m_client.taktVerloren())
                    ausDemTakt.insert(z.konto);
                continue;
            }
            const QString pfad = datei.ablegen(QDateTime::currentDateTime(), aktuell.eintrag.nummer, liste, z.eintrag.uid,
                                               aktuell.eintrag.groesse);
            // An empty path means nothing was stored and the row ends; a failed unread mark is
            // reported, but the message is stored and may still be deleted.
            if (pfad.isEmpty() || !Postablage::ungelesenMarkieren(pfad, &grund)) {
                emit status(QStringLiteral("Fehler: ") + (pfad.isEmpty() ? datei.fehler() : grund));
                erfolg = false;
                if (pfad.isEmpty())
                    continue;
            }
            gespeichert = true;
        }
        // Marked now, deleted by the server only when the session ends after the sync below;
        // only a message stored whole with its listed size gets here.
        if (loeschen && gespeichert) {
            // A failed remove whose line broke off is kept as a mark too, so that sitzungBeenden
            // makes it again in a new session.
            if (m_client.remove(aktuell.eintrag.nummer)) {
                m_markiert << aktuell;
            } else if (m_client.taktVerloren()) {
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
                erfolg = false;
                ausDemTakt.insert(z.konto);
            } else if (!m_client.connected()) {
                // The line broke off with the mark: it is made again before the session ends.
                m_markiert << aktuell;
            } else {
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
                erfolg = false;
            }
        }
        emit fortschritt(prozent(i, int(zeilen.size())));
    }
    emit fortschritt(-1);
    // A cancelled fetch is a failure even when every row before it succeeded.
    if (m_abgebrochen)
        erfolg = false;
    // The fetched files go to the disk before the session ends and the server deletes.
    if (!sitzungBeenden())
        erfolg = false;
    // Saved only when a row was begun.
    if (gelesen > 0 && !Postablage::sichern(posteingang, &grund)) {
        emit status(QStringLiteral("Fehler: ") + grund);
        erfolg = false;
    }
    // m_eingang names the inbox only while abrufen runs; sitzungBeenden saves it before the server
    // deletes.
    m_eingang.clear();
    emit fertig(erfolg);
}

void Pop3Abruf::loeschen(const QList<Pop3Zeile> &zeilen, const QList<Pop3Konto> &konten)
{
    neueArbeit();
    bool erfolg = true;
    int geloescht = 0;
    emit fortschritt(0);
    for (int i = 0; i < zeilen.size() && !m_abgebrochen; ++i) {
        const Pop3Zeile &z = zeilen[i];
        Pop3Zeile aktuell;
        if (!beginnen(z, konten, geloescht, int(zeilen.size()), QStringLiteral("Lösche Nachricht %1 von %2..."), aktuell)) {
            erfolg = false;
            continue;
        }
        if (m_client.remove(aktuell.eintrag.nummer)) {
            // The number shown is the count of rows begun, not the message number: the third row
            // begun reports "Nachricht 3".
            emit status(QStringLiteral("Nachricht %1 erfolgreich gelöscht!").arg(geloescht));
        } else {
            emit status(QStringLiteral("Fehler: ") + m_client.errorText());
            erfolg = false;
        }
        emit fortschritt(prozent(i, int(zeilen.size())));
    }
    emit fortschritt(-1);
    m_client.disconnect();
    emit fertig(erfolg);
}

} // namespace mail
