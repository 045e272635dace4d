// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/start/ending.h"

#include "game/messages.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

#ifdef QUINTOR_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace quintor {

namespace {

constexpr std::array endingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The main thread keeps the ending signals blocked and reads them from a descriptor; a thread
// started before it did may still take one, and hands it on.  The main thread's id is the
// process id, so this needs nothing but the signal.
extern "C" void handToMainThread(int signal)
{
    const int saved = errno;
    ::tgkill(::getpid(), ::getpid(), signal);
    errno = saved;
}

// How long between two tries at the table while the event loop waits for it.
constexpr std::chrono::milliseconds retryInterval{20};

// Qt's Wayland platform ends the program with _exit once it has said that its connection
// is gone, on the main thread or on one of its own event threads.  Its words are the one
// warning given first, and the game listens for them.
struct {
    std::mutex mutex; // the ending is deleted on the main thread while other threads may ask
    Ending* ending = nullptr;
    QtMessageHandler former = nullptr;
    bool lost = false; // on the main thread only
} compositor;

} // namespace

Ending::Ending(HighScores& table, Ways ways) : table_(table), ways_(std::move(ways))
{
    retry_.setInterval(retryInterval);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (triedEnough()) {
            finish(true);
        }
    });
}

Ending::~Ending()
{
    {
        const std::lock_guard lock(compositor.mutex);
        if (compositor.ending == this) {
            qInstallMessageHandler(compositor.former);
            compositor.ending = nullptr;
        }
    }
    if (!signals_) {
        return;
    }
    for (std::size_t k = 0; k < endingSignals.size(); ++k) {
        ::sigaction(endingSignals[k], &formerActions_[k], nullptr);
    }
    // A signal that came while the ending ran has had its answer: it must not end the program
    // a second time, now with the status of a killed one.
    signalfd_siginfo info{};
    while (::read(signals_->fd(), &info, sizeof info) == sizeof info) {
    }
    ::pthread_sigmask(SIG_SETMASK, &formerMask_, nullptr);
}

void Ending::listen()
{
    if (signals_ || ::gettid() != ::getpid()) {
        return;
    }
    // A signal the game was started ignoring (nohup, or a script's job in the background) is
    // left ignored, as the one who started it meant.
    sigset_t set;
    sigemptyset(&set);
    for (std::size_t k = 0; k < endingSignals.size(); ++k) {
        ::sigaction(endingSignals[k], nullptr, &formerActions_[k]);
        if (formerActions_[k].sa_handler != SIG_IGN) {
            sigaddset(&set, endingSignals[k]);
        }
    }
    ::pthread_sigmask(SIG_BLOCK, &set, &formerMask_);
    signals_.emplace(::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC));
    struct sigaction action {};
    action.sa_handler = handToMainThread;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) {
        if (sigismember(&set, signal) == 1) {
            ::sigaction(signal, &action, nullptr);
        }
    }
    auto* notifier = new QSocketNotifier(signals_->fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        while (::read(signals_->fd(), &info, sizeof info) == sizeof info) {
        }
        begin(Cause::outside);
    });
    // The session manager asks before the desktop ends, and may end it once the answer is in.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& /*manager*/) { endNow(); });
    watchDisplay();
    watchCompositor();
}

void Ending::watchDisplay()
{
#ifdef QUINTOR_HAS_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // Qt ends the program the moment it finds the X connection broken.  Its event loop tells
    // the socket notifiers of a wake before it reads the X events of that wake, so the
    // socket's end is seen here first, while the table can still be saved.
    xcb_connection_t* connection = x11->connection();
    const int fd = xcb_get_file_descriptor(connection);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, connection, fd, notifier] {
        char byte = 0;
        const ssize_t peeked = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        const bool open = peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EINTR));
        if (open && xcb_connection_has_error(connection) == 0) {
            return; // an event, which Qt's own reader takes
        }
        notifier->setEnabled(false);
        endNow();
        // Qt ends a program whose display is gone with status 1: so does this, whichever of
        // the two comes first.
        QCoreApplication::exit(EXIT_FAILURE);
    });
#endif
}

