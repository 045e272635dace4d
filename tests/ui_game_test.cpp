// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/host.h"
#include "scores_stored_table.h"
#include "ui/start/ending.h"
#include "ui_window.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quintor::testing {

namespace {

// Gives "" for a file that is missing or can't be opened, so a save that didn't happen shows up as
// a failed comparison rather than an error.
[[nodiscard]] std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WholeGameTest : public WindowTest {
  protected:
    // Twelve turns through the mouse alone, rolling again now and then; gives the total.
    int playWholeGame()
    {
        int total = 0;
        // A turn rolls first, clicks the dice in back, rolls second if there is one and scores in
        // box. The box and the running total are checked per turn, so a wrong score is reported at
        // its own turn, named by SCOPED_TRACE, and not just at the end.
        for (const Turn& turn : wholeGame) {
            SCOPED_TRACE(turn.box);
            rollOnto(turn.first);
            for (const std::size_t k : turn.back) {
                click(QStringLiteral("die%1").arg(k));
            }
            // An empty second roll means the turn is scored on the first.
            if (!turn.second.empty()) {
                rollOnto(turn.second);
            }
            click(QString::fromLatin1(turn.box));
            total += turn.points;
            EXPECT_EQ(caption(QString::fromLatin1(turn.box)), QString::number(turn.points));
            EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QString::number(total));
        }
        return total;
    }
};

TEST_F(WholeGameTest, aGamePlayedWithTheMouseEndsInTheHighScoreFilesAndPanel)
{
    auto* name = control<QLineEdit>(QStringLiteral("Text1"));
    // Typing then replaces the name already in the field, which is "Player 1" when left alone;
    // otherwise "Cleo" would be added to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Cleo"));
    confirmPlayOptions();

    const int total = playWholeGame();
    EXPECT_TRUE(messages.empty());
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
    // Seven characters: two quotes, four letters and the comma.
    EXPECT_EQ(contents(dir / "names.dat").substr(0, 7), "\"Cleo\",");
    EXPECT_TRUE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_EQ(caption(QStringLiteral("high(0)")), QStringLiteral("Cleo"));
    EXPECT_EQ(caption(QStringLiteral("scores(0)")), QString::number(total));

    // Okay closes the panel and starts a new game, hence the total of 0.
    click(QStringLiteral("Command1"));
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
    EXPECT_FALSE(control(QStringLiteral("highscores"))->isVisible());
}

TEST_F(WholeGameTest, aTableThatCannotBeSavedIsToldInAMessageAndStillShown)
{
    confirmPlayOptions();
    // Taken away before the game is played, so the save at its end has nowhere to write. The panel
    // still shows the total and the name, without any file to read them from.
    std::filesystem::remove_all(dir);
    const int total = playWholeGame();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], QStringLiteral("The high-score table could not be saved."));
    EXPECT_TRUE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_EQ(caption(QStringLiteral("scores(0)")), QString::number(total));
    EXPECT_EQ(caption(QStringLiteral("high(0)")), QStringLiteral("Player 1"));
}

TEST_F(WholeGameTest, aGameFinishedWhileAnotherCopyHoldsTheTableIsSavedOnceItLetsGo)
{
    confirmPlayOptions();
    OtherCopy other(dir);
    const int total = playWholeGame();
    // Waiting for the table is no failure yet: no message and no file, but the panel already shows
    // the new score.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "scores.dat"));
    EXPECT_EQ(caption(QStringLiteral("scores(0)")), QString::number(total));

    other.letGo();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // qWait runs the event loop, so the game can go on with its pending save. After ten seconds
    // the loop gives up, contents returns "" and the comparison fails instead of the test hanging.
    while (!std::filesystem::exists(dir / "scores.dat") &&
           std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(20);
    }
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WholeGameTest, aGameStillWaitingForTheTableWhenThePlayerQuitsIsTold)
{
    confirmPlayOptions();
    // Held to the end of the test, so the save can't succeed.
    const OtherCopy other(dir);
    playWholeGame();
    EXPECT_TRUE(messages.empty());
    trigger(QStringLiteral("mnu_quit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return quits > 0; }, 10000));
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[1], QStringLiteral("The high-score table could not be saved."));
    EXPECT_EQ(quits, 1);
}

TEST_F(WholeGameTest, quitWaitsForTheTableWithTheWindowAnsweringAndThenThanks)
{
    confirmPlayOptions();
    OtherCopy other(dir);
    const int total = playWholeGame();
    bool savedWhenThanked = false;
    // This hook has to go on filling messages itself, as the checks below read it. It looks for
    // scores.dat at the moment of the thanks; a check after the quit couldn't tell whether the
    // file came before or after them.
    window->hooks().message = [&](const QString& text) {
        messages.push_back(text);
        savedWhenThanked = std::filesystem::exists(dir / "scores.dat");
    };
    // Runs only if the window answers while it waits.
    QTimer::singleShot(std::chrono::milliseconds(300), [&] { other.letGo(); });
    trigger(QStringLiteral("mnu_quit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return quits > 0; }, 10000));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], QStringLiteral("Thanks for playing!"));
    EXPECT_TRUE(savedWhenThanked);
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
    EXPECT_EQ(quits, 1);
}

TEST_F(WholeGameTest, theSessionsEndSavesAGameWaitingForTheTableAsQuitDoes)
{
    confirmPlayOptions();
    OtherCopy other(dir);
    const int total = playWholeGame();
    // The session manager waits for the answer: the wait is spent there, with no event loop.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.letGo();
    });
    // Must return with the game saved and the quit asked for: nothing below runs the event loop
    // before the checks.
    window->commitData();
    // The thread uses other, so it must end before other is destroyed.
    letGo.join();
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(quits, 1);
}

// The two endings the player asks for, each waiting for a table another copy holds.
struct AskedEnding {
    // Becomes part of the test's name, where gtest allows letters, digits and underscores.
    const char* name;
    std::function<void(MainWindow&)> ask;
    std::vector<QString> told; // once the table is saved
};
// gtest finds this by argument-dependent lookup; without it a failure would print the struct's raw
// bytes.
void PrintTo(const AskedEnding& ending, std::ostream* out)
{
    *out << ending.name;
}

class AskedEndingTest : public WholeGameTest, public ::testing::WithParamInterface<AskedEnding> {};

TEST_P(AskedEndingTest, clicksAndKeysDuringTheWaitForTheTableDoNothing)
{
    confirmPlayOptions();
    OtherCopy other(dir);
    const int total = playWholeGame();
    const Board before = board();
    // Stays empty if the snapshot timer below didn't run, which tells a window frozen during the
    // wait from one that ignored the input.
    std::optional<Board> afterInput;
    // Made while the game waits: the High Scores panel's Okay would start a new game, Ctrl+N
    // restart one, and Quit chosen now thank the player a second time.
    QTimer::singleShot(std::chrono::milliseconds(100), [&] {
        click(QStringLiteral("Command1"));
        QTest::keyClick(window->windowHandle(), Qt::Key_N, Qt::ControlModifier);
        trigger(QStringLiteral("mnu_quit"));
        // A screen reader presses the same Okay with no input event at all.
        QAccessible::queryAccessibleInterface(
            window->findChild<QWidget*>(QStringLiteral("Command1")))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    });
    // Input at 100 ms, board read at 250 ms, table let go at 300 ms: the snapshot falls after the
    // input and before the save can go through. The timers are set before ask is called, so they
    // also fire if the wait happens inside it.
    QTimer::singleShot(std::chrono::milliseconds(250), [&] { afterInput = board(); });
    QTimer::singleShot(std::chrono::milliseconds(300), [&] { other.letGo(); });
    GetParam().ask(*window);
    ASSERT_TRUE(QTest::qWaitFor([this] { return quits > 0; }, 10000));
    ASSERT_TRUE(afterInput.has_value());
    EXPECT_EQ(*afterInput, before);
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QString::number(total));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(messages, GetParam().told);
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
}

