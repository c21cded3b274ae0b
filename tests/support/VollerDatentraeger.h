#pragma once
// A full disk for the writers: a tmpfs of 64 KiB mounted on a fresh folder of the test, with the
// files a test puts there first and then a filler that takes the rest of the space. Mounting
// needs root (as CI runs the tests); otherwise grund() says why and the test skips.
//
//   VollerDatentraeger disk;
//   if (!disk.grund().isEmpty()) GTEST_SKIP() << disk.grund().toStdString();
//   disk.anlegen("alt.txt", "alter Inhalt");
//   disk.fuellen();
//   ... the writer fails ...
//   EXPECT_EQ(disk.lesen("alt.txt"), "alter Inhalt");
//   EXPECT_EQ(disk.dateien(), QStringList({"alt.txt", "fuellung"}));   // nothing left behind

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class VollerDatentraeger
{
public:
    VollerDatentraeger() : m_dir(testenv::tempFolder() + QStringLiteral("/voll-XXXXXX"))
    {
        if (::geteuid() != 0) {
            m_grund = QStringLiteral("needs root to mount a tiny tmpfs (as CI runs the tests)");
            return;
        }
        if (!m_dir.isValid()) {
            m_grund = QStringLiteral("no scratch folder");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0777")
            != 0) {
            m_grund = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_gemountet = true;
    }
    ~VollerDatentraeger()
    {
        if (m_gemountet)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    VollerDatentraeger(const VollerDatentraeger &) = delete;
    VollerDatentraeger &operator=(const VollerDatentraeger &) = delete;

    // Empty when the disk is there.
    const QString &grund() const { return m_grund; }
    QString ordner() const { return m_dir.path(); }
    QString pfad(const QString &name) const { return m_dir.filePath(name); }

    // A file (or a folder, for a name ending in "/") put there while there is room.
    bool anlegen(const QString &name, const QByteArray &inhalt = {})
    {
        if (name.endsWith(QLatin1Char('/')))
            return QDir().mkpath(pfad(name));
        QFile f(pfad(name));
        return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size() && f.flush();
    }
    // Takes every block that is left.
    void fuellen()
    {
        QFile f(pfad(QStringLiteral("fuellung")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size()) {
        }
        while (f.write("x", 1) == 1) {
        }
    }
    // Frees the space again.
    void leeren() { QFile::remove(pfad(QStringLiteral("fuellung"))); }
    // Makes the disk read-only, for root too; true when it is.
    bool nurLesen()
    {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
               == 0;
    }

    QByteArray lesen(const QString &name) const
    {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }
    // Every entry, hidden ones too (temporary files), sorted.
    QStringList dateien(const QString &unterordner = {}) const
    {
        return QDir(pfad(unterordner))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
    QString m_grund;
    bool m_gemountet = false;
};

// Skips the running test when there is no full disk to be had.
#define TP_VOLLER_DATENTRAEGER(disk)                                                                    \
    VollerDatentraeger disk;                                                                           \
    if (!disk.grund().isEmpty())                                                                       \
    GTEST_SKIP() << disk.grund().toStdString()
