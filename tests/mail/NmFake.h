#pragma once
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// The fake NetworkManager that the test script starts on a private system bus
// (scripts/peers/nm_fake.py). Tests that change it hold its lock, so that tests running at the
// same time never see each other's connections; the lock starts from no connections.
class NmFake
{
public:
    static bool da();             // the fake is running
    NmFake();                     // takes the lock and resets the fake
    ~NmFake();
    // Runs nm_fake.py with the arguments; its output, trimmed.
    QString operator()(const QStringList &argumente) const;
    QString waehlverbindung(const QString &name, const QString &geraet, const QString &art = QStringLiteral("gsm")) const
    { return (*this)({QStringLiteral("dialup"), name, geraet, art}); }
    QString lan(const QString &name, const QString &geraet) const { return (*this)({QStringLiteral("lan"), name, geraet}); }
    QStringList aktiveNamen() const;

private:
    std::unique_ptr<QLockFile> m_sperre;
};
