#include "platform/system/Ausgaberohr.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace systemnah {

Ausgaberohr::~Ausgaberohr()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void Ausgaberohr::schliessen()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool Ausgaberohr::anlegen(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    if (m_fd >= 0 || ::mkfifo(name.constData(), 0600) != 0)
        return false;
    // Not blocking: there is no writer yet.
    m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        ::unlink(name.constData());
        return false;
    }
    return true;
}

Ausgaberohr::Ende Ausgaberohr::lesen(const std::function<void(QByteArrayView)> &stueck,
                                     const std::atomic<bool> &abbruch, const std::atomic<bool> &programmZu,
                                     qint64 grenze, const std::function<bool()> &weiter)
{
    if (m_fd < 0)
        return Ende::Fehler;
    char puffer[65536];
    qint64 bytes = 0;
    // Linux reports a hang-up only once a writer has come and gone, so a program that has not
    // opened the pipe yet is waited for; one that never does is let go once it has ended.
    for (;;) {
        if (abbruch.load(std::memory_order_relaxed))
            return Ende::Abgebrochen;
        pollfd p{m_fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        if (n < 0 && errno != EINTR)
            return Ende::Fehler;
        const bool zu = programmZu.load();
        if (n <= 0 && !zu)
            continue;
        const ssize_t gelesen = ::read(m_fd, puffer, sizeof puffer);
        if (gelesen > 0) {
            bytes += gelesen;
            if (grenze > 0 && bytes > grenze) {
                ::close(m_fd);
                m_fd = -1;
                return Ende::ZuViel;
            }
            stueck(QByteArrayView(puffer, gelesen));
            continue;
        }
        if (gelesen == 0 && !zu && weiter && weiter()) {
            // Closed between two parts: the pipe reports the hang-up until the program opens it
            // again, so the next look comes a moment later.
            ::usleep(1000);
            continue;
        }
        if (gelesen == 0 || zu)
            return Ende::Fertig;   // every writer is gone, or the program has ended and nothing waits
        if (errno != EAGAIN && errno != EINTR)
            return Ende::Fehler;
    }
}

} // namespace systemnah
