// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/pair_commit.h"

#include <charconv>
#include <optional>

namespace quintor {

namespace {

// A record is two short lines; anything longer was not written by a save.
constexpr std::size_t recordLimit = 512;

// Each temporary with the file it was when the record was made, so that a name that stands
// for something else by now (a file put back by a save that was undone) is never taken for it.
struct Recorded {
    PairNames temporaries;
    std::array<ino_t, tableFiles.size()> inodes{};
};

enum class Found { nothing, unreadable, foreign, recorded };

struct Record {
    Found found = Found::nothing;
    Recorded recorded;
};

std::optional<ino_t> inodeOf(const ScoreDirectory& dir, std::string_view name)
{
    const auto status = dir.look(name);
    if (!status || !S_ISREG(status->st_mode)) {
        return {};
    }
    return status->st_ino;
}

std::string recordText(const Recorded& recorded)
{
    std::string text;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        text += recorded.temporaries[i] + ' ' + std::to_string(recorded.inodes[i]) + '\n';
    }
    return text;
}

Record readRecord(const ScoreDirectory& dir)
{
    const StoredFile stored = dir.read(commitRecord, recordLimit);
    switch (stored.state) {
    case StoredFile::State::absent:
        return {};
    case StoredFile::State::whole:
        break;
    case StoredFile::State::cut:
        // Longer than any record a save writes: not the game's, so never rolled forward, and
        // dropped like any other foreign record rather than blocking every save after it.
        return {Found::foreign, {}};
    case StoredFile::State::unreadable:
        return {Found::unreadable, {}};
    }
    Record record{Found::recorded, {}};
    std::string_view text = stored.bytes;
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        const std::size_t blank = text.find(' ');
        const std::size_t end = text.find('\n');
        if (blank == std::string_view::npos || end == std::string_view::npos || blank > end) {
            return {Found::foreign, {}};
        }
        const std::string_view name = text.substr(0, blank);
        const std::string_view number = text.substr(blank + 1, end - blank - 1);
        ino_t inode = 0;
        const auto [last, error] =
            std::from_chars(number.data(), number.data() + number.size(), inode);
        // Only the writer's own hidden names are ever put in place of a table file; those of
        // an earlier version too, so that its interrupted save is finished, not left half done.
        if (error != std::errc{} || last != number.data() + number.size() ||
            !(isHiddenName(name, tableFiles[i]) || isEarlierHiddenName(name, tableFiles[i]))) {
            return {Found::foreign, {}};
        }
        record.recorded.temporaries[i] = std::string(name);
        record.recorded.inodes[i] = inode;
        text.remove_prefix(end + 1);
    }
    return text.empty() ? record : Record{Found::foreign, {}};
}

enum class Step { toRename, done, undone };

Step stepOf(const ScoreDirectory& dir, const Recorded& recorded, std::size_t i)
{
    if (inodeOf(dir, recorded.temporaries[i]) == recorded.inodes[i]) {
        return Step::toRename;
    }
    if (inodeOf(dir, tableFiles[i]) == recorded.inodes[i]) {
        return Step::done;
    }
    return Step::undone;
}

// A save is finished only when each file is either still waiting as its temporary or
// already in place; anything else means it was undone, and the old pair is the table.
bool rollsForward(const ScoreDirectory& dir, const Recorded& recorded)
{
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        if (stepOf(dir, recorded, i) == Step::undone) {
            return false;
        }
    }
    return true;
}

} // namespace

bool recordCommit(const ScoreDirectory& dir, FileWriter& writer, const PairNames& temporaries)
{
    Recorded recorded{temporaries, {}};
    for (std::size_t i = 0; i < tableFiles.size(); ++i) {
        const auto inode = inodeOf(dir, temporaries[i]);
        if (!inode) {
            return false;
        }
        recorded.inodes[i] = *inode;
    }
    const auto written = writer.writeTemporary(dir, commitRecordStem, recordText(recorded));
    if (!written) {
        return false;
    }
    if (!writer.replace(dir, *written, commitRecord)) {
        writer.remove(dir, *written);
        return false;
    }
    // On disk before either file is replaced, so that after a power cut a replaced file
    // never stands without the record that lets the other one follow.
    writer.sync(dir);
    return true;
}

void dropCommit(const ScoreDirectory& dir, FileWriter& writer)
{
    writer.remove(dir, commitRecord);
}

bool commitPending(const ScoreDirectory& dir)
{
    return dir.look(commitRecord).has_value();
}

PairNames currentFiles(const ScoreDirectory& dir)
{
    PairNames names{std::string(tableFiles[0]), std::string(tableFiles[1])};
    const Record record = readRecord(dir);
    if (record.found == Found::recorded && rollsForward(dir, record.recorded)) {
        for (std::size_t i = 0; i < tableFiles.size(); ++i) {
            if (stepOf(dir, record.recorded, i) == Step::toRename) {
                names[i] = record.recorded.temporaries[i];
            }
        }
    }
    return names;
}

bool recover(const ScoreDirectory& dir, FileWriter& writer)
{
    const Record record = readRecord(dir);
    switch (record.found) {
    case Found::nothing:
        return true;
    case Found::unreadable:
        return false;
    case Found::foreign:
        dropCommit(dir, writer);
        return true;
    case Found::recorded:
        break;
    }
    if (rollsForward(dir, record.recorded)) {
        for (std::size_t i = 0; i < tableFiles.size(); ++i) {
            if (stepOf(dir, record.recorded, i) == Step::toRename &&
                !writer.replace(dir, record.recorded.temporaries[i], tableFiles[i])) {
                return false;
            }
        }
        writer.sync(dir);
    }
    dropCommit(dir, writer);
    return true;
}

void removeLeftovers(const ScoreDirectory& dir, FileWriter& writer)
{
    for (const std::string& name : dir.names()) {
        if (isHiddenName(name, scoresFile) || isHiddenName(name, namesFile) ||
            isHiddenName(name, commitRecordStem)) {
            writer.remove(dir, name);
        }
    }
}

} // namespace quintor
