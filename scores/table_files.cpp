// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_files.h"

#include "scores/fields.h"
#include "scores/pair_commit.h"
#include "scores/table_lock.h"
#include "scores/table_text.h"

namespace quintor {

namespace {

// Puts back what stood under `target` before a save that went wrong half way.  False when
// that cannot be done: the record then still lets the next reader finish the save instead.
bool restore(FileWriter& writer, const ScoreDirectory& dir, std::string_view target,
             const Previous& previous)
{
    if (previous.keptAs) {
        if (!writer.replace(dir, *previous.keptAs, target)) {
            return false;
        }
    } else if (!previous.existed) {
        writer.remove(dir, target);
        if (dir.look(target)) {
            return false;
        }
    }
    writer.sync(dir);
    return true;
}

void forget(FileWriter& writer, const ScoreDirectory& dir, const Previous& previous)
{
    if (previous.keptAs) {
        writer.remove(dir, *previous.keptAs);
    }
}

void removeAll(FileWriter& writer, const ScoreDirectory& dir, const PairNames& names)
{
    for (const std::string& name : names) {
        writer.remove(dir, name);
    }
}

// The text of one file for reading, and whether a save may replace that file.
struct Stored {
    std::string text;
    bool replaceable = true;
};

Stored readStored(const ScoreDirectory& dir, const std::string& name, std::string_view target)
{
    StoredFile file = dir.read(name, tableFileLimit);
    switch (file.state) {
    case StoredFile::State::absent:
        return {};
    case StoredFile::State::whole:
        return {std::move(file.bytes), dir.mayWrite(target)};
    case StoredFile::State::cut:
        // What follows the fifth field may be cut off, but not the fields themselves.
        if (fieldsEnd(file.bytes)) {
            return {std::move(file.bytes), dir.mayWrite(target)};
        }
        return {{}, false};
    case StoredFile::State::unreadable:
        break;
    }
    return {{}, false};
}

struct StoredPair {
    StoredPlaces places;
    bool replaceable = true; // both files may be replaced
};

StoredPair readPair(const ScoreDirectory& dir)
{
    const PairNames names = currentFiles(dir);
    const Stored scores = readStored(dir, names[0], scoresFile);
    const Stored namesText = readStored(dir, names[1], namesFile);
    return {readPlaces(scores.text, namesText.text), scores.replaceable && namesText.replaceable};
}

} // namespace

StoredPlaces readTable(const ScoreDirectory& dir, FileWriter& writer,
                       std::chrono::milliseconds patience)
{
    std::optional<TableLock> lock = TableLock::take(dir, TableLock::Kind::shared, patience);
    if (lock && commitPending(dir)) {
        lock.reset();
        lock = TableLock::take(dir, TableLock::Kind::exclusive, patience);
        if (lock) {
            // Should this fail, the record still shows the reader which pair is the table.
            (void)recover(dir, writer);
        }
    }
    return readPair(dir).places;
}

Rewritten rewriteTable(const ScoreDirectory& dir,
                       const std::function<HighScoreTable(HighScoreTable)>& change,
                       FileWriter& writer, std::chrono::milliseconds patience)
{
    const std::optional<TableLock> lock =
        TableLock::take(dir, TableLock::Kind::exclusive, patience);
    const bool recovered = lock && recover(dir, writer);
    if (recovered) {
        removeLeftovers(dir, writer);
    }
    const StoredPair stored = readPair(dir);
    HighScoreTable table = change(withStored({}, stored.places));
    const bool saved = recovered && stored.replaceable && writeTable(dir, table, writer);
    return {std::move(table), saved};
}

bool writeTable(const ScoreDirectory& dir, const HighScoreTable& table, FileWriter& writer)
{
    if (!dir.isOpen()) {
        return false;
    }
    const auto scores = writer.writeTemporary(dir, scoresFile, scoresText(table));
    if (!scores) {
        return false;
    }
    const auto names = writer.writeTemporary(dir, namesFile, namesText(table));
    if (!names) {
        writer.remove(dir, *scores);
        return false;
    }
    const PairNames temporaries{*scores, *names};

    // The old scores file keeps a second name until the names file is in place too, so that
    // a failure between the two renames can still put the old table back; without it, the
    // save does not go on.
    const Previous previous = writer.keep(dir, scoresFile);
    if (previous.existed && !previous.keptAs) {
        removeAll(writer, dir, temporaries);
        return false;
    }
    if (!recordCommit(dir, writer, temporaries)) {
        removeAll(writer, dir, temporaries);
        forget(writer, dir, previous);
        return false;
    }
    // The temporaries go before the record, so that a record left over never finds them.
    if (!writer.replace(dir, *scores, scoresFile)) {
        removeAll(writer, dir, temporaries);
        dropCommit(dir, writer);
        forget(writer, dir, previous);
        return false;
    }
    if (!writer.replace(dir, *names, namesFile)) {
        if (restore(writer, dir, scoresFile, previous)) {
            writer.remove(dir, *names);
            dropCommit(dir, writer);
        }
        return false;
    }
    // The new files are in place whether or not the directory reaches the disk this instant,
    // so a failing sync is not reported as a failed save.
    writer.sync(dir);
    dropCommit(dir, writer);
    forget(writer, dir, previous);
    return true;
}

} // namespace quintor
