// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/descriptor.h"
#include "common/high_score_side.h"
#include "scores/table.h"
#include "scores/table_text.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace quintor {

// Held open, so that every name is looked up here even if the path moves; a path will do.
struct ScoreDirectory : Descriptor {
    ScoreDirectory(const std::filesystem::path& path)
        : Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    [[nodiscard]] static ScoreDirectory working() { return {"."}; } // also once deleted
    // Once opened, the lock file (it holds a save's journal), its name on disk since, and empty
    // when last locked.
    mutable std::optional<Descriptor> lockFile;
    mutable bool lockFileSynced = false, lockFileEmpty = false;
    uid_t player = ::geteuid(); // who opened it
};

// The file operations of a save, virtual so that a test can make one fail or leave out syncs.
class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // A new file holding `bytes`, synced, the player's alone until whole, then `mode` if given.
    [[nodiscard]] virtual bool write(const ScoreDirectory& dir, const std::string& name,
                                     std::string_view bytes, std::optional<mode_t> mode);
    // The journal of a save into the lock file, synced; no bytes empty it, as while none stands.
    [[nodiscard]] virtual bool journal(const ScoreDirectory& dir, std::string_view bytes);
    // Where a rename will not replace a file (FAT under FUSE on Debian 13 says EEXIST), the old
    // file goes first: the journal holds its new contents while none stands.
    [[nodiscard]] virtual bool replace(const ScoreDirectory& dir, const std::string& from,
                                       const std::string& to);
    [[nodiscard]] virtual bool remove(const ScoreDirectory& dir, const std::string& name)
    {
        return ::unlinkat(dir.fd(), name.c_str(), 0) == 0 || errno == ENOENT;
    }
    virtual bool sync(int fd) { return ::fsync(fd) == 0; } // a new file, or the directory
};

// A game's end waits no longer than copies finishing at once need; a read or Quit waits long.
inline constexpr std::chrono::milliseconds gamePatience{100};
inline constexpr std::chrono::milliseconds lockPatience{3000};

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
    StoredPlaces read; // the stored pair `change` was given
};

// The new table made by `change`, saved if the stored files may be replaced; none while
// another copy held the lock all along, and then nothing was read or tried.
using Change = std::function<HighScoreTable(HighScoreTable)>;
[[nodiscard]] std::optional<Rewritten>
rewriteTable(const ScoreDirectory& dir, const Change& change, FileWriter& writer,
             std::chrono::milliseconds patience = lockPatience);

enum class Carried { done, nothing, refused, failed };
// The files of `from`, modes kept, into an `into` without a table; `refused` if not read whole.
[[nodiscard]] Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from,
                                FileWriter& writer);

// The game's side of the table in one directory, saved through `writer`; `patience` is for tests.
class HighScores : public HighScoreSide {
  public:
    explicit HighScores(ScoreDirectory directory, FileWriter& writer,
                        std::chrono::milliseconds patience = gamePatience)
        : directory_(std::move(directory)), writer_(writer), patience_(patience)
    {
    }

    void loadTable() override { read(patience_); }
    // Kept for `saveWaiting` while another copy holds the table; the panel shows it either way.
    [[nodiscard]] TableUpdate updateTable(int total,
                                          const std::optional<std::string>& name) override
    {
        waiting_.push_back({total, name});
        return {saveWaiting(patience_), place_}; // in this order, as braces say
    }
    [[nodiscard]] bool waiting() const override { return !waiting_.empty(); }
    // True once saved; a refusal for any reason but the lock ends the wait.
    [[nodiscard]] bool saveWaiting(std::chrono::milliseconds patience = {});
    [[nodiscard]] TablePlaces places() const override { return shownPlaces(table_); }
    [[nodiscard]] const HighScoreTable& table() const { return table_; }

  private:
    void read(std::chrono::milliseconds patience);

    ScoreDirectory directory_;
    FileWriter& writer_;
    std::chrono::milliseconds patience_;
    std::optional<StoredPlaces> lastRead_;
    HighScoreTable table_;
    std::vector<TableEntry> waiting_;
    std::optional<std::size_t> place_; // of the game entered last
};

} // namespace quintor
