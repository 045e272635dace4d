// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_files.h"

#include "scores/table_text.h"

namespace quintor {

namespace {

// Puts back what stood under `target` before a save that went wrong half way.
void restore(FileWriter& writer, const ScoreDirectory& dir, std::string_view target,
             const Previous& previous)
{
    if (previous.keptAs) {
        if (!writer.replace(dir, *previous.keptAs, target)) {
            // The hidden name is now the only copy of the old table: better a leftover file
            // than a lost one.
            return;
        }
    } else if (!previous.existed) {
        writer.remove(dir, target);
    }
    writer.sync(dir);
}

void forget(FileWriter& writer, const ScoreDirectory& dir, const Previous& previous)
{
    if (previous.keptAs) {
        writer.remove(dir, *previous.keptAs);
    }
}

} // namespace

void readTable(const std::filesystem::path& directory, HighScoreTable& table)
{
    const ScoreDirectory dir(directory);
    readScores(dir.read(scoresFile, tableFileLimit).value_or(std::string{}), table);
    readNames(dir.read(namesFile, tableFileLimit).value_or(std::string{}), table);
}

bool writeTable(const std::filesystem::path& directory, const HighScoreTable& table,
                FileWriter& writer)
{
    const ScoreDirectory dir(directory);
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

    // Both new files are complete; only now is an old one replaced.  Each rename is atomic on
    // its own, and the old scores file keeps a second name until the names file is in place
    // too, so a failure between the two renames can still put the old table back.
    const Previous previous = writer.keep(dir, scoresFile);
    if (!writer.replace(dir, *scores, scoresFile)) {
        writer.remove(dir, *scores);
        writer.remove(dir, *names);
        forget(writer, dir, previous);
        return false;
    }
    if (!writer.replace(dir, *names, namesFile)) {
        writer.remove(dir, *names);
        restore(writer, dir, scoresFile, previous);
        return false;
    }
    forget(writer, dir, previous);
    // The new files are in place whether or not the directory reaches the disk this instant,
    // so a failing sync is not reported as a failed save.
    writer.sync(dir);
    return true;
}

} // namespace quintor
