/*
 * Keeps one recorder per user and settings folder through a local socket. A new instance first
 * tries to reach a running one and, if it connects, sends it an activation line and steps aside.
 * Otherwise it listens and emits aktivieren whenever a client sends that word.
 */
#include "recorder/EinzelInstanz.h"

#include "platform/settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

EinzelInstanz::EinzelInstanz(const QString &programm, QObject *eltern)
    : QObject(eltern)
{
    // per user and settings store (tests run their programs with a store of their own)
    const QByteArray ort = QCryptographicHash::hash(SettingsStore::folder().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    // The name joins the program, the user id and the first eight hex digits of the settings
    // folder's SHA-1, so two stores of one user get separate guards.
    m_name = programm + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('-') + QString::fromLatin1(ort);
}

bool EinzelInstanz::anderenBenachrichtigen()
{
    QLocalSocket s;
    s.connectToServer(m_name);
    // No connection within a second means no other instance. Only the connection is checked, not
    // the write.
    if (!s.waitForConnected(1000))
        return false;
    s.write("aktivieren\n");
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}

bool EinzelInstanz::ersteInstanz()
{
    if (anderenBenachrichtigen())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // a socket left behind by an instance that ended abnormally
        if (anderenBenachrichtigen())
            return false;
        // The socket is taken as stale and removed only after a second failed contact.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return true; // run all the same, without the guard
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("aktivieren"))
                    emit aktivieren();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}
