#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace agent {

// Keeps the characters from covering the program's dialogs. It notices every dialog, message box
// and modal window of the program as it opens and closes; while one is open the characters give
// up their place above all windows, and a character that comes up puts the open dialogs back on
// top of itself.
class DialogWatch : public QObject
{
    Q_OBJECT
public:
    static DialogWatch &instance();

    bool dialogOpen() const { return m_open; }
    // Raises the open dialogs (after a character window came up or was raised).
    void raiseDialogs();

    // Whether a window counts as a dialog of the program.
    static bool isDialog(const QWidget *w);
    // Sets or clears a window's "on top of all windows" without a new native window.
    static void setOnTop(QWidget *w, bool onTop);

signals:
    void dialogOpenChanged(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogWatch();
    void update();

    QList<QPointer<QWidget>> m_dialogs; // shown dialogs, oldest first
    bool m_open = false;
};

} // namespace agent
