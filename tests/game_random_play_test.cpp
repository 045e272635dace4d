// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scoring.h"
#include "game_recorders.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace quintor {
namespace {

using testing::CallKind;

// Plays a thousand whole games with random clicks and checks each step against copies of the state
// and board taken just before it. RandomPlayer picks the action, the switch in the test performs
// it and works out what should have changed, and expectConsistent then checks the rules that hold
// between clicks. The log is emptied before each action, so its counts belong to that action
// alone. The enumerators must stay in the order of the weights in RandomPlayer::next, which turns
// a drawn index straight into an Action.
enum class Action {
    Cup,
    Die,
    ScoreBox,
    Undo,
    GiveBack,
    Restart,
    OpenPanel,
    ClosePanel,
};

// A player who clicks about at random: now and then on a panel or a menu command, mostly on
// the board, and on a closing button whenever a panel is up.
class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint32_t seed) : engine_(seed) {}

    // The weights are relative. With no panel up they add to 88.25, so a restart comes about once
    // in 353 draws; with one up they add to 128.25 and closing takes 40 of that, nearly a third. A
    // much larger restart weight would cut off more games before their cards fill.
    [[nodiscard]] Action next(const Board& board)
    {
        const bool panelUp = std::any_of(board.panel.begin(), board.panel.end(),
                                         [](const Panel& panel) { return panel.visible; });
        std::discrete_distribution<int> pick{{
            30.0,                 // Cup
            20.0,                 // Die
            30.0,                 // ScoreBox
            4.0,                  // Undo
            3.0,                  // GiveBack
            0.25,                 // Restart
            1.0,                  // OpenPanel
            panelUp ? 40.0 : 0.0, // ClosePanel
        }};
        return static_cast<Action>(pick(engine_));
    }

    [[nodiscard]] std::size_t die()
    {
        return std::uniform_int_distribution<std::size_t>{1, 5}(engine_);
    }

    // Half the time a free row, so that cards do fill up.
    [[nodiscard]] Row row(const GameState& state)
    {
        std::vector<Row> free;
        std::copy_if(allRows.begin(), allRows.end(), std::back_inserter(free),
                     [&state](Row r) { return !state.used[r]; });
        // The emptiness test comes first because size() - 1 would wrap round on an empty list. No
        // row is free on a full card or while a new game is pending, and the pick then falls
        // through to all rows.
        if (!free.empty() && std::bernoulli_distribution{0.5}(engine_)) {
            return free.at(std::uniform_int_distribution<std::size_t>{0, free.size() - 1}(engine_));
        }
        // Used rows are in this draw too, so refused clicks on a score box also come up on an open
        // card.
        return allRows.at(std::uniform_int_distribution<std::size_t>{0, rowCount - 1}(engine_));
    }

    // Gives 0 to n - 1, so upTo(4) reaches the four cases of openSomePanel. n must be at least 1.
    [[nodiscard]] int upTo(int n) { return std::uniform_int_distribution<int>{0, n - 1}(engine_); }

  private:
    std::mt19937 engine_;
};

void openSomePanel(Game& game, int which)
{
    switch (which) {
    case 0:
        game.showHowToPlay();
        break;
    case 1:
        game.showAbout();
        break;
    case 2:
        game.showPlayOptions();
        break;
    default:
        game.showScores();
        break;
    }
}

// Closes the topmost panel that is up, as a click on its button would.
void closeTopPanel(Game& game, RandomPlayer& player)
{
    // Several panels can be asked for in a row, and the order of allPanels decides which visible
    // one counts as topmost.
    const auto up = std::find_if(allPanels.begin(), allPanels.end(),
                                 [&game](PanelId id) { return game.board().panel[id].visible; });
    if (up == allPanels.end()) {
        return;
    }
    switch (*up) {
    case PanelId::HowToPlay:
        game.closeHowToPlay();
        break;
    case PanelId::About:
        game.closeAbout();
        break;
    case PanelId::PlayOptions:
        game.confirmPlayOptions("Player " + std::to_string(player.upTo(9)), player.upTo(2) == 0);
        break;
    case PanelId::HighScores:
        game.closeHighScores();
        break;
    }
}

// Also true while a new game is pending, because each row is then marked used. A caller looking
// for the end of a game must therefore also know that a score was just made.
[[nodiscard]] bool cardFull(const GameState& s)
{
    return std::all_of(allRows.begin(), allRows.end(), [&s](Row r) { return s.used[r]; });
}

