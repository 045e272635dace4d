// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

using testing::OpenedGame;

// Checks how the panels open and close over the board, from the play options at the start to the
// high-score table. Opening reads the window's outer size, centres the panel and then shows it
// with the cover; closing hides both and otherwise leaves the turn alone. The high-score panel
// differs: it also loads the table, and closing it starts a new game. Tests that care about the
// order watch the game through the log, which keeps the board as it was at each call. There is one
// cover for all the panels, so closing one uncovers the board even while another is up.
struct Opened : ::testing::Test, OpenedGame {};

TEST_F(Opened, startClosesTheCardAndCentresThePlayOptionsOverTheCover)
{
    testing::RecordedGame fresh;
    // Copied before start() runs, so the dice can be compared with the layout they had at first.
    const Board layout = fresh.game.board();

    fresh.game.start();

    const GameState& s = fresh.game.state();
    const Board& b = fresh.game.board();
    ASSERT_EQ(fresh.log.calls().size(), 1U);
    EXPECT_EQ(fresh.log.calls().front().kind, CallKind::OuterSize);
    EXPECT_EQ(b.Scorelabel, "0");
    EXPECT_EQ(s.totalScore, 0);
    EXPECT_EQ(s.rollNumber, 1);
    EXPECT_TRUE(s.anyInCup);
    EXPECT_TRUE(s.newGamePending);
    EXPECT_FALSE(s.scoreUndoable);
    EXPECT_FALSE(s.mayScore);
    EXPECT_EQ(s.playerName, std::nullopt);
    for (const Row row : allRows) {
        EXPECT_TRUE(s.used[row]);
        EXPECT_EQ(b.scoreBox[row], "");
    }
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_TRUE(s.inCup(k));
        EXPECT_EQ(b.die(k), layout.die(k)) << "the dice stay as laid out";
        EXPECT_EQ(b.die(k).top, 2880);
        EXPECT_EQ(b.die(k).picture, std::nullopt);
    }
    EXPECT_TRUE(b.blocker);
    EXPECT_TRUE(b.panel[PanelId::PlayOptions].visible);
    // Half of what the window leaves over: (7575 - 5535) / 2 = 1020 and (7005 - 3135) / 2 = 1935.
    EXPECT_EQ(b.panel[PanelId::PlayOptions].rect, (Rect{1020, 1935, 5535, 3135}));
}

TEST_F(Opened, panelsAreCentredOnTheOuterSizeRoundingDown)
{
    struct Case {
        Size outer;
        Rect expected; // the About panel, 3375 x 2895
    };
    // A width of 3000 gives 1500 - 1687.5 = -187.5, which must become -188. Plain integer division
    // in C++ cuts towards zero and would give -187.
    const std::vector<Case> cases{
        {{7575, 7005}, {2100, 2055, 3375, 2895}},
        {{7576, 7006}, {2100, 2055, 3375, 2895}}, // 3788 - 1687.5 = 2100.5
        {{7577, 7004}, {2101, 2054, 3375, 2895}},
        {{3000, 2000}, {-188, -448, 3375, 2895}}, // below zero rounds down, not towards zero
        {{3375, 2895}, {0, 0, 3375, 2895}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer.width) + " x " + std::to_string(c.outer.height));
        // The panel is never closed between cases, so each call must read the size again and move
        // a panel that is already up.
        host.outer = c.outer;
        game.showAbout();
        EXPECT_EQ(game.board().panel[PanelId::About].rect, c.expected);
        EXPECT_TRUE(game.board().panel[PanelId::About].visible)
            << "opened again, centred again, still up";
    }
}

struct PanelCase {
    const char* name;
    PanelId panel;
    std::function<void(Game&)> open;
    std::function<void(Game&)> close;
    Rect centred; // in the recorders' window of 7575 x 7005 twips
};

// The high-score panel is left out because closing it starts a new game, which would break the
// rule that the turn stays as it was. Play Options confirms the name the rig already plays under,
// so the state stays equal there too.
const std::vector<PanelCase> infoPanels{
    {"How to play", PanelId::HowToPlay, [](Game& g) { g.showHowToPlay(); },
     [](Game& g) { g.closeHowToPlay(); }, Rect{660, 975, 6255, 5055}},
    {"About", PanelId::About, [](Game& g) { g.showAbout(); }, [](Game& g) { g.closeAbout(); },
     Rect{2100, 2055, 3375, 2895}},
    {"Play Options", PanelId::PlayOptions, [](Game& g) { g.showPlayOptions(); },
     [](Game& g) { g.confirmPlayOptions("Ann", true); }, Rect{1020, 1935, 5535, 3135}},
};

