// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace quintor {
namespace {

// Once a save's journal is on disk, its pair is the table, put in place by whoever locks next.
constexpr const char* lockFile = ".quintor.lock";
constexpr const char* journalFile = ".quintor.journal";
// In the order a save puts them in place, and the names their new contents wait under.
constexpr std::array tableFiles = {"scores.dat", "names.dat"};
constexpr std::array newNames = {".scores.dat.quintor-new", ".names.dat.quintor-new"};
// A file whose five fields do not end within this cannot be read whole, and is not replaced.
constexpr std::size_t tableFileLimit = std::size_t{1} << 20;

struct TableFile {
    std::optional<std::string> bytes; // none where none stands or it cannot be read
    std::optional<mode_t> mode;       // none where none stands
};
using Pair = std::array<TableFile, 2>;

// Where a name stands (EIO counts), and up to `limit` + 1 bytes of a regular file: a FIFO
// would release a writer waiting in open().  Files are replaced whole: one read gets one.
std::pair<std::optional<struct stat>, std::optional<std::string>> find(int dir, const char* name,
                                                                       std::size_t limit)
{
    struct stat status {};
    if (::fstatat(dir, name, &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        return {};
    }
    const Descriptor file(S_ISREG(status.st_mode)
                              ? ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                              : -1);
    struct stat opened {};
    if (file.fd() < 0 || ::fstat(file.fd(), &opened) != 0) {
        return {status, {}};
    }
    std::string bytes(std::min(static_cast<std::size_t>(opened.st_size), limit) + 1, '\0');
    const ssize_t got = ::read(file.fd(), bytes.data(), bytes.size());
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return {status, got >= 0 ? std::optional(std::move(bytes)) : std::nullopt};
}

// One file with one name, of the player or of root (the player's game run as root).
bool isOwn(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 &&
           (status.st_uid == ::geteuid() || status.st_uid == 0);
}

// A file of the player's own, not the directory, which any of its readers can flock.  None
// while another copy holds it all along; -1 where none can be had, and nothing is written.
std::optional<Descriptor> lock(const ScoreDirectory& dir, std::chrono::milliseconds patience)
{
    Descriptor file(::openat(dir.fd(), lockFile,
                             O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !isOwn(status)) {
        return Descriptor(-1);
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return file;
}

bool held(const std::optional<Descriptor>& lock)
{
    return lock && lock->fd() >= 0;
}

// Replacing such a pair would make the damage stay: entries beside blanks or wrong players.
bool cutBesideEntries(const Pair& files)
{
    const auto cut = [](const TableFile& file, const TableFile& other) {
        return file.bytes && endsBeforeFifthField(*file.bytes) && other.bytes &&
               !other.bytes->empty();
    };
    return cut(files[0], files[1]) || cut(files[1], files[0]);
}

// FNV-1a: a journal cut short, or holding blocks a crash never wrote, fails it.
unsigned long long checksum(std::string_view bytes)
{
    return std::accumulate(
        bytes.begin(), bytes.end(), 14695981039346656037ULL,
        [](unsigned long long sum, unsigned char byte) { return (sum ^ byte) * 1099511628211ULL; });
}

// A line of each file's length (-1 where none stands) and mode, and the checksum of the rest.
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

// Taken only as journalText writes it, so one comparison checks every field.  The head ends at
// the first line end, as a file's bytes may begin with blanks that a scan would eat.
std::optional<Pair> parseJournal(const std::string& text)
{
    const std::size_t head = text.find('\n') + 1;
    std::array<long, 2> sizes{};
    std::array<unsigned, 2> modes{};
    if (head == 0 || std::sscanf(text.substr(0, head).c_str(), "quintor journal %ld %ld %o %o",
                                 &sizes[0], &sizes[1], &modes[0], &modes[1]) != 4) {
        return {};
    }
    std::string_view body = std::string_view(text).substr(head);
    Pair files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (sizes[i] >= 0 && static_cast<std::size_t>(sizes[i]) <= body.size()) {
            files[i].bytes = body.substr(0, static_cast<std::size_t>(sizes[i]));
            body.remove_prefix(files[i].bytes->size());
        }
        files[i].mode = modes[i] != 0 ? std::optional<mode_t>(modes[i]) : std::nullopt;
    }
    return journalText(files) == text && !cutBesideEntries(files) ? std::optional(files)
                                                                  : std::nullopt;
}

bool putInPlace(const ScoreDirectory& dir, FileWriter& writer, const Pair& files)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].bytes && !(writer.write(dir, newNames[i], *files[i].bytes, files[i].mode) &&
                                writer.replace(dir, newNames[i], tableFiles[i]))) {
            return false;
        }
    }
    writer.sync(dir.fd()); // before the journal goes, or a power cut could undo a rename
    return true;
}

struct Stored {
    Pair files;
    bool whole = true;       // each file that stands read whole, and none cut beside entries
    bool replaceable = true; // and each may be replaced
};

