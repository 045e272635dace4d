// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table.h"
#include "scores/table_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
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
    const StoredPlaces again = readPlaces(scoresText(table), namesText(table));
    require(std::equal(again.begin(), again.end(), written.begin()));
}

// Ranking keeps every entry, puts them best first, and never swaps equal scores.
void ranksStably(const HighScoreTable& read, int total)
{
    HighScoreTable tagged = read;
    std::for_each(tagged.begin(), tagged.end(),
                  [place = 0](TableEntry& entry) mutable { entry.name = std::to_string(++place); });
    tagged(tablePlaces).score = total;
    const HighScoreTable sorted = ranked(tagged);

    const auto asPair = [](const TableEntry& entry) { return std::pair(entry.score, entry.name); };
    std::vector<std::pair<Score, Name>> before;
    std::vector<std::pair<Score, Name>> after;
    std::ranges::transform(tagged, std::back_inserter(before), asPair);
    std::ranges::transform(sorted, std::back_inserter(after), asPair);
    std::ranges::sort(before);
    std::ranges::sort(after);
    require(before == after);

    const auto isOrdered = [](const TableEntry& upper, const TableEntry& lower) {
        const int up = upper.score.value_or(0);
        const int low = lower.score.value_or(0);
        return up > low || (up == low && std::stoi(*upper.name) < std::stoi(*lower.name));
    };
    require(std::ranges::adjacent_find(sorted, std::not_fn(isOrdered)) == sorted.end());
}

// A file cut by the read limit is only taken for what it holds when its five fields end
// before the cut: then nothing after the cut can change them.
void cutsOnlyAfterTheFields(std::string_view file)
{
    const std::string_view beginning = file.substr(0, file.size() / 2);
    if (const FieldsRead read = readFields(beginning); read.ended) {
        require(read.fields == readFields(file).fields);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const HighScoreTable table = withStored({}, readPlaces(file, file));
    roundTrips(table);
    cutsOnlyAfterTheFields(file);

    int total = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 2); ++i) {
        total = total * 256 + data[i];
    }
    ranksStably(table, total);
    roundTrips(enterGame(table, total, Name{writableName(std::string(file.substr(0, 16)))}).table);
    return 0;
}
