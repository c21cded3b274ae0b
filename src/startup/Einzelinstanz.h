#pragma once
// One running program per user: the first instance listens on a local socket; a second one asks
// it to bring its window to the front and ends.
//
//   Einzelinstanz instanz;
//   if (instanz.andereLaeuft()) return 0;     // the first one was asked to come to the front
//   instanz.lauschen();
//   connect(&instanz, &Einzelinstanz::aktivieren, ...);

#include <QObject>
#include <QString>

class QLocalServer;

class Einzelinstanz : public QObject
{
    Q_OBJECT
public:
    explicit Einzelinstanz(QString name = standardName(), QObject *parent = nullptr);
    ~Einzelinstanz() override;

    // Per user and per settings folder (so test runs with their own settings do not meet).
    static QString standardName();

    // True when another instance answers; it has then been asked to come to the front.
    bool andereLaeuft(int wartezeitMs = 1000);
    // Becomes the running instance (a stale socket of a crashed run is removed first). False when
    // another instance holds the name after all.
    bool lauschen();

    QString name() const { return m_name; }

signals:
    void aktivieren();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

// Brings the program's visible main window (reading window, else start window) to the front.
void Fenster_nach_vorn();
