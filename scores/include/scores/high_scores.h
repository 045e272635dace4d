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

// The directory of the table files, held open so that every name is looked up in it and
// nowhere else, even if its path is moved, replaced by a link or deleted while the game runs.
// Not explicit: wherever a table wants its directory, a path will do.
struct ScoreDirectory : Descriptor {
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

// How long the end of a game waits for another copy that is saving: copies finishing at once
// are through well within it, and the window never stalls longer.
inline constexpr std::chrono::milliseconds gamePatience{100};
// How long reading the table, or leaving with a game still to save, waits for that copy.
inline constexpr std::chrono::milliseconds lockPatience{3000};

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
};

// Makes the new table from the stored one with `change`, and saves it if the stored files may
// be replaced; the new table comes back either way.  None while another copy held the lock
// all along: then nothing was read or tried.
[[nodiscard]] std::optional<Rewritten>
rewriteTable(const ScoreDirectory& dir, const std::function<HighScoreTable(HighScoreTable)>& change,
             FileWriter& writer, std::chrono::milliseconds patience = lockPatience);

enum class Carried { done, nothing, refused, failed };
// Copies the files of `from` with their modes into `into` while it holds no table of its own;
// `refused` when reading would not take them whole.
[[nodiscard]] Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from,
                                FileWriter& writer);

// The game's side of the table in one directory.  `writer` and `patience` are for tests.
class HighScores : public HighScoreSide {
  public:
    explicit HighScores(ScoreDirectory directory, FileWriter& writer = FileWriter::standard(),
                        std::chrono::milliseconds patience = gamePatience)
        : directory_(std::move(directory)), writer_(writer), patience_(patience)
    {
    }

    // What the files hold; while another copy saves, the pair last read.
    void loadTable() override { read(patience_); }
    // True when saved; while another copy holds the table, the game waits for `saveWaiting`.
    // Either way places 1 to 5 hold the new table, for the panel.
    [[nodiscard]] bool updateTable(int total, const std::optional<std::string>& name) override
    {
        waiting_.push_back({total, name});
        return saveWaiting(patience_);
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
};

} // namespace quintor
