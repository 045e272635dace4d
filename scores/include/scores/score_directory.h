// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quintor {

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if its path is moved, replaced by a link or deleted while the game runs.
class ScoreDirectory {
  public:
    // Not explicit: wherever a table wants its directory, a path will do.
    ScoreDirectory(const std::filesystem::path& path);
    // The directory the game was started in, also when it has been deleted since (saving
    // there then fails like in any directory that cannot be written).
    [[nodiscard]] static ScoreDirectory working();
    ~ScoreDirectory();
    ScoreDirectory(ScoreDirectory&& other) noexcept;
    ScoreDirectory& operator=(ScoreDirectory&&) = delete;

    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] int fd() const { return fd_; }

  private:
    explicit ScoreDirectory(int fd) : fd_(fd) {}
    int fd_;
};

// Whether `name` is one the writer draws beside `stem`: ".scores.dat.quintor-XXXXXX".  The
// marker keeps a player's own ".scores.dat.backup" from ever being taken for a leftover.
[[nodiscard]] bool isHiddenName(std::string_view name, std::string_view stem);

// What stood under a file's name before a save replaced it.
struct Previous {
    bool existed = true;
    std::optional<std::string> keptAs; // a second, hidden name for the old file
};

// The file operations a save is made of, each on a bare name inside the directory.  Each is
// virtual so that a test can make one step fail the way a full disk or a vanished file would,
// or leave out the syncs where only kills are tested; the game uses them as they are.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    [[nodiscard]] static FileWriter& standard();

    // A new hidden file beside `stem` holding `bytes`, synced, with the permission bits
    // `mode` where given and the umask's otherwise.  Its name, or nothing and no file.
    [[nodiscard]] virtual std::optional<std::string> writeTemporary(const ScoreDirectory& dir,
                                                                    std::string_view stem,
                                                                    std::string_view bytes,
                                                                    std::optional<mode_t> mode);
    // Gives the file under `target` a second hidden name (a hard link, not a copy).
    [[nodiscard]] virtual Previous keep(const ScoreDirectory& dir, std::string_view target);
    // Atomically puts `from` in the place of `to`; a link under `to` is replaced, not followed.
    [[nodiscard]] virtual bool replace(const ScoreDirectory& dir, std::string_view from,
                                       std::string_view to);
    virtual void remove(const ScoreDirectory& dir, std::string_view name);
    // Makes the names made and renamed so far durable.
    virtual void sync(const ScoreDirectory& dir);
    // Makes the bytes of a new file durable; false when the disk did not take them.
    [[nodiscard]] virtual bool syncFile(int fd);
};

} // namespace quintor
