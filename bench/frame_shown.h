// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

// Tells startup.sh when the first frame was painted, on the clock that `date +%s%N` reads, the
// processor time spent until then, which a loaded machine does not stretch, and how much
// memory the program holds then: a start is measured up to its frame, not through whatever the
// program does after it.
inline void frameShown()
{
    timespec now{};
    timespec spent{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line) && line.rfind("VmRSS:", 0) != 0) {
    }
    std::printf("first frame at %lld%09ld, %s, cpu %.3f ms\n", static_cast<long long>(now.tv_sec),
                now.tv_nsec, line.c_str(), spent.tv_sec * 1e3 + spent.tv_nsec / 1e6);
    std::fflush(stdout);
}

// Calls frameShown() once `watched` has painted its first frame, and then `after`.  It goes
// through a zero timer so that the paint pass finishes and the frame is flushed to the screen
// first; queued before the game's own, which gets the sounds ready, it tells of the start alone.
class FirstFrame final : public QObject {
  public:
    explicit FirstFrame(QObject& watched, std::function<void()> after = {})
        : after_(std::move(after))
    {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] {
                frameShown();
                if (after_) {
                    after_();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> after_;
    bool painted_ = false;
};
