// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scoring.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quintor {

namespace {

// Working copy of the faces, numbered 1..5 like the dice.
using Faces = OneBased<int, diceCount>;

// Lies above every face, so a marked value sorts to the end and never joins a run.
constexpr int duplicateMarker = 10;

// Exchange sort, five full passes, as the card has always been scored.
void sortFaces(Faces& s)
{
    for (int pass = 0; pass < 5; ++pass) {
        for (std::size_t j = 1; j <= 4; ++j) {
            if (s(j + 1) < s(j)) {
                std::swap(s(j), s(j + 1));
            }
        }
    }
}

[[nodiscard]] Faces sorted(const Faces& d)
{
    Faces s = d;
    sortFaces(s);
    return s;
}

[[nodiscard]] int sum(const Faces& d)
{
    int total = 0;
    for (const int face : d) {
        total += face;
    }
    return total;
}

[[nodiscard]] int upperValue(int face, const Faces& d)
{
    return static_cast<int>(std::count(d.begin(), d.end(), face)) * face;
}

[[nodiscard]] bool fullHouse(const Faces& d)
{
    const Faces s = sorted(d);
    return (s(1) == s(2) && s(2) == s(3) && s(4) == s(5)) ||
           (s(1) == s(2) && s(3) == s(4) && s(4) == s(5));
}

[[nodiscard]] bool fourOfAKind(const Faces& d)
{
    const Faces s = sorted(d);
    return (s(1) == s(2) && s(2) == s(3) && s(3) == s(4)) ||
           (s(2) == s(3) && s(3) == s(4) && s(4) == s(5));
}

[[nodiscard]] bool largeStraight(const Faces& d)
{
    const Faces s = sorted(d);
    return s(5) - 4 == s(4) - 3 && s(4) - 3 == s(3) - 2 && s(3) - 2 == s(2) - 1 && s(2) - 1 == s(1);
}

[[nodiscard]] bool smallStraight(const Faces& d)
{
    Faces s = sorted(d);
    // Of every group of equal faces one stays; the others are pushed out of any run.
    for (int pass = 0; pass < 5; ++pass) {
        for (std::size_t j = 1; j <= 4; ++j) {
            if (s(j + 1) == s(j)) {
                s(j) = duplicateMarker;
            }
        }
    }
    sortFaces(s);
    return (s(1) == s(2) - 1 && s(2) - 1 == s(3) - 2 && s(3) - 2 == s(4) - 3) ||
           (s(2) == s(3) - 1 && s(3) - 1 == s(4) - 2 && s(4) - 2 == s(5) - 3);
}

[[nodiscard]] bool quintor(const Faces& d)
{
    return d(1) == d(2) && d(2) == d(3) && d(3) == d(4) && d(4) == d(5);
}

// Without this, five dice that were never thrown would be "five alike" and score 50, and
// blank dice would stand in for missing faces of a straight or a full house.
[[nodiscard]] bool allThrown(const Faces& d)
{
    return std::none_of(d.begin(), d.end(), [](int face) { return face == 0; });
}

[[nodiscard]] int patternValue(bool holds, int points)
{
    return holds ? points : 0;
}

} // namespace

int rowValue(Row row, const OneBased<int, diceCount>& faceValue)
{
    const Faces& d = faceValue;
    const bool thrown = allThrown(d);
    switch (row) {
    case Row::Ones:
        return upperValue(1, d);
    case Row::Twos:
        return upperValue(2, d);
    case Row::Threes:
        return upperValue(3, d);
    case Row::Fours:
        return upperValue(4, d);
    case Row::Fives:
        return upperValue(5, d);
    case Row::Sixes:
        return upperValue(6, d);
    case Row::FullHouse:
        return patternValue(thrown && fullHouse(d), sum(d));
    case Row::FourOfAKind:
        return patternValue(thrown && fourOfAKind(d), sum(d));
    case Row::SmallStraight:
        return patternValue(thrown && smallStraight(d), 15);
    case Row::LargeStraight:
        return patternValue(thrown && largeStraight(d), 30);
    case Row::Quintor:
        return patternValue(thrown && quintor(d), 50);
    case Row::Choice:
        return sum(d);
    }
    return 0;
}

std::string numberText(int value)
{
    return std::to_string(value);
}

} // namespace quintor
