#include "platform/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dateien {

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The file a path finally names, following symbolic links.
QString resolveLinks(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < 40; ++i) {
        const QFileInfo fi(p);
        if (!fi.isSymLink())
            break;
        p = fi.symLinkTarget();
    }
    return p;
}

// The host name and the process-id namespace, as twelve hex digits: process ids are only
// comparable between processes that share both. Without /proc the namespace is unknown: a
// random value then, so that no other process's file is ever taken for this one's.
QString maschine()
{
    static const QString m = [] {
        QByteArray kennung;
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0)
            kennung = host;
        struct stat ns;
        if (::stat("/proc/self/ns/pid", &ns) == 0)
            kennung += '\n' + QByteArray::number(quint64(ns.st_dev)) + ':' + QByteArray::number(quint64(ns.st_ino));
        else
            kennung += '\n' + QByteArray::number(QRandomGenerator::system()->generate64());
        return QString::fromLatin1(QCryptographicHash::hash(kennung, QCryptographicHash::Sha256).toHex().left(12));
    }();
    return m;
}

bool istMaschine(QStringView s)
{
    if (s.size() != 12)
        return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// The owner part and six random letters or digits: a temporary file tells whose it is, so one
// left by a process that no longer runs (a crash, a kill) can be recognised and removed.
QString randomPart()
{
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s = SafeFile::ownerPart();
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))]);
    return s;
}

// Syncs the folder, so that the rename is on the disk too.
void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

SafeFile::SafeFile(const QString &path, int newFileMode) : m_path(path), m_mode(newFileMode) {}

SafeFile::~SafeFile() { discard(); }

QString SafeFile::reason(int e)
{
    switch (e) {
    case ENOSPC: return QStringLiteral("Der Datenträger ist voll.");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Der zugeteilte Speicherplatz ist aufgebraucht.");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("Keine Berechtigung, in diesen Ordner zu schreiben.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT: return QStringLiteral("Der Ordner existiert nicht.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR: return QStringLiteral("Unter diesem Namen steht bereits ein Ordner.");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang.");
    case EFBIG: return QStringLiteral("Die Datei ist zu groß.");
    case EIO: return QStringLiteral("Ein- oder Ausgabefehler beim Schreiben.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Zu viele geöffnete Dateien.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Die Datei ist in Benutzung.");
    default: return QStringLiteral("Schreibfehler: %1").arg(QString::fromLocal8Bit(std::strerror(e)));
    }
}

bool SafeFile::fail(int errorNumber)
{
    if (m_error.isEmpty())
        m_error = reason(errorNumber);
    m_failed = true;
    discard();
    return false;
}

bool SafeFile::open()
{
    if (m_fd >= 0)
        return true;
    if (m_failed || m_committed)
        return false;
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("Kein Dateiname angegeben.");
        m_failed = true;
        return false;
    }
    m_target = resolveLinks(m_path);
    const QFileInfo ziel(m_target);
    struct stat alt;
    const bool vorhanden = ::stat(native(m_target).constData(), &alt) == 0;
    if (vorhanden && S_ISDIR(alt.st_mode))
        return fail(EISDIR);
    const QString ordner = ziel.absolutePath();
    const QString basis = ziel.fileName().left(200);
    removeLeftovers(ordner, QStringLiteral(".") + basis + QLatin1Char('.'));
    for (int versuch = 0; versuch < 100; ++versuch) {
        m_temp = ordner + QStringLiteral("/.") + basis + QLatin1Char('.') + randomPart();
        m_fd = ::open(native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      vorhanden ? (alt.st_mode & 0777) : (m_mode & 0777));
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int e = errno;
        m_temp.clear();
        return fail(e);
    }
    // A replaced file keeps its permissions exactly (the umask does not narrow them). Some file
    // systems refuse modes; that does not make the contents any less safe.
    if (vorhanden)
        (void)::fchmod(m_fd, alt.st_mode & 07777);
    return true;
}

bool SafeFile::write(const char *data, qint64 size)
{
    if (m_failed || !open())
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(EIO);
        data += n;
        size -= n;
    }
    return true;
}

bool SafeFile::commit()
{
    if (m_failed || !open())
        return false;
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(native(m_temp).constData(), native(m_target).constData()) != 0)
        return fail(errno);
    m_temp.clear();
    m_committed = true;
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(native(m_temp).constData());
        m_temp.clear();
    }
}

QString SafeFile::ownerPart() { return QString::number(::getpid()) + QLatin1Char('-') + maschine() + QLatin1Char('-'); }

bool SafeFile::leftoverOfDeadProcess(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix))
        return false;
    // "<process id>-<machine>-XXXXXX"
    const QStringView rest = QStringView(name).mid(prefix.size());
    const qsizetype strich = rest.indexOf(QLatin1Char('-'));
    if (strich < 1 || rest.size() - strich - 1 != 12 + 1 + 6 || rest[strich + 13] != QLatin1Char('-'))
        return false;
    const QStringView wer = rest.mid(strich + 1, 12);
    if (!istMaschine(wer))
        return false;
    for (QChar c : rest.last(6))
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    bool ok = false;
    const QStringView nummer = rest.first(strich);
    for (QChar c : nummer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const qint64 pid = nummer.toLongLong(&ok);
    if (!ok || pid <= 0 || pid > 0x7fffffff)
        return false;
    // Another host or namespace: whether its process runs cannot be told from here.
    if (wer != maschine())
        return false;
    // Still running (or not ours to ask): left alone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int SafeFile::removeLeftovers(const QString &folder, const QString &prefix)
{
    int n = 0;
    const QDir ordner(folder);
    const QStringList namen = ordner.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : namen)
        if (leftoverOfDeadProcess(name, prefix) && ::unlink(native(ordner.filePath(name)).constData()) == 0)
            ++n;
    return n;
}

int SafeFile::removeAllLeftovers(const QString &folder)
{
    int n = 0;
    const QDir ordner(folder);
    for (const QString &name : ordner.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // ".<name>.<process id>-<machine>-XXXXXX": the prefix is everything up to the last dot.
        const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
        if (!name.startsWith(QLatin1Char('.')) || punkt < 2)
            continue;
        if (leftoverOfDeadProcess(name, name.left(punkt + 1)) && ::unlink(native(ordner.filePath(name)).constData()) == 0)
            ++n;
    }
    return n;
}

bool SafeFile::writeAll(const QString &path, const QByteArray &data, QString *error, int newFileMode)
{
    SafeFile f(path, newFileMode);
    const bool ok = f.write(data) && f.commit();
    if (error)
        *error = f.error();
    return ok;
}

} // namespace dateien
