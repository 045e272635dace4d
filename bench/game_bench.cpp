// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/clock_random.h"
#include "game/game.h"
#include "game/scoring.h"

#include <benchmark/benchmark.h>

namespace quintor {
namespace {

// A window that paints nothing and never waits: what is left is the game's own work.
class SilentHost : public Host {
  public:
    void message(std::string_view) override {}
    void playCue(Cue) override {}
    // Makes the compiler treat memory as read and written here, so the state the game changed
    // before each frame has to be stored although nothing paints it.
    void frame(Moving /*what*/) override { benchmark::ClobberMemory(); }
    [[nodiscard]] Size outerSize() const override { return {7575, 7005}; }
};

// Touches no files, so the timings hold no disk work.
class NoTable : public HighScoreSide {
  public:
    void loadTable() override {}
    [[nodiscard]] TableUpdate updateTable(int, const std::optional<std::string>&) override
    {
        // Reports a successful save that took no place on the panel.
        return {true, {}};
    }
    [[nodiscard]] bool waiting() const override { return false; }
    [[nodiscard]] TablePlaces places() const override { return {}; }
};

void scoreEveryThrowInEveryRow(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        OneBased<int, diceCount> d;
        // The dice are the loop counters themselves, numbered from 1, so no throw has to be copied
        // together before it is scored.
        for (d(1) = 1; d(1) <= 6; ++d(1)) {
            for (d(2) = 1; d(2) <= 6; ++d(2)) {
                for (d(3) = 1; d(3) <= 6; ++d(3)) {
                    for (d(4) = 1; d(4) <= 6; ++d(4)) {
                        for (d(5) = 1; d(5) <= 6; ++d(5)) {
                            // Hides the dice values from the optimiser, which could otherwise work
                            // out the sums ahead of time.
                            benchmark::DoNotOptimize(d);
                            for (const Row row : allRows) {
                                sum += rowValue(row, d);
                            }
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // Five dice give 6^5 = 7776 throws, each scored in 12 rows: 93312 items an iteration, so the
    // reported rate counts rowValue() calls. The 12 has to match the length of allRows.
    state.SetItemsProcessed(state.iterations() * 7776 * 12);
}
BENCHMARK(scoreEveryThrowInEveryRow);

struct Rig {
    Rig()
    {
        game.start();
        game.confirmPlayOptions("Ann", true);
    }
    // Declared before the game, which is built from references to these three: members are
    // constructed in this order and destroyed in reverse.
    SilentHost host;
    ClockRandom random;
    NoTable table;
    Game game{host, random, table};
};

// The first roll of a game: all five dice shaken and thrown, frames unpaced.
void cupClickThrowingFive(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        // Puts all five dice back in the cup, so each iteration throws five.
        rig.game.newGame();
        rig.game.clickCup();
        auto faces = rig.game.state().faceValue;
        benchmark::DoNotOptimize(faces);
    }
}
BENCHMARK(cupClickThrowingFive);

// Twelve turns of three rolls each, two dice thrown again between rolls, one score a turn.
void wholeGameHeadless(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.game.newGame();
        // Scores a different row each turn, since a game fills each box once.
        for (const Row row : allRows) {
            rig.game.clickCup();
            rig.game.clickDie(1);
            rig.game.clickDie(4);
            rig.game.clickCup();
            rig.game.clickDie(2);
            rig.game.clickDie(5);
            rig.game.clickCup();
            rig.game.clickScoreBox(row);
        }
        rig.game.closeHighScores();
        int total = rig.game.state().totalScore;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(wholeGameHeadless);

} // namespace
} // namespace quintor
