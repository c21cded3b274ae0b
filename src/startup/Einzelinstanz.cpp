/*
 * A second start finds the first through a local socket named per user and per settings folder.
 * andereLaeuft connects, sends one line and disconnects; lauschen makes this instance the server,
 * which emits aktivieren when received bytes contain that word. andereLaeuft is meant to run
 * before lauschen, since lauschen itself refuses when a server already answers on the name.
 */
#include "startup/Einzelinstanz.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {
// The listener only checks that the bytes it receives contain "aktivieren", so the newline is not
// needed for a match.
const QByteArray Nachricht = "aktivieren\n";
}

Einzelinstanz::Einzelinstanz(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

Einzelinstanz::~Einzelinstanz() = default;

QString Einzelinstanz::standardName()
{
    QString ordner = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (ordner.isEmpty())
        ordner = QDir::homePath() + QStringLiteral("/.config");
    // The absolute settings path is hashed with SHA-1 and cut to 12 hex characters, which keeps
    // the name short but different per folder; the numeric user id goes into the name as well.
    const QByteArray hash = QCryptographicHash::hash(QDir(ordner).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("TormandPRO-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool Einzelinstanz::andereLaeuft(int wartezeitMs)
{
    QLocalSocket s;
    s.connectToServer(m_name);
    // No connection within the wait time counts as no other instance, even if one is merely slow
    // to answer.
    if (!s.waitForConnected(wartezeitMs))
        return false;
    s.write(Nachricht);
    s.waitForBytesWritten(wartezeitMs);
    s.disconnectFromServer();
    // The disconnect may complete at once; waiting is only needed while the socket is still
    // closing.
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(wartezeitMs);
    return true;
}

bool Einzelinstanz::lauschen()
{
    if (m_server)
        return true;
    {
        // another instance that started just now holds the name
        QLocalSocket s;
        s.connectToServer(m_name);
        // A server that answers within 300 ms means another instance owns the name, so this one
        // must not take it over.
        if (s.waitForConnected(300))
            return false;
    }
    m_server = new QLocalServer(this);
    // The socket is restricted to the owning user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Listening fails when the name is still taken; the old entry is removed and listening is
    // tried once more, and a second failure gives up and drops the server.
    if (!m_server->listen(m_name)) {
        // a socket left behind by a crashed run
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            // Each accepted socket deletes itself when the peer disconnects, so the server keeps
            // no list of them.
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // Only the bytes available at this readyRead are checked.
                if (s->readAll().contains("aktivieren"))
                    emit aktivieren();
            });
        }
    });
    return true;
}

void Fenster_nach_vorn()
{
    QWidget *ziel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QString n = w->objectName();
        // The first visible reading window ends the search at once; a visible start window is only
        // kept in case no reading window follows in the list.
        if (n.startsWith(QLatin1String("frmLesen"))) {
            ziel = w;
            break;
        }
        if (n == QLatin1String("frmStart"))
            ziel = w;
    }
    if (!ziel)
        return;
    if (ziel->isMinimized())
        ziel->showNormal();
    ziel->raise();
    ziel->activateWindow();
}
