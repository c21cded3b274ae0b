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
    if (!Pop3Client::zahlLesen(text.toLatin1(), 65535, p) || p < 1 || text.size() > 5)
        return false;
    port = int(p);
    return true;
}

QString zeilenKey(int konto, int nummer)
{
    return QStringLiteral("Msg_%1_%2").arg(konto, 2, 10, QLatin1Char('0')).arg(nummer);
}

bool keyLesen(const QString &key, int &konto, int &nummer)
{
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
    qRegisterMetaType<mail::Pop3Zeile>();
}

bool Pop3Abruf::einstellen(const Pop3Konto &konto)
{
    int port = 0;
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
    m_abgebrochen = false;
    m_client.fortsetzen();
}

void Pop3Abruf::auflisten(const QList<Pop3Konto> &konten, bool loeschenNachAbruf)
{
    neueArbeit();
    int zeilen = 0;
    for (int a = 0; a < konten.size() && a < 100 && !m_abgebrochen; ++a) {
        const Pop3Konto &konto = konten[a];
        m_client.disconnect();
        if (!einstellen(konto))
            continue;
        m_client.setDeleteAfterRetrieve(loeschenNachAbruf);
        emit status(QStringLiteral("Anmelden an ") + konto.server);
        if (!m_client.connected() && !m_client.connect())
            emit status(QStringLiteral("Fehler: ") + m_client.errorText());
        if (!m_client.connected())
            continue;
        qint64 gesamt = 0;
        const int anzahl = m_client.messageCount(gesamt);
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
        m_listenSitzung[a] = m_client.sitzung();
        emit fortschritt(0);
        for (int i = 0; i < liste.size() && !m_abgebrochen; ++i) {
            emit fortschritt(prozent(i, anzahl));
            Pop3Zeile z;
            z.key = zeilenKey(a, liste[i].nummer);
            z.konto = a;
            z.eintrag = liste[i];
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
    if (zeilen == 0) {
        m_client.disconnect();
        emit status(QStringLiteral("Keine Nachrichten vorhanden..."));
    }
    emit fertig(true);
}

bool Pop3Abruf::verbindenFuer(const Pop3Konto &konto)
{
    int port = 0;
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
        emit status(QStringLiteral("Fehler: ") + m_client.errorText());
        return false;
    }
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
        } else if (!m_client.connected() && !m_abgebrochen) {
            // The session broke off with its marks: the stored messages are marked again in a
            // new one, each only while it still carries its listed unique id.
            if (m_client.connect()) {
                for (const Pop3Zeile &z : std::as_const(m_markiert))
                    if (!z.eintrag.uid.isEmpty() && m_client.uid(z.eintrag.nummer) == z.eintrag.uid)
                        m_client.remove(z.eintrag.nummer);
            }
        }
    }
    const bool markiert = !m_markiert.isEmpty();
    m_markiert.clear();
    if (!m_client.disconnect() && markiert)
        ok = false;
    return ok;
}

bool Pop3Abruf::beginnen(const Pop3Zeile &z, const QList<Pop3Konto> &konten, int &zaehler, int gesamt,
                         const QString &muster)
{
    if (z.konto < 0 || z.konto >= konten.size() || !verbindenFuer(konten[z.konto]))
        return false;
    ++zaehler;
    emit status(muster.arg(zaehler).arg(gesamt));
    return pruefen(z);
}

// Message numbers hold only for one session: in any other the number must still carry the
// listed unique id.
bool Pop3Abruf::pruefen(const Pop3Zeile &z)
{
    if (z.konto >= 0 && z.konto < 100 && m_listenSitzung[z.konto] == m_client.sitzung())
        return true;
    const QString jetzt = m_client.uid(z.eintrag.nummer);
    if (!z.eintrag.uid.isEmpty() && jetzt == z.eintrag.uid)
        return true;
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
    bool erfolg = !zeilen.isEmpty();
    int gelesen = 0;
    m_eingang = posteingang;
    Postablage::aufraeumen(posteingang);
    QString grund;
    emit fortschritt(0);
    for (int i = 0; i < zeilen.size() && !m_abgebrochen; ++i) {
        const Pop3Zeile &z = zeilen[i];
        if (!beginnen(z, konten, gelesen, int(zeilen.size()), QStringLiteral("Lese Nachricht %1 von %2..."))) {
            erfolg = false;
            continue;
        }
        Postablage::Eingangsdatei datei(posteingang);
        const bool geholt = m_client.retrieve(z.eintrag.nummer, [&](const char *p, size_t n) {
            if (datei.schreiben(p, qint64(n)))
                return true;
            m_client.setSenkenfehler(datei.fehler());
            return false;
        }, z.eintrag.groesse);
        if (!geholt) {
            emit status(QStringLiteral("Fehler: ") + m_client.errorText());
            erfolg = false;
            continue;
        }
        const QString pfad = datei.ablegen(QDateTime::currentDateTime(), z.eintrag.nummer);
        if (pfad.isEmpty() || !Postablage::ungelesenMarkieren(pfad, &grund)) {
            emit status(QStringLiteral("Fehler: ") + (pfad.isEmpty() ? datei.fehler() : grund));
            erfolg = false;
            if (pfad.isEmpty())
                continue;
        }
        // Marked now, deleted by the server only when the session ends after the sync below.
        if (loeschen) {
            if (m_client.remove(z.eintrag.nummer)) {
                m_markiert << z;
            } else if (!m_client.connected()) {
                // The line broke off with the mark: it is made again before the session ends.
                m_markiert << z;
            } else {
                emit status(QStringLiteral("Fehler: ") + m_client.errorText());
                erfolg = false;
            }
        }
        emit fortschritt(prozent(i, int(zeilen.size())));
    }
    emit fortschritt(-1);
    if (m_abgebrochen)
        erfolg = false;
    // The fetched files go to the disk before the session ends and the server deletes.
    if (!sitzungBeenden())
        erfolg = false;
    if (gelesen > 0 && !Postablage::sichern(posteingang, &grund)) {
        emit status(QStringLiteral("Fehler: ") + grund);
        erfolg = false;
    }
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
        if (!beginnen(z, konten, geloescht, int(zeilen.size()), QStringLiteral("Lösche Nachricht %1 von %2..."))) {
            erfolg = false;
            continue;
        }
        if (m_client.remove(z.eintrag.nummer)) {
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