// A failed ASSERT leaves only this function, so the caller has to ask HasFatalFailure afterwards.
void expectConsistent(const GameState& s, const Board& b)
{
    int boxes = 0;
    for (const Row row : allRows) {
        const std::string& box = b.scoreBox[row];
        // An empty box adds nothing, while a failed pattern is written as "0" and still counts as
        // a filled box below.
        boxes += box.empty() ? 0 : std::stoi(box);
        if (!s.newGamePending) {
            ASSERT_EQ(s.used[row], !box.empty()) << rowInfo[row].label;
        } else {
            // Until the first click on the cup opens the card, the rows are marked used although
            // their boxes are empty, which is what keeps them from being scored.
            ASSERT_TRUE(s.used[row] && box.empty());
        }
    }
    ASSERT_EQ(s.totalScore, boxes);
    ASSERT_EQ(b.Scorelabel, std::to_string(s.totalScore));
    for (std::size_t k = 1; k <= diceCount; ++k) {
        const DieImage& die = b.die(k);
        ASSERT_EQ(die.left, testing::dieColumns.at(k - 1));
        // Pictures count from 0 and faces from 1, so a four shows picture 3. A die without a
        // picture has not been thrown yet and has face 0.
        if (die.picture) {
            ASSERT_EQ(*die.picture, s.faceValue(k) - 1) << "die " << k;
        } else {
            ASSERT_EQ(s.faceValue(k), 0) << "die " << k;
        }
        ASSERT_TRUE(!s.inCup(k) || !die.visible || !die.picture) << "a die in the cup is hidden";
        // A throw lifts a die five times by at most 549 twips, 2745 in all, and a smaller top is
        // higher up.
        ASSERT_GE(die.top, dieStartTop - 5 * 549);
        ASSERT_LE(die.top, dieCupTop);
    }
    ASSERT_GE(s.rollNumber, 1);
    // rollNumber is the number of the next roll: 1 at the start of a turn, lastRoll + 1 once the
    // rolls are used up.
    ASSERT_LE(s.rollNumber, lastRoll + 1);
}

