#include "platform/system/Einzelinstanz.h"

#include "platform/settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

using einstellungsspeicher::SettingsStore;

namespace systemnah {

namespace {
const QByteArray Nachricht = "aktivieren\n";
}

Einzelinstanz::Einzelinstanz(QString name, QString ordner, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_ordner(std::move(ordner))
{
    if (m_ordner.isEmpty())
        m_ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_ordner.isEmpty())
        m_ordner = QDir::tempPath();
}

Einzelinstanz::~Einzelinstanz()
{
    // The socket goes first, then the lock: a program started in between waits for the lock
    // and takes over.
    delete m_server;
    m_server = nullptr;
    m_sperre.reset();
}

QString Einzelinstanz::standardName(const QString &programm)
{
    const QByteArray ort = QCryptographicHash::hash(QDir(SettingsStore::folder()).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1).toHex().left(12);
    return programm + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('-') + QString::fromLatin1(ort);
}

QString Einzelinstanz::sperrdatei() const { return m_ordner + QLatin1Char('/') + m_name + QLatin1String(".lock"); }

QString Einzelinstanz::socketPfad() const { return m_ordner + QLatin1Char('/') + m_name + QLatin1String(".socket"); }

bool Einzelinstanz::ersteInstanz(int wartezeitMs)
{
    if (m_sperre && m_sperre->isLocked())
        return true;
    QDir().mkpath(m_ordner);
    m_sperre = std::make_unique<QLockFile>(sperrdatei());
    // Held as long as the program runs; only a lock whose process is gone counts as stale.
    m_sperre->setStaleLockTime(0);
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        if (m_sperre->tryLock(0)) {
            lauschen();
            return true;
        }
        const bool ohneSperre = m_sperre->error() != QLockFile::LockFailedError;
        // The holder may still be starting: its socket comes a moment after its lock.
        if (anderenBenachrichtigen(200))
            return false;
        if (ohneSperre) {
            // No lock can be made here (folder not writable): run without the guard.
            qWarning("Einzelinstanz: %s kann nicht angelegt werden", qPrintable(sperrdatei()));
            return true;
        }
        if (uhr.elapsed() >= wartezeitMs)
            return false; // the running instance does not answer; end all the same
        QThread::msleep(50);
    }
}

bool Einzelinstanz::anderenBenachrichtigen(int wartezeitMs)
{
    QLocalSocket s;
    s.connectToServer(socketPfad());
    if (!s.waitForConnected(wartezeitMs))
        return false;
    s.write(Nachricht);
    s.waitForBytesWritten(wartezeitMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(wartezeitMs);
    return true;
}

void Einzelinstanz::lauschen()
{
    // Whoever holds the lock owns the socket: one found here was left by an instance that was
    // killed, never by a running one.
    QLocalServer::removeServer(socketPfad());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPfad())) {
        // Later starts cannot reach us and end without bringing us to the front; the lock
        // still keeps them from running beside us.
        qWarning("Einzelinstanz: %s: %s", qPrintable(socketPfad()), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains("aktivieren"))
                    emit aktivieren();
            });
        }
    });
}

} // namespace systemnah
