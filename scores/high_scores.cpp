// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "scores/table_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace quintor {

namespace {

// In the order a save puts them in place, and the names their new contents wait under.
constexpr std::array<std::string_view, 2> tableFiles = {scoresFile, namesFile};
constexpr std::array<std::string_view, 2> newNames = {".scores.dat.quintor-new",
                                                      ".names.dat.quintor-new"};

// What a table file holds or is to hold: no bytes where none stands or it cannot be read.
struct TableFile {
    std::optional<std::string> bytes;
    std::optional<mode_t> mode;
};
using Pair = std::array<TableFile, 2>;

// A name that cannot be looked at (EIO) counts as one that stands and cannot be read.
std::optional<struct stat> look(int dir, std::string_view name)
{
    struct stat status {};
    const int looked = ::fstatat(dir, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW);
    return looked != 0 && errno == ENOENT ? std::nullopt : std::optional(status);
}

// One file with one name, of the player or of root (the player's game run as root).
bool isOwn(const std::optional<struct stat>& status)
{
    return status && S_ISREG(status->st_mode) && status->st_nlink == 1 &&
           (status->st_uid == ::geteuid() || status->st_uid == 0);
}

enum class Locked { held, busy, refused };

// Held for a whole read or save: a file of the player's own, since any reader of a directory
// can flock the directory itself.  Without locks on the file system, used without one.
struct Lock {
    Lock(int dir, std::chrono::milliseconds patience)
        : fd(::openat(dir, std::string(lockFile).c_str(),
                      O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600))
    {
        struct stat status {};
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (fd >= 0 && ::fstat(fd, &status) == 0 && isOwn(status) && state == Locked::refused &&
               ::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            state = std::chrono::steady_clock::now() >= deadline ? Locked::busy : state;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state = state == Locked::refused && fd >= 0 && isOwn(status) ? Locked::held : state;
    }
    ~Lock() { fd < 0 || ::close(fd); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    int fd;
    Locked state = Locked::refused;
};

// Up to just past `limit` bytes of the regular file `named` is, as looked at: a FIFO, whose
// waiting writer an open would release, is never opened, nor a link followed.
std::optional<std::string> readFile(int dir, std::string_view name,
                                    const std::optional<struct stat>& named, std::size_t limit)
{
    const int fd = named && S_ISREG(named->st_mode)
                       ? ::openat(dir, std::string(name).c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                       : -1;
    std::string bytes;
    std::array<char, 4096> chunk{};
    ssize_t got = fd < 0 ? -1 : 1;
    while (fd >= 0 && got != 0 && bytes.size() <= limit &&
           ((got = ::read(fd, chunk.data(), chunk.size())) >= 0 || errno == EINTR)) {
        bytes.append(chunk.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    fd < 0 || ::close(fd);
    return got < 0 ? std::nullopt : std::optional(std::move(bytes));
}

// Replaced, a file that ends before its fifth field (an empty one too) beside one holding
// entries would make the damage stay: entries beside blanks or the wrong players.
bool cutBesideEntries(const Pair& files)
{
    const auto cut = [](const TableFile& file, const TableFile& other) {
        return file.bytes && endsBeforeFifthField(*file.bytes) && other.bytes &&
               !other.bytes->empty();
    };
    return cut(files[0], files[1]) || cut(files[1], files[0]);
}

// "quintor journal", each file's length (-1 where none stands) and mode, and an FNV-1a sum of
// the bytes after the line.  One cut short, or holding blocks a crash never wrote, fails it.
unsigned long long checksum(std::string_view bytes)
{
    std::uint64_t sum = 14695981039346656037ULL;
    for (const unsigned char byte : bytes) {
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
    int at = 0;
    if (std::sscanf(text.c_str(), "quintor journal %ld %ld %o %o %llu\n%n", &sizes[0], &sizes[1],
                    &modes[0], &modes[1], &sum, &at) != 5 ||
        at == 0 || std::min(sizes[0], sizes[1]) < -1 ||
        std::max(sizes[0], 0L) + std::max(sizes[1], 0L) + at != static_cast<long>(text.size()) ||
        checksum(std::string_view(text).substr(static_cast<std::size_t>(at))) != sum) {
        return {};
    }
    Pair files;
    for (std::size_t i = 0; i < files.size(); at += static_cast<int>(std::max(sizes[i++], 0L))) {
        if (sizes[i] >= 0) {
            files[i].bytes =
                text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(sizes[i]));
        }
        files[i].mode = modes[i] != 0 ? std::optional<mode_t>(modes[i]) : std::nullopt;
    }
    return cutBesideEntries(files) ? std::nullopt : std::optional(files);
}

struct Journal {
    bool stands = false;
    bool own = false;
    std::optional<Pair> files; // where it is whole
};

Journal readJournal(int dir)
{
    const auto status = look(dir, journalFile);
    const auto text =
        isOwn(status) ? readFile(dir, journalFile, status, 3 * tableFileLimit) : std::nullopt;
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
    writer.sync(dir); // before the journal goes, or a power cut could undo a rename
    return true;
}

struct Stored {
    Pair files;
    bool whole = true;       // each file that stands read whole, and none cut
    bool replaceable = true; // and each may be replaced, in a settled directory
};

Stored readPair(int dir)
{
    Stored stored;
    // In a sticky directory of someone else, only the player's own files can be renamed over.
    struct stat folder {};
    const bool sticky = ::fstat(dir, &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                        folder.st_uid != ::geteuid() && ::geteuid() != 0;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        const auto status = look(dir, tableFiles[i]);
        auto bytes = readFile(dir, tableFiles[i], status, tableFileLimit);
        const bool read = bytes && (bytes->size() <= tableFileLimit || fieldsEnd(*bytes));
        stored.files[i] = {read ? std::move(bytes) : std::nullopt,
                           status ? std::optional<mode_t>(status->st_mode & 0777) : std::nullopt};
        // A file without any write bit was frozen on purpose, and stays so also for root.
        stored.replaceable = stored.replaceable &&
                             (!status || (read && (status->st_mode & 0222) != 0 &&
                                          (!sticky || status->st_uid == ::geteuid()) &&
                                          ::faccessat(dir, std::string(tableFiles[i]).c_str(), W_OK,
                                                      AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0));
        stored.whole = stored.whole && (read || !status);
    }
    stored.whole = stored.whole && !cutBesideEntries(stored.files);
    stored.replaceable = stored.replaceable && stored.whole;
    return stored;
}

// Settled first where `locked`: a whole journal of the player's is put in place, a torn one
// removed (no rename begins before it is whole).  Where one stays, its pair is the table.
Stored storedPair(const ScoreDirectory& dir, FileWriter& writer, bool locked)
{
    const Journal journal = readJournal(dir.fd());
    const bool settled =
        locked && (!journal.stands ||
                   (journal.own && (!journal.files || putInPlace(dir, writer, *journal.files)) &&
                    writer.remove(dir, journalFile)));
    Stored stored =
        journal.files && !settled ? Stored{*journal.files, true, false} : readPair(dir.fd());
    stored.replaceable = stored.replaceable && settled;
    // Unlocked, a save may have begun meanwhile: its journal stands until both files are in.
    const Journal later = locked || journal.files ? Journal{} : readJournal(dir.fd());
    return later.files ? Stored{*later.files, true, false} : stored;
}

StoredPlaces placesOf(const Pair& files)
{
    return readPlaces(files[0].bytes.value_or(""), files[1].bytes.value_or(""));
}

// Once the journal is on disk the save stands: a file not put in place now is put there by
// whoever locks next, and every read until then takes the journal's pair.  The journal is as
// private as the table, and readable by whoever may read it without the lock.
bool commit(const ScoreDirectory& dir, FileWriter& writer, const Pair& files)
{
    if (!writer.write(dir, journalFile, journalText(files), files[0].mode)) {
        return false;
    }
    writer.sync(dir);
    if (putInPlace(dir, writer, files)) {
        (void)writer.remove(dir, journalFile);
    }
    return true;
}

} // namespace

FileWriter& FileWriter::standard()
{
    static FileWriter writer;
    return writer;
}

bool FileWriter::write(const ScoreDirectory& dir, std::string_view name, std::string_view bytes,
                       std::optional<mode_t> mode)
{
    const std::string file(name);
    const auto create = [&] {
        return ::openat(dir.fd(), file.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
    };
    // Only called under the lock, so what stands there is what a killed save left.
    int fd = create();
    fd = fd < 0 && errno == EEXIST && ::unlinkat(dir.fd(), file.c_str(), 0) == 0 ? create() : fd;
    // For the bits the umask took.  FAT, which keeps no modes, refuses: no matter.
    if (fd >= 0 && mode) {
        (void)::fchmod(fd, *mode);
    }
    bool written = fd >= 0;
    for (ssize_t done = 0; written && !bytes.empty();
         bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(done, 0)))) {
        done = ::write(fd, bytes.data(), bytes.size());
        written = done > 0 || (done < 0 && errno == EINTR);
    }
    written = written && syncFile(fd);
    if (fd >= 0 && (::close(fd) != 0 || !written)) {
        ::unlinkat(dir.fd(), file.c_str(), 0);
    }
    return written && fd >= 0;
}

Rewritten rewriteTable(const ScoreDirectory& dir,
                       const std::function<HighScoreTable(HighScoreTable)>& change,
                       FileWriter& writer, std::chrono::milliseconds patience)
{
    const Lock lock(dir.fd(), patience);
    if (lock.state == Locked::busy) {
        return {{}, false, true};
    }
    const Stored stored = storedPair(dir, writer, lock.state == Locked::held);
    HighScoreTable table = change(withStored({}, placesOf(stored.files)));
    const bool saved =
        stored.replaceable && commit(dir, writer,
                                     {TableFile{scoresText(table), stored.files[0].mode},
                                      TableFile{namesText(table), stored.files[1].mode}});
    return {std::move(table), saved, false};
}

Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from, FileWriter& writer)
{
    const Lock lock(into.fd(), lockPatience);
    const Stored there = storedPair(into, writer, lock.state == Locked::held);
    const Lock fromLock(from.fd(), lockPatience);
    const Stored old = storedPair(from, writer, fromLock.state == Locked::held);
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

void HighScores::loadTable()
{
    const Lock lock(directory_.fd(), patience_);
    // Never a pair read without the lock while another copy saves, once one was read under it.
    if (lock.state != Locked::busy || !readOnce_) {
        stored_ = placesOf(storedPair(directory_, writer_, lock.state == Locked::held).files);
        readOnce_ = readOnce_ || lock.state == Locked::held;
    }
    table_ = withStored(std::move(table_), stored_);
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

} // namespace quintor
