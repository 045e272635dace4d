// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/rows.h"

#include <cstddef>
#include <variant>

// Which of the board's widgets a control of the layout is kept as: the controls the game
// changes and the ones the player works.  Each kind of binding has a type of its own, so that
// a die's number (1..5, as the game counts its dice) and a place of the table (0..4 from the
// top, as the panel's control arrays count) can never be taken one for the other.
namespace quintor::layout {

struct Cup { // cup
    friend constexpr bool operator==(Cup, Cup) = default;
};
struct DieNumber { // die1 .. die5
    std::size_t number;
    friend constexpr bool operator==(DieNumber, DieNumber) = default;
};
struct Total { // Scorelabel
    friend constexpr bool operator==(Total, Total) = default;
};
struct BoardCover { // blocker
    friend constexpr bool operator==(BoardCover, BoardCover) = default;
};
struct PlaceName { // high(0) .. high(4)
    std::size_t place;
    friend constexpr bool operator==(PlaceName, PlaceName) = default;
};
struct PlaceScore { // scores(0) .. scores(4)
    std::size_t place;
    friend constexpr bool operator==(PlaceScore, PlaceScore) = default;
};
struct PanelButton { // each panel has one, and it takes the panel away
    PanelId panel;
    friend constexpr bool operator==(PanelButton, PanelButton) = default;
};
struct NameBox { // Text1
    friend constexpr bool operator==(NameBox, NameBox) = default;
};
struct NameCaption { // Label15, the name box's caption
    friend constexpr bool operator==(NameCaption, NameCaption) = default;
};
struct OnePlayer { // op1
    friend constexpr bool operator==(OnePlayer, OnePlayer) = default;
};
struct ScorecardPicture { // Scorecard, which holds the texts drawn on it
    friend constexpr bool operator==(ScorecardPicture, ScorecardPicture) = default;
};

// A score box is bound by its Row and a panel by its PanelId.  No binding (std::monostate):
// a control that only stands where the layout puts it.
using Bound =
    std::variant<std::monostate, Cup, DieNumber, Row, Total, PanelId, BoardCover, PlaceName,
                 PlaceScore, PanelButton, NameBox, NameCaption, OnePlayer, ScorecardPicture>;

} // namespace quintor::layout
