#include "mail/pop3/Postablage.h"

#include "documents/MimeMessage.h"
#include "mail/pop3/Pop3Client.h"
#include "platform/files/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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

QString Eingangsdatei::ablegen(const QDateTime &zeit, qint64 nummer, Uidliste *liste, const QString &uid, qint64 groesse)
{
    if (uid.isEmpty())
        liste = nullptr;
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
        const QString name = dateiname(zeit, n);
        if (liste) {
            struct stat st;
            if (::lstat(ziel.constData(), &st) == 0)
                continue;
            if (!liste->vormerken(uid, groesse, name, &m_fehler))
                return {};
            // The unread marker first: a message never comes without it (a marker alone is
            // never shown).
            (void)ungelesenMarkieren(pfad, nullptr);
        }
        int rc = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, ziel.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a hard link fails the same way on an existing name.
            rc = ::link(temp.constData(), ziel.constData());
            if (rc == 0)
                ::unlink(temp.constData());
        }
        const int fehlerNr = errno;
        if (rc == 0) {
            m_temp.clear();
            if (liste)
                liste->bestaetigen(uid, groesse, name);
            return pfad;
        }
        if (liste) {
            liste->verwerfen(uid, groesse, name);
            ::unlink(QFile::encodeName(markerPfad(pfad)).constData());
        }
        errno = fehlerNr;
        if (errno != EEXIST) {
            m_fehler = SafeFile::reason(errno);
            return {};
        }
    }
    m_fehler = QStringLiteral("Im Posteingang ist kein freier Dateiname mehr.");
    return {};
}

Uidliste::Uidliste(const QString &ordner, const QString &server, int port, const QString &user)
    : m_ordner(mitTrenner(ordner))
{
    const QByteArray konto = (server + QLatin1Char('\n') + QString::number(port) + QLatin1Char('\n') + user).toUtf8();
    m_pfad = m_ordner + QStringLiteral(".uids-")
             + QString::fromLatin1(QCryptographicHash::hash(konto, QCryptographicHash::Sha256).toHex().left(32));
    QFile f(m_pfad);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QHash<QString, QPair<qint64, QString>> vorgemerkt; // "?" lines without their "+" yet
    while (!f.atEnd()) {
        const QByteArray roh = f.readLine(4096);
        const QList<QByteArray> teile = roh.trimmed().split(' ');
        qint64 g = 0;
        if (!roh.endsWith('\n') || teile.size() != 4 || teile[0].size() != 1 || !Pop3Client::zahlLesen(teile[2], std::numeric_limits<qint64>::max(), g))
            continue; // a line cut off by a crash
        const QString uid = QString::fromLatin1(teile[1]), name = QString::fromLatin1(teile[3]);
        switch (teile[0][0]) {
        case '?': vorgemerkt.insert(uid + QLatin1Char(' ') + name, {g, uid}); break;
        case '+':
            vorgemerkt.remove(uid + QLatin1Char(' ') + name);
            m_gespeichert.insert(uid, g);
            break;
        case '!': vorgemerkt.remove(uid + QLatin1Char(' ') + name); break;
        default: break;
        }
    }
    for (auto it = vorgemerkt.cbegin(); it != vorgemerkt.cend(); ++it)
        if (QFileInfo::exists(m_ordner + it.key().section(QLatin1Char(' '), 1)))
            m_gespeichert.insert(it.value().second, it.value().first);
}

bool Uidliste::anhaengen(const QByteArray &zeile, bool synchron, QString *fehler)
{
    const int fd = ::open(QFile::encodeName(m_pfad).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (fehler)
            *fehler = SafeFile::reason(errno);
        return false;
    }
    const ssize_t n = ::write(fd, zeile.constData(), size_t(zeile.size()));
    const bool ok = n == zeile.size() && (!synchron || ::fdatasync(fd) == 0);
    if (!ok && fehler)
        *fehler = SafeFile::reason(n < 0 || n == zeile.size() ? errno : ENOSPC);
    ::close(fd);
    return ok;
}

bool Uidliste::vormerken(const QString &uid, qint64 groesse, const QString &name, QString *fehler)
{
    // Written before the file has its name: after a crash the name tells whether it came. (Not
    // synced one by one, which would cost the fetch a disk flush per message: sichern() makes
    // the list durable with the folder, before the server deletes anything.)
    return anhaengen("? " + uid.toLatin1() + ' ' + QByteArray::number(groesse) + ' ' + QFile::encodeName(name) + '\n', false,
                     fehler);
}

void Uidliste::bestaetigen(const QString &uid, qint64 groesse, const QString &name)
{
    m_gespeichert.insert(uid, groesse);
    anhaengen("+ " + uid.toLatin1() + ' ' + QByteArray::number(groesse) + ' ' + QFile::encodeName(name) + '\n', false, nullptr);
}

void Uidliste::verwerfen(const QString &uid, qint64 groesse, const QString &name)
{
    anhaengen("! " + uid.toLatin1() + ' ' + QByteArray::number(groesse) + ' ' + QFile::encodeName(name) + '\n', false, nullptr);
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
