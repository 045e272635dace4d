// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/keyed.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quintor {

// The twelve rows in scorecard order, from the top.  Whenever the rows are walked one after
// another (clearing, freeing) they are walked in this order.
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

inline constexpr std::array allRows{
    Row::Quintor,   Row::LargeStraight, Row::SmallStraight, Row::FourOfAKind,
    Row::FullHouse, Row::Sixes,         Row::Fives,         Row::Fours,
    Row::Threes,    Row::Twos,          Row::Ones,          Row::Choice,
};
inline constexpr std::size_t rowCount = allRows.size();
static_assert(inDeclaredOrder(allRows));

template <class T> using PerRow = PerKey<Row, T, rowCount>;

struct RowInfo {
    std::string_view label; // the row's name on the scorecard
};

inline constexpr PerRow<RowInfo> rowInfo{{{
    {"Quintor"},
    {"Large Straight"},
    {"Small Straight"},
    {"Four of a Kind"},
    {"Full House"},
    {"Sixes"},
    {"Fives"},
    {"Fours"},
    {"Threes"},
    {"Twos"},
    {"Ones"},
    {"Choice"},
}}};

} // namespace quintor
