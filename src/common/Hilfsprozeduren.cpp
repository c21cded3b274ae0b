/*
 * Small file-system helpers: a system folder path read from the environment with a fixed fallback,
 * and an existence test whose last path part may hold "*" and "?". Datei_vorhanden checks such a
 * name by listing the parent folder and matching each entry with Platzhalter_passt.
 */
#include "common/Hilfsprozeduren.h"

#include <QDir>
#include <QFileInfo>

namespace gemeinsam {

QString Windows_Verzeichnis()
{
    QString ordner = qEnvironmentVariable("TORMANDPRO_WINDIR");
    if (ordner.isEmpty())
        ordner = QStringLiteral("/usr/lib");
    // Strips trailing slashes but keeps a lone "/", so "/opt/x//" becomes "/opt/x".
    while (ordner.size() > 1 && ordner.endsWith(QLatin1Char('/')))
        ordner.chop(1);
    return ordner;
}

bool Platzhalter_passt(const QString &muster, const QString &name)
{
    // Iterative match with one back-track point for the last "*".
    qsizetype m = 0, n = 0, stern = -1, merk = 0;
    while (n < name.size()) {
        if (m < muster.size() && (muster[m] == QLatin1Char('?') || muster[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < muster.size() && muster[m] == QLatin1Char('*')) {
            stern = m++;
            merk = n;
        } else if (stern >= 0) {
            // A mismatch after a "*" lets that star swallow one more name character and retries
            // from there. For example, "a*c" against "abc" fails on "b", then resumes with n at 2
            // and matches.
            m = stern + 1;
            n = ++merk;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "ab*" fits "ab". An empty pattern fits only an empty name.
    while (m < muster.size() && muster[m] == QLatin1Char('*'))
        ++m;
    return m == muster.size();
}

bool Datei_vorhanden(const QString &pfad)
{
    if (pfad.isEmpty())
        return false;
    const qsizetype schnitt = pfad.lastIndexOf(QLatin1Char('/'));
    const QString name = pfad.mid(schnitt + 1);
    const bool platzhalter = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    if (!platzhalter) {
        if (name.isEmpty())
            return false; // a path ending in "/" names no file
        return QFileInfo::exists(pfad);
    }
    if (QFileInfo::exists(pfad))
        return true; // a name that really holds "*" or "?"
    // Without a slash the current folder is searched, and a slash at position 0 means the root.
    const QString ordner = schnitt < 0 ? QStringLiteral(".") : (schnitt == 0 ? QStringLiteral("/") : pfad.left(schnitt));
    const QDir dir(ordner);
    if (!dir.exists())
        return false;
    const QStringList eintraege = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : eintraege)
        if (Platzhalter_passt(name, e))
            return true;
    return false;
}

} // namespace gemeinsam
