// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace quintor {

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if its path is moved, replaced by a link or deleted while the game runs.
class ScoreDirectory {
  public:
    // Not explicit: wherever a table wants its directory, a path will do.
    ScoreDirectory(const std::filesystem::path& path);
    // The directory the game was started in, also when it has been deleted since.
    [[nodiscard]] static ScoreDirectory working();
    ~ScoreDirectory();
    ScoreDirectory(ScoreDirectory&& other) noexcept;
    ScoreDirectory& operator=(ScoreDirectory&&) = delete;

    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] int fd() const { return fd_; }

  private:
    int fd_;
};

// The file operations a save is made of, on bare names in the directory: virtual, so that a
// test can make one fail as a full disk or a lost reply would, or leave out the syncs.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    [[nodiscard]] static FileWriter& standard();

    // A new file holding `bytes`, synced, with `mode` where the file system keeps modes (the
    // umask's where none is given).  False leaves no file of that name.
    [[nodiscard]] virtual bool write(const ScoreDirectory& dir, std::string_view name,
                                     std::string_view bytes, std::optional<mode_t> mode);
    // Atomically puts `from` in the place of `to`; a link under `to` is replaced.
    [[nodiscard]] virtual bool replace(const ScoreDirectory& dir, std::string_view from,
                                       std::string_view to);
    // True when nothing stands under `name` any more.
    [[nodiscard]] virtual bool remove(const ScoreDirectory& dir, std::string_view name);
    virtual void sync(const ScoreDirectory& dir);
    [[nodiscard]] virtual bool syncFile(int fd);
};

} // namespace quintor
