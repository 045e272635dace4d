// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quintor {

namespace {

// Enough tries to step round any number of leftovers of earlier crashes.
constexpr int nameAttempts = 100;

constexpr std::string_view letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t drawnLetters = 6;

// A player may keep files of their own beside the table, such as ".scores.dat.backup", and
// every name the writer draws is removed as a leftover by the next save: so the drawn part
// follows a marker no player would type.
constexpr std::string_view marker = "quintor-";
// Earlier versions of the game put none.
constexpr std::string_view earlierMarker;

std::string hiddenPrefix(std::string_view target, std::string_view marked = marker)
{
    std::string prefix = ".";
    prefix += target;
    prefix += '.';
    prefix += marked;
    return prefix;
}

bool isDrawnAfter(std::string_view name, const std::string& prefix)
{
    if (name.size() != prefix.size() + drawnLetters || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    name.remove_prefix(prefix.size());
    return name.find_first_not_of(letters) == std::string_view::npos;
}

// ".scores.dat.quintor-XXXXXX": hidden, beside its file, and never the name of anything the
// game reads.
std::string hiddenName(std::string_view target)
{
    // Two copies of the game may save into one directory at once, so the pid goes into the
    // seed; O_EXCL or link() still refuses any name that is taken.  A forked process seeds its
    // own: with its parent's state it would draw the names its parent and every sibling draw,
    // and have to step round all the leftovers they crashed with until the tries run out.
    static pid_t seededIn = 0;
    static std::mt19937_64 draw;
    if (const pid_t self = ::getpid(); self != seededIn) {
        draw.seed(std::random_device{}() ^ static_cast<std::uint64_t>(self) ^
                  static_cast<std::uint64_t>(
                      std::chrono::steady_clock::now().time_since_epoch().count()));
        seededIn = self;
    }
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name = hiddenPrefix(target);
    std::generate_n(std::back_inserter(name), drawnLetters, [&] { return letters[pick(draw)]; });
    return name;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// A player who made the table private (or read-only) keeps it so after the next game.
void takeModeOf(const ScoreDirectory& dir, std::string_view target, int fd)
{
    struct stat status {};
    if (::fstatat(dir.fd(), std::string(target).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
        ::fchmod(fd, status.st_mode & 0777);
    }
}

} // namespace

bool isHiddenName(std::string_view name, std::string_view target)
{
    return isDrawnAfter(name, hiddenPrefix(target));
}

bool isEarlierHiddenName(std::string_view name, std::string_view target)
{
    return isDrawnAfter(name, hiddenPrefix(target, earlierMarker));
}

std::optional<std::string> FileWriter::writeTemporary(const ScoreDirectory& dir,
                                                      std::string_view target,
                                                      std::string_view bytes)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        std::string name = hiddenName(target);
        // Created by hand rather than with mkstemp so that the umask gives the file its usual
        // mode, as a plain open for writing would.
        UniqueFd file(::openat(dir.fd(), name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        takeModeOf(dir, target, file.fd());
        const bool written = writeAll(file.fd(), bytes) && syncFile(file.fd());
        if (file.close() && written) {
            return name;
        }
        ::unlinkat(dir.fd(), name.c_str(), 0);
        return {};
    }
    return {};
}

Previous FileWriter::keep(const ScoreDirectory& dir, std::string_view target)
{
    const std::string old(target);
    struct stat status {};
    if (::fstatat(dir.fd(), old.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return {.existed = errno != ENOENT, .keptAs = {}};
    }
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        std::string name = hiddenName(target);
        // Without AT_SYMLINK_FOLLOW a symbolic link is kept as the link itself.
        if (::linkat(dir.fd(), old.c_str(), dir.fd(), name.c_str(), 0) == 0) {
            return {.existed = true, .keptAs = std::move(name)};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    // A directory, or a file system without hard links: the old file cannot be kept.
    return {.existed = true, .keptAs = {}};
}

bool FileWriter::replace(const ScoreDirectory& dir, std::string_view from, std::string_view to)
{
    return ::renameat(dir.fd(), std::string(from).c_str(), dir.fd(), std::string(to).c_str()) == 0;
}

void FileWriter::remove(const ScoreDirectory& dir, std::string_view name)
{
    ::unlinkat(dir.fd(), std::string(name).c_str(), 0);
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
