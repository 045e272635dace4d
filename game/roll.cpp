// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/messages.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace quintor {

namespace {

constexpr int passes = 5;
constexpr int greatestRise = 550; // a die rises by less than this in one pass
constexpr int shakeStep = 250;
constexpr int hopStep = 100;

// The largest whole number not above `scale` times the draw.
[[nodiscard]] int scaled(double r, int scale)
{
    assert(r >= 0.0 && r < 1.0);
    return static_cast<int>(std::floor(scale * r));
}

} // namespace

Outcome Game::clickCup()
{
    if (board_.blocker) {
        return Refused{Refusal::Covered};
    }
    if (state_.newGamePending) {
        state_.newGamePending = false;
        std::ranges::fill(state_.used, false);
    }
    // Even a refused roll lets the player score what is on the board.
    state_.mayScore = true;
    checkCup();
    if (state_.rollNumber > lastRoll) {
        host_.message(mustScoreNow);
        return Refused{Refusal::MustScoreNow};
    }
    if (!state_.anyInCup) {
        host_.message(noDiceInCup);
        return Refused{Refusal::NoDiceInCup};
    }
    host_.playCue(Cue::Shake);
    shakeCup();
    std::ranges::for_each(board_.die, [](DieImage& die) { die.visible = true; });
    throwDice();
    ++state_.rollNumber;
    state_.scoreUndoable = false;
    const int roll = state_.rollNumber - 1;
    return Rolled{roll, thrownFaces(false), roll == lastRoll};
}

void Game::checkCup()
{
    state_.anyInCup = std::ranges::any_of(state_.inCup, std::identity{});
}

void Game::shakeCup()
{
    const auto move = [this](int across, int down) {
        board_.cup.left += across;
        board_.cup.top += down;
        host_.frame(Moving::Cup);
    };
    const auto repeat = [&move](int times, int across, int down) {
        for (int i = 0; i < times; ++i) {
            move(across, down);
        }
    };
    for (int swing = 0; swing < 3; ++swing) {
        repeat(3, shakeStep, 0);
        repeat(6, -shakeStep, 0);
        repeat(3, shakeStep, 0);
    }
    repeat(5, 0, -hopStep);
    repeat(5, 0, hopStep);
}

void Game::throwDice()
{
    random_.seedFromClock();
    host_.playCue(Cue::Throw);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t k = 1; k <= diceCount; ++k) {
            if (state_.inCup(k)) {
                DieImage& die = board_.die(k);
                const int face = scaled(random_.draw(), faceCount);
                die.picture = face;
                host_.frame(Moving::Dice);
                die.top -= scaled(random_.draw(), greatestRise);
                host_.frame(Moving::Dice);
                state_.faceValue(k) = face + 1;
            }
            // Also for a die that stays on the board: the draws for the next die come from a
            // freshly stirred state either way.
            random_.seedFromClock();
        }
    }
    std::ranges::fill(state_.inCup, false);
}

Outcome Game::clickDie(std::size_t k)
{
    if (board_.blocker) {
        return Refused{Refusal::Covered};
    }
    if (!board_.die(k).visible) {
        return Refused{Refusal::DieInCup, k};
    }
    if (state_.rollNumber > lastRoll) {
        host_.message(mustScoreNow);
        return Refused{Refusal::MustScoreNow};
    }
    returnToCup(k);
    return DieToCup{k, thrownFaces(true)};
}

} // namespace quintor
