/*
 * Tracks which keys are held by watching every key event the application delivers. It answers
 * KeyPressed queries given in the program's own key codes, which KeyPressed_QtTaste turns into Qt
 * keys. The watcher is one global object, made once an application exists. Shift, Ctrl and Alt are
 * read from the live keyboard state rather than from the set, and Tab also counts while Backtab is
 * held.
 */
#include "common/KeyPressed.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>

namespace gemeinsam {

namespace {
class Tastenbeobachter : public QObject
{
public:
    // Qt key codes currently held. Because this is a set, a press seen by several objects on its
    // way up the parent chain is stored only once.
    QSet<int> gedrueckt;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            gedrueckt.insert(static_cast<QKeyEvent *>(e)->key());
            break;
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            // Auto-repeat releases arrive between repeated presses while the key stays down, so
            // only a real release removes it.
            if (!k->isAutoRepeat())
                gedrueckt.remove(k->key());
            break;
        }
        case QEvent::ApplicationStateChange:
            // Keys released while another program had the keyboard are never reported.
            if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                gedrueckt.clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }
};

Tastenbeobachter *g_beobachter = nullptr;
} // namespace

void KeyPressed_starten()
{
    // Does nothing before an application exists, so a call made too early is retried by the next
    // KeyPressed.
    if (g_beobachter || !QCoreApplication::instance())
        return;
    g_beobachter = new Tastenbeobachter;
    // Parented to the application, so it is deleted together with it.
    g_beobachter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_beobachter);
}

int KeyPressed_QtTaste(int key)
{
    if (key >= 256)
        return key;
    // Digits and capital letters already equal Qt's key values.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return key;
    // F1 to F24: for example, 123 (vbKeyF12) becomes Qt::Key_F12.
    if (key >= vbKeyF1 && key <= vbKeyF1 + 23)
        return Qt::Key_F1 + (key - vbKeyF1);
    switch (key) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyControl: return Qt::Key_Control;
    case vbKeyMenu: return Qt::Key_Alt;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    default: return 0;
    }
}

bool KeyPressed(int key)
{
    KeyPressed_starten();
    const int qt = KeyPressed_QtTaste(key);
    if (qt == 0)
        return false;
    Qt::KeyboardModifier mod = Qt::NoModifier;
    if (qt == Qt::Key_Shift)
        mod = Qt::ShiftModifier;
    else if (qt == Qt::Key_Control)
        mod = Qt::ControlModifier;
    else if (qt == Qt::Key_Alt)
        mod = Qt::AltModifier;
    // Modifiers come from the keyboard state, which only a GUI application can query. Without one,
    // the tracked set decides.
    if (mod != Qt::NoModifier && qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && (QGuiApplication::queryKeyboardModifiers() & mod))
        return true;
    if (qt == Qt::Key_Tab && g_beobachter && g_beobachter->gedrueckt.contains(Qt::Key_Backtab))
        return true; // Shift+Tab arrives as Backtab
    return g_beobachter && g_beobachter->gedrueckt.contains(qt);
}

} // namespace gemeinsam
