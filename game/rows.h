// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quintor {

// The twelve rows in scorecard order, from the top.  Whenever the rows are walked one after
// another (clearing, freeing, undo) they are walked in this order.
enum class Row {
    Quintor,
    LargeStraight,
    SmallStraight,
    FourOfAKind,
    FullHouse,
    Sixes,
    Fives,
    Fours,
    Threes,
    Twos,
    Ones,
    Choice,
};

inline constexpr std::size_t rowCount = 12;

inline constexpr std::array<Row, rowCount> allRows{
    Row::Quintor,   Row::LargeStraight, Row::SmallStraight, Row::FourOfAKind,
    Row::FullHouse, Row::Sixes,         Row::Fives,         Row::Fours,
    Row::Threes,    Row::Twos,          Row::Ones,          Row::Choice,
};

[[nodiscard]] constexpr std::size_t index(Row row)
{
    return static_cast<std::size_t>(row);
}

// A fixed-size set with one entry per row, reached by the row itself.
template <class T> struct PerRow {
    std::array<T, rowCount> items{};

    constexpr T& operator[](Row row) { return items[index(row)]; }
    constexpr const T& operator[](Row row) const { return items[index(row)]; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }

    friend constexpr bool operator==(const PerRow&, const PerRow&) = default;
};

struct RowInfo {
    std::string_view label; // the row's name on the scorecard
    std::string_view box;   // the score box's control name
    std::string_view code;  // the text kept in the undo record
};

inline constexpr PerRow<RowInfo> rowInfo{{{
    {"Quintor", "quintor", "q"},
    {"Large Straight", "lg", "l"},
    {"Small Straight", "sm", "s"},
    {"Four of a Kind", "fourkind", "fk"},
    {"Full House", "full", "f"},
    {"Sixes", "sixs", "6"},
    {"Fives", "fives", "5"},
    {"Fours", "fours", "4"},
    {"Threes", "threes", "3"},
    {"Twos", "twos", "2"},
    {"Ones", "ones", "1"},
    {"Choice", "choice", "c"},
}}};

} // namespace quintor
