// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace quintor {

// What stands at `name` in `dir`, a link not followed, opened for reading only where it is a
// regular file: the open of a FIFO would release a writer waiting in its own, and a device may
// do anything.  Nothing where nothing stands; any other error counts as a file there, unopened.
// The status is of the name; whoever needs to know what was opened asks the descriptor.
inline std::optional<std::pair<Descriptor, struct stat>> openRegularAt(int dir, const char* name)
{
    struct stat status {};
    if (::fstatat(dir, name, &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        return std::nullopt;
    }
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    return std::pair{Descriptor(S_ISREG(status.st_mode) ? ::openat(dir, name, flags) : -1), status};
}

} // namespace quintor
