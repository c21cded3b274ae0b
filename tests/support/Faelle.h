#pragma once
// Format tests as case folders: one folder per case, holding its input and the expected output
// as files. A new case is a new folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

struct Fall
{
    QString name;
    QString ordner;
    bool hat(const QString &datei) const { return QFile::exists(ordner + u'/' + datei); }
    QByteArray datei(const QString &datei) const
    {
        QFile f(ordner + u'/' + datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Every case folder under dir, by name.
inline QList<Fall> faelleIn(const QString &dir)
{
    QList<Fall> out;
    const QDir d(dir);
    for (const QString &n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.append({n, d.filePath(n)});
    return out;
}
