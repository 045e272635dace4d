// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/unique_fd.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if the path is moved or replaced while a save is under way.
class ScoreDirectory {
  public:
    explicit ScoreDirectory(const std::filesystem::path& path);

    [[nodiscard]] bool isOpen() const { return fd_.isOpen(); }
    [[nodiscard]] int fd() const { return fd_.fd(); }

    // At most `limit` bytes of a regular file directly in this directory.  Nothing when it is
    // missing or unreadable, and also when it is a symbolic link (which could lead out of the
    // directory), a FIFO (which would block) or anything else that is not a plain file.
    [[nodiscard]] std::optional<std::string> read(std::string_view name, std::size_t limit) const;

  private:
    UniqueFd fd_;
};

} // namespace quintor
