// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "common/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace quintor {
namespace {

// Once a save's journal is on disk, its pair is the table, put in place by whoever locks next.
// It stands in the lock file, so that a save makes no third file; an older game's on its own.
constexpr const char* lockFile = ".quintor.lock";
constexpr const char* oldJournalFile = ".quintor.journal";
// In the order a save puts them in place, and the names their new contents wait under.
constexpr std::array tableFiles = {"scores.dat", "names.dat"};
const std::array<std::string, 2> newNames = {".scores.dat.quintor-new", ".names.dat.quintor-new"};
// A file whose five fields do not end within this cannot be read whole, and is not replaced.
constexpr std::size_t tableFileLimit = std::size_t{1} << 20;
constexpr std::size_t journalHead = 160;

struct TableFile {
    std::optional<std::string> bytes; // none where none stands or it cannot be read
    std::optional<mode_t> mode;       // none where none stands
    unsigned long long over = 0;      // in a journal: the checksum of the file it replaces
};
using TableFiles = std::array<TableFile, 2>;

// Where a name stands (EIO counts), and a regular file's bytes, whole or with its five fields
// past `limit`.  Files are replaced whole, so one read takes what stood at the name.
std::pair<std::optional<struct stat>, std::optional<std::string>>
readFile(int dir, const char* name, std::size_t limit)
{
    const auto found = openRegularAt(dir, name);
    if (!found) {
        return {};
    }
    const auto& [file, status] = *found;
    // Sized as the name stood: a longer file put there since is read again, up to the limit.
    std::string bytes(std::min(static_cast<std::size_t>(status.st_size), limit) + 1, '\0');
    ssize_t got = file.fd() < 0 ? -1 : ::read(file.fd(), bytes.data(), bytes.size());
    if (got == static_cast<ssize_t>(bytes.size()) && bytes.size() <= limit) {
        bytes.resize(limit + 1);
        got = ::pread(file.fd(), bytes.data(), bytes.size(), 0);
    }
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    const bool read = got >= 0 && (bytes.size() <= limit || readFields(bytes).ended);
    return {status, read ? std::optional(std::move(bytes)) : std::nullopt};
}

// One file with one name, of the player or of root (the player's game run as root).
bool isOwn(const struct stat& status, uid_t player)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 &&
           (status.st_uid == player || status.st_uid == 0);
}

