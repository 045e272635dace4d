// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quintor::testing {

// Root reads and writes whatever the permission bits say, so a case about permissions runs
// as an ordinary player: the user "nobody" when the tests run as root, else the tester.
inline constexpr uid_t playerId = 65534;

[[nodiscard]] inline bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Makes `path` the player's own, as the files of a player's table are.
inline void giveToPlayer(const std::filesystem::path& path)
{
    if (runsAsRoot()) {
        [[maybe_unused]] const int done = ::lchown(path.c_str(), playerId, playerId);
    }
}

// Runs `body` in a forked child as the player and gives back what it returned, or -1 when
// the child could not become the player or did not end normally.
[[nodiscard]] inline int asPlayer(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (runsAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(playerId) != 0 || ::setuid(playerId) != 0)) {
            ::_exit(255);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace quintor::testing
