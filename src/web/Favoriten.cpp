/*
 * Reads and writes the Internet shortcut files behind the favourites. Verknuepfungsadresse pulls
 * the URL= line out of a file's bytes. Favoriten_lesen lists a folder's *.url files through it and
 * leaves out refused addresses. Favorit_schreiben stores the text that Verknuepfung builds.
 * Eintragstext makes the numbered caption whose first four characters Eintragsname strips again,
 * and Favoritenname turns a page title into a file name before it is written.
 */
#include "web/Favoriten.h"
#include "web/Adressen.h"

#include "platform/files/SafeFile.h"
#include "platform/files/Textkodierung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using dateien::SafeFile;

namespace web {

QString Verknuepfungsadresse(const QByteArray &inhalt)
{
    const QString text = textkodierung::utf8Oder1252(inhalt);
    // Tracks whether the current line is inside [InternetShortcut]; a URL= line in any other
    // section is ignored, and the first one inside the section wins.
    bool imAbschnitt = false;
    for (QString zeile : text.split(QLatin1Char('\n'))) {
        if (zeile.endsWith(QLatin1Char('\r')))
            zeile.chop(1);
        // Any line starting with '[' opens a new section, so a later section such as [Other] ends
        // the shortcut section.
        if (zeile.startsWith(QLatin1Char('['))) {
            imAbschnitt = zeile.trimmed().compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The key is matched case-sensitively and with no leading space: "url=" or " URL=" yields
        // nothing.
        if (imAbschnitt && zeile.startsWith(QLatin1String("URL=")))
            return zeile.mid(4).trimmed();
    }
    return QString();
}

QList<Favorit> Favoriten_lesen(const QString &ordner)
{
    QList<Favorit> liste;
    if (ordner.isEmpty())
        return liste;
    QDir dir(ordner);
    dir.setNameFilters({QStringLiteral("*.url")});
    // the pattern without regard to case: ".URL" files count too
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString &datei : dir.entryList()) {
        QFile f(dir.filePath(datei));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // At most 1 << 20 bytes (1 MiB) are read; a URL= line beyond that is not found.
        const QString adresse = Verknuepfungsadresse(f.read(1 << 20));
        if (adresse.isEmpty() || !Adresse_erlaubt(QUrl(adresse)))
            continue;
        // left(size - 4) drops the four characters of the extension: "Heise.url" becomes "Heise".
        liste.append({datei.left(datei.size() - 4), adresse});
    }
    return liste;
}

QString Eintragstext(int i, const QString &name)
{
    const QString nummer = QString::number(i + 1).rightJustified(4, QLatin1Char(' '));
    // Number and name are joined with no separator; the fixed width of four is what lets
    // Eintragsname and the picker's painter split them again by position.
    return nummer + name.left(1).toUpper() + name.mid(1);
}

QString Favoritenname(const QString &titel)
{
    // Each character matched here (path separators, the reserved characters and code points 0 to
    // 31 and 127) becomes a space; simplified then collapses the runs of spaces.
    static const QRegularExpression verboten(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1F\\x7F]"));
    QString n = titel;
    n.replace(verboten, QStringLiteral(" "));
    n = n.simplified();
    // Trimmed after each dot, so ". .x" loses both dots and the space and becomes "x".
    while (n.startsWith(QLatin1Char('.')))
        n = n.mid(1).trimmed();
    // Trimmed again because the cut at 100 characters may end on a space.
    n = n.left(100).trimmed();
    return n.isEmpty() ? QStringLiteral("Favorit") : n;
}

QByteArray Verknuepfung(const QString &adresse)
{
    return QByteArrayLiteral("[InternetShortcut]\r\nURL=") + adresse.toUtf8() + QByteArrayLiteral("\r\n");
}

bool Favorit_schreiben(const QString &ordner, const QString &name, const QString &adresse, QString *grund)
{
    if (!QDir().mkpath(ordner)) {
        if (grund)
            *grund = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(ordner));
        return false;
    }
    // The name is used as given; making it a valid file name is left to the caller
    // (Favoritenname).
    return SafeFile::writeAll(QDir(ordner).filePath(name + QStringLiteral(".url")), Verknuepfung(adresse), grund);
}

} // namespace web
