/*
 * Both functions resolve a folder path with a trailing slash and let TORMANDPRO_HOME override the
 * default; AppPfad only reads, while Benutzerdatenordner also creates its folder.
 */
#include "common/AppPfad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace gemeinsam {

QString AppPfad()
{
    QString pfad = qEnvironmentVariable("TORMANDPRO_HOME");
    if (pfad.isEmpty()) {
        // Without an application object applicationDirPath cannot be used, so the executable's
        // link under /proc gives the folder instead.
        if (QCoreApplication::instance())
            pfad = QCoreApplication::applicationDirPath();
        else
            pfad = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    }
    // With the slash in place callers can append a file name directly, e.g. "/opt/x" becomes
    // "/opt/x/".
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

QString Benutzerdatenordner()
{
    QString pfad = qEnvironmentVariable("TORMANDPRO_HOME");
    if (pfad.isEmpty()) {
        pfad = qEnvironmentVariable("XDG_DATA_HOME");
        if (pfad.isEmpty())
            pfad = QDir::homePath() + QStringLiteral("/.local/share");
        pfad += QStringLiteral("/TormandPRO");
    }
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    QDir().mkpath(pfad);
    return pfad;
}

} // namespace gemeinsam
