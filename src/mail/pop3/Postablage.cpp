#include "mail/pop3/Postablage.h"

#include "documents/MimeMessage.h"
#include "mail/pop3/Pop3Client.h"
#include "platform/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using dateien::SafeFile;

namespace mail::Postablage {

namespace {

QString mitTrenner(const QString &ordner)
{
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

// Creates the file only when it does not exist yet: 0 on success, else errno.
int exklusivAnlegen(const QString &pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// The header block of a message: up to the first empty line (at most 256 KB).
QByteArray kopfblock(QFile &f)
{
    QByteArray kopf;
    char stueck[4096];
    while (kopf.size() < 256 * 1024) {
        const qint64 n = f.read(stueck, sizeof stueck);
        if (n <= 0)
            break;
        const qsizetype von = std::max<qsizetype>(0, kopf.size() - 3);
        kopf.append(stueck, qsizetype(n));
        const qsizetype lf = kopf.indexOf("\n\n", von);
        const qsizetype crlf = kopf.indexOf("\r\n\r\n", von);
        qsizetype ende = -1;
        if (lf >= 0 && (crlf < 0 || lf < crlf))
            ende = lf + 2;
        else if (crlf >= 0)
            ende = crlf + 4;
        if (ende >= 0) {
            kopf.truncate(ende);
            break;
        }
    }
    return kopf;
}

int prioritaet(const dokumente::MimeMessage &m)
{
    const QString x = m.Header(QStringLiteral("X-Priority")).trimmed();
    if (!x.isEmpty() && x[0].isDigit())
        return x[0].digitValue();
    if (m.Header(QStringLiteral("Importance")).trimmed().compare(QLatin1String("high"), Qt::CaseInsensitive) == 0
        || m.Header(QStringLiteral("X-MSMail-Priority")).trimmed().compare(QLatin1String("high"), Qt::CaseInsensitive) == 0)
        return 1;
    return 3;
}

} // namespace

bool privatSchreiben(const QString &pfad, const QByteArray &daten, QString *fehler)
{
    // SafeFile keeps the rights of a file it replaces: narrowed first.
    (void)::chmod(QFile::encodeName(pfad).constData(), 0600);
    return SafeFile::writeAll(pfad, daten, fehler, 0600);
}

int aufraeumen(const QString &ordner)
{
    return SafeFile::removeLeftovers(ordner, QStringLiteral(".abruf-"));
}

QString dateiname(const QDateTime &zeit, qint64 n)
{
    return zeit.toString(QStringLiteral("yyyyMMdd_HHmmss_")) + QString::number(n) + QStringLiteral(".eml");
}

Eingangsdatei::Eingangsdatei(const QString &ordner) : m_ordner(mitTrenner(ordner))
{
    // ".abruf-<process id>-<machine>-XXXXXX": the next fetch recognises one left by a killed program.
    QByteArray muster = QFile::encodeName(m_ordner) + ".abruf-" + SafeFile::ownerPart().toLatin1() + "XXXXXX";
    m_fd = ::mkostemp(muster.data(), O_CLOEXEC);
    if (m_fd < 0)
        m_fehler = SafeFile::reason(errno);
    else
        m_temp = QFile::decodeName(muster);
}

Eingangsdatei::~Eingangsdatei()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
}

bool Eingangsdatei::schreiben(const char *daten, qint64 laenge)
{
    if (m_fd < 0)
        return false;
    m_puffer.append(daten, qsizetype(laenge));
    return m_puffer.size() < 256 * 1024 || leeren();
}

bool Eingangsdatei::leeren()
{
    const char *p = m_puffer.constData();
    qint64 rest = m_puffer.size();
    while (rest > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(rest));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_fehler = SafeFile::reason(n < 0 ? errno : ENOSPC);
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        p += n;
        rest -= n;
    }
    m_puffer.clear();
    return true;
}

QString Eingangsdatei::ablegen(const QDateTime &zeit, qint64 nummer)
{
    if (m_fd < 0 || !leeren())
        return {};
    const bool zu = ::close(m_fd) == 0;
    m_fd = -1;
    if (!zu) {
        m_fehler = SafeFile::reason(errno);
        return {};
    }
    const QByteArray temp = QFile::encodeName(m_temp);
    for (qint64 n = nummer; n < nummer + 100000; ++n) {
        const QString pfad = m_ordner + dateiname(zeit, n);
        const QByteArray ziel = QFile::encodeName(pfad);
        int rc = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, ziel.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a hard link fails the same way on an existing name.
            rc = ::link(temp.constData(), ziel.constData());
            if (rc == 0)
                ::unlink(temp.constData());
        }
        if (rc == 0) {
            m_temp.clear();
            return pfad;
        }
        if (errno != EEXIST) {
            m_fehler = SafeFile::reason(errno);
            return {};
        }
    }
    m_fehler = QStringLiteral("Im Posteingang ist kein freier Dateiname mehr.");
    return {};
}

