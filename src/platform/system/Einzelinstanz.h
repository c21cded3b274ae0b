#pragma once
// One running instance of a program per user and settings folder. The first instance takes a lock
// file in the per-user runtime folder and then listens on a local socket beside it; a later one
// finds the lock taken, asks the running instance to come to the front and ends.
//
//   Einzelinstanz instanz(Einzelinstanz::standardName(QStringLiteral("TormandPRO")));
//   if (!instanz.ersteInstanz())
//       return 0;                        // the running one was asked to come to the front
//   connect(&instanz, &Einzelinstanz::aktivieren, ...);
//
// Only the holder of the lock ever removes or creates the socket, so two programs started at the
// same moment cannot take each other's socket away. A lock left behind by a killed instance is
// taken over (its process no longer runs).

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace systemnah {

class Einzelinstanz : public QObject
{
    Q_OBJECT
public:
    // name: the file name of lock and socket (without folder), e.g. standardName("TormandPRO").
    // ordner: where they live; empty = the per-user runtime folder.
    explicit Einzelinstanz(QString name, QString ordner = QString(), QObject *parent = nullptr);
    ~Einzelinstanz() override;

    // The program's name, the user and a short hash of the settings folder (test runs with
    // settings of their own do not meet the user's program).
    static QString standardName(const QString &programm);

    // True: this is the first instance; it holds the lock and listens. False: another instance
    // runs; it has been asked to come to the front (if it answered within wartezeitMs).
    bool ersteInstanz(int wartezeitMs = 10000);

    QString sperrdatei() const;
    QString socketPfad() const;

signals:
    void aktivieren();

private:
    bool anderenBenachrichtigen(int wartezeitMs);
    void lauschen();

    QString m_name;
    QString m_ordner;
    std::unique_ptr<QLockFile> m_sperre;
    QLocalServer *m_server = nullptr;
};

} // namespace systemnah