// Another copy holds the table for a while; where no lock can be had at all (another user's
// lock file, or flock failing as on NFS without its lock manager), nothing is written.  The
// lock file, not the directory, which any reader can flock, stays open from one save to the
// next; once removed it locks out no one who opens the name, so the name's file is taken.
enum class Locking { held, busy, impossible };
Locking lock(const ScoreDirectory& dir, std::chrono::milliseconds patience)
{
    struct stat status {};
    const auto own = [&] {
        return ::fstat(dir.lockFile->fd(), &status) == 0 && isOwn(status, dir.player);
    };
    if (!dir.lockFile) {
        dir.lockFile.emplace(::openat(
            dir.fd(), lockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        dir.lockFileSynced = false;
        if (!own()) {
            dir.lockFile.reset();
            return Locking::impossible;
        }
        // It holds the journal: the player's alone.
        (void)((status.st_mode & 0077) == 0 || ::fchmod(dir.lockFile->fd(), 0600) == 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(dir.lockFile->fd(), LOCK_EX | LOCK_NB) != 0) {
        if (const bool busy = errno == EWOULDBLOCK;
            !busy || std::chrono::steady_clock::now() >= deadline) {
            return busy ? Locking::busy : Locking::impossible;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (own()) {
        dir.lockFileEmpty = status.st_size == 0;
        return Locking::held;
    }
    dir.lockFile.reset();
    return status.st_nlink == 0 ? lock(dir, patience) : Locking::impossible;
}

struct TableLock {
    const ScoreDirectory& dir;
    const Locking state;
    ~TableLock()
    {
        if (held()) {
            ::flock(dir.lockFile->fd(), LOCK_UN);
        }
    }
    [[nodiscard]] bool held() const { return state == Locking::held; }
};

// Each file that stands read whole, and none cut short beside entries in the other: replacing
// such a pair would make the damage stay, entries beside blanks or wrong players.
bool whole(const TableFiles& files)
{
    const auto broken = [&](std::size_t i) {
        return files[i].bytes ? readFields(*files[i].bytes).cutShort &&
                                    !files[1 - i].bytes.value_or("").empty()
                              : files[i].mode.has_value();
    };
    return !broken(0) && !broken(1);
}

// FNV-1a: a journal cut short, or holding blocks a crash never wrote, fails it.  0: no file.
unsigned long long checksum(const std::optional<std::string>& bytes)
{
    unsigned long long sum = 14695981039346656037ULL;
    for (const unsigned char byte : bytes.value_or("")) {
        sum = (sum ^ byte) * 1099511628211ULL;
    }
    return bytes ? sum : 0;
}

// A line of each file's length (an absent one's as empty, which no replay takes beside entries)
// and mode, the checksums of the pair replaced, which alone it may be put over, and of the rest.
std::string journalText(const TableFiles& files)
{
    const std::string body = files[0].bytes.value_or("") + files[1].bytes.value_or("");
    std::array<char, journalHead> head{};
    std::snprintf(head.data(), head.size(), "quintor journal %zu %zu %o %o %llx %llx %llu\n",
                  files[0].bytes.value_or("").size(), files[1].bytes.value_or("").size(),
                  files[0].mode.value_or(0), files[1].mode.value_or(0), files[0].over,
                  files[1].over, checksum(body));
    return head.data() + body;
}

// Taken only as journalText writes it, so one comparison checks every field, and only within
// what a save writes: both files, each no longer than a read takes, and permission bits alone.
// The head ends at the first line end, as a file's bytes may begin with blanks a scan would eat.
std::optional<TableFiles> parseJournal(const std::string& text)
{
    std::size_t at = text.find('\n') + 1;
    std::array<std::size_t, 2> sizes{};
    std::array<unsigned, 2> modes{};
    TableFiles journal;
    if (at == 0 || std::sscanf(text.substr(0, at).c_str(),
                               "quintor journal %zu %zu %o %o %llx %llx", &sizes[0], &sizes[1],
                               &modes[0], &modes[1], &journal[0].over, &journal[1].over) != 6) {
        return {};
    }
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (sizes[i] > tableFileLimit || modes[i] > 0777) {
            return {};
        }
        journal[i].bytes = text.substr(std::min(at, text.size()), sizes[i]);
        journal[i].mode = modes[i] != 0 ? std::optional<mode_t>(modes[i]) : std::nullopt;
        at += journal[i].bytes->size();
    }
    return journalText(journal) == text && whole(journal) ? std::optional(std::move(journal))
                                                          : std::nullopt;
}

// Each file's new contents whole under a name of its own, with the mode it stood with; once
// both stand and `between` holds, each under its table name, and the directory synced before
// the journal goes, or a power cut could undo a rename.  Another user's file at the new name, in
// a shared directory, would stop every save, so the player's own name is taken then.
bool putInPlace(
    const ScoreDirectory& dir, FileWriter& writer, const TableFiles& files,
    const std::function<bool()>& between = [] { return true; })
{
    std::array<std::string, 2> names; // empty where a file has no new contents
    bool written = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto put = [&](const std::string& name) {
            return writer.write(dir, name, *files[i].bytes, files[i].mode) &&
                   (names[i] = name, true);
        };
        written = written && (!files[i].bytes || put(newNames[i]) ||
                              put(newNames[i] + "-" + std::to_string(dir.player)));
    }
    if (!written || !between()) {
        for (const std::string& name : names) {
            (void)(name.empty() || writer.remove(dir, name));
        }
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && !writer.replace(dir, names[i], tableFiles[i])) {
            return false;
        }
    }
    return writer.sync(dir.fd());
}

struct TableOnDisk {
    TableFiles files;
    bool replaceable = true; // locked, whole, and each file may be replaced
};

// The table as it stands, checked as a save checks it.  Where `locked` and the table may be
// replaced, a whole journal of the player's own over it is put in place and any other of the
// player's removed, as no rename begins before it is whole; another user's is neither trusted
// nor removed.  A file without its write bit was frozen on purpose, also against root.
TableOnDisk tableOnDisk(const ScoreDirectory& dir, FileWriter& writer, bool locked)
{
    TableOnDisk stored;
    const uid_t player = dir.player;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        auto [status, bytes] = readFile(dir.fd(), tableFiles[i], tableFileLimit);
        if (status) {
            stored.files[i] = {std::move(bytes), status->st_mode & 0777};
            stored.replaceable =
                stored.replaceable && status->st_uid == player && (status->st_mode & S_IWUSR) != 0;
        }
    }
    stored.replaceable = locked && stored.replaceable && whole(stored.files);
    for (const char* name : {oldJournalFile, lockFile}) {
        if (name == lockFile && locked && dir.lockFileEmpty) {
            continue; // found empty once locked, so not read
        }
        const auto [status, text] = readFile(dir.fd(), name, 2 * tableFileLimit + journalHead);
        if (!status || (name == lockFile && status->st_size == 0)) {
            continue;
        }
        const bool own = isOwn(*status, player) && text;
        // A journal this reader may not read: the new files stand whole while it does.
        for (std::size_t i = 0; name == lockFile && !text && isOwn(*status, player) && i < 2; ++i) {
            auto [newStatus, bytes] = readFile(dir.fd(), newNames[i].c_str(), tableFileLimit);
            if (newStatus && isOwn(*newStatus, player) && bytes) {
                stored.files[i].bytes = std::move(bytes);
            }
        }
        auto journal = own ? parseJournal(*text) : std::nullopt;
        for (std::size_t i = 0; journal && i < tableFiles.size(); ++i) {
            // Only over the pair it was written against, maybe in part replaced: another (an
            // old one put back) would undo later saves.  Each file keeps the mode it has now.
            const TableFile& now = stored.files[i];
            if (now.bytes && checksum(now.bytes) != (*journal)[i].over &&
                now.bytes != (*journal)[i].bytes) {
                journal.reset();
            } else if (now.mode) {
                (*journal)[i].mode = now.mode;
            }
        }
        stored.replaceable =
            own && stored.replaceable && (!journal || putInPlace(dir, writer, *journal)) &&
            (name == lockFile ? writer.journal(dir, {}) : writer.remove(dir, name));
        stored.files = journal ? *journal : stored.files;
    }
    return stored;
}

StoredPlaces placesOf(const TableFiles& files)
{
    return readPlaces(files[0].bytes.value_or(""), files[1].bytes.value_or(""));
}

// Once the journal and its name are on disk the save stands, even if a file is not put in place
// now; until then nothing is saved.  The new files stand whole before it, so that whoever may
// read both files but not the journal still sees one pair.
bool commit(const ScoreDirectory& dir, FileWriter& writer, TableFiles files, const TableFiles& over)
{
    files[0].over = checksum(over[0].bytes);
    files[1].over = checksum(over[1].bytes);
    // The lock file's name, made by this copy or another, is on disk from the first sync on.
    bool stands = false;
    const bool placed = putInPlace(dir, writer, files, [&] {
        stands = writer.journal(dir, journalText(files)) &&
                 (dir.lockFileSynced || writer.sync(dir.fd()));
        return stands || (writer.journal(dir, {}), false);
    });
    dir.lockFileSynced = dir.lockFileSynced || stands;
    (void)(placed && writer.journal(dir, {}));
    return stands;
}

} // namespace

