/*
 * Saves each changed document as its own copy when the system ends the program, and reports the
 * copies at the next start. Wiederherstellung_sichern writes the copy under a new name and adds
 * its path to the list file in the same folder. Wiederherstellung_offen reads that list back and
 * keeps only paths whose files still exist. Wiederherstellung_melden shows the list once and then
 * deletes it. Progress and errors go to the error output, not to a dialog.
 */
#include "wordproc/Wiederherstellung.h"

#include "common/AppPfad.h"
#include "common/Beenden.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/files/SafeFile.h"
#include "platform/ui/Dialoge.h"
#include "wordproc/frmMDIChild.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using dateien::SafeFile;
using gemeinsam::Benutzerdatenordner;
using ui::MsgBox;
using ui::vbInformation;

namespace wp {

namespace {
// The copies not yet reported, one path a line.
QString liste() { return Wiederherstellungsordner() + QStringLiteral(".zu_melden"); }

void fehler(const QString &text)
{
    // The text is written in the local 8-bit encoding with a newline, straight to stderr.
    const QByteArray t = text.toLocal8Bit() + '\n';
    std::fwrite(t.constData(), 1, size_t(t.size()), stderr);
}
} // namespace

QString Wiederherstellungsordner() { return Benutzerdatenordner() + QStringLiteral("Wiederherstellung/"); }

QString Wiederherstellung_sichern(frmMDIChild &w)
{
    const QString ordner = Wiederherstellungsordner();
    if (!QDir().mkpath(ordner)) {
        fehler(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ordner));
        return {};
    }
    // A window without a name or path is saved as "Namenlos". Otherwise the file name is used
    // without its last suffix.
    QString name = w.namenlos() || w.pfad().isEmpty() ? QStringLiteral("Namenlos") : QFileInfo(w.pfad()).completeBaseName();
    // nothing from the name that a file name cannot hold
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Capped at 120 characters, so the stamp and suffix still fit in a file name.
    name = name.left(120);
    const QString stamm =
        name + QStringLiteral(" (gesichert ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString pfad = ordner + stamm + QStringLiteral(").txm");
    // If "Brief (gesichert <stamp>).txm" already exists, the loop tries "…, 2).txm", then "…,
    // 3).txm", until a free name is found.
    for (int n = 2; QFileInfo::exists(pfad); ++n)
        pfad = ordner + stamm + QStringLiteral(", %1).txm").arg(n);
    const richtext::RichTextError e = w.TXTextControl1->SaveFile(pfad);
    if (e.failed()) {
        fehler(QStringLiteral("Das geänderte Dokument [%1] konnte nicht gesichert werden: %2").arg(w.caption(), e.description));
        return {};
    }
    // The list is read back first, which drops paths whose files are gone, and is then written
    // whole with owner-only permissions.
    QStringList offen = Wiederherstellung_offen();
    offen << pfad;
    QString grund;
    // If the list cannot be written, the path is still returned: the copy exists but will not be
    // reported.
    if (!SafeFile::writeAll(liste(), offen.join(QLatin1Char('\n')).toUtf8() + '\n', &grund, 0600))
        fehler(QStringLiteral("Die Liste der gesicherten Dokumente konnte nicht geschrieben werden: ") + grund);
    fehler(QStringLiteral("Das geänderte Dokument [%1] wurde gesichert unter: %2").arg(w.caption(), pfad));
    return pfad;
}

QStringList Wiederherstellung_offen()
{
    QFile f(liste());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r;
    for (const QString &z : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (QFileInfo::exists(z))
            r << z;
    return r;
}

QString Wiederherstellung_Text(const QStringList &dateien)
{
    QString t = dateien.size() == 1
                    ? QStringLiteral("Beim letzten Beenden durch das System war ein Dokument der\n"
                                     "Textverarbeitung nicht gespeichert. Es wurde hier gesichert:\n\n")
                    : QStringLiteral("Beim letzten Beenden durch das System waren Dokumente der\n"
                                     "Textverarbeitung nicht gespeichert. Sie wurden hier gesichert:\n\n");
    for (const QString &d : dateien)
        t += QDir::toNativeSeparators(d) + QLatin1Char('\n');
    t += QStringLiteral("\nIn der Textverarbeitung öffnen Sie eine solche Datei mit \"Öffnen\".");
    return t;
}

void Wiederherstellung_melden(QWidget *eltern)
{
    const QStringList dateien = Wiederherstellung_offen();
    if (dateien.isEmpty()) {
        // No copy remains, so a stale list is removed.
        QFile::remove(liste());
        return;
    }
    MsgBox(Wiederherstellung_Text(dateien), vbInformation, QString(), eltern);
    // ended again while the box was up: nobody has read it yet
    if (gemeinsam::Beenden_durch_Signal())
        return;
    QFile::remove(liste());
}

} // namespace wp
