// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_lock.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <thread>
#include <utility>

namespace quintor {

// Takes a flock on the directory's descriptor by trying without blocking until the patience runs
// out, and gives it up when the object holding it ends. The descriptor is borrowed, so the
// directory must stay open longer than the lock. A move leaves -1 behind, so only one object
// unlocks.
std::optional<TableLock> TableLock::take(const ScoreDirectory& dir, Kind kind,
                                         std::chrono::milliseconds patience)
{
    if (!dir.isOpen()) {
        return {};
    }
    const int operation = (kind == Kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Short waits first: another copy's save is usually over within a few milliseconds.
    std::chrono::microseconds pause{200};
    constexpr std::chrono::microseconds longestPause{20'000};
    while (::flock(dir.fd(), operation) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return TableLock(-1);
        }
        // Tested only after a failed attempt, so a patience of 0 still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(pause);
        // Pauses double from 200 to 12800 microseconds, then stay at 20000.
        pause = std::min(pause * 2, longestPause);
    }
    return TableLock(dir.fd());
}

TableLock::~TableLock()
{
    release();
}

void TableLock::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        fd_ = -1;
    }
}

TableLock::TableLock(TableLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TableLock& TableLock::operator=(TableLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

} // namespace quintor