// Quit thanks the player once the table is saved; Close says nothing. close() gives false because
// the window refuses to close at once while the table is held.
INSTANTIATE_TEST_SUITE_P(
    Endings, AskedEndingTest,
    ::testing::Values(
        AskedEnding{"Quit",
                    [](MainWindow& window) {
                        window.findChild<QAction*>(QStringLiteral("mnu_quit"))->trigger();
                    },
                    {QStringLiteral("Thanks for playing!")}},
        AskedEnding{"Close", [](MainWindow& window) { EXPECT_FALSE(window.close()); }, {}}),
    [](const ::testing::TestParamInfo<AskedEnding>& info) { return info.param.name; });

TEST_F(WholeGameTest, aSignalWhileQuitsThanksAreUpEndsTheGameAndTellsTheLossOnStderr)
{
    // Has to come before the raise: by default SIGTERM would kill the test program itself.
    window->ending().listen();
    confirmPlayOptions();
    const OtherCopy other(dir);
    playWholeGame();
    // -1 tells a hook that wasn't called from one that saw no quit, which would leave 0.
    int quitsInTheBox = -1;
    window->hooks().message = [&](const QString& text) {
        messages.push_back(text);
        // Nobody closes the box: the session ends instead.
        ASSERT_EQ(::raise(SIGTERM), 0);
        // Runs the event loop inside the message hook, as an open box would, so the signal is
        // dealt with before the hook returns.
        QTest::qWait(200);
        quitsInTheBox = quits;
    };
    ::testing::internal::CaptureStderr();
    trigger(QStringLiteral("mnu_quit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return quits > 0 && !messages.empty(); }, 10000));
    // Leaves time for a second message, which the comparison below would catch: here the loss
    // belongs on stderr, not in another box.
    QTest::qWait(100);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(quitsInTheBox, 1) << "the box up, the game is ended all the same";
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Thanks for playing!")});
    EXPECT_NE(stderrText.find(": The high-score table could not be saved.\n"), std::string::npos)
        << stderrText;
}

// A finished game waits for the table when the game is told to end by a signal.
class EndingTest : public WholeGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingTest, aGameWaitingForTheTableIsSavedBeforeTheGameEnds)
{
    window->ending().listen();
    confirmPlayOptions();
    OtherCopy other(dir);
    const int total = playWholeGame();
    // Proves that the save is still pending when the signal goes out; otherwise the test could
    // pass without any wait.
    ASSERT_FALSE(std::filesystem::exists(dir / "scores.dat"));
    QTimer::singleShot(std::chrono::milliseconds(300), [&] { other.letGo(); });
    ASSERT_EQ(::kill(::getpid(), GetParam()), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits > 0; }, 10000));
    const std::string scores = contents(dir / "scores.dat");
    EXPECT_EQ(scores.substr(0, scores.find(',')), std::to_string(total));
    // A signal ends the game without the thanks that Quit gives, so no box is left waiting for the
    // player.
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // sigabbrev_np, a GNU extension, gives "TERM" for SIGTERM, so the
                             // prefix is put back and the test is named after the full signal.
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

} // namespace

} // namespace quintor::testing
