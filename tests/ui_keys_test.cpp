// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/qt_text.h"
#include "ui_keyboard.h"

#include <QLineEdit>
#include <QMenu>
#include <functional>

namespace quintor::testing {

namespace {

// Each key of the game, pressed on a board where the first roll of the game showed 6, 6, 6,
// 2, 1 and the focus is on the cup; and what the key must have done.
class GameKeyTest;
// GameKeyTest is only declared at this point, because the check takes it by reference while the
// class itself needs KeyCase as its parameter type. The keys go to press(), which splits them at a
// comma and a space, and the check runs once, after the last of them.
struct KeyCase {
    const char* name;
    const char* keys;
    std::function<void(GameKeyTest&)> check;
};

// press() and focused() are protected in KeyboardTest. The checks are lambdas outside the class,
// so the using-declarations make what they need public.
class GameKeyTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {
  public:
    using KeyboardTest::board;
    using KeyboardTest::caption;
    using KeyboardTest::control;
    using KeyboardTest::focused;
    using KeyboardTest::messages;
    using KeyboardTest::press;
    using KeyboardTest::quits;
    using KeyboardTest::random;
    using KeyboardTest::state;
};

// isVisible() is also false when a parent is hidden, so this tells what the player can see, not
// just the control's own flag.
[[nodiscard]] bool shown(const GameKeyTest& test, const char* name)
{
    return test.control(QString::fromLatin1(name))->isVisible();
}

TEST_P(GameKeyTest, worksAsItsClickOrMenuItem)
{
    confirmByKeys();
    random->throwFaces({6, 6, 6, 2, 1});
    press("Space");
    // The cases count their Tabs from the cup: one to the dice, a second to the scorecard's top
    // row. A wrong start would send their keys elsewhere, so the test ends here.
    ASSERT_EQ(focused(), QStringLiteral("cup"));
    ASSERT_EQ(state().rollNumber, 2);
    // The first roll holds no 5, so a die that shows 5 afterwards must have been rolled again by
    // the keys under test.
    random->throwFaces({5, 5, 5, 5, 5});
    press(GetParam().keys);
    GetParam().check(*this);
}

const KeyCase keyCases[] = {
    {"R", "R",
     [](GameKeyTest& t) {
         // Every die is on the board: the roll is refused as a click on the cup is.
         ASSERT_EQ(t.messages.size(), 1U);
         EXPECT_EQ(t.messages[0], QStringLiteral("No dice in the cup!"));
     }},
    {"ThreeThenR", "3, R",
     [](GameKeyTest& t) {
         // The counter stood at 2 after the first roll, so 3 means one more roll. Only die 3 was
         // in the cup and turns to 5; die 1 keeps its 6.
         EXPECT_EQ(t.state().rollNumber, 3);
         EXPECT_EQ(t.state().faceValue(3), 5);
         EXPECT_EQ(t.state().faceValue(1), 6);
     }},
    {"ControlR", "1, Ctrl+R", [](GameKeyTest& t) { EXPECT_EQ(t.state().faceValue(1), 5); }},
    {"Five", "5",
     [](GameKeyTest& t) {
         EXPECT_TRUE(t.state().inCup(5));
         EXPECT_FALSE(shown(t, "die5"));
         // Its neighbour stays on the board: the digit moves its own die only.
         EXPECT_FALSE(t.state().inCup(4));
     }},
    {"DiceBack", "2, 4, Ctrl+B",
     [](GameKeyTest& t) {
         EXPECT_FALSE(t.state().inCup(2));
         EXPECT_FALSE(t.state().inCup(4));
         EXPECT_TRUE(shown(t, "die2"));
     }},
    {"UndoScore", "Tab, Tab, Space, Ctrl+Z",
     [](GameKeyTest& t) {
         EXPECT_EQ(t.caption(QStringLiteral("quintor")), QString());
         EXPECT_EQ(t.caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
         EXPECT_FALSE(t.state().used[Row::Quintor]);
     }},
    {"Restart", "Tab, Tab, End, Space, Ctrl+N",
     [](GameKeyTest& t) {
         EXPECT_EQ(t.caption(QStringLiteral("choice")), QString());
         EXPECT_EQ(t.caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
     }},
    {"HighScores", "Ctrl+H",
     [](GameKeyTest& t) {
         EXPECT_TRUE(shown(t, "highscores"));
         // The focus moves into the panel, so that Space or Enter can close it without the mouse.
         EXPECT_EQ(t.focused(), QStringLiteral("Command1"));
     }},
    {"Players", "Ctrl+P",
     [](GameKeyTest& t) {
         EXPECT_TRUE(shown(t, "Playoptions"));
         // During a game the focus goes to the button, not to the name box as when the window
         // opens.
         EXPECT_EQ(t.focused(), QStringLiteral("Command3D1"));
     }},
    {"HowToPlay", "F1",
     [](GameKeyTest& t) {
         EXPECT_TRUE(shown(t, "how"));
         EXPECT_EQ(t.focused(), QStringLiteral("Command3D2"));
     }},
    {"EscapeClosesHowToPlay", "F1, Escape",
     [](GameKeyTest& t) {
         EXPECT_FALSE(shown(t, "how"));
         // The cover has to go with the panel, or the board would stay blocked.
         EXPECT_FALSE(shown(t, "blocker"));
         EXPECT_EQ(t.focused(), QStringLiteral("cup"));
     }},
    {"EscapeLeavesPlayOptionsUp", "Ctrl+P, Escape",
     [](GameKeyTest& t) { EXPECT_TRUE(shown(t, "Playoptions")); }},
    {"EscapeLeavesHighScoresUp", "Ctrl+H, Escape",
     [](GameKeyTest& t) { EXPECT_TRUE(shown(t, "highscores")); }},
    {"RollRefusedWhileAPanelIsUp", "F1, 1, R",
     [](GameKeyTest& t) {
         EXPECT_EQ(t.state().rollNumber, 2);
         EXPECT_FALSE(t.state().inCup(1));
         // On a free board R with an empty cup brings a message. Under a panel the digit and the R
         // do nothing at all, so not even that message may come.
         EXPECT_TRUE(t.messages.empty());
     }},
    {"RestartWhileAPanelIsUp", "Tab, Tab, Space, F1, Ctrl+N",
     [](GameKeyTest& t) {
         EXPECT_EQ(t.caption(QStringLiteral("quintor")), QString());
         EXPECT_TRUE(shown(t, "how"));
     }},
    {"Quit", "Ctrl+Q",
     [](GameKeyTest& t) {
         ASSERT_EQ(t.messages.size(), 1U);
         EXPECT_EQ(t.messages[0], QStringLiteral("Thanks for playing!"));
         EXPECT_EQ(t.quits, 1);
     }},
    {"MenuBar", "F10",
     [](GameKeyTest& t) {
         const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         // Fatal, because the menu is dereferenced next and is null when no popup is open.
         ASSERT_NE(menu, nullptr);
         EXPECT_EQ(menu->objectName(), QStringLiteral("mnu_file"));
         // The first Escape closes the menu, the second takes the keyboard out of the menu bar, so
         // no popup is left open behind the test.
         t.press("Escape");
         t.press("Escape");
     }},
};

INSTANTIATE_TEST_SUITE_P(Keys, GameKeyTest, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a new case needs a unique name without
                             // spaces.
                             return std::string(info.param.name);
                         });

class NameBoxKeyTest : public KeyboardTest {};

TEST_F(NameBoxKeyTest, lettersAndDigitsTypedInTheNameBoxAreTheNamesNotKeysOfTheGame)
{
    auto* name = control<QLineEdit>(QStringLiteral("Text1"));
    ASSERT_EQ(focused(), QStringLiteral("Text1"));
    // With the old name selected, the first letter replaces it instead of being added to it.
    name->selectAll();
    press("R, D, 2, S, T");
    // The keys are sent without Shift, so the letters arrive in lower case.
    EXPECT_EQ(name->text(), QStringLiteral("rd2st"));
    EXPECT_TRUE(control(QStringLiteral("Playoptions"))->isVisible());
}

} // namespace

} // namespace quintor::testing
