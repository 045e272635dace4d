// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rows.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace quintor {

// Faces of dice, lowest die first.
using Faces = std::vector<int>;

// Why a click did nothing.
enum class Refusal {
    Covered,      // the cover took it: a panel is up
    MustScoreNow, // told in a message box
    NoDiceInCup,  // told in a message box
    DieInCup,     // the die was in the cup already
    RowUsed,      // the row holds a score already
    NotRolled,    // no roll of this turn to score yet
};

struct Refused {
    Refusal why;
    std::size_t die = 0;    // for Refusal::DieInCup
    Row row = Row::Quintor; // for Refusal::RowUsed
    friend bool operator==(const Refused&, const Refused&) = default;
};

struct Rolled {
    int roll; // 1..3
    Faces faces;
    bool last; // no roll left: the turn must score
    friend bool operator==(const Rolled&, const Rolled&) = default;
};

struct DieToCup {
    std::size_t die;
    Faces onBoard; // the thrown dice still on the board
    friend bool operator==(const DieToCup&, const DieToCup&) = default;
};

struct DiceBack {
    Faces faces; // every thrown die; none before the first throw
    friend bool operator==(const DiceBack&, const DiceBack&) = default;
};

struct Scored {
    Row row;
    int points;
    int total;
    int rowsOpen;
    friend bool operator==(const Scored&, const Scored&) = default;
};

// The last row scored: the card is full.
struct GameOver {
    int total;
    std::optional<std::size_t> place; // 1..5, none when the game took no place on the panel
    friend bool operator==(const GameOver&, const GameOver&) = default;
};

struct TakenBack {
    Row row;
    int total;
    friend bool operator==(const TakenBack&, const TakenBack&) = default;
};

struct NothingToTakeBack {
    friend bool operator==(const NothingToTakeBack&, const NothingToTakeBack&) = default;
};

struct NewGameStarted {
    friend bool operator==(const NewGameStarted&, const NewGameStarted&) = default;
};

// What a handler of the board or the menus did.
using Outcome = std::variant<Refused, Rolled, DieToCup, DiceBack, Scored, GameOver, TakenBack,
                             NothingToTakeBack, NewGameStarted>;

// What the board shows now, for the keys that only ask.
struct DiceNow {
    bool thrown; // any die was thrown since the program start
    Faces onBoard;
    int inCup;
    friend bool operator==(const DiceNow&, const DiceNow&) = default;
};

struct OpenRow {
    Row row;
    std::optional<int> scores; // what scoring it gives now, when it may be scored now
    friend bool operator==(const OpenRow&, const OpenRow&) = default;
};

struct Standing {
    int total;
    int rollsLeft;
    bool over; // the card is full and the table is up
    friend bool operator==(const Standing&, const Standing&) = default;
};

} // namespace quintor
