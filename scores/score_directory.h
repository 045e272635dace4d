// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/unique_fd.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace quintor {

// What stands under a table file's name.
struct StoredFile {
    enum class State {
        absent,     // no file, or a symbolic link, which is never followed out of the directory
        whole,      // a regular file, read to its end
        cut,        // a regular file longer than the limit: `bytes` holds its beginning
        unreadable, // there, but not read: no permission, an I/O error, or not a regular file
    };
    State state = State::absent;
    std::string bytes;
};

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if its path is moved, replaced by a link or deleted while the game runs.
class ScoreDirectory {
  public:
    explicit ScoreDirectory(const std::filesystem::path& path);
    // The directory the game was started in, also when it has been deleted since (saving
    // there then fails like in any directory that cannot be written).
    [[nodiscard]] static ScoreDirectory working();

    [[nodiscard]] bool isOpen() const { return fd_.isOpen(); }
    [[nodiscard]] int fd() const { return fd_.fd(); }

    // At most `limit` bytes of the regular file directly in this directory.  The name is
    // looked at before anything is opened, so a device or a FIFO is never opened (opening a
    // FIFO would release whoever waits to write into it), and what is opened must be that
    // same regular file.
    [[nodiscard]] StoredFile read(std::string_view name, std::size_t limit) const;

    // The name itself, not followed; nothing when it is missing or cannot be looked at.
    [[nodiscard]] std::optional<struct stat> look(std::string_view name) const;

    // Whether the player may write the file under `name`: a table file made read-only is not
    // to be replaced, although the directory would let a rename through.  A file with no
    // write bit at all counts as read-only also for root.
    [[nodiscard]] bool mayWrite(std::string_view name) const;

    // Every name in the directory; empty when it cannot be listed.
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    explicit ScoreDirectory(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;
};

} // namespace quintor
