#include "common/Beenden.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace gemeinsam {

namespace {
int g_paar[2] = {-1, -1};
bool g_durchSignal = false;

void handler(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = ::write(g_paar[1], &c, 1);
}
} // namespace

void Beenden_bei_Signal()
{
    if (g_paar[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_paar) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_paar[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] auto r = ::read(g_paar[0], &c, 1);
        g_durchSignal = true;
        QApplication::closeAllWindows();
        QApplication::quit();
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
