// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_directory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quintor {

ScoreDirectory::ScoreDirectory(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

std::optional<std::string> ScoreDirectory::read(std::string_view name, std::size_t limit) const
{
    if (!isOpen()) {
        return {};
    }
    const UniqueFd file(
        ::openat(fd(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    std::string bytes;
    std::array<char, 4096> chunk{};
    while (bytes.size() < limit) {
        const std::size_t wanted = std::min(chunk.size(), limit - bytes.size());
        const ssize_t got = ::read(file.fd(), chunk.data(), wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {};
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace quintor
