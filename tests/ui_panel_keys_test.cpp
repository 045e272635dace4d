// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bevel_button.h"
#include "ui_keyboard.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>

namespace quintor::testing {

namespace {

// Drives the menus and panels with key presses and checks which control holds the focus after each
// step, and in places what a screen reader is told. Most tests start with confirmByKeys(), which
// leaves the focus on the cup, then send key sequences through press() and compare focused() with
// an object name. Sequences that go through the menus are followed by settle(), since the focus
// comes back only once the menus have closed. Families of like cases are tables of structs fed to
// parameterised tests, with each row's name ending the test's name.
class PanelKeysTest : public KeyboardTest {
  protected:
    // Waits for the menus to close and the focus to settle after keys in the menus.
    void settle() { QTest::qWait(50); }
};

// A panel opened from the menus by the keyboard takes the focus on its button, which a screen
// reader then reads with the panel.
struct MenuCase {
    // Ends the generated test's name, so it must be unique in its table and hold only letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    const char* keys; // from the board, F10 first
    const char* panel;
    const char* button;
};

// WithParamInterface adds GetParam() without a second test base, which TestWithParam would bring
// in beside the fixture's own.
class MenuPanelTest : public PanelKeysTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuPanelTest, aPanelFromTheMenusTakesTheFocus)
{
    confirmByKeys();
    // The key paths in the table are counted from here, so a wrong start ends the test before they
    // are pressed.
    ASSERT_EQ(focused(), QStringLiteral("cup"));
    press(GetParam().keys);
    settle();
    EXPECT_TRUE(control(QString::fromLatin1(GetParam().panel))->isVisible());
    EXPECT_EQ(focused(), QString::fromLatin1(GetParam().button));
}

// The paths follow the order of the menus. Three Rights from File reach About, which has no menu,
// so Return runs it; Left from File wraps round to Help, and Up finds its last item; three Downs
// reach Scores, third under File. Moving a menu entry means changing these keys.
const MenuCase menuCases[] = {
    {"About", "F10, Right, Right, Right, Return", "abt", "Command2"},
    {"HowToPlay", "F10, Left, Up, Return", "how", "Command3D2"},
    {"Scores", "F10, Down, Down, Down, Return", "highscores", "Command1"},
    {"Players", "F10, Right, Right, Down, Return", "Playoptions", "Command3D1"},
};

// The lambda names the tests by row, as in
// Menus/MenuPanelTest.aPanelFromTheMenusTakesTheFocus/About; without it they would be numbered.
INSTANTIATE_TEST_SUITE_P(Menus, MenuPanelTest, ::testing::ValuesIn(menuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The focus is always in the panel drawn on top: one opened under another leaves it there.
struct StackCase {
    const char* name;
    const char* first;  // from the board
    const char* second; // with the first panel up
    const char* under;  // the panel the second opens
    const char* button; // the one on top's
};

class StackedPanelTest : public PanelKeysTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackedPanelTest, aPanelOpenedUnderAnotherLeavesTheFocusOnTop)
{
    confirmByKeys();
    press(GetParam().first);
    settle();
    // The same button is expected before and after the second panel opens, so any move of the
    // focus fails the test.
    ASSERT_EQ(focused(), QString::fromLatin1(GetParam().button));
    press(GetParam().second);
    settle();
    // Without this the test would pass when the second panel never opened. A widget covered by
    // another still counts as visible to Qt, so the check holds for the panel underneath.
    ASSERT_TRUE(control(QString::fromLatin1(GetParam().under))->isVisible());
    EXPECT_EQ(focused(), QString::fromLatin1(GetParam().button));
}

// Which panel is on top does not follow from which opened last: How to Play stays above About and
// Play Options, and About above the high scores, though the lower one is opened second in each
// row.
const StackCase stackCases[] = {
    {"AboutUnderHowToPlay", "F1", "F10, Right, Right, Right, Return", "abt", "Command3D2"},
    {"ScoresUnderAbout", "F10, Right, Right, Right, Return", "Ctrl+H", "highscores", "Command2"},
    {"PlayersUnderHowToPlay", "F1", "Ctrl+P", "Playoptions", "Command3D2"},
};

INSTANTIATE_TEST_SUITE_P(Panels, StackedPanelTest, ::testing::ValuesIn(stackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelKeysTest, closingOneOfTwoPanelsGivesTheFocusToTheOther)
{
    confirmByKeys();
    press("F1");
    ASSERT_EQ(focused(), QStringLiteral("Command3D2"));
    press("F10, Right, Right, Right, Return");
    settle();
    ASSERT_TRUE(control(QStringLiteral("abt"))->isVisible());
    ASSERT_EQ(focused(), QStringLiteral("Command3D2"));
    press("Escape"); // How to Play, the topmost
    EXPECT_FALSE(control(QStringLiteral("how"))->isVisible());
    // About was opened second but lay underneath, so it gets the focus only now; the next Escape
    // closes it and leads back to the cup.
    EXPECT_EQ(focused(), QStringLiteral("Command2"));
    press("Escape");
    EXPECT_FALSE(control(QStringLiteral("abt"))->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

TEST_F(PanelKeysTest, aPanelOpenedOverAnotherTakesTheFocusFromIt)
{
    confirmByKeys();
    press("F10, Right, Right, Right, Return");
    settle();
    ASSERT_EQ(focused(), QStringLiteral("Command2"));
    // F1 opens the panel directly, with no menu to close first, so the focus is checked without
    // settle().
    press("F1");
    EXPECT_EQ(focused(), QStringLiteral("Command3D2"));
    press("Escape");
    EXPECT_EQ(focused(), QStringLiteral("Command2"));
}

TEST_F(PanelKeysTest, closingAboutOverPlayOptionsGivesTheFocusToPlayOptions)
{
    confirmByKeys();
    press("Ctrl+P");
    ASSERT_EQ(focused(), QStringLiteral("Command3D1"));
    press("F10, Right, Right, Right, Return");
    settle();
    ASSERT_EQ(focused(), QStringLiteral("Command2"));
    // Presses the focused button, so About is closed here by its own button and not by Escape as
    // in the tests above.
    press("Space");
    EXPECT_EQ(focused(), QStringLiteral("Command3D1"));
}

// The last Escape out of the menus goes back where F10 came from; from a die, to that die, not
// to the one beside it as when a die goes into the cup.
struct EscapeCase {
    const char* name;
    const char* keys; // on the board, before F10
    const char* focus;
};

class MenuEscapeTest : public PanelKeysTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(MenuEscapeTest, theLastEscapeOutOfTheMenusGoesBackWhereF10CameFrom)
{
    confirmByKeys();
    // Set for both cases, though only the row that presses R rolls the dice.
    random->throwFaces({1, 2, 3, 4, 5});
    if (*GetParam().keys != '\0') {
        press(GetParam().keys);
    }
    ASSERT_EQ(focused(), QString::fromLatin1(GetParam().focus));
    press("F10");
    // Two Escapes are needed to leave the menus, each given time to settle; the focus is looked at
    // only after the second.
    press("Escape");
    settle();
    press("Escape");
    settle();
    EXPECT_EQ(focused(), QString::fromLatin1(GetParam().focus));
}

// The empty keys leave the focus on the cup. In the other row R rolls, Tab goes from the cup to
// die1 and Right to die2, so die2 must have the focus both before F10 and after the last Escape.
const EscapeCase escapeCases[] = {
    {"FromTheCup", "", "cup"},
    {"FromADie", "R, Tab, Right", "die2"},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuEscapeTest, ::testing::ValuesIn(escapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelKeysTest, afterTheOverviewTheFocusIsBackOnTheBoard)
{
    confirmByKeys();
    // Left wraps from File to Help, and Return runs its first item, Brief Overview.
    press("F10, Left, Return");
    settle();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

TEST_F(PanelKeysTest, shiftF1ShowsEveryKeyOnceInAMessageBox)
{
    confirmByKeys();
    press("Shift+F1");
    ASSERT_EQ(messages.size(), 1U);
    // The whole text is compared, line breaks included, so a key added to or dropped from the box
    // must be changed here too.
    EXPECT_EQ(messages[0],
              QStringLiteral("Tab: cup, dice, scorecard. Arrows: move. Space or Enter: press.\n"
                             "R: roll.\n"
                             "1 to 5: that die into the cup.\n"
                             "D: the dice.\n"
                             "S: the open rows.\n"
                             "T: total and rolls left.\n"
                             "Control B: dice back.\n"
                             "Control Z: take back the score.\n"
                             "Control N: restart.\n"
                             "Control H: high scores.\n"
                             "Control P: players.\n"
                             "F1: how to play.\n"
                             "Shift F1: these keys.\n"
                             "F10: the menus.\n"
                             "Escape: close About or How to Play.\n"
                             "Control Q: quit."));
}

TEST_F(PanelKeysTest, upAndDownWalkTheDiceAsLeftAndRightDo)
{
    confirmByKeys();
    random->throwFaces({1, 2, 3, 4, 5});
    press("R, Tab");
    ASSERT_EQ(focused(), QStringLiteral("die1"));
    // From die1 two Downs lead to die3, and the Up after them back to die2.
    press("Down, Down");
    EXPECT_EQ(focused(), QStringLiteral("die3"));
    press("Up");
    EXPECT_EQ(focused(), QStringLiteral("die2"));
}

TEST_F(PanelKeysTest, enterInTheNameBoxIsOkay)
{
    // Play Options is still up from the start, with the focus in the name box. Eight Backspaces
    // from the end clear the eight characters of "Player 1".
    press("End, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, Backspace, "
          "Backspace");
    press("C, L, E, O");
    ASSERT_EQ(focused(), QStringLiteral("Text1"));
    press("Return");
    EXPECT_FALSE(control(QStringLiteral("Playoptions"))->isVisible());
    // The letters were pressed without Shift, so the name comes out in small letters.
    EXPECT_EQ(state().playerName, std::optional<std::string>("cleo"));
    EXPECT_EQ(focused(), QStringLiteral("cup"));
}

// Play Options opened again puts the focus on Okay, whose description tells the name in the
// box: as left at the start, as typed, or none.
struct NameCase {
    const char* name;
    const char* keys; // in the name box at the start, before Okay
    const char* typed;
    const char* described;
};

// Does not confirm at once as most tests here do: the name must be edited while the box still has
// the focus from the start.
class NameInTheBoxTest : public PanelKeysTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameInTheBoxTest, playOptionsOpenedAgainTellsTheNameInTheBox)
{
    if (*GetParam().keys != '\0') {
        press(GetParam().keys);
    }
    // Typed as text, which keeps the capital of "Cleo"; an empty string types nothing.
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(GetParam().typed));
    confirmByKeys();
    press("Ctrl+P");
    ASSERT_EQ(focused(), QStringLiteral("Command3D1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control(QStringLiteral("Command3D1")))
                  ->text(QAccessible::Description),
              QString::fromLatin1(GetParam().described));
}

// Ctrl+A selects the name given at the start, so typing replaces it: "Player 1" becomes "Cleo".
// With Backspace instead the box is left empty, and the description says so in a word.
const NameCase nameCases[] = {
    {"AsAtTheStart", "", "", "Player 1's Name: Player 1"},
    {"Typed", "Ctrl+A", "Cleo", "Player 1's Name: Cleo"},
    {"None", "Ctrl+A, Backspace", "", "Player 1's Name: empty"},
};

INSTANTIATE_TEST_SUITE_P(Names, NameInTheBoxTest, ::testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelKeysTest, aPlaceOfTheTableIsReadOnceAndAnEmptyOneShort)
{
    confirmByKeys();
    // The total returned here is the one that must turn up in the first place of the table below.
    EXPECT_EQ(playWholeGameByKeys(), 210);
    const auto named = [this](const char* name) {
        return QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)))
            ->text(QAccessible::Name);
    };
    EXPECT_EQ(named("high(0)"), QStringLiteral("Place 1: Player 1, 210"));
    // The score is already in the name of high(0), so its own label has no name; otherwise 210
    // would be read twice. Controls count from 0 and places from 1, so high(1) is Place 2.
    EXPECT_EQ(named("scores(0)"), QString());
    EXPECT_EQ(named("high(1)"), QStringLiteral("Place 2: empty"));
    EXPECT_EQ(focused(), QStringLiteral("Command1"));
}

} // namespace

} // namespace quintor::testing
