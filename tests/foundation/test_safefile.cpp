#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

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

// A temporary file of a process that surely no longer runs (a save killed halfway on this machine)
// goes with the next save of that file. One of a running process, another file's, a user's
// look-alike, one written on another host or in another process-id namespace (whose process
// cannot be asked from here) and one without the writer's machine in its name stay.
TEST(SafeFile, NextSaveRemovesWhatAKilledSaveLeft)
{
    QTemporaryDir d;
    const QString ziel = d.path() + "/brief.txm";
    ASSERT_TRUE(anlegen(ziel, "alt"));
    // the owner part of this process with the process id of one that does not run
    const QString eigen = SafeFile::ownerPart();
    ASSERT_TRUE(eigen.startsWith(QString::number(::getpid()) + '-'));
    const QString maschine = eigen.section('-', 1, 1);
    ASSERT_EQ(maschine.size(), 12);
    QString andere = maschine;
    andere[0] = andere[0] == '0' ? '1' : '0';
    const QString totName = ".brief.txm.2147483000-" + maschine + "-AbC123";
    const QString tot = d.path() + "/" + totName;
    const QString lebend = d.path() + "/.brief.txm." + eigen + "XyZ789";
    const QString fremd = d.path() + "/.anderer.txm.2147483000-" + maschine + "-AbC123";
    const QString aehnlich = d.path() + "/.brief.txm.sicherung";
    const QString andererRechner = d.path() + "/.brief.txm.2147483000-" + andere + "-AbC123";
    const QString ohneMaschine = d.path() + "/.brief.txm.2147483000-AbC123";
    for (const QString &p : {tot, lebend, fremd, aehnlich, andererRechner, ohneMaschine})
        ASSERT_TRUE(anlegen(p, "x"));
    EXPECT_TRUE(SafeFile::leftoverOfDeadProcess(totName, ".brief.txm."));
    ASSERT_TRUE(SafeFile::writeAll(ziel, "neu"));
    EXPECT_EQ(inhalt(ziel), "neu");
    QStringList erwartet = {QFileInfo(fremd).fileName(), ".brief.txm.sicherung", QFileInfo(lebend).fileName(),
                            QFileInfo(andererRechner).fileName(), QFileInfo(ohneMaschine).fileName(), "brief.txm"};
    erwartet.sort();
    EXPECT_EQ(alles(d.path()), erwartet);
    // The name of a temporary file tells its process and machine.
    SafeFile f(d.path() + "/neu.txt");
    ASSERT_TRUE(f.open());
    const QStringList jetzt = QDir(d.path()).entryList({".neu.txt.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(jetzt.size(), 1);
    EXPECT_TRUE(jetzt[0].startsWith(".neu.txt." + eigen)) << jetzt[0].toStdString();
    EXPECT_EQ(jetzt[0].size(), QString(".neu.txt." + eigen).size() + 6);
    EXPECT_FALSE(SafeFile::leftoverOfDeadProcess(jetzt[0], ".neu.txt."));

    // A folder of files written once each: every surely dead process's temporary goes.
    EXPECT_EQ(SafeFile::removeAllLeftovers(d.path()), 1);
    EXPECT_FALSE(QFile::exists(fremd));
    EXPECT_TRUE(QFile::exists(d.path() + "/.brief.txm.sicherung"));
    EXPECT_TRUE(QFile::exists(andererRechner));
    EXPECT_TRUE(QFile::exists(ohneMaschine));
    EXPECT_TRUE(QFile::exists(d.path() + "/" + jetzt[0]));
}

// In a child started in a process-id namespace of its own (a sandbox): the leftovers of the
// folder it is given go.
TEST(SafeFile, DISABLED_AufraeumenImNamensraum)
{
    const QString ordner = qEnvironmentVariable("TP_SAFEFILE_ORDNER");
    if (ordner.isEmpty())
        GTEST_SKIP();
    std::printf("entfernt=%d maschine=%s\n", SafeFile::removeAllLeftovers(ordner),
                qPrintable(SafeFile::ownerPart().section('-', 1, 1)));
}

// A save running here while a process in another process-id namespace cleans the folder: there
// the writer's process id names no process, but its file is not taken for a leftover, and the
// save completes.
TEST(SafeFile, ACleanerInAnotherNamespaceLeavesARunningSaveAlone)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    QTemporaryDir d;
    const QString ziel = d.path() + "/gross.bin";
    SafeFile f(ziel);
    ASSERT_TRUE(f.write(QByteArray(100000, 'x')));
    const QStringList temp = QDir(d.path()).entryList({".gross.bin.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temp.size(), 1);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TP_SAFEFILE_ORDNER", d.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = {"--pid", "--fork"};
    if (::geteuid() != 0)
        args = QStringList{"--user", "--map-root-user"} + args;
    p.start(unshare, args + QStringList{QCoreApplication::applicationFilePath(),
                                        "--gtest_filter=SafeFile.DISABLED_AufraeumenImNamensraum",
                                        "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString aus = QString::fromLocal8Bit(p.readAll());
    if (p.exitCode() != 0 && !aus.contains("entfernt="))
        GTEST_SKIP() << "no process-id namespace here: " << aus.toStdString();
    ASSERT_TRUE(aus.contains("entfernt=0")) << aus.toStdString();
    EXPECT_FALSE(aus.contains("maschine=" + SafeFile::ownerPart().section('-', 1, 1))) << "another namespace, another machine part";
    EXPECT_TRUE(QFile::exists(d.path() + "/" + temp[0]));
    ASSERT_TRUE(f.commit()) << f.error().toStdString();
    EXPECT_EQ(QFileInfo(ziel).size(), 100000);
}
