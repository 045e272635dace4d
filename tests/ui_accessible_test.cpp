// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"
#include "ui/launch.h"
#include "ui_window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <algorithm>

namespace quintor::testing {

namespace {

// Reads the window through QAccessible, as a screen reader would, instead of asking the widgets
// themselves. Controls are looked up by object name on each call, so a name read after a click or
// a roll is the one that holds at that moment.
class AccessibleTest : public WindowTest {
  protected:
    [[nodiscard]] QString spoken(const char* name) const
    {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)));
        // EXPECT and not ASSERT, which needs a function returning void. The null check below then
        // lets the remaining rows run after a failure.
        EXPECT_NE(face, nullptr) << name;
        return face == nullptr ? QString() : face->text(QAccessible::Name);
    }
    [[nodiscard]] QAccessible::Role role(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)))->role();
    }
};

TEST_F(AccessibleTest, controlsSayWhatTheyShowAtTheStart)
{
    struct Case {
        const char* control;
        const char* name;
    };
    // Nothing is clicked first, so these are the names the window starts with. Several buttons
    // show only "Okay"; the panel's title in front of it is what tells them apart for someone who
    // cannot see where they stand.
    for (const Case& c : std::vector<Case>{
             {"die3", "Die 3: not thrown yet"},
             {"sixs", "Sixes: open"},
             {"quintor", "Quintor: open"},
             {"Scorelabel", "Total Score: 0"},
             {"cup", "Cup"},
             {"Scorecard", "Scorecard"},
             {"Image1", "Emblem"},
             {"Image4", "Emblem"},
             {"Label7", "Sixes"},
             {"Text1", "Player 1's Name"},
             {"op1", "One Player"},
             {"Command3D1", "Play Options: Okay"},
             {"Command1", "High Scores: Okay, new game"},
             {"Command2", "About: Okay"},
             {"Command3D2", "Game on !"},
             {"Playoptions", "Play Options"},
         }) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(spoken(c.control), QString::fromLatin1(c.name));
    }
}

TEST_F(AccessibleTest, namesFollowTheBoardAsItChanges)
{
    confirmPlayOptions();
    // Die 3 shows 5 and the other dice hold three sixes, so putting die 3 back in the cup leaves
    // the Sixes at 3 x 6 = 18. With no other box filled, the total is 18 as well.
    rollOnto({6, 6, 5, 6, 1});
    EXPECT_EQ(spoken("die3"), QStringLiteral("Die 3: 5"));
    click(QStringLiteral("die3"));
    EXPECT_EQ(spoken("die3"), QStringLiteral("Die 3: in the cup"));
    click(QStringLiteral("sixs"));
    EXPECT_EQ(spoken("sixs"), QStringLiteral("Sixes: 18"));
    EXPECT_EQ(spoken("Scorelabel"), QStringLiteral("Total Score: 18"));
    trigger(QStringLiteral("mnu_scores"));
    // The control's index counts from 0 and the spoken place from 1.
    EXPECT_EQ(spoken("high(0)"), QStringLiteral("Place 1: empty"));
}

TEST_F(AccessibleTest, clickableControlsAreButtonsThatCanBePressed)
{
    confirmPlayOptions();
    for (const char* name : {"cup", "die1", "sixs"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(role(name), QAccessible::Button);
    }
    EXPECT_EQ(role("Label7"), QAccessible::StaticText);
    EXPECT_EQ(role("Scorecard"), QAccessible::Graphic);
    EXPECT_EQ(role("Command3D1"), QAccessible::Button);
    EXPECT_EQ(role("op1"), QAccessible::RadioButton);

    // All five faces are 4, so the result does not depend on the order in which the dice take
    // them.
    random->throwFaces({4, 4, 4, 4, 4});
    QAccessibleInterface* cup =
        QAccessible::queryAccessibleInterface(control(QStringLiteral("cup")));
    // ASSERT, because the next line goes through this pointer.
    ASSERT_NE(cup->actionInterface(), nullptr);
    // The press comes through the accessibility action, with no mouse event, and must still start
    // a roll.
    cup->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The faces need not be there when doAction() returns. qWaitFor() runs the event loop until
    // die 1 has one, 0 meaning not thrown yet, or fails at its timeout.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state().faceValue(1) != 0; }));
    EXPECT_EQ(state().faceValue(1), 4);
}

// Each of the board's own classes keeps its role: a class renamed or taken out of the bridge's
// table would be told as a button or as a bare client.
TEST_F(AccessibleTest, theBoardsOwnClassesHaveTheirRoles)
{
    struct Case {
        const char* control;
        QAccessible::Role role;
    };
    // The notification's row is built only before Qt 6.8; from 6.8 on this test says nothing about
    // its role.
    for (const Case& c : std::vector<Case> {
             {"board", QAccessible::Client}, {"Playoptions", QAccessible::Grouping},
                 {"Label7", QAccessible::StaticText}, {"Scorecard", QAccessible::Graphic},
                 {"Image1", QAccessible::Graphic},
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
                 {"notification", QAccessible::Notification},
#endif
         }) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(role(c.control), c.role);
    }
}

} // namespace

} // namespace quintor::testing

