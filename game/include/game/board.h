// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "common/places.h"
#include "game/keyed.h"
#include "game/rows.h"
#include "game/state.h"

#include <array>
#include <optional>
#include <string>

namespace quintor {

// Positions and sizes are in twips, from the top-left corner of the window's inner area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// The dice stand in one row at start and wait in the cup one step lower.
inline constexpr int dieStartTop = 2880;
inline constexpr int dieCupTop = 3120;
inline constexpr int dieSize = 615;
[[nodiscard]] constexpr int dieLeft(std::size_t k)
{
    return 240 + 720 * static_cast<int>(k - 1);
}

struct DieImage {
    bool visible = true;
    int left = 0;
    int top = dieStartTop;
    std::optional<int> picture; // index into the face store: picture i shows i + 1 pips
    friend constexpr bool operator==(const DieImage&, const DieImage&) = default;
};

// The dice as the program start shows them: in one row, each in its column, without a face.
[[nodiscard]] constexpr OneBased<DieImage, diceCount> laidOutDice()
{
    OneBased<DieImage, diceCount> dice;
    for (std::size_t k = 1; k <= diceCount; ++k) {
        dice(k).left = dieLeft(k);
    }
    return dice;
}

struct Panel {
    Rect rect;
    bool visible = false;
    friend constexpr bool operator==(const Panel&, const Panel&) = default;
};

// The four panels, topmost first; showing one never changes this order.
enum class PanelId { HowToPlay, About, PlayOptions, HighScores };

inline constexpr std::array allPanels{
    PanelId::HowToPlay,
    PanelId::About,
    PanelId::PlayOptions,
    PanelId::HighScores,
};
inline constexpr std::size_t panelCount = allPanels.size();
static_assert(inDeclaredOrder(allPanels));

template <class T> using PerPanel = PerKey<PanelId, T, panelCount>;

// What every moving or changing control of the board shows.  The window draws exactly this.
struct Board {
    OneBased<DieImage, diceCount> die = laidOutDice();
    Rect cup{960, 4200, 2025, 2055};
    PerRow<std::string> scoreBox;
    std::string Scorelabel; // empty until the program start writes "0"
    // Play Options is up when the program opens; the others wait where they were laid out.
    PerPanel<Panel> panel{{{
        {{1920, 6240, 6255, 5055}, false}, // how
        {{1920, 4800, 3375, 2895}, false}, // abt
        {{720, 1680, 5535, 3135}, true},   // Playoptions
        {{360, 5640, 4935, 3135}, false},  // highscores
    }}};
    Rect blockerRect{0, 0, 7455, 6255};
    bool blocker = true;
    TablePlaces table; // what the High Scores panel shows

    friend bool operator==(const Board&, const Board&) = default;
};

// Half the container minus half the item, halves in floating point, rounded down.
[[nodiscard]] int centred(int container, int item);

} // namespace quintor
