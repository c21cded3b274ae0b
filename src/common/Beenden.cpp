#include "common/Beenden.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace gemeinsam {

namespace {
// The window thread's wake-up after a signal.
int g_paar[2] = {-1, -1};
// The forced end's wake-up: its own thread waits on it from the start.
int g_wache[2] = {-1, -1};
bool g_durchSignal = false;
std::function<void()> g_zuerst;

// Paths the forced end removes, held as plain bytes: the forced end runs no Qt code.
constexpr int MaxDateien = 4;
char g_dateien[MaxDateien][4096];
std::atomic<int> g_dateiAnzahl{0};

void handler(int)
{
    const int e = errno;
    const char c = 1;
    [[maybe_unused]] auto r = ::write(g_paar[1], &c, 1);
    if (g_wache[1] >= 0)
        r = ::write(g_wache[1], &c, 1);
    errno = e;
}

// Should the ending hang (a window thread kept busy, a loop that asks for no events, a process
// that does not answer), the program still goes a few seconds after the signal: a logout must
// not wait for it. The thread waits for the first signal and then for the limit; the window's
// thread has no part in it.
void Notausgang(int ms)
{
    char c;
    while (::read(g_wache[0], &c, 1) < 0 && errno == EINTR) {
    }
    timespec rest{ms / 1000, long(ms % 1000) * 1000000L};
    while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    static const char text[] = "Das Programm endet nach dem Signal ohne geordnetes Schließen.\n";
    [[maybe_unused]] auto r = ::write(2, text, sizeof text - 1);
    const int n = g_dateiAnzahl.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        ::unlink(g_dateien[i]);
    ::_exit(1);
}

void beenden()
{
    if (g_durchSignal)
        return;
    g_durchSignal = true;
    // Ends the main loop and every loop inside it; a loop begun after this, until the main loop
    // has returned, returns at once, so a question that a closing window or a cancelled dialog's
    // caller still puts comes back unanswered instead of waiting. A window must not ask at all
    // (Beenden_durch_Signal()): one that stays open would ask again as it is destroyed, when a
    // loop waits again. Before the main loop runs the program's main function asks
    // Beenden_durch_Signal() instead.
    QCoreApplication::exit(0);
    // Open dialogs give up first (a message box before the main loop, a file dialog, the options):
    // their callers go on as after "Abbrechen", and no window waits for an answer.
    QList<QPointer<QWidget>> fenster;
    for (QWidget *w : QApplication::topLevelWidgets())
        fenster << w;
    for (const QPointer<QWidget> &w : fenster)
        if (auto *d = qobject_cast<QDialog *>(w.data()); d && d->isVisible())
            d->reject();
    // What must not be lost is written before anything else can go wrong.
    if (g_zuerst)
        g_zuerst();
    // Then every window closes as from the desktop, each on its own, so that one that refuses
    // keeps no other open.
    fenster.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        fenster << w;
    for (const QPointer<QWidget> &w : fenster)
        if (w && w->isVisible())
            w->close();
}
} // namespace

void Beenden_bei_Signal(int notausgangMs)
{
    if (g_paar[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_paar) != 0)
        return;
    if (notausgangMs > 0 && ::pipe2(g_wache, O_CLOEXEC) == 0)
        std::thread(Notausgang, notausgangMs).detach();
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

void Beenden_zuerst(std::function<void()> schritt) { g_zuerst = std::move(schritt); }

void Beim_Notausgang_entfernen(const QString &pfad)
{
    const QByteArray p = QFile::encodeName(pfad);
    const int n = g_dateiAnzahl.load(std::memory_order_relaxed);
    if (n >= MaxDateien || p.isEmpty() || p.size() >= qsizetype(sizeof g_dateien[0]))
        return;
    std::memcpy(g_dateien[n], p.constData(), size_t(p.size()) + 1);
    g_dateiAnzahl.store(n + 1, std::memory_order_release);
}

} // namespace gemeinsam
