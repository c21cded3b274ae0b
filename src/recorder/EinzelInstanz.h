#pragma once
// One recorder per user: the first instance listens on a local socket named for the program, the
// user and the user's settings folder; a later one asks it to bring its window to the front and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class EinzelInstanz : public QObject
{
    Q_OBJECT
public:
    explicit EinzelInstanz(const QString &programm, QObject *eltern = nullptr);
    // True: this is the first instance (and now listens). False: the running one was told.
    bool ersteInstanz();
    QString name() const { return m_name; }

signals:
    void aktivieren();

private:
    bool anderenBenachrichtigen();
    QString m_name;
    QLocalServer *m_server = nullptr;
};
