// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/score_directory.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quintor {

namespace {

constexpr int directoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr std::string_view letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t drawnLetters = 6;
// Enough tries to step round any number of leftovers of earlier crashes.
constexpr int nameAttempts = 100;

std::string hiddenPrefix(std::string_view stem)
{
    return "." + std::string(stem) + ".quintor-";
}

// Copies of the game saving at once must not draw each other's names, so every process seeds
// its own draw, a forked one too; O_EXCL and link() refuse a taken name all the same.
std::string hiddenName(std::string_view stem)
{
    static pid_t seededIn = 0;
    static std::mt19937_64 draw;
    if (const pid_t self = ::getpid(); self != seededIn) {
        draw.seed(std::random_device{}() ^ static_cast<std::uint64_t>(self) ^
                  static_cast<std::uint64_t>(
                      std::chrono::steady_clock::now().time_since_epoch().count()));
        seededIn = self;
    }
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name = hiddenPrefix(stem);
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

} // namespace

ScoreDirectory::ScoreDirectory(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), directoryFlags))
{
}

ScoreDirectory ScoreDirectory::working()
{
    return ScoreDirectory(::open(".", directoryFlags));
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

bool isHiddenName(std::string_view name, std::string_view stem)
{
    const std::string prefix = hiddenPrefix(stem);
    return name.size() == prefix.size() + drawnLetters && name.starts_with(prefix) &&
           name.find_first_not_of(letters, prefix.size()) == std::string_view::npos;
}

FileWriter& FileWriter::standard()
{
    static FileWriter writer;
    return writer;
}

std::optional<std::string> FileWriter::writeTemporary(const ScoreDirectory& dir,
                                                      std::string_view stem, std::string_view bytes,
                                                      std::optional<mode_t> mode)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        std::string name = hiddenName(stem);
        // Not mkstemp, so that the umask gives the file its usual mode, as a plain open would.
        const int file = ::openat(dir.fd(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0 && errno == EEXIST) {
            continue;
        }
        const bool written = file >= 0 && (!mode || ::fchmod(file, *mode) == 0) &&
                             writeAll(file, bytes) && syncFile(file);
        if (file >= 0 && ::close(file) == 0 && written) {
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
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        std::string name = hiddenName(target);
        if (::linkat(dir.fd(), old.c_str(), dir.fd(), name.c_str(), 0) == 0) {
            return {.existed = true, .keptAs = std::move(name)};
        }
        if (errno != EEXIST) {
            return {.existed = errno != ENOENT, .keptAs = {}};
        }
    }
    return {};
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