namespace quintor::testing {

namespace {

// Reads two texts of a control: the name, which says what it is and holds, and the description,
// which says what using it would bring now. The second changes with the roll, even where the first
// stays the same.
class DescriptionTest : public WindowTest {
  protected:
    [[nodiscard]] QString described(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)))
            ->text(QAccessible::Description);
    }
    [[nodiscard]] QString named(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)))
            ->text(QAccessible::Name);
    }
};

TEST_F(DescriptionTest, theCupSaysTheRollAndAFreeBoxWhatItWouldScore)
{
    confirmPlayOptions();
    struct Case {
        const char* control;
        const char* name;
        const char* description;
    };
    const auto expect = [this](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            EXPECT_EQ(named(c.control), QString::fromLatin1(c.name));
            // A null QString equals an empty one, so "" in a row also matches a control that gives
            // no description.
            EXPECT_EQ(described(c.control), QString::fromLatin1(c.description));
        }
    };
    expect({{"cup", "Cup", "Roll 1 of 3"}, {"fours", "Fours: open", ""}});
    rollOnto({4, 4, 4, 2, 1});
    // Three fours make 3 x 4 = 12. Quintor is still free, so it gets a description too, though
    // these dice would score 0 there. A die has nothing to add to its name.
    expect({{"cup", "Cup", "Roll 2 of 3"},
            {"fours", "Fours: open", "Scores 12 now"},
            {"quintor", "Quintor: open", "Scores 0 now"},
            {"die4", "Die 4: 2", ""}});
    click(QStringLiteral("fours"));
    // Scoring ends the turn: the cup is back at roll 1 and the dice are in it. Fours is now taken
    // and Choice, though open, has no dice to count, so neither has a description.
    expect({{"cup", "Cup", "Roll 1 of 3"},
            {"fours", "Fours: 12", ""},
            {"choice", "Choice: open", ""},
            {"die4", "Die 4: in the cup", ""}});
    rollOnto({1, 1, 1, 1, 1});
    // Only die 1 goes back in the cup, so the next roll needs a single face. Doing this twice uses
    // up the three rolls and leaves five ones, which score 50 in Quintor.
    click(QStringLiteral("die1"));
    rollOnto({1});
    click(QStringLiteral("die1"));
    rollOnto({1});
    expect({{"cup", "Cup", "Score now"},
            {"fours", "Fours: 12", ""},
            {"quintor", "Quintor: open", "Scores 50 now"}});
}

TEST_F(DescriptionTest, theScorecardHoldsItsTextsInTheOrderTheyAreDrawn)
{
    QAccessibleInterface* card =
        QAccessible::queryAccessibleInterface(control(QStringLiteral("Scorecard")));
    std::vector<QString> children;
    for (int i = 0; i < card->childCount(); ++i) {
        QAccessibleInterface* child = card->child(i);
        children.push_back(child->object()->objectName());
        // child() and indexOfChild() must undo each other and parent() must lead back to the card,
        // or moving down into the card and up again would end somewhere else.
        EXPECT_EQ(card->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), card) << children.back().toStdString();
    }
    // From Label2 on, each caption comes right before the box it belongs to, so reading in this
    // order gives the caption and then its score.
    const std::vector<QString> drawn{
        "Label1",  "Label2",   "quintor", "Label3",  "lg",      "Label4",     "sm",
        "Label5",  "fourkind", "Label6",  "full",    "Label7",  "sixs",       "Label8",
        "fives",   "Label9",   "fours",   "Label10", "threes",  "Label11",    "twos",
        "Label12", "ones",     "Label13", "choice",  "Label14", "Scorelabel",
    };
    EXPECT_EQ(children, drawn);
    // Read once: the board itself holds them only through the scorecard.
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window->board());
    for (int i = 0; i < area->childCount(); ++i) {
        const QString name = area->child(i)->object()->objectName();
        EXPECT_EQ(std::ranges::find(drawn, name), drawn.end()) << name.toStdString();
        EXPECT_EQ(area->indexOfChild(area->child(i)), i);
    }
    // indexOfChild() gives -1 for what is no child. Without this check the loop above would also
    // pass if the card, and its texts with it, could not be reached from the board.
    EXPECT_NE(area->indexOfChild(card), -1);
}

} // namespace

} // namespace quintor::testing

namespace quintor::testing {

namespace {

// The bridge is switched on from the start unless the player said otherwise.
TEST(AccessibilityOnTest, isKeptOnFromTheStartAndAValueAlreadySetStays)
{
    const QByteArray before = qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // Kept beside the value so that a variable set to an empty text is put back as set, not
    // removed. The environment belongs to the whole process, and later tests would see a change
    // left here.
    const bool wasSet = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    keepAccessibilityOn();
    EXPECT_EQ(qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QByteArray("1"));
    // An explicit "0" has to survive the second call; only an unset variable is filled in.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "0");
    keepAccessibilityOn();
    EXPECT_EQ(qgetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QByteArray("0"));
    if (wasSet) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", before);
    } else {
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    }
}

} // namespace

} // namespace quintor::testing
