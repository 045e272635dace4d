// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace quintor {

// An open file or directory, closed with it.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;

    [[nodiscard]] int fd() const { return fd_; }

  private:
    int fd_;
};

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if its path is moved, replaced by a link or deleted while the game runs.
class ScoreDirectory : public Descriptor {
  public:
    // Not explicit: wherever a table wants its directory, a path will do.
    ScoreDirectory(const std::filesystem::path& path)
        : Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    // The directory the game was started in, also when it has been deleted since.
    [[nodiscard]] static ScoreDirectory working() { return {"."}; }
};

// The file operations a save is made of, on bare names in the directory: virtual, so that a
// test can make one fail as a full disk or a lost reply would, or leave out the syncs.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    [[nodiscard]] static FileWriter& standard()
    {
        static FileWriter writer;
        return writer;
    }

    // A new file holding `bytes`, synced, with `mode` where given and kept (FAT keeps none).
    [[nodiscard]] virtual bool write(const ScoreDirectory& dir, std::string_view name,
                                     std::string_view bytes, std::optional<mode_t> mode);
    [[nodiscard]] virtual bool replace(const ScoreDirectory& dir, std::string_view from,
                                       std::string_view to)
    {
        return ::renameat(dir.fd(), std::string(from).c_str(), dir.fd(), std::string(to).c_str()) ==
               0;
    }
    [[nodiscard]] virtual bool remove(const ScoreDirectory& dir, std::string_view name)
    {
        return ::unlinkat(dir.fd(), std::string(name).c_str(), 0) == 0 || errno == ENOENT;
    }
    // A new file, or the directory once names in it changed.
    virtual bool sync(int fd) { return ::fsync(fd) == 0; }
};

} // namespace quintor
