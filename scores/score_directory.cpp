// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_directory.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace quintor {

namespace {

constexpr int directoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

enum class Read { ended, failed, limit };

Read readUpTo(int fd, std::string& bytes, std::size_t limit)
{
    std::array<char, 4096> chunk{};
    while (bytes.size() < limit) {
        const std::size_t wanted = std::min(chunk.size(), limit - bytes.size());
        const ssize_t got = ::read(fd, chunk.data(), wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Read::failed;
        }
        if (got == 0) {
            return Read::ended;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return Read::limit;
}

} // namespace

ScoreDirectory::ScoreDirectory(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), directoryFlags))
{
}

ScoreDirectory ScoreDirectory::working()
{
    return ScoreDirectory(UniqueFd(::open(".", directoryFlags)));
}

std::optional<struct stat> ScoreDirectory::look(std::string_view name) const
{
    struct stat status {};
    if (!isOpen() ||
        ::fstatat(fd(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    return status;
}

StoredFile ScoreDirectory::read(std::string_view name, std::size_t limit) const
{
    using State = StoredFile::State;
    if (!isOpen()) {
        return {};
    }
    const std::string bare(name);
    struct stat named {};
    if (::fstatat(fd(), bare.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return {errno == ENOENT ? State::absent : State::unreadable, {}};
    }
    if (S_ISLNK(named.st_mode)) {
        return {};
    }
    if (!S_ISREG(named.st_mode)) {
        return {State::unreadable, {}};
    }
    const UniqueFd file(
        ::openat(fd(), bare.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!file.isOpen() || ::fstat(file.fd(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        return {State::unreadable, {}};
    }
    StoredFile stored{State::whole, {}};
    switch (readUpTo(file.fd(), stored.bytes, limit)) {
    case Read::ended:
        return stored;
    case Read::failed:
        return {State::unreadable, {}};
    case Read::limit:
        break;
    }
    // Exactly `limit` bytes long is still whole; one byte more shows the file was cut.
    std::string more;
    switch (readUpTo(file.fd(), more, 1)) {
    case Read::ended:
        return stored;
    case Read::failed:
        return {State::unreadable, {}};
    case Read::limit:
        stored.state = State::cut;
        return stored;
    }
    return stored;
}

bool ScoreDirectory::mayWrite(std::string_view name) const
{
    // A file without any write bit was frozen on purpose, and stays so also for a player
    // whom the system would let write it all the same.
    const auto status = look(name);
    return status && (status->st_mode & 0222) != 0 &&
           ::faccessat(fd(), std::string(name).c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) ==
               0;
}

std::vector<std::string> ScoreDirectory::names() const
{
    std::vector<std::string> found;
    if (!isOpen()) {
        return found;
    }
    // The listing needs a descriptor of its own: closedir closes the one it was given.
    const int listing = ::openat(fd(), ".", directoryFlags);
    if (listing < 0) {
        return found;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(listing), ::closedir);
    if (!stream) {
        ::close(listing);
        return found;
    }
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            found.emplace_back(entryName);
        }
    }
    return found;
}

} // namespace quintor