// Where `locked`, a whole journal of the player's own is put in place and a torn one removed,
// as no rename begins before it is whole; another user's is neither trusted nor removed.  A
// file without its write bit was frozen on purpose, also against root.
Stored storedPair(const ScoreDirectory& dir, FileWriter& writer, bool locked)
{
    const auto [journalStatus, text] = find(dir.fd(), journalFile, 3 * tableFileLimit);
    const bool own = journalStatus && isOwn(*journalStatus) && text;
    const auto journal = own ? parseJournal(*text) : std::nullopt;
    Stored stored;
    stored.replaceable =
        !journalStatus || (locked && own && (!journal || putInPlace(dir, writer, *journal)) &&
                           writer.remove(dir, journalFile));
    if (!stored.replaceable && journal) {
        return {*journal, true, false};
    }
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        auto [status, bytes] = find(dir.fd(), tableFiles[i], tableFileLimit);
        if (status) {
            const bool read = bytes && (bytes->size() <= tableFileLimit || fieldsEnd(*bytes));
            stored.files[i] = {read ? std::move(bytes) : std::nullopt, status->st_mode & 0777};
            stored.whole = stored.whole && read;
            stored.replaceable = stored.replaceable && status->st_uid == ::geteuid() &&
                                 (status->st_mode & S_IWUSR) != 0;
        }
    }
    stored.whole = stored.whole && !cutBesideEntries(stored.files);
    stored.replaceable = stored.replaceable && stored.whole;
    return stored;
}

StoredPlaces placesOf(const Pair& files)
{
    return readPlaces(files[0].bytes.value_or(""), files[1].bytes.value_or(""));
}

// Once the journal is on disk the save stands, even if a file is not put in place now.
bool commit(const ScoreDirectory& dir, FileWriter& writer, const Pair& files)
{
    if (!writer.write(dir, journalFile, journalText(files), files[0].mode)) {
        return false;
    }
    writer.sync(dir.fd());
    (void)(putInPlace(dir, writer, files) && writer.remove(dir, journalFile));
    return true;
}

} // namespace

bool FileWriter::write(const ScoreDirectory& dir, const std::string& path, std::string_view bytes,
                       std::optional<mode_t> mode)
{
    // Under the lock, what stands there is what a killed save left, not to be written through.
    ::unlinkat(dir.fd(), path.c_str(), 0);
    const Descriptor file(::openat(dir.fd(), path.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   mode.value_or(0666)));
    if (file.fd() >= 0 && mode) {
        (void)::fchmod(file.fd(), *mode); // for the bits the umask took; FAT refuses: no matter
    }
    // A regular file takes all of one write, unless the disk is full.
    if (file.fd() >= 0 &&
        ::write(file.fd(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        sync(file.fd())) {
        return true;
    }
    ::unlinkat(dir.fd(), path.c_str(), 0);
    return false;
}

std::optional<Rewritten> rewriteTable(const ScoreDirectory& dir, const Change& change,
                                      FileWriter& writer, std::chrono::milliseconds patience)
{
    const auto lock = quintor::lock(dir, patience);
    if (!lock) {
        return {};
    }
    const Stored stored = storedPair(dir, writer, held(lock));
    const StoredPlaces read = placesOf(stored.files);
    HighScoreTable table = change(withStored({}, read));
    const Pair files = {TableFile{scoresText(table), stored.files[0].mode},
                        TableFile{namesText(table), stored.files[1].mode}};
    const bool saved = held(lock) && stored.replaceable && commit(dir, writer, files);
    return Rewritten{std::move(table), saved, read};
}

Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from, FileWriter& writer)
{
    // Without a table there, the old directory is left as it was, with no lock file in it.
    if (!find(from.fd(), tableFiles[0], 0).first && !find(from.fd(), tableFiles[1], 0).first) {
        return Carried::nothing;
    }
    const auto lock = quintor::lock(into, lockPatience);
    const auto fromLock = quintor::lock(from, lockPatience);
    const Stored there = storedPair(into, writer, held(lock));
    const Stored old = storedPair(from, writer, held(fromLock));
    // Into a directory without a table, or with the part of one a stopped carry-over left.
    const auto carriedSoFar = [&](std::size_t i) {
        return !there.files[i].mode || there.files[i].bytes == old.files[i].bytes;
    };
    if ((there.files[0].mode && there.files[1].mode) || !carriedSoFar(0) || !carriedSoFar(1)) {
        return Carried::nothing;
    }
    if (!old.whole) {
        return Carried::refused;
    }
    return held(lock) && there.replaceable && commit(into, writer, old.files) ? Carried::done
                                                                              : Carried::failed;
}

void HighScores::read(std::chrono::milliseconds patience)
{
    const auto lock = quintor::lock(directory_, patience);
    // While another copy saves, the pair last read; the first read takes a whole journal.
    if (lock || !lastRead_) {
        lastRead_ = placesOf(storedPair(directory_, writer_, held(lock)).files);
    }
    table_ = withStored(std::move(table_), *lastRead_);
}

bool HighScores::saveWaiting(std::chrono::milliseconds patience)
{
    // As the files will hold it, so that the panel shows what the next reading gives.
    const auto withWaiting = [this](HighScoreTable stored) {
        for (const TableEntry& game : waiting_) {
            stored = enterGame(std::move(stored), game.score.value_or(0), game.name);
        }
        return asWritten(std::move(stored));
    };
    auto rewritten = rewriteTable(directory_, withWaiting, writer_, patience);
    if (rewritten) {
        lastRead_ = rewritten->read;
        waiting_.clear();
    } else {
        read({});
    }
    table_ = rewritten ? std::move(rewritten->table) : withWaiting(withStored({}, *lastRead_));
    return rewritten && rewritten->saved;
}

} // namespace quintor
