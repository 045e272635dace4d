// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "scores/table_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quintor {

namespace {

// In the order a save puts them in place, and the names their new contents wait under.
constexpr std::array<std::string_view, 2> tableFiles = {scoresFile, namesFile};
constexpr std::array<std::string_view, 2> newNames = {".scores.dat.quintor-new",
                                                      ".names.dat.quintor-new"};

// What a table file holds or is to hold; no bytes where none stands or it cannot be read.
struct TableFile {
    std::optional<std::string> bytes;
    std::optional<mode_t> mode;
};
using Pair = std::array<TableFile, tableFiles.size()>;

// One file with one name, of the player or of root (the player's game run as root); not a
// file of another user in a shared directory, nor a second name of a file elsewhere.
bool isOwn(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 &&
           (status.st_uid == ::geteuid() || status.st_uid == 0);
}

// A name that cannot be looked at (EIO) counts as one that stands and cannot be read.
std::optional<struct stat> look(const ScoreDirectory& dir, std::string_view name)
{
    struct stat status {};
    if (::fstatat(dir.fd(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == ENOENT) {
        return {};
    }
    return status;
}

// Held for a whole read or save.  Any reader of a directory can flock the directory itself.
class Lock {
  public:
    enum class State { held, busy, refused };
    Lock(const ScoreDirectory& dir, std::chrono::milliseconds patience)
        : fd_(::openat(dir.fd(), std::string(lockFile).c_str(),
                       O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600))
    {
        struct stat status {};
        if (fd_ < 0 || ::fstat(fd_, &status) != 0 || !isOwn(status)) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::chrono::microseconds pause{200}; // a save is usually over within milliseconds
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                state_ = State::busy;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds{20'000});
        }
        // Also where the file system has no locks: used without one rather than never saved.
        state_ = State::held;
    }
    ~Lock() { fd_ < 0 || ::close(fd_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    [[nodiscard]] State state() const { return state_; }

  private:
    int fd_;
    State state_ = State::refused;
};

// Up to just past `limit` bytes of the regular file `named` (as looked at, so that a FIFO,
// whose waiting writer an open would release, is never opened, nor a link followed).
std::optional<std::string> readFile(const ScoreDirectory& dir, std::string_view name,
                                    const std::optional<struct stat>& named, std::size_t limit)
{
    const int fd = named && S_ISREG(named->st_mode)
                       ? ::openat(dir.fd(), std::string(name).c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                       : -1;
    std::string bytes;
    std::array<char, 4096> chunk{};
    ssize_t got = fd < 0 ? -1 : 1;
    while (got != 0 && fd >= 0 && bytes.size() <= limit &&
           ((got = ::read(fd, chunk.data(), chunk.size())) >= 0 || errno == EINTR)) {
        bytes.append(chunk.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    fd < 0 || ::close(fd);
    return got < 0 ? std::nullopt : std::optional(std::move(bytes));
}

// A file that ends before its fifth field (an empty one too) beside one that holds entries:
// replaced, the damage would stay, entries standing beside blanks or the wrong players.
bool cutBesideEntries(const Pair& files)
{
    const auto cut = [](const TableFile& file, const TableFile& other) {
        return file.bytes && endsBeforeFifthField(*file.bytes) && other.bytes &&
               !other.bytes->empty();
    };
    return cut(files[0], files[1]) || cut(files[1], files[0]);
}

// "quintor journal", each file's length (-1 where none stands) and mode, and an FNV-1a sum
// of the bytes that follow.  A journal cut short, or with blocks a crash never wrote, fails.
unsigned long long checksum(std::string_view body)
{
    std::uint64_t sum = 14695981039346656037ULL;
    for (const unsigned char byte : body) {
        sum = (sum ^ byte) * 1099511628211ULL;
    }
    return sum;
}

std::string journalText(const Pair& files)
{
    const auto size = [](const TableFile& file) {
        return file.bytes ? static_cast<long>(file.bytes->size()) : -1L;
    };
    const std::string body = files[0].bytes.value_or("") + files[1].bytes.value_or("");
    std::array<char, 100> head{};
    std::snprintf(head.data(), head.size(), "quintor journal %ld %ld %o %o %llu\n", size(files[0]),
                  size(files[1]), files[0].mode.value_or(0), files[1].mode.value_or(0),
                  checksum(body));
    return head.data() + body;
}

std::optional<Pair> parseJournal(const std::string& text)
{
    std::array<long, 2> sizes{};
    std::array<unsigned, 2> modes{};
    unsigned long long sum = 0;
    int head = 0;
    if (std::sscanf(text.c_str(), "quintor journal %ld %ld %o %o %llu\n%n", &sizes[0], &sizes[1],
                    &modes[0], &modes[1], &sum, &head) != 5 ||
        head == 0 || std::min(sizes[0], sizes[1]) < -1 ||
        std::max(sizes[0], 0L) + std::max(sizes[1], 0L) + head != static_cast<long>(text.size()) ||
        checksum(std::string_view(text).substr(static_cast<std::size_t>(head))) != sum) {
        return {};
    }
    Pair files;
    for (std::size_t i = 0, at = static_cast<std::size_t>(head); i < files.size(); ++i) {
        if (sizes[i] >= 0) {
            files[i].bytes = text.substr(at, static_cast<std::size_t>(sizes[i]));
            at += files[i].bytes->size();
        }
        files[i].mode = modes[i] != 0 ? std::optional<mode_t>(modes[i]) : std::nullopt;
    }
    return cutBesideEntries(files) ? std::nullopt : std::optional(files);
}

struct Journal {
    bool stands = false;
    bool own = false;
    std::optional<Pair> files; // whole
};

Journal readJournal(const ScoreDirectory& dir)
{
    const auto status = look(dir, journalFile);
    const auto text = status && isOwn(*status)
                          ? readFile(dir, journalFile, status, 3 * tableFileLimit)
                          : std::nullopt;
    return {status.has_value(), text.has_value(), text ? parseJournal(*text) : std::nullopt};
}

// Each new file whole under a name of its own, then renamed over the old one.
bool putInPlace(const ScoreDirectory& dir, FileWriter& writer, const Pair& files)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].bytes && !(writer.write(dir, newNames[i], *files[i].bytes, files[i].mode) &&
                                writer.replace(dir, newNames[i], tableFiles[i]))) {
            return false;
        }
    }
    // On disk before the journal goes, or a power cut could undo one rename.
    writer.sync(dir);
    return true;
}

// Under the lock.  False while a journal stays: another user's, or one whose files could not
// be put in place (its pair is the table then).  A torn one goes: no rename began before it.
bool settle(const ScoreDirectory& dir, FileWriter& writer, const Journal& journal)
{
    return !journal.stands ||
           (journal.own && (!journal.files || putInPlace(dir, writer, *journal.files)) &&
            writer.remove(dir, journalFile));
}

struct Stored {
    Pair files;
    bool whole = true;       // each file that stands was read whole, and none is cut
    bool replaceable = true; // and each may be replaced, in a settled directory
};

// A file without any write bit was frozen on purpose, and stays so also for root.  In a
// sticky directory of someone else, only the player's own files can be renamed over.
bool mayReplace(const ScoreDirectory& dir, std::string_view name, const struct stat& status,
                bool sticky)
{
    return (status.st_mode & 0222) != 0 && (!sticky || status.st_uid == ::geteuid()) &&
           ::faccessat(dir.fd(), std::string(name).c_str(), W_OK,
                       AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

Stored readPair(const ScoreDirectory& dir)
{
    Stored stored;
    struct stat folder {};
    const bool sticky = ::fstat(dir.fd(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                        folder.st_uid != ::geteuid() && ::geteuid() != 0;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        const auto status = look(dir, tableFiles[i]);
        auto bytes = readFile(dir, tableFiles[i], status, tableFileLimit);
        const bool read = bytes && (bytes->size() <= tableFileLimit || fieldsEnd(*bytes));
        if (read) {
            bytes->resize(std::min(bytes->size(), tableFileLimit));
            stored.files[i] = {std::move(bytes), status->st_mode & 0777};
        } else if (status) {
            stored.files[i].mode = status->st_mode & 0777;
        }
        stored.whole = stored.whole && (read || !status);
        stored.replaceable = stored.replaceable &&
                             (read ? mayReplace(dir, tableFiles[i], *status, sticky) : !status);
    }
    stored.whole = stored.whole && !cutBesideEntries(stored.files);
    stored.replaceable = stored.replaceable && stored.whole;
    return stored;
}

// Settled and read under the lock where it is held; without it, read as the next settling
// will leave it, and not to be replaced.
Stored storedPair(const ScoreDirectory& dir, FileWriter& writer, bool locked)
{
    const Journal journal = readJournal(dir);
    const bool settled = locked && settle(dir, writer, journal);
    if (!settled && journal.own && journal.files) {
        return {*journal.files, true, false};
    }
    Stored stored = readPair(dir);
    stored.replaceable = stored.replaceable && settled;
    // Unlocked, a save may have begun meanwhile: its journal stands until both files are in.
    const Journal after = locked ? Journal{} : readJournal(dir);
    return after.own && after.files ? Stored{*after.files, true, false} : stored;
}

StoredPlaces placesOf(const Pair& files)
{
    return readPlaces(files[0].bytes.value_or(""), files[1].bytes.value_or(""));
}

// Once the journal is on disk the save stands: a file not put in place now is put there by
// whoever locks next, and every read until then takes the journal's pair.
bool commit(const ScoreDirectory& dir, FileWriter& writer, const Pair& files)
{
    // As private as the table, and readable by whoever may read it without being able to lock.
    if (!writer.write(dir, journalFile, journalText(files), files[0].mode)) {
        return false;
    }
    writer.sync(dir);
    if (putInPlace(dir, writer, files)) {
        (void)writer.remove(dir, journalFile);
    }
    return true;
}

bool held(const Lock& lock)
{
    return lock.state() == Lock::State::held;
}

} // namespace

std::optional<StoredPlaces> readTable(const ScoreDirectory& dir, FileWriter& writer,
                                      std::chrono::milliseconds patience)
{
    const Lock lock(dir, patience);
    if (lock.state() == Lock::State::busy) {
        return {};
    }
    return placesOf(storedPair(dir, writer, held(lock)).files);
}

Rewritten rewriteTable(const ScoreDirectory& dir,
                       const std::function<HighScoreTable(HighScoreTable)>& change,
                       FileWriter& writer, std::chrono::milliseconds patience)
{
    const Lock lock(dir, patience);
    if (lock.state() == Lock::State::busy) {
        return {{}, false, true};
    }
    const Stored stored = storedPair(dir, writer, held(lock));
    HighScoreTable table = change(withStored({}, placesOf(stored.files)));
    const bool saved =
        stored.replaceable && commit(dir, writer,
                                     {TableFile{scoresText(table), stored.files[0].mode},
                                      TableFile{namesText(table), stored.files[1].mode}});
    return {std::move(table), saved, false};
}

Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from, FileWriter& writer)
{
    const Lock lock(into, lockPatience);
    const Stored there = storedPair(into, writer, held(lock));
    const Lock fromLock(from, lockPatience);
    const Stored old = storedPair(from, writer, held(fromLock));
    const auto same = [&](std::size_t i) {
        return !there.files[i].mode || there.files[i].bytes == old.files[i].bytes;
    };
    if ((there.files[0].mode && there.files[1].mode) || !same(0) || !same(1) ||
        (!old.files[0].mode && !old.files[1].mode)) {
        return Carried::nothing;
    }
    if (!old.whole) {
        return Carried::refused;
    }
    return there.replaceable && commit(into, writer, old.files) ? Carried::done : Carried::failed;
}

HighScores::HighScores(ScoreDirectory directory, FileWriter& writer,
                       std::chrono::milliseconds patience)
    : directory_(std::move(directory)), writer_(writer), patience_(patience)
{
}

void HighScores::loadTable()
{
    // Never one read without the lock while another copy saves, once there is one read under
    // it: between its renames, a save's journal is all that tells the pair.
    if (const auto places = readTable(directory_, writer_, patience_)) {
        stored_ = *places;
        readOnce_ = true;
    } else {
        stored_ = readOnce_ ? stored_ : placesOf(storedPair(directory_, writer_, false).files);
    }
    table_ = withStored(std::move(table_), stored_);
}

bool HighScores::updateTable(int total, const std::optional<std::string>& name)
{
    waiting_.push_back({total, name});
    return saveWaiting(patience_);
}

// As the files will hold it, so that the panel shows what the next reading gives.
HighScoreTable HighScores::withWaiting(HighScoreTable stored) const
{
    for (const TableEntry& game : waiting_) {
        stored = enterGame(std::move(stored), game.score.value_or(0), game.name);
    }
    return asWritten(std::move(stored));
}

bool HighScores::saveWaiting(std::chrono::milliseconds patience)
{
    Rewritten rewritten = rewriteTable(
        directory_,
        [this](HighScoreTable stored) {
            std::copy_n(stored.begin(), storedPlaces, stored_.begin());
            readOnce_ = true;
            return withWaiting(std::move(stored));
        },
        writer_, patience);
    if (rewritten.busy) {
        stored_ = readOnce_ ? stored_ : placesOf(storedPair(directory_, writer_, false).files);
        table_ = withWaiting(withStored({}, stored_));
        return false;
    }
    table_ = std::move(rewritten.table);
    waiting_.clear();
    return rewritten.saved;
}

TablePlaces HighScores::places() const
{
    return shownPlaces(table_);
}

} // namespace quintor
