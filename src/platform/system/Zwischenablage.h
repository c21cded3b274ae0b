#pragma once
// The clipboard (the desktop's, not the mouse selection): its text, and a signal whenever its
// content changes. Without a graphical application there is no clipboard: it reads empty.
#include <QObject>
#include <QString>

namespace systemnah {

class Zwischenablage : public QObject
{
    Q_OBJECT
public:
    static Zwischenablage &instanz();
    // Its plain text as it stands ("" without text).
    static QString text();
    static void setText(const QString &text);
    // It holds text (plain, or rich text with a plain form); files or pictures alone are no text.
    static bool hatText();
    static void leeren();

signals:
    void geaendert();

private:
    Zwischenablage();
};

} // namespace systemnah
