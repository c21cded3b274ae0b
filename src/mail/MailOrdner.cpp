/*
 * Builds the received and sent mail folder paths under the user data folder and creates both,
 * stopping at the first folder that cannot be made or written to.
 */
#include "mail/MailOrdner.h"

#include "common/AppPfad.h"

#include <QDir>
#include <QFileInfo>

using gemeinsam::Benutzerdatenordner;

namespace mail {

QString Pfad_Posteingang() { return Benutzerdatenordner() + QStringLiteral("mailsin/"); }
QString Pfad_Versandt() { return Benutzerdatenordner() + QStringLiteral("mailsout/"); }

bool Ordner_anlegen(QString *grund)
{
    for (const QString &ordner : {Pfad_Posteingang(), Pfad_Versandt()}) {
        const bool gemacht = QDir().mkpath(ordner);
        const QFileInfo info(ordner);
        // mkpath also returns true for a folder that already exists, so the folder must also be a
        // directory this process can write to before the next one is tried.
        if (gemacht && info.isDir() && info.isWritable())
            continue;
        if (grund)
            *grund = QStringLiteral("Der Ordner %1 kann nicht angelegt oder beschrieben werden.")
                         .arg(QDir::toNativeSeparators(ordner));
        return false;
    }
    return true;
}

} // namespace mail
