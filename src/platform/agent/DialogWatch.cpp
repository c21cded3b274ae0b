#include "platform/agent/DialogWatch.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace agent {

DialogWatch &DialogWatch::instance()
{
    static QPointer<DialogWatch> watch; // goes with the application object
    if (!watch)
        watch = new DialogWatch;
    return *watch;
}

DialogWatch::DialogWatch() : QObject(QCoreApplication::instance())
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool DialogWatch::isDialog(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    return qobject_cast<const QDialog *>(w) || type == Qt::Dialog || type == Qt::Sheet || w->isModal();
}

void DialogWatch::setOnTop(QWidget *w, bool onTop)
{
    if (!w)
        return;
    Qt::WindowFlags flags = w->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Only the native window is told: setWindowFlags() would hide the window and create it anew.
    w->overrideWindowFlags(flags);
    if (QWindow *h = w->windowHandle())
        h->setFlags(flags);
}

void DialogWatch::raiseDialogs()
{
    for (const QPointer<QWidget> &w : std::as_const(m_dialogs))
        if (w && w->isVisible())
            w->raise(); // oldest first: a box above its dialog stays above it
}

bool DialogWatch::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow()) {
            // A dialog gets its show event before its window is mapped: the characters leave the
            // top before it appears.
            if (type == QEvent::Show && isDialog(w) && !m_dialogs.contains(w)) {
                m_dialogs.append(w);
                connect(w, &QObject::destroyed, this, &DialogWatch::update, Qt::QueuedConnection);
            }
            update();
        }
    }
    return QObject::eventFilter(watched, event);
}

void DialogWatch::update()
{
    m_dialogs.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    const bool open = !m_dialogs.isEmpty();
    if (open == m_open)
        return;
    m_open = open;
    emit dialogOpenChanged(open);
}

} // namespace agent
