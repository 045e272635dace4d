// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ending.h"

#include "ui/main_window.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quintor {

namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP};

// A signal handler may do next to nothing: it writes a byte, and the event loop, woken by it,
// does the rest (the self-pipe of the Qt documentation on Unix signals).
std::array<int, 2> wakeUp = {-1, -1};

extern "C" void noteSignal(int /*signal*/)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

void handleWith(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

void endOnSignals(MainWindow& window)
{
    if (wakeUp[0] < 0 && ::pipe2(wakeUp.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        std::array<char, 64> bytes{};
        while (::read(wakeUp[0], bytes.data(), bytes.size()) > 0) {
        }
        window.close();
    });
    QObject::connect(notifier, &QObject::destroyed, [] { handleWith(SIG_DFL); });
    handleWith(noteSignal);
    // The session manager asks before the desktop ends; the window may stay up until it does.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& /*manager*/) { window.commitData(); });
}

} // namespace quintor
