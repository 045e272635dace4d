// SPDX-License-Identifier: GPL-3.0-or-later
// The place a finished game is told against a real table: the table decides where an equal
// total goes, and the game says what the table did.
#include "game/game.h"
#include "game_recorders.h"
#include "scores/high_scores.h"
#include "scores_stored_table.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace quintor {
namespace {

using testing::put;

// A whole game by `name` against the table in `dir`, every row scored from 1 2 4 5 5: 34.
Outcome playedTo34(const std::filesystem::path& dir, const std::string& name)
{
    testing::CallLog log;
    testing::RecordingHost host{log};
    testing::ScriptedRandom random{log};
    HighScores table(dir, testing::realFiles);
    Game game{host, random, table};
    game.start();
    game.confirmPlayOptions(name, true);
    Outcome last;
    for (const Row row : allRows) {
        random.throwFaces({1, 2, 4, 5, 5});
        game.clickCup();
        last = game.clickScoreBox(row);
    }
    return last;
}

class PlaceTest : public testing::TempDirTest {};

TEST_F(PlaceTest, anEqualTotalOfTheSameNameIsToldThePlaceBelowTheOldOne)
{
    struct Case {
        const char* story;
        std::string scores;
        std::string names;
        std::optional<std::size_t> place;
    };
    for (const Case& c : {
             Case{"below Ann's own 34", "40,34,0,0,0\r\n", "\"Bob\",\"Ann\",,,\r\n", 3},
             Case{"above a lower total", "40,30,0,0,0\r\n", "\"Bob\",\"Ann\",,,\r\n", 2},
             Case{"below five equal games", "34,34,34,34,34\r\n",
                  "\"Ann\",\"Ann\",\"Ann\",\"Ann\",\"Ann\"\r\n", std::nullopt},
             Case{"into an empty table", "", "", 1},
         }) {
        SCOPED_TRACE(c.story);
        testing::putOldTable(dir);
        put(dir / "scores.dat", c.scores);
        put(dir / "names.dat", c.names);
        const Outcome outcome = playedTo34(dir, "Ann");
        ASSERT_TRUE(std::holds_alternative<GameOver>(outcome));
        EXPECT_EQ(std::get<GameOver>(outcome), (GameOver{34, c.place}));
        HighScores shown(dir, testing::realFiles);
        shown.loadTable();
        if (c.place) {
            EXPECT_EQ(shown.places().names[*c.place - 1], "Ann");
            EXPECT_EQ(shown.places().scores[*c.place - 1], "34");
        }
    }
}

} // namespace
} // namespace quintor
