/*
 * Supplies the fixed texts of the about box and start window: title, version and the maker's
 * notice. The version numbers come from build-time macros with defaults. The program name is a
 * changeable value kept in one function-local static.
 */
#include "common/ProgrammInfo.h"

namespace gemeinsam {

#ifndef TP_VERSION_MAJOR
#define TP_VERSION_MAJOR 0
#endif
#ifndef TP_VERSION_MINOR
#define TP_VERSION_MINOR 1
#endif
#ifndef TP_VERSION_PATCH
#define TP_VERSION_PATCH 0
#endif

QString Programmtitel()
{
    return QStringLiteral("TormandPRO");
}

namespace {
QString &programmNameWert()
{
    // A function-local static is created on first use, so it is ready even for calls made during
    // static initialisation.
    static QString name = QStringLiteral("TormandPRO");
    return name;
}
} // namespace

QString ProgrammName()
{
    return programmNameWert();
}

void setProgrammName(const QString &name)
{
    // An empty name falls back to the default.
    programmNameWert() = name.isEmpty() ? QStringLiteral("TormandPRO") : name;
}

int Version_Major() { return TP_VERSION_MAJOR; }
int Version_Minor() { return TP_VERSION_MINOR; }
int Version_Revision() { return TP_VERSION_PATCH; }

QString Versionstext(int major, int minor, int revision)
{
    // The revision follows the minor number with no dot, so 0, 1, 0 gives "Version 0.10 SP1a ".
    return QStringLiteral("Version %1.%2%3 SP1a ").arg(major).arg(minor).arg(revision);
}

QString Versionstext()
{
    return Versionstext(Version_Major(), Version_Minor(), Version_Revision());
}

QString Hersteller_Hinweis()
{
    return QStringLiteral("© Tormand Software Team");
}

QString Hersteller_Web()
{
    return QStringLiteral("www.tormand.example");
}

QString Hersteller_Mail()
{
    return QStringLiteral("info@tormand.example");
}

QString Hersteller_Laufschrift()
{
    return QStringLiteral("%1  -  %2  -  Web: %3  -  E-Mail: %4  -  Vielen Dank an alle, "
                          "die mit Ideen und Kritik geholfen haben!")
        .arg(Programmtitel(), Hersteller_Hinweis(), Hersteller_Web(), Hersteller_Mail());
}

} // namespace gemeinsam