void Ending::watchCompositor()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    const std::lock_guard lock(compositor.mutex);
    if (compositor.ending != nullptr) {
        return;
    }
    compositor.ending = this;
    compositor.former = qInstallMessageHandler(toldByQt);
}

void Ending::toldByQt(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler former = nullptr;
    {
        const std::lock_guard lock(compositor.mutex);
        former = compositor.former;
    }
    if (former != nullptr) {
        former(type, context, message);
    }
    if (type == QtDebugMsg || type == QtInfoMsg ||
        !message.startsWith(QLatin1String("The Wayland connection "))) {
        return;
    }
    // Where the session asks for it, Qt connects again to a compositor that took the old
    // one's place, and the game plays on.
    const bool reconnecting = QT_VERSION >= QT_VERSION_CHECK(6, 6, 0) &&
                              message.startsWith(QLatin1String("The Wayland connection broke.")) &&
                              qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT");
    if (::gettid() == ::getpid()) {
        // The main thread alone sets the ending, and needs no lock to read it.
        if (compositor.ending != nullptr) {
            compositor.ending->compositorLost(reconnecting);
        }
        return;
    }
    if (reconnecting) {
        return;
    }
    {
        const std::lock_guard lock(compositor.mutex);
        if (compositor.ending == nullptr) {
            return;
        }
        QMetaObject::invokeMethod(
            compositor.ending, [ending = compositor.ending] { ending->compositorLost(false); },
            Qt::QueuedConnection);
    }
    // Qt's thread waits here while the main thread saves and ends the program; a main thread
    // that is kept from it longer than the table's wait leaves the ending to Qt.
    std::this_thread::sleep_for(lockPatience + std::chrono::seconds(1));
}

void Ending::compositorLost(bool reconnecting)
{
    if (reconnecting) {
        // Saved now, in case no compositor takes the old one's place.
        (void)table_.saveWaiting(lockPatience);
        return;
    }
    if (std::exchange(compositor.lost, true)) {
        return;
    }
    endNow();
    // With the status that Qt gives a lost X display.  Nothing of Qt's may run after: its
    // connection is gone, and it would end the program itself on the next call.
    std::_Exit(EXIT_FAILURE);
}

bool Ending::begin(Cause cause)
{
    if (begun_) {
        if (cause == Cause::outside) {
            cause_ = Cause::outside;
            if (over_) {
                ways_.end(); // a box still up waits for nobody now
            }
        }
        return over_;
    }
    begun_ = true;
    cause_ = cause;
    deadline_ = std::chrono::steady_clock::now() + lockPatience;
    if (triedEnough()) {
        finish(cause != Cause::close);
        return true;
    }
    // Clicks and keys during the wait would play on in a game that is ending.
    QCoreApplication::instance()->installEventFilter(this);
    retry_.start();
    return false;
}

void Ending::endNow()
{
    if (!begun_) {
        begun_ = true;
        deadline_ = std::chrono::steady_clock::now() + lockPatience;
    }
    cause_ = Cause::outside;
    if (over_) {
        ways_.end();
        return;
    }
    retry_.stop();
    while (table_.waiting()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            saved_ = false;
            break;
        }
        saved_ = table_.saveWaiting(left);
    }
    finish(true);
}

bool Ending::triedEnough()
{
    if (!table_.waiting()) {
        return true;
    }
    saved_ = table_.saveWaiting();
    return !table_.waiting() || std::chrono::steady_clock::now() >= deadline_;
}

void Ending::finish(bool endProgram)
{
    retry_.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    over_ = true;
    if (cause_ == Cause::quit) {
        ways_.message(qtText(layout::thanksForPlaying));
    }
    // Asked again after the box: a signal may have come while it was up.
    if (!saved_ && cause_ == Cause::outside) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     std::string(tableNotSaved).c_str());
    } else if (!saved_) {
        ways_.message(qtText(tableNotSaved));
    }
    if (endProgram) {
        ways_.end();
    }
}

bool Ending::eventFilter(QObject* watched, QEvent* event)
{
    if (event->isInputEvent() || event->type() == QEvent::Shortcut) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quintor
