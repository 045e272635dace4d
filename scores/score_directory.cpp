// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_directory.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quintor {

// Opens the score directory once and does its file work through that descriptor. A new file is
// written, synced and closed under one name, and a separate call then renames it over its target,
// so the target never shows half a file. Most failures come back as false, but a failed open shows
// only through isOpen(), and a failed directory sync is not reported.
ScoreDirectory::ScoreDirectory(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

ScoreDirectory ScoreDirectory::working()
{
    return ScoreDirectory(std::filesystem::path("."));
}

ScoreDirectory::~ScoreDirectory()
{
    if (isOpen()) {
        ::close(fd_);
    }
}

ScoreDirectory::ScoreDirectory(ScoreDirectory&& other) noexcept : fd_(std::exchange(other.fd_, -1))
{
}

FileWriter& FileWriter::standard()
{
    static FileWriter writer;
    return writer;
}

bool FileWriter::write(const ScoreDirectory& dir, std::string_view name, std::string_view bytes,
                       std::optional<mode_t> mode)
{
    const std::string file(name);
    const auto create = [&] {
        return ::openat(dir.fd(), file.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
    };
    // Only called under the lock, so a file standing there is what a killed save left.
    int fd = create();
    // The second attempt keeps O_EXCL, so a name that reappears in between makes the write fail.
    if (fd < 0 && errno == EEXIST && ::unlinkat(dir.fd(), file.c_str(), 0) == 0) {
        fd = create();
    }
    if (fd < 0) {
        return false;
    }
    // For the bits the umask took.  FAT has no modes and refuses: its files keep the one it gives.
    if (mode) {
        (void)::fchmod(fd, *mode);
    }
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        // A short write goes on with what remains: if 200 of 300 bytes are taken, the next round
        // offers 100. An interrupted call removes nothing, as its -1 is clamped to 0.
        written = done > 0 || (done < 0 && errno == EINTR);
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(done, 0)));
    }
    written = written && syncFile(fd);
    // close stands first in the test so that the descriptor is released even when writing failed.
    if (::close(fd) == 0 && written) {
        return true;
    }
    ::unlinkat(dir.fd(), file.c_str(), 0);
    return false;
}

bool FileWriter::replace(const ScoreDirectory& dir, std::string_view from, std::string_view to)
{
    return ::renameat(dir.fd(), std::string(from).c_str(), dir.fd(), std::string(to).c_str()) == 0;
}

bool FileWriter::remove(const ScoreDirectory& dir, std::string_view name)
{
    return ::unlinkat(dir.fd(), std::string(name).c_str(), 0) == 0 || errno == ENOENT;
}

void FileWriter::sync(const ScoreDirectory& dir)
{
    ::fsync(dir.fd());
}

bool FileWriter::syncFile(int fd)
{
    return ::fsync(fd) == 0;
}

} // namespace quintor