bool sichern(const QString &ordner, QString *fehler)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0 || ::fsync(fd) != 0) {
        if (fehler)
            *fehler = SafeFile::reason(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

QString EML_Dateiname(const QString &ordner, const QDateTime &zeit)
{
    const QString o = mitTrenner(ordner);
    for (qint64 n = 0;; ++n) {
        const QString pfad = o + dateiname(zeit, n);
        if (!QFile::exists(pfad))
            return pfad;
    }
}

QString markerPfad(const QString &emlPfad)
{
    const qsizetype punkt = emlPfad.lastIndexOf(QLatin1Char('.'));
    const qsizetype trenner = emlPfad.lastIndexOf(QLatin1Char('/'));
    const QString basis = punkt > trenner ? emlPfad.left(punkt) : emlPfad;
    return basis + QStringLiteral(".new");
}

bool ungelesenMarkieren(const QString &emlPfad, QString *fehler)
{
    const int e = exklusivAnlegen(markerPfad(emlPfad));
    if (e == 0 || e == EEXIST)
        return true;
    if (fehler)
        *fehler = SafeFile::reason(e);
    return false;
}

bool Ist_neue_Mail(const QString &ordner, const QString &name)
{
    return QFileInfo::exists(markerPfad(mitTrenner(ordner) + name));
}

bool loeschen(const QString &emlPfad, QString *fehler)
{
    if (::unlink(QFile::encodeName(emlPfad).constData()) != 0 && errno != ENOENT) {
        if (fehler)
            *fehler = SafeFile::reason(errno);
        return false;
    }
    ::unlink(QFile::encodeName(markerPfad(emlPfad)).constData());
    return true;
}

QStringList nachrichten(const QString &ordner)
{
    QDir d(ordner);
    d.setNameFilters({QStringLiteral("*.eml")});
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name);
    return d.entryList(); // name filters match without case
}

namespace {

// A message starts with a header field ("Name: ..."); anything else is no message.
bool beginntMitFeld(const QByteArray &kopf)
{
    for (qsizetype i = 0; i < kopf.size() && i < 200; ++i) {
        const char c = kopf[i];
        if (c == ':')
            return i > 0;
        if (c < '!' || c > '~')
            return false;
    }
    return false;
}

bool zeileAusDatei(const QString &pfad, const QString &name, bool ungelesen, Nachrichtenzeile &zeile)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray kopf = kopfblock(f);
    if (!beginntMitFeld(kopf))
        return false;
    dokumente::MimeMessage m;
    if (!m.LoadFromData(kopf))
        return false;
    const Pop3Kopf k = Pop3Client::kopfLesen(m);
    zeile = {};
    zeile.name = name;
    zeile.datum = k.datum;
    zeile.zeit = k.zeit;
    zeile.von = k.absender;
    zeile.betreff = k.betreff;
    zeile.groesse = f.size();
    zeile.prioritaet = prioritaet(m);
    zeile.ungelesen = ungelesen;
    return true;
}

} // namespace

bool zeileLesen(const QString &ordner, const QString &name, Nachrichtenzeile &zeile)
{
    return zeileAusDatei(mitTrenner(ordner) + name, name, Ist_neue_Mail(ordner, name), zeile);
}

QList<Nachrichtenzeile> ordnerLesen(const QString &ordner)
{
    const QString o = mitTrenner(ordner);
    QDir d(o);
    const QStringList alle = d.entryList({QStringLiteral("*.eml"), QStringLiteral("*.new")}, QDir::Files, QDir::Name);
    QSet<QString> marker;
    for (const QString &n : alle)
        if (n.endsWith(QLatin1String(".new")))
            marker.insert(n);
    QList<Nachrichtenzeile> zeilen;
    for (const QString &n : alle) {
        if (n.endsWith(QLatin1String(".new")))
            continue;
        Nachrichtenzeile z;
        if (zeileAusDatei(o + n, n, marker.contains(markerPfad(n)), z))
            zeilen.append(std::move(z));
    }
    return zeilen;
}

} // namespace mail::Postablage
