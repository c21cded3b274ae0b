#pragma once
// The clipboard's text, and a signal whenever its content changes.
#include <QObject>
#include <QString>

class Zwischenablage : public QObject
{
    Q_OBJECT
public:
    static Zwischenablage &instanz();
    static QString text();
    static void setText(const QString &text);
    static bool hatText();
    static void leeren();

signals:
    void geaendert();

private:
    Zwischenablage();
};
