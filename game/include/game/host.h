// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/cue_files.h"
#include "game/keyed.h"

#include <array>
#include <string_view>

namespace quintor {

// The three sounds of the game: shaking the cup, throwing the dice, writing a score.
enum class Cue { Shake, Throw, Scrib };
inline constexpr std::array allCues{Cue::Shake, Cue::Throw, Cue::Scrib};
static_assert(inDeclaredOrder(allCues));
// One entry for each cue, reached by the cue.
template <class T> using PerCue = PerKey<Cue, T, allCues.size()>;
// The file each cue is played from, in the working directory or built in: the build's list
// (QUINTOR_CUE_FILES), which names the built-in copies too.
inline constexpr PerCue<std::string_view> cueFiles{cueFileNames};

// What a step of a roll moves on the board.
enum class Moving { Cup, Dice };

// What the game needs from the window around it.
class Host {
  public:
    virtual ~Host() = default;
    // A modal message box; returns once the player has closed it.
    virtual void message(std::string_view text) = 0;
    // Starts a sound cue and returns at once, whether or not it can be heard.
    virtual void playCue(Cue cue) = 0;
    // The board has moved one step of a shake (the cup moved) or a throw (a die turned or
    // rose): show it.
    virtual void frame(Moving what) = 0;
    // The main window's outer size (frame, caption and menu bar included), in twips.
    [[nodiscard]] virtual Size outerSize() const = 0;
};

// Draws uniform over [0, 1).
class Random {
  public:
    virtual ~Random() = default;
    virtual void seedFromClock() = 0;
    [[nodiscard]] virtual double draw() = 0;
};

} // namespace quintor
