/*
 * Drives the NetworkManager peer through its Python script, running the script once per call and
 * returning its trimmed output. The constructor takes a lock named after the system bus address
 * and resets the peer. The destructor resets it again, so each holder starts and leaves with no
 * connections.
 */
#include "NmFake.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

bool NmFake::da() { return qEnvironmentVariable("TP_NM_FAKE") == QLatin1String("1"); }

NmFake::NmFake()
{
    const QByteArray bus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // The MD5 of the bus address gives the lock's file name, so tests on the same bus share one
    // lock and tests on different buses do not.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(bus, QCryptographicHash::Md5).toHex());
    m_sperre = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/tp-nmfake-") + name + QStringLiteral(".lock"));
    // A stale time of 0 keeps a held lock from being taken over for its age alone; tryLock waits
    // up to 120 s.
    m_sperre->setStaleLockTime(0);
    EXPECT_TRUE(m_sperre->tryLock(120000));
    (*this)({QStringLiteral("reset")});
}

NmFake::~NmFake()
{
    (*this)({QStringLiteral("reset")});
}

QString NmFake::operator()(const QStringList &argumente) const
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(TP_FIXTURES_DIR "/../../scripts/peers/nm_fake.py")} + argumente);
    // A call that runs over 20 s or exits nonzero fails the test and shows the script's error
    // output, but its output is still returned.
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList NmFake::aktiveNamen() const
{
    QStringList namen;
    // Each line of the "active" output contributes its second space-separated field.
    for (const QString &zeile : (*this)({QStringLiteral("active")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        namen << zeile.section(QLatin1Char(' '), 1, 1);
    return namen;
}
