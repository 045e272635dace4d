// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scoring.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace quintor {

namespace {

// How many dice show each face; entry 0 counts the dice that were never thrown.
using FaceCounts = std::array<int, faceCount + 1>;

[[nodiscard]] FaceCounts countFaces(const OneBased<int, diceCount>& faceValue)
{
    FaceCounts counts{};
    for (const int face : faceValue) {
        ++counts.at(static_cast<std::size_t>(face));
    }
    return counts;
}

// The sizes of the groups of equal faces, largest first: {3, 2, 0, ...} is a full house.
[[nodiscard]] std::array<int, faceCount> groupSizes(const FaceCounts& counts)
{
    std::array<int, faceCount> sizes{};
    std::copy(counts.begin() + 1, counts.end(), sizes.begin());
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
}

// `length` faces in a row, each shown by at least one die.
[[nodiscard]] bool run(const FaceCounts& counts, int length)
{
    std::array<bool, faceCount> shown{};
    std::transform(counts.begin() + 1, counts.end(), shown.begin(), [](int n) { return n > 0; });
    return std::search_n(shown.begin(), shown.end(), length, true) != shown.end();
}

[[nodiscard]] int patternValue(bool holds, int points)
{
    return holds ? points : 0;
}

} // namespace

int rowValue(Row row, const OneBased<int, diceCount>& faceValue)
{
    const FaceCounts counts = countFaces(faceValue);
    const auto pips = [&counts](int face) {
        return counts.at(static_cast<std::size_t>(face)) * face;
    };
    const int sum = std::accumulate(faceValue.begin(), faceValue.end(), 0);
    const std::array<int, faceCount> groups = groupSizes(counts);
    const bool fiveAlike = groups[0] == static_cast<int>(diceCount);
    // A die never thrown shows no face, and a throw that still holds one makes no pattern:
    // without this, four thrown dice 1, 2, 3, 4 beside a blank one would be a straight.
    const bool thrown = counts[0] == 0;
    switch (row) {
    case Row::Ones:
        return pips(1);
    case Row::Twos:
        return pips(2);
    case Row::Threes:
        return pips(3);
    case Row::Fours:
        return pips(4);
    case Row::Fives:
        return pips(5);
    case Row::Sixes:
        return pips(6);
    case Row::FullHouse:
        return patternValue(thrown && (fiveAlike || (groups[0] == 3 && groups[1] == 2)), sum);
    case Row::FourOfAKind:
        return patternValue(thrown && groups[0] >= 4, sum);
    case Row::SmallStraight:
        return patternValue(thrown && run(counts, 4), 15);
    case Row::LargeStraight:
        return patternValue(thrown && run(counts, 5), 30);
    case Row::Quintor:
        return patternValue(thrown && fiveAlike, 50);
    case Row::Choice:
        return sum;
    }
    return 0;
}

std::string numberText(int value)
{
    return std::to_string(value);
}

} // namespace quintor
