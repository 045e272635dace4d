// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/score_directory.h"

#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// Whether `name` is one the writer draws for `target`: a temporary or a kept old file.
[[nodiscard]] bool isHiddenName(std::string_view name, std::string_view target);
// Whether `name` is one an earlier version of the game drew (six letters or digits straight
// after ".scores.dat."): a player's own ".scores.dat.backup" looks the same, so such a name
// is never taken for a leftover, only from the record of an interrupted save.
[[nodiscard]] bool isEarlierHiddenName(std::string_view name, std::string_view target);

// What stood under a file's name before a save replaced it, so that a failed save can put it
// back.
struct Previous {
    bool existed = true;
    std::optional<std::string> keptAs; // a second, hidden name for the old file
};

// The file operations a save is made of.  Each is virtual so that a test can make any single
// step fail the way a full disk or a vanished file would, or leave out the syncs where only
// kills are tested; the game uses them as they are.
// Every name is a bare name inside the directory.
class FileWriter {
  public:
    virtual ~FileWriter() = default;

    // A new hidden file beside `target` (".scores.dat.quintor-XXXXXX") holding `bytes`,
    // synced to disk.  Its name, or nothing, and then no file is left behind.
    [[nodiscard]] virtual std::optional<std::string>
    writeTemporary(const ScoreDirectory& dir, std::string_view target, std::string_view bytes);

    // Gives the file now under `target` a second hidden name (a hard link, so the old file
    // itself is kept, not a copy).
    [[nodiscard]] virtual Previous keep(const ScoreDirectory& dir, std::string_view target);

    // Atomically puts `from` in the place of `to`; a symbolic link under `to` is replaced,
    // never followed.
    [[nodiscard]] virtual bool replace(const ScoreDirectory& dir, std::string_view from,
                                       std::string_view to);

    virtual void remove(const ScoreDirectory& dir, std::string_view name);

    // Makes the renames durable.
    virtual void sync(const ScoreDirectory& dir);

    // Makes the bytes of a new file durable; false when the disk did not take them.
    [[nodiscard]] virtual bool syncFile(int fd);
};

} // namespace quintor
