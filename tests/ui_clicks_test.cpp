// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/messages.h"
#include "ui_window.h"

namespace quintor::testing {

namespace {

// Clicks controls in the real window and reads back the board, the game state and the messages
// shown. Until confirmPlayOptions is called the blocker covers the board, so the tests that play
// call it first. rollOnto is given one face for each die in the cup: five for the first roll, then
// one for each die clicked back. Refusals are gathered in messages, so an empty list means that no
// move was turned down.
class ClickTest : public WindowTest {};

TEST_F(ClickTest, blockerTakesEveryClickOnTheBoardWhilePlayOptionsIsUp)
{
    const Board before = board();
    const GameState stateBefore = state();
    const QWidget* blocker = control(QStringLiteral("blocker"));
    const QWidget* panel = control(QStringLiteral("Playoptions"));
    for (const char* name : {"cup", "die1", "die5", "sixs", "quintor", "Scorecard", "Label1"}) {
        SCOPED_TRACE(name);
        // Whatever lies over the control is the cover, or the panel up on it.
        const QWidget* target = control(QString::fromLatin1(name));
        // The controls may be nested, so the centre is mapped to the board's coordinates before
        // asking which widget is topmost there.
        const QWidget* hit =
            window->board()->childAt(target->mapTo(window->board(), target->rect().center()));
        EXPECT_TRUE(hit == blocker || panel->isAncestorOf(hit) || hit == panel);
        click(target);
    }
    // Whole copies are compared, so a click that slips through is noticed whatever it changes.
    EXPECT_EQ(board(), before);
    EXPECT_EQ(state(), stateBefore);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ClickTest, cupThrowsTheDiceOnceTheBoardIsFree)
{
    confirmPlayOptions();
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    rollOnto({6, 5, 4, 3, 2});
    // The number is that of the roll to come, so it is 2 after the first throw.
    EXPECT_EQ(state().rollNumber, 2);
    struct Case {
        const char* die;
        layout::Picture picture;
        int face;
    };
    for (const Case& c :
         {Case{"die1", layout::Picture::Face6, 6}, Case{"die2", layout::Picture::Face5, 5},
          Case{"die3", layout::Picture::Face4, 4}, Case{"die4", layout::Picture::Face3, 3},
          Case{"die5", layout::Picture::Face2, 2}}) {
        SCOPED_TRACE(c.die);
        const auto* die = control<BoardImage>(QString::fromLatin1(c.die));
        EXPECT_TRUE(die->isVisible());
        EXPECT_EQ(die->picture(), c.picture);
        // The die's number is read from its name: the fourth character of die4 is '4', which gives
        // 4. faceValue counts the dice from 1.
        EXPECT_EQ(state().faceValue(static_cast<std::size_t>(c.die[3] - '0')), c.face);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ClickTest, clickedDieGoesBackIntoTheCupAndOnlyItIsThrownAgain)
{
    confirmPlayOptions();
    rollOnto({1, 1, 1, 1, 1});
    click(QStringLiteral("die3"));
    EXPECT_FALSE(control(QStringLiteral("die3"))->isVisible());
    EXPECT_TRUE(state().inCup(3));
    // One face is enough, as die 3 alone is in the cup. The dice go from 1 1 1 1 1 to 1 1 6 1 1.
    rollOnto({6});
    EXPECT_EQ(state().faceValue(3), 6);
    EXPECT_EQ(state().faceValue(2), 1);
    EXPECT_TRUE(control(QStringLiteral("die3"))->isVisible());
}

TEST_F(ClickTest, scoreBoxTakesTheDiceAndTheTotalShowsThem)
{
    confirmPlayOptions();
    rollOnto({6, 6, 6, 2, 3});
    click(QStringLiteral("sixs"));
    EXPECT_EQ(caption(QStringLiteral("sixs")), QStringLiteral("18"));
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QStringLiteral("18"));
    // Scoring puts all the dice back into the cup, so none may stay visible.
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_FALSE(control(QStringLiteral("die%1").arg(k))->isVisible());
    }
}

TEST_F(ClickTest, refusedRollsSayWhyInAMessage)
{
    confirmPlayOptions();
    rollOnto({1, 2, 3, 4, 5});
    // All five dice lie on the board, so there is nothing to throw.
    click(QStringLiteral("cup"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].toStdString(), noDiceInCup);
    click(QStringLiteral("die1"));
    rollOnto({2});
    click(QStringLiteral("die1"));
    rollOnto({3});
    // The third roll has been used and the cup is empty again, so both refusals would apply. The
    // one about scoring has to win.
    click(QStringLiteral("cup"));
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[1].toStdString(), mustScoreNow);
}

TEST_F(ClickTest, labelsAndTheScorecardAnswerNoClick)
{
    confirmPlayOptions();
    rollOnto({1, 2, 3, 4, 5});
    const Board before = board();
    // Label7 is the caption of the sixes box. A click on it must not score, though one on the box
    // beside it would.
    for (const char* name : {"Scorecard", "Label7", "Scorelabel", "Label14", "Label1"}) {
        SCOPED_TRACE(name);
        click(QString::fromLatin1(name));
    }
    EXPECT_EQ(board(), before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ClickTest, aDoubleClickOnTheCupRollsOnce)
{
    confirmPlayOptions();
    const QWidget* cup = control(QStringLiteral("cup"));
    const QPoint at = cup->mapTo(window.get(), cup->rect().center());
    // A double click brings two presses. If the second counted as well, it would find the cup
    // empty and leave a message, which the last check would catch.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state().rollNumber, 2);
    EXPECT_TRUE(messages.empty());
}

} // namespace

} // namespace quintor::testing
