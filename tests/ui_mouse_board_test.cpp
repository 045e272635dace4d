// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/click_target.h"
#include "ui_window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <functional>

namespace quintor::testing {

namespace {

// A whole game played with the mouse alone in the active window, the board looked at after
// every step.  Set QUINTOR_BOARD_GRABS to a directory to keep the pictures, numbered, so that
// the board of two builds can be compared picture by picture.
class MouseOnlyBoardTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A steady text cursor, so that two pictures of the same board are the same.
        QApplication::setCursorFlashTime(0);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void look(const char* step)
    {
        SCOPED_TRACE(step);
        QApplication::processEvents();
        const QImage seen = window->grab().toImage();
        for (const ClickTarget* target : window->findChildren<ClickTarget*>()) {
            EXPECT_FALSE(target->showsFocus()) << target->objectName().toStdString();
        }
        EXPECT_FALSE(window->testAttribute(Qt::WA_KeyboardFocusChange));
        // Wherever the focus went, the board looks as if no control had it.
        if (QWidget* focused = QApplication::focusWidget();
            focused != nullptr && qobject_cast<ClickTarget*>(focused)) {
            focused->clearFocus();
            EXPECT_EQ(window->grab().toImage(), seen);
            focused->setFocus(Qt::OtherFocusReason);
        }
        const QString keep = qEnvironmentVariable("QUINTOR_BOARD_GRABS");
        if (!keep.isEmpty()) {
            seen.save(QDir(keep).filePath(QStringLiteral("%1-%2.png")
                                              .arg(looked_++, 2, 10, QLatin1Char('0'))
                                              .arg(QString::fromLatin1(step))));
        }
    }

  private:
    int looked_ = 0;
};

TEST_F(MouseOnlyBoardTest, aGamePlayedWithTheMouseShowsNoFocusOnTheBoard)
{
    look("start");
    confirmPlayOptions();
    look("board");
    struct Turn {
        std::vector<int> first;
        int back; // a die put back into the cup, or 0
        const char* box;
    };
    const std::vector<Turn> turns{
        {{5, 5, 5, 5, 5}, 0, "quintor"}, {{2, 3, 4, 5, 1}, 5, "lg"},
        {{1, 2, 3, 4, 6}, 0, "sm"},      {{4, 4, 4, 4, 2}, 1, "fourkind"},
        {{3, 3, 2, 2, 2}, 0, "full"},    {{6, 6, 1, 2, 3}, 3, "sixs"},
        {{5, 5, 5, 1, 1}, 0, "fives"},   {{4, 4, 1, 1, 1}, 2, "fours"},
        {{3, 3, 3, 3, 1}, 0, "threes"},  {{2, 1, 1, 1, 1}, 4, "twos"},
        {{1, 1, 6, 6, 6}, 0, "ones"},    {{6, 6, 6, 5, 5}, 0, "choice"},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.box);
        rollOnto(turn.first);
        look("rolled");
        if (turn.back != 0) {
            click(QStringLiteral("die%1").arg(turn.back));
            look("back");
            rollOnto({6});
            look("again");
        }
        click(QString::fromLatin1(turn.box));
        look(turn.box);
    }
    look("scores");
    click(QStringLiteral("Command1"));
    look("newgame");
    trigger(QStringLiteral("mnu_about"));
    look("about");
    click(QStringLiteral("Command2"));
    look("aboutclosed");
    trigger(QStringLiteral("mnu_players"));
    look("players");
    click(QStringLiteral("Command3D1"));
    look("playersclosed");
    rollOnto({1, 2, 3, 4, 5});
    trigger(QStringLiteral("mnu_howplay"));
    look("howtoplay");
    click(QStringLiteral("Command3D2"));
    look("end");
}

} // namespace

} // namespace quintor::testing
