// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/appearance.h"
#include "ui/layout/design.h"
#include "ui/widgets/option_button.h"
#include "ui/widgets/text_box.h"
#include "ui_keyboard.h"
#include "ui_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <algorithm>
#include <fstream>

namespace quintor::testing {

namespace {

// Drives the panels that open over the game board by menu commands, clicks and typed keys, then
// checks what is visible, what has the focus and what the game state holds. Play Options is
// already up when a test begins, so a test that needs it gone calls confirmPlayOptions first.
// Controls are found by name, and panels are compared by their place among the board's children.
// The last two tests look at painted pixels instead: one grabs the whole window, the other writes
// score files and paints a single label by itself.
class PanelTest : public WindowTest {
  protected:
    // Qt paints sibling widgets in the order of their parent's child list, so of two overlapping
    // panels the one with the higher index is in front. Hidden panels keep their place in the
    // list. A control that is not a direct child of the board gives -1.
    [[nodiscard]] int stackIndex(const char* name) const
    {
        return static_cast<int>(
            window->board()->children().indexOf(control(QString::fromLatin1(name))));
    }
};

// The name box draws with a style of its own, which goes with the box instead of outliving it
// for as long as the application lives.
TEST(TextBoxTest, theBoxsOwnStyleGoesWithTheBox)
{
    QWidget panel;
    auto* box = new TextBox(QStringLiteral("Player 1"), &panel);
    const QPointer<QStyle> style = box->style();
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(style->name().toLower(), QStringLiteral("fusion"));
    EXPECT_NE(style.data(), QApplication::style());
    delete box;
    EXPECT_TRUE(style.isNull());
}

TEST_F(PanelTest, playOptionsOkayUncoversTheBoardAndKeepsTheNameAsTyped)
{
    auto* name = control<QLineEdit>(QStringLiteral("Text1"));
    EXPECT_EQ(name->text(), QStringLiteral("Player 1"));
    // keyClicks types into the text already there, so the default name has to go first.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Ann, the 2nd"));
    confirmPlayOptions();
    EXPECT_FALSE(control(QStringLiteral("Playoptions"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("blocker"))->isVisible());
    EXPECT_EQ(state().playerName, std::optional<std::string>("Ann, the 2nd"));
}

// However the panel gives the name box the focus, a name typed replaces the one it holds.
struct NameBoxFocusCase {
    const char* name;
    const char* keys; // before the name is typed, "" for none
    bool givenAgain;  // the focus taken away and given back to the box by the panel
};

class NameBoxFocusTest : public KeyboardTest,
                         public ::testing::WithParamInterface<NameBoxFocusCase> {};

TEST_P(NameBoxFocusTest, aNameTypedReplacesTheOneInTheBox)
{
    const NameBoxFocusCase& c = GetParam();
    auto* box = control<QLineEdit>(QStringLiteral("Text1"));
    ASSERT_EQ(focused(), QStringLiteral("Text1"));
    if (*c.keys != '\0') {
        press(c.keys);
    }
    if (c.givenAgain) {
        box->setCursorPosition(3);
        control(QStringLiteral("Command3D1"))->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::OtherFocusReason);
    }
    ASSERT_EQ(focused(), QStringLiteral("Text1"));
    press("R, I, T, A, Enter"); // typed as the letters alone give them
    EXPECT_EQ(state().playerName, std::optional<std::string>("rita"));
}

const NameBoxFocusCase nameBoxFocusCases[] = {
    {"AtTheStart", "", false},
    {"BackByShiftTab", "Tab, Shift+Tab", false},
    {"GivenAgainByThePanel", "", true},
};

INSTANTIATE_TEST_SUITE_P(Focus, NameBoxFocusTest, ::testing::ValuesIn(nameBoxFocusCases),
                         [](const ::testing::TestParamInfo<NameBoxFocusCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PanelTest, aClickInTheNameBoxPlacesTheCaretAndSelectsNothing)
{
    auto* box = control<QLineEdit>(QStringLiteral("Text1"));
    control(QStringLiteral("op1"))->setFocus(Qt::TabFocusReason);
    click(box);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
}

// Each control of Play Options with the focus, drawn as the mouse leaves it and as the keys
// do: the keys add the board's own focus mark, a closed line two pixels wide and nothing else,
// and the mouse adds nothing (no dotted rectangle of Qt's).
class FocusMarkTest : public KeyboardTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override
    {
        // The caret stays up rather than blinking between two pictures.
        QApplication::styleHints()->setCursorFlashTime(0);
        KeyboardTest::SetUp();
    }
    void TearDown() override
    {
        KeyboardTest::TearDown();
        QApplication::styleHints()->setCursorFlashTime(1000);
    }

    [[nodiscard]] QImage drawn(QWidget* widget, bool keysUsed) const
    {
        window->setAttribute(Qt::WA_KeyboardFocusChange, keysUsed);
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_P(FocusMarkTest, theKeysFocusShowsTheBoardsMarkAndNothingElse)
{
    const QString name = QString::fromLatin1(GetParam());
    QWidget* widget = control(name);
    const QImage unfocused = drawn(widget, true);
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(widget->hasFocus());
    const QImage byMouse = drawn(widget, false);
    const QImage byKeys = drawn(widget, true);
    if (name != QStringLiteral("Text1")) { // whose caret shows with the focus
        EXPECT_EQ(byMouse, unfocused) << "a focus mark without the keys";
    }
    ASSERT_EQ(byKeys.size(), byMouse.size());
    QRect marked;
    int changed = 0;
    int offMark = 0;
    for (int y = 0; y < byKeys.height(); ++y) {
        for (int x = 0; x < byKeys.width(); ++x) {
            if (byKeys.pixel(x, y) != byMouse.pixel(x, y)) {
                ++changed;
                marked |= QRect(x, y, 1, 1);
                offMark += byKeys.pixel(x, y) != colour(layout::focusMark).rgb();
            }
        }
    }
    ASSERT_FALSE(marked.isEmpty()) << "no focus mark";
    EXPECT_EQ(offMark, 0);
    // A closed ring two pixels wide: every pixel of it is the mark's, none inside it.
    constexpr int width = 2;
    int ring = 0;
    int wrong = 0;
    for (int y = marked.top(); y <= marked.bottom(); ++y) {
        for (int x = marked.left(); x <= marked.right(); ++x) {
            const bool onRing = x < marked.left() + width || x > marked.right() - width ||
                                y < marked.top() + width || y > marked.bottom() - width;
            ring += onRing ? 1 : 0;
            wrong += (byKeys.pixel(x, y) == colour(layout::focusMark).rgb()) != onRing ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "not a closed ring " << width << " pixels wide";
    EXPECT_EQ(changed, ring);
    if (auto* option = qobject_cast<OptionButton*>(widget)) {
        EXPECT_FALSE(marked.intersects(option->indicatorRect())) << "over the option's ring";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayOptions, FocusMarkTest,
                         ::testing::Values("Text1", "op1", "Command3D1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(PanelTest, anEmptiedNameBoxGivesTheEmptyName)
{
    control<QLineEdit>(QStringLiteral("Text1"))->clear();
    confirmPlayOptions();
    // An optional holding "" differs from an empty optional, so this fails if no name was recorded
    // at all.
    EXPECT_EQ(state().playerName, std::optional<std::string>(""));
}

TEST_F(PanelTest, onePlayerIsSelectedFromTheStartAndStaysSelected)
{
    auto* option = control<OptionButton>(QStringLiteral("op1"));
    EXPECT_TRUE(option->isChecked());
    // Clicking a checked option must not uncheck it, even with no other option to take over.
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
    // Taken after a roll, so a panel that reset the turn or the dice would show up as a
    // difference.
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
    // childAt returns the innermost visible child at the point, which may be a label or button
    // inside About, so an ancestor of the hit counts too.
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
    // Five sixes were put in this box before the scores were opened, so an empty caption shows
    // that the board was cleared.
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
        // The centring is worked out in twips from the window's outer size, frame included, and
        // turned into pixels last.
        EXPECT_EQ(control(QString::fromLatin1(c.panel))->pos(),
                  QPoint(pixels(centred(outer.width, c.size.width)),
                         pixels(centred(outer.height, c.size.height))));
    }
}

TEST_F(PanelTest, aClosingPanelHandsItsFocusToNoButtonOnAnotherPanel)
{
    struct Case {
        const char* under;  // the menu command of the panel left up
        const char* closer; // the command of the panel closed over it
        const char* button; // and its button
        const char* spared; // the button on the panel left up
    };
    for (const Case& c : {Case{"mnu_about", "mnu_howplay", "Command3D2", "Command2"},
                          Case{"mnu_scores", "mnu_about", "Command2", "Command1"},
                          Case{"mnu_players", "mnu_about", "Command2", "Command3D1"}}) {
        SCOPED_TRACE(c.button);
        trigger(QString::fromLatin1(c.under));
        trigger(QString::fromLatin1(c.closer));
        click(QString::fromLatin1(c.button));
        const QWidget* spared = control(QString::fromLatin1(c.spared));
        // A hidden button cannot have the focus, so the next check would mean nothing if this
        // panel had closed as well.
        ASSERT_TRUE(spared->isVisible());
        EXPECT_FALSE(spared->hasFocus());
        // Closes the panel left up, so that the next case does not start with it open.
        click(spared);
    }
}

// The bottom row of the first letter's ink, in window pixels.
[[nodiscard]] int firstLetterFoot(const QImage& shot, const QRect& area)
{
    // Stays -1 when no ink is found, which no real row can equal.
    int foot = -1;
    bool inLetter = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool inked = false;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(shot.pixel(x, y)) < 96) {
                inked = true;
                foot = std::max(foot, y);
            }
        }
        // The first clean column after ink ends the letter. With ink in columns 4 to 9 and column
        // 10 clean, the scan stops at 10, so the tail of the "y" in "Player" never lowers the
        // result.
        if (inLetter && !inked) {
            break;
        }
        inLetter = inLetter || inked;
    }
    return foot;
}

TEST_F(PanelTest, theNameBoxTextStandsOnTheLineOfItsCaption)
{
    // The letters alone, without the selection's highlight behind them.
    control<QLineEdit>(QStringLiteral("Text1"))->deselect();
    const QImage shot = window->grab().toImage();
    const auto inWindow = [this](const QWidget* widget, int inset) {
        return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size())
            .adjusted(inset, inset, -inset, -inset);
    };
    // Both texts begin "Player", so their first letters stand alike on a shared line.
    const int caption = firstLetterFoot(shot, inWindow(control(QStringLiteral("Label15")), 0));
    const int name = firstLetterFoot(shot, inWindow(control(QStringLiteral("Text1")), 3));
    ASSERT_GE(caption, 0);
    EXPECT_EQ(name, caption);
}

TEST_F(PanelTest, aNameTooLongForItsPlaceEndsInAnEllipsisAndIsKeptWhole)
{
    const std::string name(60, 'W');
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the menu command opens the scores.
    std::ofstream(dir / "names.dat") << '"' << name << "\",\"\",\"\",\"\",\"\"\r\n";
    std::ofstream(dir / "scores.dat") << "90,0,0,0,0\r\n";
    trigger(QStringLiteral("mnu_scores"));
    auto* place = control<BoardLabel>(QStringLiteral("high(0)"));
    // The label keeps the full text; only its painting is shortened.
    EXPECT_EQ(place->text(), QString::fromStdString(name));
    QImage alone(place->size(), QImage::Format_ARGB32);
    alone.fill(Qt::white);
    // DrawChildren alone leaves out the window background, so the white fill stays wherever the
    // label paints nothing.
    place->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    // No letter is cut at the right edge: the last columns stay clear, and the ellipsis
    // shows three separate dots at the end.
    const int right = alone.width() - 1;
    int inked = 0;
    for (int y = 0; y < alone.height(); ++y) {
        inked += qGray(alone.pixel(right, y)) < 128;
    }
    EXPECT_EQ(inked, 0);
    // elidedText returns a text that fits unchanged, so a last character other than "W" also
    // proves that 60 letters are too wide for the label.
    EXPECT_EQ(QFontMetrics(place->font())
                  .elidedText(place->text(), Qt::ElideRight, place->width())
                  .back(),
              QChar(0x2026));
}

} // namespace

} // namespace quintor::testing
