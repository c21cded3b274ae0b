#include "mail/pop3/Postablage.h"

#include "documents/MimeMessage.h"
#include "mail/pop3/Pop3Client.h"
#include "platform/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    while (kopf.size() < 256 * 1024) {
        const QByteArray stueck = f.read(kopf.isEmpty() ? 8192 : 65536);
        if (stueck.isEmpty())
            break;
        const qsizetype von = std::max<qsizetype>(0, kopf.size() - 3);
        kopf += stueck;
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

int prioritaet(const MimeMessage &m)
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

QString dateiname(const QDateTime &zeit, qint64 n)
{
    return zeit.toString(QStringLiteral("yyyyMMdd_HHmmss_")) + QString::number(n) + QStringLiteral(".eml");
}

QString eingangReservieren(const QString &ordner, const QDateTime &zeit, qint64 nummer, QString *fehler)
{
    const QString o = mitTrenner(ordner);
    for (qint64 n = nummer; n < nummer + 100000; ++n) {
        const QString pfad = o + dateiname(zeit, n);
        const int e = exklusivAnlegen(pfad);
        if (e == 0)
            return pfad;
        if (e != EEXIST) {
            if (fehler)
                *fehler = SafeFile::reason(e);
            return {};
        }
    }
    if (fehler)
        *fehler = QStringLiteral("Im Posteingang ist kein freier Dateiname mehr.");
    return {};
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
    return SafeFile::writeAll(markerPfad(emlPfad), {}, fehler, 0600);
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

bool zeileLesen(const QString &ordner, const QString &name, Nachrichtenzeile &zeile)
{
    QFile f(mitTrenner(ordner) + name);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = kopfblock(f);
    // A message starts with a header field ("Name: ..."); anything else is no message.
    static const QRegularExpression feld(QStringLiteral("^[!-9;-~]+:"));
    if (!feld.match(QString::fromLatin1(kopf.left(200))).hasMatch())
        return false;
    MimeMessage m;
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
    zeile.ungelesen = Ist_neue_Mail(ordner, name);
    return true;
}

} // namespace mail::Postablage