bool FileWriter::write(const ScoreDirectory& dir, const std::string& path, std::string_view bytes,
                       std::optional<mode_t> mode)
{
    // Under the lock, what stands there is what a killed save left, not to be written through.
    // Where no file stood before, nothing is shown that the umask would not show for good.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int made = ::openat(dir.fd(), path.c_str(), flags, mode ? 0600 : 0666);
    if (made < 0 && errno == EEXIST && ::unlinkat(dir.fd(), path.c_str(), 0) == 0) {
        made = ::openat(dir.fd(), path.c_str(), flags, mode ? 0600 : 0666);
    }
    const Descriptor file(made);
    // A regular file takes all of one write, unless the disk is full.
    const bool written = file.fd() >= 0 && ::write(file.fd(), bytes.data(), bytes.size()) ==
                                               static_cast<ssize_t>(bytes.size());
    // Only once whole the mode of the file it replaces, whose bytes it then holds.
    if (written && mode) {
        (void)::fchmod(file.fd(), *mode); // FAT refuses: no matter
    }
    if (written && sync(file.fd())) {
        return true;
    }
    ::unlinkat(dir.fd(), path.c_str(), 0);
    return false;
}

bool FileWriter::journal(const ScoreDirectory& dir, std::string_view bytes)
{
    const int fd = dir.lockFile->fd();
    return bytes.empty() ? ::ftruncate(fd, 0) == 0
                         : ::pwrite(fd, bytes.data(), bytes.size(), 0) ==
                                   static_cast<ssize_t>(bytes.size()) &&
                               sync(fd);
}

