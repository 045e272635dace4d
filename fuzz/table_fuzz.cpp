// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/fields.h"
#include "scores/table.h"
#include "scores/table_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace quintor;

void require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// Whatever a table file holds, reading it gives a table that is written back and read again
// as written (an empty score as 0), so one bad file can never grow into an unreadable one.
void roundTrips(const HighScoreTable& table)
{
    const HighScoreTable written = asWritten(table);
    HighScoreTable again;
    readScores(scoresText(table), again);
    readNames(namesText(table), again);
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        require(again.tableScore(place) == written.tableScore(place));
        require(again.tableName(place) == written.tableName(place));
    }
}

// Ranking keeps every entry, puts them best first, and never swaps equal scores.
void ranksStably(const HighScoreTable& read, int total)
{
    HighScoreTable tagged = read;
    for (std::size_t place = 1; place <= tablePlaces; ++place) {
        tagged.tableName(place) = std::to_string(place);
    }
    tagged.tableScore(tablePlaces) = total;
    const HighScoreTable sorted = ranked(tagged);

    std::vector<std::pair<Score, Name>> before;
    std::vector<std::pair<Score, Name>> after;
    for (std::size_t place = 1; place <= tablePlaces; ++place) {
        before.emplace_back(tagged.tableScore(place), tagged.tableName(place));
        after.emplace_back(sorted.tableScore(place), sorted.tableName(place));
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    require(before == after);

    for (std::size_t place = 1; place < tablePlaces; ++place) {
        const int upper = sorted.tableScore(place).value_or(0);
        const int lower = sorted.tableScore(place + 1).value_or(0);
        require(upper >= lower);
        if (upper == lower) {
            require(std::stoi(*sorted.tableName(place)) < std::stoi(*sorted.tableName(place + 1)));
        }
    }
}

// A file cut by the read limit is only taken for what it holds when its five fields end
// before the cut: then nothing after the cut can change them.
void cutsOnlyAfterTheFields(std::string_view file)
{
    const std::string_view beginning = file.substr(0, file.size() / 2);
    if (fieldsEnd(beginning)) {
        require(readFields(beginning) == readFields(file));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    HighScoreTable table;
    readScores(file, table);
    readNames(file, table);
    roundTrips(table);
    cutsOnlyAfterTheFields(file);

    int total = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 2); ++i) {
        total = total * 256 + data[i];
    }
    ranksStably(table, total);
    roundTrips(enterGame(table, total, Name{writableName(std::string(file.substr(0, 16)))}));
    return 0;
}
