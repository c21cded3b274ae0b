#include "common/Beenden.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace gemeinsam {

namespace {
int g_paar[2] = {-1, -1};
bool g_durchSignal = false;
int g_notausgangMs = 0;

void handler(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = ::write(g_paar[1], &c, 1);
}

// Should the ending hang (a loop that asks for no events, a process that does not answer), the
// program still goes after a few seconds: a logout must not wait for it.
void Notausgang()
{
    if (g_notausgangMs <= 0)
        return;
    std::thread([ms = g_notausgangMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        static const char text[] = "Das Programm endet nach dem Signal ohne geordnetes Schließen.\n";
        [[maybe_unused]] auto r = ::write(2, text, sizeof text - 1);
        ::_exit(1);
    }).detach();
}

void beenden()
{
    if (g_durchSignal)
        return;
    g_durchSignal = true;
    Notausgang();
    // Open dialogs give up first (a message box before the main loop, a file dialog, the options):
    // their callers go on as after "Abbrechen", and no window waits for an answer.
    QList<QPointer<QWidget>> fenster;
    for (QWidget *w : QApplication::topLevelWidgets())
        fenster << w;
    for (const QPointer<QWidget> &w : fenster)
        if (auto *d = qobject_cast<QDialog *>(w.data()); d && d->isVisible())
            d->reject();
    // Then every window closes as from the desktop (the reading window keeps its text), each on
    // its own, so that one that refuses keeps no other open.
    fenster.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        fenster << w;
    for (const QPointer<QWidget> &w : fenster)
        if (w && w->isVisible())
            w->close();
    // Ends the main loop and every loop inside it; a loop begun after this returns at once. Before
    // the main loop runs the program's main function asks Beenden_durch_Signal() instead.
    QCoreApplication::exit(0);
}
} // namespace

void Beenden_bei_Signal(int notausgangMs)
{
    g_notausgangMs = notausgangMs;
    if (g_paar[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_paar) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_paar[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] auto r = ::read(g_paar[0], &c, 1);
        beenden();
    });
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool Beenden_durch_Signal() { return g_durchSignal; }

} // namespace gemeinsam