TEST(Panels, eachPanelIsCentredBeforeItAndTheCoverShowAndClosingLeavesTheTurnAlone)
{
    for (const PanelCase& c : infoPanels) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        t.roll({1, 2, 3, 4, 5});
        t.game.clickDie(2);
        t.log.clear();
        // From here the log keeps the board with each call, which lets the checks below see that
        // neither panel nor cover was up while the size was read.
        t.log.watch(t.game);
        const GameState state = t.game.state();

        c.open(t.game);

        ASSERT_EQ(t.log.calls().size(), 1U);
        ASSERT_EQ(t.log.calls().front().kind, CallKind::OuterSize);
        EXPECT_FALSE(t.log.at(0).board.blocker);
        EXPECT_FALSE(t.log.at(0).board.panel[c.panel].visible);
        const Panel& panel = t.game.board().panel[c.panel];
        EXPECT_TRUE(panel.visible);
        EXPECT_TRUE(t.game.board().blocker);
        EXPECT_EQ(panel.rect, c.centred);
        const Board opened = t.game.board();

        c.close(t.game);

        EXPECT_FALSE(t.game.board().panel[c.panel].visible);
        EXPECT_FALSE(t.game.board().blocker);
        // Puts back the two things that closing may change and compares the whole board, so any
        // other change fails.
        Board closed = t.game.board();
        closed.panel[c.panel].visible = true;
        closed.blocker = true;
        EXPECT_EQ(closed, opened) << "only the panel and the cover change";
        EXPECT_EQ(t.game.state(), state);
        // The one call is the size read on opening, so closing must have added none.
        EXPECT_EQ(t.log.calls().size(), 1U) << "no sound, no message";
    }
}

TEST(Panels, closingAnyPanelUncoversTheBoardWhileAnotherStaysUp)
{
    for (const PanelCase& c : infoPanels) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        // The high-score table stays open underneath. Closing the second panel doesn't look for
        // others, so the cover goes while the table remains visible.
        t.game.showScores();
        c.open(t.game);
        c.close(t.game);
        EXPECT_FALSE(t.game.board().blocker);
        EXPECT_TRUE(t.game.board().panel[PanelId::HighScores].visible);
    }
}

TEST_F(Opened, playOptionsTakeTheNameOnlyWithOnePlayerSelected)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> confirmations;
        // No value means that no name was ever confirmed. An empty string is a confirmed name, so
        // emptying the box differs from leaving the option off.
        std::optional<std::string> playerName;
    };
    const std::vector<Case> cases{
        {"typed name", {{"Zed", true}}, "Zed"},
        {"emptied box", {{"", true}}, ""},
        {"option never selected", {{"Zed", false}}, std::nullopt},
        {"later confirmation without the option", {{"Zed", true}, {"Kim", false}}, "Zed"},
        {"name changed", {{"Zed", true}, {"Kim", true}}, "Kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedGame fresh;
        for (const auto& [box, onePlayer] : c.confirmations) {
            fresh.game.showPlayOptions();
            // Without the option the box is ignored and an earlier name stays: "Zed" survives a
            // later "Kim" confirmed with false.
            fresh.game.confirmPlayOptions(box, onePlayer);
        }
        EXPECT_EQ(fresh.game.state().playerName, c.playerName);
        EXPECT_FALSE(fresh.game.board().panel[PanelId::PlayOptions].visible);
        EXPECT_FALSE(fresh.game.board().blocker);
    }
}

TEST(HighScoresPanel, menuOpeningCentresThenCoversThenReadsTheTable)
{
    testing::GameRig t;
    t.roll({1, 2, 3, 4, 5});
    t.log.clear();
    t.log.watch(t.game);

    t.game.showScores();

    ASSERT_EQ(t.log.calls().size(), 2U);
    EXPECT_EQ(t.log.calls().at(0).kind, CallKind::OuterSize);
    EXPECT_FALSE(t.log.at(0).board.blocker);
    EXPECT_EQ(t.log.calls().at(1).kind, CallKind::LoadTable);
    // The table is read with the cover already up and the panel still hidden, so the panel appears
    // with its rows filled in.
    EXPECT_TRUE(t.log.at(1).board.blocker);
    EXPECT_FALSE(t.log.at(1).board.panel[PanelId::HighScores].visible);
    const Board& b = t.game.board();
    EXPECT_TRUE(b.panel[PanelId::HighScores].visible);
    EXPECT_EQ(b.panel[PanelId::HighScores].rect, (Rect{1320, 1935, 4935, 3135}));
    EXPECT_EQ(b.table.names, t.table.stored.names);
    EXPECT_EQ(b.table.scores, t.table.stored.scores);
    EXPECT_EQ(b.table.names.at(2), "") << "an empty name stays empty";
    EXPECT_TRUE(t.table.entries.empty()) << "the menu only reads";

    // Changes the stored table while the panel is open; showing it again must load it afresh
    // instead of keeping the first copy.
    t.table.stored.names.at(0) = "Zed";
    t.game.showScores();
    EXPECT_EQ(t.game.board().table.names.at(0), "Zed") << "read again while up";
}

TEST(HighScoresPanel, okayAbandonsTheGameForANewOne)
{
    testing::GameRig t;
    // Puts 50 points on the card, so that the zero total and the empty box below show the game was
    // dropped. No entry is made for it, since its card was not full.
    t.scoreTurn({6, 6, 6, 6, 6}, Row::Quintor);
    t.roll({1, 2, 3, 4, 5});
    t.game.showScores();
    t.game.closeHighScores();
    const GameState& s = t.game.state();
    const Board& b = t.game.board();
    EXPECT_FALSE(b.panel[PanelId::HighScores].visible);
    EXPECT_FALSE(b.blocker);
    EXPECT_EQ(s.totalScore, 0);
    EXPECT_EQ(b.scoreBox[Row::Quintor], "");
    EXPECT_TRUE(s.newGamePending);
    EXPECT_TRUE(t.table.entries.empty());
}

} // namespace
} // namespace quintor
