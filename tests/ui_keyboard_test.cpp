// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/messages.h"
#include "ui/layout/qt_text.h"
#include "ui_keyboard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <algorithm>
#include <functional>

namespace quintor::testing {

namespace {

class BoardFocusTest : public KeyboardTest {};

TEST_F(BoardFocusTest, okayOfPlayOptionsLeavesTheFocusOnTheCup)
{
    EXPECT_EQ(focused(), QStringLiteral("Text1"));
    confirmByKeys();
    EXPECT_FALSE(control(QStringLiteral("Playoptions"))->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

TEST_F(BoardFocusTest, okayClickedWithTheMouseAlsoLeavesTheFocusOnTheCup)
{
    confirmPlayOptions();
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

TEST_F(BoardFocusTest, boardControlsTakeNoFocusWhilePlayOptionsIsUp)
{
    for (const char* name : {"cup", "die1", "quintor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus);
    }
    confirmByKeys();
    for (const char* name : {"cup", "die1", "quintor"}) {
        SCOPED_TRACE(name);
        // Tab, not a click: a click on the board never moves the focus.
        EXPECT_EQ(control(QString::fromLatin1(name))->focusPolicy(), Qt::TabFocus);
    }
}

// Each step's key, and where the focus is after it.
struct Step {
    const char* keys;
    const char* focus;
};

class FocusWalkTest : public KeyboardTest {
  protected:
    void walk(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.keys);
            press(step.keys);
            EXPECT_EQ(focused(), QString::fromLatin1(step.focus));
        }
    }
};

TEST_F(FocusWalkTest, tabGoesRoundTheGroupsAndTheArrowsWithinThem)
{
    confirmByKeys();
    random->throwFaces({1, 2, 3, 4, 5});
    walk({
        {"Space", "cup"},      // rolls, the focus stays
        {"Tab", "die1"},       // the dice: the first on the board
        {"Right", "die2"},     //
        {"End", "die5"},       //
        {"Right", "die5"},     // no further
        {"Home", "die1"},      //
        {"Left", "die1"},      // no further
        {"Right", "die2"},     //
        {"Tab", "quintor"},    // the scorecard, top row first
        {"Down", "lg"},        // rows in the order drawn
        {"Down", "sm"},        //
        {"Up", "lg"},          //
        {"End", "choice"},     //
        {"Down", "choice"},    // no further
        {"Home", "quintor"},   //
        {"Down", "lg"},        //
        {"Tab", "cup"},        // round again
        {"Tab", "die2"},       // each group comes back to where it was left
        {"Tab", "lg"},         //
        {"Shift+Tab", "die2"}, //
        {"Shift+Tab", "cup"},  //
        {"Shift+Tab", "lg"},   //
    });
}

TEST_F(FocusWalkTest, aDieSentToTheCupHandsTheFocusOnToTheNextDieOnTheBoard)
{
    confirmByKeys();
    random->throwFaces({1, 2, 3, 4, 5});
    walk({
        {"Space", "cup"},
        {"Tab", "die1"},
        {"Right", "die2"},
        {"Space", "die3"}, // die 2 into the cup: the next to the right
        {"Left", "die1"},  // die 2 is skipped now
        {"End", "die5"},
        {"Enter", "die4"}, // none to the right: the next to the left
        {"Space", "die3"},
        {"Home", "die1"},
        {"Space", "die3"},
        {"Space", "cup"},   // the last die on the board: back to the cup
        {"Tab", "quintor"}, // no die on the board: the dice have no stop
    });
    EXPECT_TRUE(std::ranges::all_of(state().inCup, std::identity{}));
}

TEST_F(FocusWalkTest, spaceAndEnterDoWhatAClickDoes)
{
    confirmByKeys();
    random->throwFaces({6, 6, 6, 2, 1});
    press("Enter");
    EXPECT_EQ(state().faceValue(1), 6);
    press("Tab");
    press("Tab");
    press("Down");
    press("Down");
    press("Down");
    press("Down");
    press("Down");
    ASSERT_EQ(focused(), QStringLiteral("sixs"));
    press("Space");
    EXPECT_EQ(caption(QStringLiteral("sixs")), QStringLiteral("18"));
    EXPECT_EQ(focused(), QStringLiteral("sixs"));
    press("Shift+Tab"); // no die on the board after a score
    EXPECT_EQ(focused(), QStringLiteral("cup"));
    press("Space"); // the next turn's first roll
    EXPECT_EQ(state().rollNumber, 2);
    press("Space"); // every die is on the board
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], qtText(noDiceInCup));
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

TEST_F(FocusWalkTest, theOkayOfAPanelOpenedByTheKeyboardTakesTheFocusAndGivesItBack)
{
    confirmByKeys();
    random->throwFaces({1, 2, 3, 4, 5});
    press("Space");
    press("Tab");
    press("Right");
    trigger(QStringLiteral("mnu_about"));
    EXPECT_EQ(focused(), QStringLiteral("Command2"));
    press("Enter");
    EXPECT_FALSE(control(QStringLiteral("abt"))->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("die2"));
}

TEST_F(FocusWalkTest, anAccessiblePressReturnsBeforeTheMessageBoxItOpensIsUp)
{
    confirmByKeys();
    bool pressing = false;
    std::vector<bool> openedWhilePressing;
    window->hooks().message = [&](const QString& text) {
        messages.push_back(text);
        openedWhilePressing.push_back(pressing);
    };
    trigger(QStringLiteral("mnu_undodice")); // every die on the board, none in the cup
    QAccessibleInterface* cup =
        QAccessible::queryAccessibleInterface(control(QStringLiteral("cup")));
    pressing = true;
    cup->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pressing = false;
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], qtText(noDiceInCup));
    EXPECT_EQ(openedWhilePressing, std::vector<bool>{false});
}

TEST_F(FocusWalkTest, keysOnACoveredBoardGoToThePanelNotBehindIt)
{
    confirmPlayOptions(); // by the mouse: the focus is on the cup, unseen
    ASSERT_EQ(focused(), QStringLiteral("cup"));
    trigger(QStringLiteral("mnu_about"));
    EXPECT_EQ(focused(), QStringLiteral("cup"));
    press("Right");
    EXPECT_EQ(focused(), QStringLiteral("cup"));
    press("Tab");
    EXPECT_EQ(focused(), QStringLiteral("Command2"));
    press("Space");
    EXPECT_FALSE(control(QStringLiteral("abt"))->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

class KeyboardGameTest : public KeyboardTest {};

TEST_F(KeyboardGameTest, aWholeGameByKeysEndsInTheHighScoresAndANewGame)
{
    press("Ctrl+A");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cleo"));
    confirmByKeys();
    const int total = playWholeGameByKeys();
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QString::number(total));
    EXPECT_TRUE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_EQ(caption(QStringLiteral("high(0)")), QStringLiteral("Cleo"));
    EXPECT_EQ(caption(QStringLiteral("scores(0)")), QString::number(total));
    EXPECT_EQ(focused(), QStringLiteral("Command1"));
    EXPECT_TRUE(messages.empty());

    press("Enter");
    EXPECT_FALSE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
    EXPECT_EQ(focused(), QStringLiteral("choice")); // where the board was left
    random->throwFaces({2, 2, 2, 2, 2});
    press("R");
    EXPECT_EQ(state().faceValue(1), 2);
    EXPECT_EQ(state().rollNumber, 2);
}

class FocusOutlineTest : public KeyboardTest {
  protected:
    static constexpr QRgb mark = 0xff0060ff;

    [[nodiscard]] QImage seen(const char* name) const
    {
        return control(QString::fromLatin1(name))->grab().toImage();
    }
    // The outline runs round the edge of what the board shows of the control, two pixels deep.
    [[nodiscard]] bool outlined(const char* name) const
    {
        const QImage image = seen(name);
        const QWidget* widget = control(QString::fromLatin1(name));
        const QRect shown = widget->rect() & QRect(widget->mapFromParent(QPoint(0, 0)),
                                                   widget->parentWidget()->size());
        const int middle = (shown.top() + shown.bottom()) / 2;
        return image.pixel(shown.topLeft()) == mark &&
               image.pixel(shown.left() + 1, middle) == mark &&
               image.pixel(shown.bottomRight()) == mark &&
               image.pixel(shown.center().x(), shown.bottom() - 1) == mark &&
               image.pixel(shown.left() + 2, middle) != mark;
    }
};

TEST_F(FocusOutlineTest, isDrawnAfterKeysAndGoneAtTheNextMousePress)
{
    confirmByKeys();
    random->throwFaces({1, 2, 3, 4, 5});
    ASSERT_EQ(focused(), QStringLiteral("cup"));
    EXPECT_TRUE(outlined("cup"));
    press("Tab");
    EXPECT_TRUE(outlined("die1"));
    EXPECT_FALSE(outlined("cup"));

    click(QStringLiteral("Label7")); // a press anywhere, even where nothing answers it
    EXPECT_EQ(focused(), QStringLiteral("die1"));
    EXPECT_FALSE(outlined("die1"));
    const QImage pressed = seen("die1");
    control(QStringLiteral("die1"))->clearFocus();
    EXPECT_EQ(seen("die1"), pressed); // as if it had no focus at all
    control(QStringLiteral("die1"))->setFocus();

    press("R"); // the game's own keys count as keyboard use as well
    EXPECT_TRUE(outlined("die1"));
    press("Tab");
    press("Down");
    EXPECT_TRUE(outlined("lg"));
}

// The cup at rest reaches past the bottom of the board: its mark is drawn where it is seen.
TEST_F(FocusOutlineTest, theCupsMarkHasItsFourSidesOnTheBoard)
{
    confirmByKeys();
    ASSERT_EQ(focused(), QStringLiteral("cup"));
    QWidget* cup = control(QStringLiteral("cup"));
    QWidget* board = cup->parentWidget();
    const QRect seen = cup->geometry() & board->rect();
    ASSERT_LT(seen.height(), cup->height());
    const QImage shown = board->grab().toImage();
    const int middle = seen.center().x();
    EXPECT_EQ(shown.pixel(middle, seen.bottom()), mark);
    EXPECT_EQ(shown.pixel(middle, seen.bottom() - 1), mark);
    EXPECT_NE(shown.pixel(middle, seen.bottom() - 2), mark);
    EXPECT_EQ(shown.pixel(seen.left(), seen.bottom()), mark);
}

} // namespace

} // namespace quintor::testing
