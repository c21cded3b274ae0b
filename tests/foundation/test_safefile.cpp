#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/SafeFile.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

using dateien::SafeFile;

namespace {
QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}
bool anlegen(const QString &pfad, const QByteArray &daten)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}
int modus(const QString &pfad)
{
    struct stat st;
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
QStringList alles(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// On a full disk neither the whole-file nor the piecewise write touches the old file, both say
// why, and no temporary file is left; once there is room again the same file is replaced.
TEST(SafeFile, FullDiskKeepsTheOldFileAndSaysWhy)
{
    TP_VOLLER_DATENTRAEGER(disk);
    ASSERT_TRUE(disk.anlegen("alt.txt", "alter Inhalt"));
    disk.fuellen();

    QString grund;
    EXPECT_FALSE(SafeFile::writeAll(disk.pfad("alt.txt"), QByteArray(100, 'n'), &grund));
    EXPECT_EQ(grund, "Der Datenträger ist voll.");

    SafeFile f(disk.pfad("alt.txt"));
    ASSERT_TRUE(f.open()); // a file needs no blocks until it is written to
    EXPECT_FALSE(f.write(QByteArray(5000, 'n')));
    EXPECT_FALSE(f.write("mehr", 4)); // after a failure nothing more goes in
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.error(), "Der Datenträger ist voll.");

    EXPECT_EQ(disk.lesen("alt.txt"), "alter Inhalt");
    EXPECT_EQ(disk.dateien(), QStringList({"alt.txt", "fuellung"}));

    disk.leeren();
    EXPECT_TRUE(SafeFile::writeAll(disk.pfad("alt.txt"), "neu", &grund)) << grund.toStdString();
    EXPECT_EQ(disk.lesen("alt.txt"), "neu");
    EXPECT_TRUE(grund.isEmpty());
}

// Targets that cannot be written: each fails with its reason and changes nothing.
TEST(SafeFile, TargetsThatCannotBeWritten)
{
    QTemporaryDir dir(testenv::tempFolder() + "/sf-XXXXXX");
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner"));
    ASSERT_TRUE(anlegen(dir.filePath("datei"), "bleibt"));
    const struct {
        QString pfad;
        const char *grund;
    } faelle[] = {
        {dir.filePath("fehlt/x.txt"), "Der Ordner existiert nicht."},
        {dir.filePath("ordner"), "Unter diesem Namen steht bereits ein Ordner."},
        {dir.filePath("datei/x.txt"), "Ein Teil des Pfades ist kein Ordner."},
        {QString(), "Kein Dateiname angegeben."},
    };
    for (const auto &fall : faelle) {
        QString grund;
        EXPECT_FALSE(SafeFile::writeAll(fall.pfad, "x", &grund)) << fall.pfad.toStdString();
        EXPECT_EQ(grund, QString::fromUtf8(fall.grund)) << fall.pfad.toStdString();
    }
    EXPECT_EQ(alles(dir.path()), QStringList({"datei", "ordner"}));
    EXPECT_EQ(inhalt(dir.filePath("datei")), "bleibt");
    EXPECT_TRUE(alles(dir.filePath("ordner")).isEmpty());
}

// What a replaced file keeps: its permissions, and a symbolic link stays a link to the new
// contents. An uncommitted file is dropped; a new file gets the mode asked for.
TEST(SafeFile, ReplacingKeepsModeAndLinksAndDropsUncommittedFiles)
{
    QTemporaryDir dir(testenv::tempFolder() + "/sf-XXXXXX");
    const QString ziel = dir.filePath("brief.txt");
    ASSERT_TRUE(anlegen(ziel, "alt"));
    ASSERT_EQ(::chmod(QFile::encodeName(ziel).constData(), 0640), 0);
    ASSERT_TRUE(SafeFile::writeAll(ziel, "neu"));
    EXPECT_EQ(inhalt(ziel), "neu");
    EXPECT_EQ(modus(ziel), 0640);

    ASSERT_TRUE(QFile::link(ziel, dir.filePath("verweis.txt")));
    ASSERT_TRUE(SafeFile::writeAll(dir.filePath("verweis.txt"), "durch den Verweis"));
    EXPECT_TRUE(QFileInfo(dir.filePath("verweis.txt")).isSymLink());
    EXPECT_EQ(inhalt(ziel), "durch den Verweis");

    {
        SafeFile f(ziel);
        ASSERT_TRUE(f.write("halb"));
    } // no commit
    EXPECT_EQ(inhalt(ziel), "durch den Verweis");

    ASSERT_TRUE(SafeFile::writeAll(dir.filePath("geheim.ini"), "", nullptr, 0600));
    EXPECT_EQ(modus(dir.filePath("geheim.ini")), 0600);
    EXPECT_EQ(inhalt(dir.filePath("geheim.ini")), "");
    EXPECT_EQ(alles(dir.path()), QStringList({"brief.txt", "geheim.ini", "verweis.txt"}));
}

// A temporary file of a process that no longer runs (a save killed halfway) goes with the next
// save of that file; one of a running process, another file's and a user's look-alike stay.
TEST(SafeFile, NextSaveRemovesWhatAKilledSaveLeft)
{
    QTemporaryDir d;
    const QString ziel = d.path() + "/brief.txm";
    ASSERT_TRUE(anlegen(ziel, "alt"));
    const QString tot = d.path() + "/.brief.txm.2147483000-AbC123";
    const QString lebend = d.path() + QStringLiteral("/.brief.txm.%1-XyZ789").arg(::getpid());
    const QString fremd = d.path() + "/.anderer.txm.2147483000-AbC123";
    const QString aehnlich = d.path() + "/.brief.txm.sicherung";
    for (const QString &p : {tot, lebend, fremd, aehnlich})
        ASSERT_TRUE(anlegen(p, "x"));
    ASSERT_TRUE(SafeFile::writeAll(ziel, "neu"));
    EXPECT_EQ(inhalt(ziel), "neu");
    QStringList erwartet = {".anderer.txm.2147483000-AbC123", ".brief.txm.sicherung",
                            QStringLiteral(".brief.txm.%1-XyZ789").arg(::getpid()), "brief.txm"};
    erwartet.sort();
    EXPECT_EQ(alles(d.path()), erwartet);
    // The name of a temporary file tells its process.
    SafeFile f(d.path() + "/neu.txt");
    ASSERT_TRUE(f.open());
    const QStringList jetzt = QDir(d.path()).entryList({".neu.txt.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(jetzt.size(), 1);
    EXPECT_TRUE(jetzt[0].startsWith(QStringLiteral(".neu.txt.%1-").arg(::getpid()))) << jetzt[0].toStdString();
    EXPECT_FALSE(SafeFile::leftoverOfDeadProcess(jetzt[0], ".neu.txt."));

    // A folder of files written once each: every dead process's temporary goes.
    EXPECT_EQ(SafeFile::removeAllLeftovers(d.path()), 1);
    EXPECT_FALSE(QFile::exists(d.path() + "/.anderer.txm.2147483000-AbC123"));
    EXPECT_TRUE(QFile::exists(d.path() + "/.brief.txm.sicherung"));
    EXPECT_TRUE(QFile::exists(d.path() + "/" + jetzt[0]));
}
