// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ss_option.h"
#include "ui_window.h"

#include <QLineEdit>

namespace quintor::testing {

namespace {

class PanelTest : public WindowTest {
  protected:
    [[nodiscard]] int stackIndex(const char* name) const
    {
        return static_cast<int>(
            window->board()->children().indexOf(control(QString::fromLatin1(name))));
    }
};

TEST_F(PanelTest, playOptionsOkayUncoversTheBoardAndKeepsTheNameAsTyped)
{
    auto* name = control<QLineEdit>(QStringLiteral("Text1"));
    EXPECT_EQ(name->text(), QStringLiteral("Player 1"));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Ann, the 2nd"));
    confirmPlayOptions();
    EXPECT_FALSE(control(QStringLiteral("Playoptions"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_EQ(state().playerName, std::optional<std::string>("Ann, the 2nd"));
}

TEST_F(PanelTest, anEmptiedNameBoxGivesTheEmptyName)
{
    control<QLineEdit>(QStringLiteral("Text1"))->clear();
    confirmPlayOptions();
    EXPECT_EQ(state().playerName, std::optional<std::string>(""));
}

TEST_F(PanelTest, onePlayerIsSelectedFromTheStartAndStaysSelected)
{
    auto* option = control<SSOption>(QStringLiteral("op1"));
    EXPECT_TRUE(option->isChecked());
    click(option);
    EXPECT_TRUE(option->isChecked());
    EXPECT_TRUE(control(QStringLiteral("Text1"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("Playoptions"))->isVisible());
}

TEST_F(PanelTest, tabGoesFromTheNameBoxToTheOptionToOkay)
{
    const QWidget* name = control(QStringLiteral("Text1"));
    EXPECT_EQ(name->nextInFocusChain(), control(QStringLiteral("op1")));
    EXPECT_EQ(control(QStringLiteral("op1"))->nextInFocusChain(),
              control(QStringLiteral("Command3D1")));
}

TEST_F(PanelTest, playersReopensThePanelWithTheNameGivenAndOkayHasTheFocus)
{
    auto* name = control<QLineEdit>(QStringLiteral("Text1"));
    name->setText(QStringLiteral("Bea"));
    confirmPlayOptions();
    rollOnto({1, 2, 3, 4, 5});
    const GameState before = state();
    trigger(QStringLiteral("mnu_players"));
    EXPECT_TRUE(control(QStringLiteral("Playoptions"))->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Bea"));
    EXPECT_EQ(window->focusWidget(), control(QStringLiteral("Command3D1")));
    confirmPlayOptions();
    EXPECT_EQ(state(), before);
}

TEST_F(PanelTest, aboutOpensAbovePlayOptionsAndItsOkayUncoversTheBoardBelowIt)
{
    trigger(QStringLiteral("mnu_about"));
    EXPECT_GT(stackIndex("abt"), stackIndex("Playoptions"));
    // What the player sees at the middle of About is About, not Play Options.
    const QWidget* about = control(QStringLiteral("abt"));
    const QWidget* seen = window->board()->childAt(about->geometry().center());
    EXPECT_TRUE(seen == about || about->isAncestorOf(seen));
    click(QStringLiteral("Command2"));
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("Playoptions"))->isVisible());
    // The board is free even so: the cup rolls.
    rollOnto({1, 2, 3, 4, 5});
    EXPECT_EQ(state().rollNumber, 2);
}

TEST_F(PanelTest, playOptionsOpenedWhileAboutIsUpStaysBelowIt)
{
    confirmPlayOptions();
    trigger(QStringLiteral("mnu_about"));
    trigger(QStringLiteral("mnu_players"));
    EXPECT_GT(stackIndex("abt"), stackIndex("Playoptions"));
    EXPECT_TRUE(control(QStringLiteral("abt"))->isVisible());
}

TEST_F(PanelTest, gameOnClosesHowToPlayAndLeavesTheTurnAsItWas)
{
    confirmPlayOptions();
    rollOnto({3, 3, 3, 1, 2});
    const GameState before = state();
    trigger(QStringLiteral("mnu_howplay"));
    EXPECT_GT(stackIndex("how"), stackIndex("abt"));
    click(QStringLiteral("Command3D2"));
    EXPECT_FALSE(control(QStringLiteral("how"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_EQ(state(), before);
}

TEST_F(PanelTest, highScoresOkayStartsANewGame)
{
    confirmPlayOptions();
    rollOnto({6, 6, 6, 6, 6});
    click(QStringLiteral("quintor"));
    trigger(QStringLiteral("mnu_scores"));
    click(QStringLiteral("Command1"));
    EXPECT_FALSE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_EQ(caption(QStringLiteral("quintor")), QString());
    EXPECT_TRUE(state().newGamePending);
}

TEST_F(PanelTest, everyPanelIsCentredAnewEachTimeItOpens)
{
    const Size outer = twipsSize(window->frameGeometry().size());
    struct Case {
        const char* command;
        const char* panel;
        Size size;
    };
    for (const Case& c : std::vector<Case>{{"mnu_howplay", "how", {6255, 5055}},
                                           {"mnu_about", "abt", {3375, 2895}},
                                           {"mnu_scores", "highscores", {4935, 3135}}}) {
        SCOPED_TRACE(c.command);
        trigger(QString::fromLatin1(c.command));
        EXPECT_EQ(control(QString::fromLatin1(c.panel))->pos(),
                  QPoint(pixels(centred(outer.width, c.size.width)),
                         pixels(centred(outer.height, c.size.height))));
    }
}

} // namespace

} // namespace quintor::testing