TEST(RandomPlay, everyClickKeepsTheCardTrueAndTheGameEndsExactlyOnTheTwelfthRow)
{
    testing::GameRig t;
    // The fixed seed makes a failing step come up again on the next run with the same standard
    // library.
    RandomPlayer player{20260611U};
    int finished = 0;
    long steps = 0;
    while (finished < 1000) {
        // The loop counts finished games only, so without this cap a game that could not end would
        // hang the test. It allows 5000 steps a game on average.
        ASSERT_LT(++steps, 5'000'000L) << "games do not finish";
        const GameState before = t.game.state();
        const Board shown = t.game.board();
        t.log.clear();

        const Action action = player.next(shown);
        bool refused = false; // a refusal changes nothing at all
        bool scored = false;
        switch (action) {
        case Action::Cup: {
            t.game.clickCup();
            if (shown.blocker) {
                refused = true;
                break;
            }
            const std::vector<std::string> messages = t.log.texts(CallKind::Message);
            // Counted from the dice themselves, since the anyInCup field is brought up to date
            // only by the click being tested.
            const bool anyInCup = std::count(before.inCup.begin(), before.inCup.end(), true) > 0;
            // When the rolls are used up and the cup is empty as well, the message about scoring
            // wins.
            if (before.rollNumber > lastRoll || !anyInCup) {
                ASSERT_EQ(messages, std::vector<std::string>{std::string(
                                        before.rollNumber > lastRoll ? "You must score now!"
                                                                     : "No dice in the cup!")});
                ASSERT_EQ(t.log.calls().size(), 1U);
                // A roll turned down with a message is not a full refusal: it allows scoring,
                // recounts the cup and opens a pending card. The rest of the state must stay as it
                // was.
                GameState expected = before;
                expected.mayScore = true;
                expected.anyInCup = anyInCup;
                if (expected.newGamePending) {
                    expected.newGamePending = false;
                    std::fill(expected.used.begin(), expected.used.end(), false);
                }
                ASSERT_EQ(t.game.state(), expected);
                ASSERT_EQ(t.game.board(), shown);
                break;
            }
            const auto thrown = static_cast<std::size_t>(
                std::count(before.inCup.begin(), before.inCup.end(), true));
            ASSERT_EQ(t.log.cues(), (std::vector<Cue>{Cue::Shake, Cue::Throw}));
            // The cup makes 46 moves, and each thrown die has five passes with a frame for its
            // face and one for its rise. Two dice give 46 + 20 = 66 frames and 20 draws.
            ASSERT_EQ(t.log.count(CallKind::Frame), 46 + 10 * thrown);
            ASSERT_EQ(t.log.count(CallKind::Draw), 10 * thrown);
            ASSERT_EQ(t.game.state().rollNumber, before.rollNumber + 1);
            ASSERT_FALSE(t.game.state().scoreUndoable);
            for (std::size_t k = 1; k <= diceCount; ++k) {
                const DieImage& die = t.game.board().die(k);
                ASSERT_FALSE(t.game.state().inCup(k));
                ASSERT_TRUE(die.visible);
                if (before.inCup(k)) {
                    ASSERT_GE(t.game.state().faceValue(k), 1);
                    ASSERT_LE(t.game.state().faceValue(k), 6);
                    ASSERT_LE(die.top, shown.die(k).top);
                    ASSERT_GE(die.top, shown.die(k).top - 5 * 549);
                } else {
                    // A die left on the table may be made visible by the throw but keeps its
                    // place, picture and face.
                    DieImage kept = shown.die(k);
                    kept.visible = true;
                    ASSERT_EQ(die, kept);
                    ASSERT_EQ(t.game.state().faceValue(k), before.faceValue(k));
                }
            }
            ASSERT_EQ(t.game.board().cup, shown.cup);
            break;
        }
        case Action::Die: {
            const std::size_t k = player.die();
            t.game.clickDie(k);
            if (shown.blocker || !shown.die(k).visible) {
                refused = true;
            } else if (before.rollNumber > lastRoll) {
                ASSERT_EQ(t.log.texts(CallKind::Message),
                          std::vector<std::string>{"You must score now!"});
                ASSERT_EQ(t.game.state(), before);
                ASSERT_EQ(t.game.board(), shown);
            } else {
                ASSERT_TRUE(t.game.state().inCup(k));
                ASSERT_FALSE(t.game.board().die(k).visible);
                ASSERT_EQ(t.game.board().die(k).top, dieCupTop);
            }
            break;
        }
        case Action::ScoreBox: {
            const Row row = player.row(before);
            t.game.clickScoreBox(row);
            if (shown.blocker || before.used[row] || !before.mayScore) {
                refused = true;
                break;
            }
            scored = true;
            const int value = rowValue(row, before.faceValue);
            ASSERT_EQ(t.game.board().scoreBox[row], std::to_string(value));
            ASSERT_EQ(t.game.state().totalScore, before.totalScore + value);
            ASSERT_EQ(t.game.state().savedRollNumber, before.rollNumber);
            // Only the first call is checked, since the score that fills the card also logs a
            // table update.
            ASSERT_EQ(t.log.calls().front().cue, Cue::Scrib);
            break;
        }
        case Action::Undo:
            t.game.undoScore();
            // Undo depends on scoreUndoable alone, so a panel being up does not make it a refusal
            // here.
            refused = !before.scoreUndoable;
            if (!refused) {
                ASSERT_EQ(t.game.state().totalScore, before.totalScore - before.lastScore);
                ASSERT_EQ(t.game.state().rollNumber, before.savedRollNumber);
            }
            break;
        case Action::GiveBack:
            t.game.giveDiceBack();
            break;
        case Action::Restart:
            t.game.newGame();
            break;
        case Action::OpenPanel:
            openSomePanel(t.game, player.upTo(4));
            break;
        case Action::ClosePanel:
            closeTopPanel(t.game, player);
            break;
        }

        if (refused) {
            ASSERT_TRUE(t.log.calls().empty()) << "step " << steps;
            ASSERT_EQ(t.game.state(), before) << "step " << steps;
            ASSERT_EQ(t.game.board(), shown) << "step " << steps;
        }
        // The test for scored is needed because cardFull also holds for a pending game. A card
        // whose total was entered before must not be entered again.
        const bool ends = scored && cardFull(t.game.state()) && !before.totalEntered;
        ASSERT_EQ(t.log.count(CallKind::UpdateTable), ends ? 1U : 0U) << "step " << steps;
        if (ends) {
            const testing::RecordingTable::Entry& entry = t.table.entries.back();
            ASSERT_EQ(entry.total, t.game.state().totalScore);
            ASSERT_EQ(entry.name, t.game.state().playerName);
            ASSERT_TRUE(t.game.board().panel[PanelId::HighScores].visible);
            ++finished;
        }
        expectConsistent(t.game.state(), t.game.board());
        // Stops the run at the first inconsistent step, which would otherwise be followed by many
        // failures of the same cause.
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "after step " << steps;
        }
    }
    EXPECT_EQ(t.table.entries.size(), 1000U);
}

} // namespace
} // namespace quintor
