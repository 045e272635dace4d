// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/score_directory.h"

#include <chrono>
#include <optional>

namespace quintor {

// Long enough for any number of other copies of the game to save one after the other (a
// save takes milliseconds), short enough that a copy that hangs never freezes this window.
inline constexpr std::chrono::milliseconds lockPatience{3000};

// An advisory lock on the table's directory itself, so no extra file is needed: exclusive for
// the read-sort-write of a finished game, shared for reading the table.
class TableLock {
  public:
    enum class Kind { shared, exclusive };

    // Waits up to `patience` for other copies; nothing when they do not finish in time or the
    // directory is not open.  On a file system that has no locks at all, the table is used
    // without one rather than never saved.
    [[nodiscard]] static std::optional<TableLock>
    take(const ScoreDirectory& dir, Kind kind, std::chrono::milliseconds patience = lockPatience);

    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    TableLock(TableLock&& other) noexcept;
    TableLock& operator=(TableLock&& other) noexcept;

  private:
    explicit TableLock(int fd) : fd_(fd) {}
    void release();

    int fd_; // the directory's descriptor, not owned; -1 when nothing is held
};

} // namespace quintor
