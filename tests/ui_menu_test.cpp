// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"
#include "ui_window.h"

#include <QFontInfo>
#include <QMenu>

namespace quintor::testing {

namespace {

// Checks the window's menu bar against an expected tree held as data, then runs the commands and
// looks at what they change. One test walks the tree beside the live actions, position by
// position; another reads the font of the menus and of a message box. The others mostly fire a
// command by its object name through trigger() and read the outcome from the fixture: recorded
// messages, the count of quits, captions and which controls are visible. Tests that score dice or
// open panels call confirmPlayOptions() first, and new menu entries must be added to the tree in
// their place.
struct Item {
    QString text;
    QString name;
};

// The text is compared with both the action's text and its menu's title, and the name with both
// object names, so an entry and its menu share the two.
struct Entry {
    QString text;
    QString name;
    std::vector<Item> items; // none: the entry is a command itself
};

// Built on the first call and handed out by reference, so the entries stay valid during the walk.
// Order counts, as entries are matched by position.
const std::vector<Entry>& menuTree()
{
    static const std::vector<Entry> tree{
        {"File",
         "mnu_file",
         {{"Quit", "mnu_quit"}, {"Restart", "mnu_restart"}, {"Scores", "mnu_scores"}}},
        {"Oops!",
         "mnu_oops",
         {{"I checked the wrong score.", "mnu_undoscore"},
          {"Give me my dice back!", "mnu_undodice"}}},
        {"Options", "mnu_options", {{"Players", "mnu_players"}}},
        {"About", "mnu_about", {}},
        {"Help", "mnu_help", {{"Brief Overview", "mnu_overview"}, {"How to Play", "mnu_howplay"}}},
    };
    return tree;
}

// Uses EXPECT alone, so one wrong property does not hide the others and the caller's walk goes on.
void expectPlainCommand(const QAction* action, const QString& text, const QString& name)
{
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(action->text(), text);
    EXPECT_EQ(action->objectName(), name);
    EXPECT_FALSE(action->text().contains(QLatin1Char('&')));
    EXPECT_TRUE(action->shortcuts().isEmpty());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
    EXPECT_FALSE(action->isCheckable());
}

class MenuTest : public WindowTest {};

TEST_F(MenuTest, menuBarHoldsTheGamesTreeInOrderWithoutShortcutsOrAccessLetters)
{
    const QList<QAction*> top = window->menuBar()->actions();
    // Must stop the test on a mismatch: the loop indexes the bar by the tree's positions and would
    // read past the end of a shorter one.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(menuTree().size()));
    for (std::size_t i = 0; i < menuTree().size(); ++i) {
        const Entry& entry = menuTree()[i];
        const QAction* action = top[static_cast<qsizetype>(i)];
        expectPlainCommand(action, entry.text, entry.name);
        QMenu* menu = action->menu();
        // True on both sides for About, false on both for File. Past this check a null menu can
        // only belong to an entry without items, so skipping it loses nothing.
        ASSERT_EQ(menu == nullptr, entry.items.empty()) << entry.text.toStdString();
        if (menu == nullptr) {
            continue;
        }
        EXPECT_EQ(menu->objectName(), entry.name);
        EXPECT_EQ(menu->title(), entry.text);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(entry.items.size()));
        for (std::size_t j = 0; j < entry.items.size(); ++j) {
            expectPlainCommand(items[static_cast<qsizetype>(j)], entry.items[j].text,
                               entry.items[j].name);
        }
    }
}

// Left to the desktop's default, a system with only the board's faces sets them in a
// typewriter face; message boxes and drop-downs are windows and take no font from the board.
TEST_F(MenuTest, menusAndMessageBoxesAreSetInTheBoardsPlainSansFace)
{
    const auto expectPlainSans = [](const QWidget* widget, const char* what) {
        SCOPED_TRACE(what);
        // QFontInfo tells the font really matched, where widget->font() tells only the one asked
        // for; a missing face replaced by another is noticed here.
        const QFontInfo shown(widget->font());
        EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
        EXPECT_FALSE(shown.bold());
        EXPECT_EQ(shown.pixelSize(), 12);
    };
    expectPlainSans(window->menuBar(), "menu bar");
    for (const QAction* action : window->menuBar()->actions()) {
        if (action->menu() != nullptr) {
            expectPlainSans(action->menu(), qPrintable(action->text()));
        }
    }
    const MessageBox box(QStringLiteral("Thanks for playing!"), window.get());
    expectPlainSans(&box, "message box");
    // The search goes down through all descendants, as a part inside the box may carry a font of
    // its own.
    for (const QWidget* part : box.findChildren<QWidget*>()) {
        expectPlainSans(part, qPrintable(part->objectName()));
    }
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Orvel's Quintor"));
    EXPECT_EQ(box.text(), QStringLiteral("Thanks for playing!"));
}

TEST_F(MenuTest, quitThanksThePlayerThenEnds)
{
    trigger(QStringLiteral("mnu_quit"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], QStringLiteral("Thanks for playing!"));
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuTest, briefOverviewShowsTheFreewareNoticeAndChangesNothing)
{
    // A copy taken before the command, so the later comparison is between two separate states.
    const Board before = board();
    trigger(QStringLiteral("mnu_overview"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0],
              QStringLiteral("Orvel's Quintor is freeware.  You are welcome to copy it and share "
                             "it with your friends.  If it brings you a smile, the note at the top "
                             "left of the board tells how to help, and the address on its right is "
                             "where to write."));
    EXPECT_EQ(board(), before);
    EXPECT_EQ(quits, 0);
}

TEST_F(MenuTest, restartEmptiesTheCardAndLeavesAnOpenPanelUp)
{
    confirmPlayOptions();
    rollOnto({6, 6, 6, 6, 6});
    click(QStringLiteral("quintor"));
    // Opened before the restart, so that the last two checks can tell a panel left up from one
    // that was closed.
    trigger(QStringLiteral("mnu_scores"));
    trigger(QStringLiteral("mnu_restart"));
    // An unscored row has an empty caption, not a zero; only the total goes back to 0.
    EXPECT_EQ(caption(QStringLiteral("quintor")), QString());
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
    EXPECT_TRUE(control(QStringLiteral("highscores"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("blocker"))->isVisible());
}

TEST_F(MenuTest, oopsCommandsTakeBackTheScoreAndTheDice)
{
    confirmPlayOptions();
    rollOnto({2, 2, 3, 4, 5});
    click(QStringLiteral("twos"));
    trigger(QStringLiteral("mnu_undoscore"));
    EXPECT_EQ(caption(QStringLiteral("twos")), QString());
    EXPECT_EQ(caption(QStringLiteral("Scorelabel")), QStringLiteral("0"));
    // Dice are named from 1, so the loop runs from die1 through diceCount. All must show again
    // before die2 can be clicked below.
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_TRUE(control(QStringLiteral("die%1").arg(k))->isVisible());
    }
    click(QStringLiteral("die2"));
    EXPECT_FALSE(control(QStringLiteral("die2"))->isVisible());
    trigger(QStringLiteral("mnu_undodice"));
    EXPECT_TRUE(control(QStringLiteral("die2"))->isVisible());
    // Being visible is not enough: the die must also stand at its place on the board, and the game
    // state must agree.
    EXPECT_EQ(control(QStringLiteral("die2"))->y(), pixels(dieCupTop));
    EXPECT_FALSE(state().inCup(2));
}

TEST_F(MenuTest, panelCommandsOpenTheirPanelsOverACoveredBoard)
{
    struct Case {
        const char* command;
        const char* panel;
    };
    confirmPlayOptions();
    // No panel is closed between cases, so from the second on each opens with the earlier ones
    // still up.
    for (const Case& c : std::vector<Case>{{"mnu_scores", "highscores"},
                                           {"mnu_about", "abt"},
                                           {"mnu_howplay", "how"},
                                           {"mnu_players", "Playoptions"}}) {
        SCOPED_TRACE(c.command);
        trigger(QString::fromLatin1(c.command));
        EXPECT_TRUE(control(QString::fromLatin1(c.panel))->isVisible());
        EXPECT_TRUE(control(QStringLiteral("blocker"))->isVisible());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuTest, closingTheWindowEndsWithoutAMessage)
{
    // Closing does not go through the quit command, so quits stays 0; the program's end is left to
    // Qt, which quits when the last window closes.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
}

} // namespace

} // namespace quintor::testing