bool FileWriter::replace(const ScoreDirectory& dir, const std::string& from, const std::string& to)
{
    const auto rename = [&] { return ::renameat(dir.fd(), from.c_str(), dir.fd(), to.c_str()); };
    return rename() == 0 ||
           (errno == EEXIST && ::unlinkat(dir.fd(), to.c_str(), 0) == 0 && rename() == 0);
}

std::optional<Rewritten> rewriteTable(const ScoreDirectory& dir, const Change& change,
                                      FileWriter& writer, std::chrono::milliseconds patience)
{
    const TableLock lock{dir, quintor::lock(dir, patience)};
    if (lock.state == Locking::busy) {
        return {};
    }
    const TableOnDisk stored = tableOnDisk(dir, writer, lock.held());
    const StoredPlaces read = placesOf(stored.files);
    HighScoreTable table = change(withStored({}, read));
    const TableFiles files = {TableFile{scoresText(table), stored.files[0].mode},
                              TableFile{namesText(table), stored.files[1].mode}};
    const bool saved = stored.replaceable && commit(dir, writer, files, stored.files);
    return Rewritten{std::move(table), saved, read};
}

Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from, FileWriter& writer)
{
    // Without a table there, the old directory is left as it was, with no lock file in it.
    if (!readFile(from.fd(), tableFiles[0], 0).first &&
        !readFile(from.fd(), tableFiles[1], 0).first) {
        return Carried::nothing;
    }
    const TableLock lock{into, quintor::lock(into, lockPatience)};
    const TableLock fromLock{from, quintor::lock(from, lockPatience)};
    const TableOnDisk there = tableOnDisk(into, writer, lock.held());
    const TableOnDisk old = tableOnDisk(from, writer, fromLock.held());
    // Into a directory without a table, or with the part of one a stopped carry-over left.
    const auto carriedSoFar = [&](std::size_t i) {
        return !there.files[i].mode || there.files[i].bytes == old.files[i].bytes;
    };
    if ((there.files[0].mode && there.files[1].mode) || !carriedSoFar(0) || !carriedSoFar(1)) {
        return Carried::nothing;
    }
    if (!whole(old.files)) {
        return Carried::refused;
    }
    const bool carried = there.replaceable && commit(into, writer, old.files, there.files);
    return carried ? Carried::done : Carried::failed;
}

void HighScores::read(std::chrono::milliseconds patience)
{
    const TableLock lock{directory_, quintor::lock(directory_, patience)};
    // While another copy saves, the pair last read; the first read takes a whole journal.
    if (lock.state != Locking::busy || !lastRead_) {
        lastRead_ = placesOf(tableOnDisk(directory_, writer_, lock.held()).files);
    }
    table_ = withStored(std::move(table_), *lastRead_);
}

bool HighScores::saveWaiting(std::chrono::milliseconds patience)
{
    // As the files will hold it, so that the panel shows what the next reading gives.
    const auto withWaiting = [this](HighScoreTable stored) {
        for (const TableEntry& game : waiting_) {
            auto entered = enterGame(std::move(stored), game.score.value_or(0), game.name);
            stored = std::move(entered.table);
            place_ = entered.place;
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
