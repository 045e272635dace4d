// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "scores/table_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quintor {

namespace {

// In the order a save puts them in place.
constexpr std::array<std::string_view, 2> tableFiles = {scoresFile, namesFile};
using Pair = std::array<std::string, tableFiles.size()>;

// ".table.commit.quintor-XXXXXX": for each new file a line with its hidden name and inode, so
// that a name which stands for another file by now is never taken for it.
constexpr std::string_view recordStem = "table.commit";
constexpr std::size_t recordLimit = 512;

// Held for a whole read or save.  Where the file system has no locks at all, the table is
// used without one rather than never saved.
struct Lock {
    Lock(const ScoreDirectory& dir, std::chrono::milliseconds patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::chrono::microseconds pause{200}; // a save is usually over within milliseconds
        while (dir.isOpen() && ::flock(dir.fd(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                held = true;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds{20'000});
        }
        fd = dir.fd();
        held = dir.isOpen();
    }
    ~Lock()
    {
        if (fd >= 0) {
            ::flock(fd, LOCK_UN);
        }
    }

    int fd = -1;
    bool held = false;
};

std::optional<struct stat> look(const ScoreDirectory& dir, std::string_view name)
{
    struct stat status {};
    if (::fstatat(dir.fd(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    return status;
}

// Reads to the end, or to just past `limit`; false on a read error.
bool readInto(int fd, std::string& bytes, std::size_t limit)
{
    std::array<char, 4096> chunk{};
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0) {
            return true;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    return true;
}

// Up to `limit` bytes of a regular file, and whether that is all of it; nothing when it is
// absent, unreadable or no regular file (a link is never followed out of the directory).
// The name is looked at first, so that a FIFO (whose waiting writer an open would release)
// or a device is never opened, and what is opened must be the file looked at.
struct Content {
    std::string bytes;
    bool whole = true;
};
std::optional<Content> readFile(const ScoreDirectory& dir, std::string_view name, std::size_t limit)
{
    const auto named = look(dir, name);
    if (!named || !S_ISREG(named->st_mode)) {
        return {};
    }
    const int file = ::openat(dir.fd(), std::string(name).c_str(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    Content content;
    const bool read = file >= 0 && ::fstat(file, &opened) == 0 && opened.st_ino == named->st_ino &&
                      opened.st_dev == named->st_dev && readInto(file, content.bytes, limit);
    if (file >= 0) {
        ::close(file);
    }
    if (!read) {
        return {};
    }
    content.whole = content.bytes.size() <= limit;
    content.bytes.resize(std::min(content.bytes.size(), limit));
    return content;
}

std::vector<std::string> namesIn(const ScoreDirectory& dir)
{
    std::vector<std::string> found;
    // A descriptor of its own: closedir closes the one it was given.
    const int listing = ::openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* const stream = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(stream)) {
            found.emplace_back(entry->d_name);
        }
        ::closedir(stream);
    } else if (listing >= 0) {
        ::close(listing);
    }
    return found;
}

// Made by the player or by root, not by another user of a shared directory.
bool isTrusted(const struct stat& status)
{
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

// The only kind of file ever renamed over a table file: one that a save of the player's made
// and recorded.  A second link would make it a file that lives elsewhere too.
bool isRecordedFile(const std::optional<struct stat>& status, ino_t inode)
{
    return status && S_ISREG(status->st_mode) && status->st_nlink == 1 && isTrusted(*status) &&
           status->st_ino == inode;
}

struct Record {
    Pair temporaries;
    std::array<ino_t, tableFiles.size()> inodes{};
};

std::string recordText(const Record& record)
{
    std::string text;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        text += record.temporaries[i] + ' ' + std::to_string(record.inodes[i]) + '\n';
    }
    return text;
}

// Nothing unless the text is exactly what a save writes: a record cut short by a crash while
// it was written never names a pair.
std::optional<Record> parseRecord(std::string_view text)
{
    Record record;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        const std::size_t blank = text.find(' ');
        const std::size_t end = text.find('\n');
        if (blank >= end || end == std::string_view::npos) {
            return {};
        }
        record.temporaries[i] = std::string(text.substr(0, blank));
        const char* const last = text.data() + end;
        if (std::from_chars(text.data() + blank + 1, last, record.inodes[i]).ptr != last ||
            !isHiddenName(record.temporaries[i], tableFiles[i])) {
            return {};
        }
        text.remove_prefix(end + 1);
    }
    return text.empty() ? std::optional(record) : std::nullopt;
}

// Where each table file is to be read from, and what settling the directory has to do.  The
// reader and the settling go by this one answer, so a reader who may not settle still sees
// the pair that settling puts in place.
struct Sources {
    Pair readFrom{std::string(scoresFile), std::string(namesFile)};
    std::array<bool, tableFiles.size()> toRename{}; // readFrom[i] waits to replace its file
    std::vector<std::string> leftovers;             // the player's hidden names, records too
};

// A recorded save is finished when each new file waits under its hidden name or is in place
// already, and one still waits; anything else was undone or is done.
bool finishes(const ScoreDirectory& dir, const Record& record, Sources& sources)
{
    Sources taken = sources;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        if (isRecordedFile(look(dir, record.temporaries[i]), record.inodes[i])) {
            taken.readFrom[i] = record.temporaries[i];
            taken.toRename[i] = true;
        } else if (!isRecordedFile(look(dir, tableFiles[i]), record.inodes[i])) {
            return false;
        }
    }
    std::erase_if(taken.leftovers, [&](const std::string& name) {
        return std::ranges::find(record.temporaries, name) != record.temporaries.end();
    });
    const bool waits = std::ranges::any_of(taken.toRename, std::identity{});
    if (waits) {
        sources = std::move(taken);
    }
    return waits;
}

Sources sourcesOf(const ScoreDirectory& dir)
{
    Sources sources;
    std::vector<Record> records;
    for (std::string& name : namesIn(dir)) {
        const bool isRecord = isHiddenName(name, recordStem);
        if (!isRecord && !isHiddenName(name, scoresFile) && !isHiddenName(name, namesFile)) {
            continue;
        }
        const auto status = look(dir, name);
        if (!status || !isTrusted(*status)) {
            continue;
        }
        const auto content = isRecord && isRecordedFile(status, status->st_ino)
                                 ? readFile(dir, name, recordLimit)
                                 : std::nullopt;
        if (auto record = content && content->whole ? parseRecord(content->bytes) : std::nullopt) {
            records.push_back(std::move(*record));
        }
        sources.leftovers.push_back(std::move(name));
    }
    // Every save settles before it records, so at most one record is still to be finished.
    (void)std::ranges::any_of(records,
                              [&](const Record& record) { return finishes(dir, record, sources); });
    return sources;
}

// Under the lock.  False when a recorded save cannot be finished: its pair is the table then,
// and nothing may replace it.
bool settle(const ScoreDirectory& dir, FileWriter& writer, const Sources& sources)
{
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        if (sources.toRename[i] && !writer.replace(dir, sources.readFrom[i], tableFiles[i])) {
            return false;
        }
    }
    if (std::ranges::any_of(sources.toRename, std::identity{})) {
        writer.sync(dir);
    }
    for (const std::string& name : sources.leftovers) {
        writer.remove(dir, name);
    }
    return true;
}

struct StoredPair {
    Pair bytes;
    std::array<bool, tableFiles.size()> read{}; // there and read whole
    // The permission bits of each table file where one stands: a player who made the table
    // private keeps it so after the next game.
    std::array<std::optional<mode_t>, tableFiles.size()> modes{};
    bool replaceable = true;
};

// Where nothing stands, or a whole file the player may write.  A file without any write bit
// was frozen on purpose, and stays so also for root.
bool mayReplace(const ScoreDirectory& dir, std::string_view name,
                const std::optional<struct stat>& status, bool readWhole)
{
    if (!readWhole) {
        return !status;
    }
    return status && (status->st_mode & 0222) != 0 &&
           ::faccessat(dir.fd(), std::string(name).c_str(), W_OK,
                       AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

StoredPair readPair(const ScoreDirectory& dir, const Sources& sources)
{
    StoredPair pair;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        auto content = readFile(dir, sources.readFrom[i], tableFileLimit);
        pair.read[i] = content && (content->whole || fieldsEnd(content->bytes));
        if (pair.read[i]) {
            pair.bytes[i] = std::move(content->bytes);
        }
        const auto status = look(dir, tableFiles[i]);
        if (status) {
            pair.modes[i] = status->st_mode & 0777;
        }
        pair.replaceable = pair.replaceable && mayReplace(dir, tableFiles[i], status, pair.read[i]);
    }
    // Replacing a pair in which one file ends before its fifth field (a 0-byte file too) while
    // the other holds entries would make the damage permanent: the entries of the whole file
    // would stand beside blanks or the wrong players.
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        if (pair.read[i] && endsBeforeFifthField(pair.bytes[i]) && !pair.bytes[1 - i].empty()) {
            pair.replaceable = false;
        }
    }
    return pair;
}

// Settled and read under the lock where it is held; without it, read as the next settling
// will leave it, and not to be replaced.
StoredPair settledPair(const ScoreDirectory& dir, FileWriter& writer, bool locked)
{
    const Sources sources = sourcesOf(dir);
    if (locked && settle(dir, writer, sources)) {
        return readPair(dir, Sources{});
    }
    StoredPair pair = readPair(dir, sources);
    pair.replaceable = false;
    return pair;
}

void removeAll(FileWriter& writer, const ScoreDirectory& dir, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        writer.remove(dir, name);
    }
}

// Replaces both files by `texts` in a settled directory, under the lock, each new one with the
// mode of the old one (`stored`).  Either both are replaced, or (on false) both old files stay
// as they were; a crash at any moment leaves the old pair or the recorded new one.
bool commit(const ScoreDirectory& dir, FileWriter& writer, const Pair& texts,
            const StoredPair& stored)
{
    std::vector<std::string> made;
    Record record;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        auto written = writer.writeTemporary(dir, tableFiles[i], texts[i], stored.modes[i]);
        const auto status = written ? look(dir, *written) : std::nullopt;
        if (!status) {
            removeAll(writer, dir, made);
            return false;
        }
        made.push_back(*written);
        record.temporaries[i] = *written;
        record.inodes[i] = status->st_ino;
    }
    // The record only ever finishes a save.  Should the second rename fail, the old scores
    // file, kept under a second name, is put back instead, so that the failure told is true.
    const Previous previous = writer.keep(dir, scoresFile);
    if (previous.keptAs) {
        made.push_back(*previous.keptAs);
    }
    const auto recorded = previous.existed && !previous.keptAs
                              ? std::nullopt
                              : writer.writeTemporary(dir, recordStem, recordText(record), {});
    if (!recorded) {
        removeAll(writer, dir, made);
        return false;
    }
    made.push_back(*recorded);
    // On disk before either file is replaced, so that after a power cut a replaced file never
    // stands without the record that lets the other one follow.
    writer.sync(dir);
    if (!writer.replace(dir, record.temporaries[0], scoresFile)) {
        removeAll(writer, dir, made);
        return false;
    }
    if (!writer.replace(dir, record.temporaries[1], namesFile)) {
        const bool putBack = previous.keptAs ? writer.replace(dir, *previous.keptAs, scoresFile)
                                             : (writer.remove(dir, scoresFile), true);
        if (putBack) { // or else the record stays, and the next settling finishes the save
            writer.sync(dir);
            removeAll(writer, dir, made);
        }
        return false;
    }
    // In place whether or not the directory reaches the disk this instant, so a failing sync
    // is not reported as a failed save.
    writer.sync(dir);
    writer.remove(dir, *recorded);
    if (previous.keptAs) {
        writer.remove(dir, *previous.keptAs);
    }
    return true;
}

} // namespace

StoredPlaces readTable(const ScoreDirectory& dir, FileWriter& writer,
                       std::chrono::milliseconds patience)
{
    const Lock lock(dir, patience);
    const StoredPair pair = settledPair(dir, writer, lock.held);
    return readPlaces(pair.bytes[0], pair.bytes[1]);
}

Rewritten rewriteTable(const ScoreDirectory& dir,
                       const std::function<HighScoreTable(HighScoreTable)>& change,
                       FileWriter& writer, std::chrono::milliseconds patience)
{
    const Lock lock(dir, patience);
    const StoredPair stored = settledPair(dir, writer, lock.held);
    HighScoreTable table = change(withStored({}, readPlaces(stored.bytes[0], stored.bytes[1])));
    const bool saved = stored.replaceable && dir.isOpen() &&
                       commit(dir, writer, {scoresText(table), namesText(table)}, stored);
    return {std::move(table), saved, dir.isOpen() && !lock.held};
}

bool carryOver(const ScoreDirectory& into, const ScoreDirectory& from, FileWriter& writer)
{
    const Lock lock(into, lockPatience);
    const StoredPair there = settledPair(into, writer, lock.held);
    const Lock fromLock(from, lockPatience);
    const StoredPair old = settledPair(from, writer, false);
    const bool noTableYet = !there.modes[0] && (!there.modes[1] || there.bytes[1] == old.bytes[1]);
    return lock.held && noTableYet && old.read[0] && old.read[1] &&
           commit(into, writer, old.bytes, there);
}

HighScores::HighScores(ScoreDirectory directory, FileWriter& writer,
                       std::chrono::milliseconds patience)
    : directory_(std::move(directory)), writer_(writer), patience_(patience)
{
}

void HighScores::loadTable()
{
    table_ = withStored(std::move(table_), readTable(directory_, writer_, patience_));
}

bool HighScores::updateTable(int total, const std::optional<std::string>& name)
{
    waiting_.push_back({total, name});
    return saveWaiting(patience_);
}

bool HighScores::saveWaiting(std::chrono::milliseconds patience)
{
    // The table keeps what the files will hold, so that what the panel shows now is what the
    // next reading of the files gives.
    Rewritten rewritten = rewriteTable(
        directory_,
        [this](HighScoreTable stored) {
            for (const TableEntry& game : waiting_) {
                stored = enterGame(std::move(stored), game.score.value_or(0), game.name);
            }
            return asWritten(std::move(stored));
        },
        writer_, patience);
    table_ = std::move(rewritten.table);
    if (!rewritten.busy) {
        waiting_.clear();
    }
    return rewritten.saved;
}

TablePlaces HighScores::places() const
{
    TablePlaces shown;
    std::transform(table_.begin(), table_.begin() + storedPlaces, shown.scores.begin(),
                   [](const TableEntry& entry) {
                       return entry.score ? std::to_string(*entry.score) : std::string{};
                   });
    std::transform(table_.begin(), table_.begin() + storedPlaces, shown.names.begin(),
                   [](const TableEntry& entry) { return entry.name.value_or(std::string{}); });
    return shown;
}

} // namespace quintor
