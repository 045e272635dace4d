// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"
#include "ui_heard.h"
#include "ui_keyboard.h"

#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

namespace quintor::testing {

namespace {

// Keys pressed on the board once Play Options is confirmed, first unheard (`before`), then
// heard (`keys`); the dice thrown in turn show `throws`.  The last key must leave the focus
// on `focus` and be told by exactly one notification, `said`.
struct SpokenCase {
    const char* name;
    // One inner list for each roll, holding faces for just the dice then in the cup: ThirdRoll
    // gives five faces, then one for die 1 on each later roll.
    std::vector<std::vector<int>> throws;
    const char* before;
    const char* keys;
    const char* focus;
    const char* said;
};

class SpokenTest : public KeyboardTest, public ::testing::WithParamInterface<SpokenCase> {
  protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        window->hooks().afterFocusMove = std::chrono::milliseconds(0);
    }

    // Everything said from now until the board is quiet again.
    void listen(const char* keys)
    {
        // A new recorder for each call, made after any unheard keys, keeps their messages out of
        // the list. If nothing is said within 500 ms the list stays empty, and the test's
        // comparison fails.
        heard = std::make_unique<Heard>();
        press(keys);
        (void)QTest::qWaitFor([this] { return !heard->notifications().empty(); }, 500);
        QTest::qWait(20); // a second message would be there by now
    }

    std::unique_ptr<Heard> heard;
};

TEST_P(SpokenTest, oneMessageTellsWhatTheKeyDid)
{
    const SpokenCase& c = GetParam();
    confirmByKeys();
    // The throws are all queued before the first key. In ThirdRoll die 1 shows 3, then 2, then 4
    // while the other four dice stay on the board, which ends in 4, 5, 5, 6, 1.
    for (const std::vector<int>& faces : c.throws) {
        random->throwFaces(faces);
    }
    if (*c.before != '\0') {
        press(c.before);
    }
    listen(c.keys);
    EXPECT_EQ(focused(), QString::fromLatin1(c.focus));
    // Comparing the whole list makes a missing message and a second one fail alike.
    EXPECT_EQ(heard->notifications(), std::vector<QString>{QString::fromLatin1(c.said)});
}

// The key counts follow the order of the board. After a roll the first Tab reaches die 1 and the
// second the quintor row, from which seven Downs lead to fours. There 4 + 4 + 4 gives 12, and one
// of twelve rows used leaves 11 open. A change to the order of the rows or of the Tab stops breaks
// these cases.
const SpokenCase spokenCases[] = {
    {"FirstRoll", {{3, 5, 5, 6, 1}}, "", "R", "cup", "Roll 1 of 3: 3, 5, 5, 6, 1."},
    {"ThirdRoll",
     {{3, 5, 5, 6, 1}, {2}, {4}},
     "R, 1, R, 1",
     "Ctrl+R",
     "cup",
     "Roll 3 of 3: 4, 5, 5, 6, 1. Score now."},
    {"DieByItsKey",
     {{3, 5, 5, 6, 1}},
     "R",
     "3",
     "cup",
     "Die 3 in the cup. On the board: 3, 5, 6, 1."},
    {"FocusedDie",
     {{3, 5, 5, 6, 1}},
     "R, Tab, Right, Right",
     "Space",
     "die4",
     "Die 3 in the cup. On the board: 3, 5, 6, 1."},
    {"LastDie",
     {{3, 5, 5, 6, 1}},
     "R, 1, 2, 3, 4, Tab",
     "Enter",
     "cup",
     "Die 5 in the cup. On the board: none."},
    {"DiceBack",
     {{3, 5, 5, 6, 1}},
     "R, 2, 4",
     "Ctrl+B",
     "cup",
     "All dice on the board: 3, 5, 5, 6, 1."},
    {"DiceBackBeforeAnyThrow", {}, "", "Ctrl+B", "cup", "No dice thrown yet."},
    {"Score",
     {{4, 4, 4, 2, 1}},
     "R, Tab, Tab, Down, Down, Down, Down, Down, Down, Down",
     "Space",
     "fours",
     "Fours: 12. Total 12. 11 rows open."},
    {"AlreadyScored",
     {{4, 4, 4, 2, 1}, {1, 1, 1, 1, 1}},
     "R, Tab, Tab, Down, Down, Down, Down, Down, Down, Down, Space, R",
     "Space",
     "fours",
     "Fours is already scored."},
    {"BeforeTheRoll", {}, "Tab, Tab", "Space", "quintor", "Roll the dice first."},
    {"UndoScore",
     {{4, 4, 4, 2, 1}},
     "R, Tab, Tab, End, Space",
     "Ctrl+Z",
     "choice",
     "Choice taken back. Total 0."},
    {"NothingToTakeBack", {}, "", "Ctrl+Z", "cup", "Nothing to take back."},
    {"Restart", {}, "", "Ctrl+N", "cup", "New game."},
    {"Dice", {{3, 5, 5, 6, 1}}, "R, 2", "D", "cup", "On the board: 3, 5, 6, 1. 1 in the cup."},
    {"DiceInTheCup", {{3, 5, 5, 6, 1}}, "R, 1, 2, 3, 4, 5", "D", "cup", "All dice in the cup."},
    {"OpenRowsBeforeTheRoll",
     {{1, 2, 3, 4, 5}},
     "R, Tab, Tab, Down, Space",
     "S",
     "lg",
     "Open: Quintor, Small Straight, Four of a Kind, Full House, Sixes, Fives, Fours, Threes, "
     "Twos, Ones, Choice."},
    {"OpenRowsAfterTheRoll",
     {{1, 2, 3, 4, 5}},
     "R",
     "S",
     "cup",
     "Open: Quintor 0, Large Straight 30, Small Straight 15, Four of a Kind 0, Full House 0, "
     "Sixes 0, Fives 5, Fours 4, Threes 3, Twos 2, Ones 1, Choice 15."},
    {"Total", {{3, 5, 5, 6, 1}}, "R", "T", "cup", "Total 0. 2 rolls left."},
    {"TotalAtTheEndOfTheRolls",
     {{3, 5, 5, 6, 1}, {1}, {1}},
     "R, 1, R, 1, R",
     "T",
     "cup",
     "Total 0. No rolls left."},
    {"EscapeInTheNameBox",
     {},
     "Ctrl+P, Shift+Tab, Shift+Tab",
     "Escape",
     "Text1",
     "Escape closes only About and How to Play."},
    {"TabOverTheHighScores",
     {},
     "Ctrl+H",
     "Tab",
     "Command1",
     "High Scores: Okay, new game. Nothing else here."},
    {"ShiftTabOverTheHighScores",
     {},
     "Ctrl+H",
     "Shift+Tab",
     "Command1",
     "High Scores: Okay, new game. Nothing else here."},
};

INSTANTIATE_TEST_SUITE_P(Keys, SpokenTest, ::testing::ValuesIn(spokenCases),
                         [](const ::testing::TestParamInfo<SpokenCase>& info) {
                             // gtest puts this at the end of the test's name, so names must be
                             // unique in the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

class HeardTest : public KeyboardTest {};

TEST_F(HeardTest, aMessageWaitsForTheFocusMoveItFollows)
{
    // The 50 ms leave room to check, right after the key, that nothing has been said yet.
    window->hooks().afterFocusMove = std::chrono::milliseconds(50);
    confirmByKeys();
    random->throwFaces({3, 5, 5, 6, 1});
    press("R, Tab");
    // Made after the roll and the Tab, so that the roll's message is not in the list compared
    // below.
    Heard heard;
    press("Space");
    EXPECT_TRUE(heard.notifications().empty()); // not yet: the focus move is read first
    // Waiting runs the event loop, which the delayed message needs in order to be sent.
    EXPECT_TRUE(QTest::qWaitFor([&heard] { return !heard.notifications().empty(); }, 1000));
    EXPECT_EQ(heard.notifications(),
              std::vector<QString>{QStringLiteral("Die 1 in the cup. On the board: 5, 5, 6, 1.")});
    // Gives the first event of that type from that control, or end() if there is none. The result
    // is an iterator, so two of them can be compared for order.
    const auto at = [&heard](QAccessible::Event type, const QString& object) {
        return std::ranges::find_if(heard.events, [&](const Heard::Event& event) {
            return event.type == type && event.object == object;
        });
    };
    const auto focus = at(QAccessible::Focus, QStringLiteral("die2"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const auto shown = at(QAccessible::Announcement, QStringLiteral("board"));
#else
    const auto shown = at(QAccessible::ObjectShow, QStringLiteral("notification"));
#endif
    ASSERT_NE(focus, heard.events.end());
    // end() lies after every event, so without this check a message that never came would pass as
    // later than the focus move.
    ASSERT_NE(shown, heard.events.end());
    EXPECT_LT(focus, shown);
}

} // namespace

} // namespace quintor::testing

namespace quintor::testing {

namespace {

// Keys pressed on the board once Play Options is confirmed, first unheard (`before`), then
// heard (`keys`): all a screen reader is told of names, descriptions and the focus meanwhile
// must be `told`, in order, and the last key's message `said`.  Only what the action changed is
// told, after the message, and nothing of the focused control, whose new name would be read
// before the message or in its place: the focused control is read as it now is when the focus
// comes to it again.
struct ChangesCase {
    const char* name;
    std::vector<std::vector<int>> throws;
    const char* before;
    const char* keys;
    std::vector<const char*> told; // "said", "named die1", "described fours", "focus fours"
    const char* said;              // "" for no message
};

class ChangesHeardTest : public KeyboardTest, public ::testing::WithParamInterface<ChangesCase> {
  protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        window->hooks().afterFocusMove = std::chrono::milliseconds(0);
    }
};

[[nodiscard]] std::vector<std::string> toldOf(const Heard& heard)
{
    const std::map<QAccessible::Event, std::string> kinds{
        {QAccessible::NameChanged, "named "},
        {QAccessible::DescriptionChanged, "described "},
        {QAccessible::Focus, "focus "}};
    std::vector<std::string> told;
    for (const Heard::Event& event : heard.events) {
        const auto kind = kinds.find(event.type);
        // Before Qt 6.8 the message is the name of a notification of its own.
        if (kind != kinds.end() && event.object != QStringLiteral("notification")) {
            told.push_back(kind->second + event.object.toStdString());
        }
        if (!event.text.isNull()) {
            told.emplace_back("said");
        }
    }
    return told;
}

TEST_P(ChangesHeardTest, anActionTellsOnlyWhatItChangedAndNothingOfTheFocusedControl)
{
    const ChangesCase& c = GetParam();
    confirmByKeys();
    for (const std::vector<int>& faces : c.throws) {
        random->throwFaces(faces);
    }
    if (*c.before != '\0') {
        press(c.before);
    }
    Heard heard;
    press(c.keys);
    QTest::qWait(50); // what is told once the focus has moved on is told by now
    EXPECT_EQ(toldOf(heard), std::vector<std::string>(c.told.begin(), c.told.end()));
    const std::vector<QString> said = *c.said == '\0'
                                          ? std::vector<QString>{}
                                          : std::vector<QString>{QString::fromLatin1(c.said)};
    EXPECT_EQ(heard.notifications(), said);
}

const ChangesCase changesCases[] = {
    {"FirstRoll",
     {{3, 5, 5, 6, 1}},
     "",
     "R",
     {"said", "named die1", "named die2", "named die3", "named die4", "named die5"},
     "Roll 1 of 3: 3, 5, 5, 6, 1."},
    // Die 2 comes back with the face it had: a screen reader never heard it was in the cup.
    {"RollAgain",
     {{3, 5, 5, 6, 1}, {5, 2}},
     "R, 2, 4",
     "R",
     {"said", "named die4"},
     "Roll 2 of 3: 3, 5, 5, 2, 1."},
    {"DieToTheCup",
     {{3, 5, 5, 6, 1}},
     "R",
     "3",
     {"said"},
     "Die 3 in the cup. On the board: 3, 5, 6, 1."},
    {"Score",
     {{4, 4, 4, 2, 1}},
     "R, Tab, Tab, Down, Down, Down, Down, Down, Down, Down",
     "Space",
     {"said", "named Scorelabel"},
     "Fours: 12. Total 12. 11 rows open."},
    {"UndoScore",
     {{4, 4, 4, 2, 1}},
     "R, Tab, Tab, End, Space",
     "Ctrl+Z",
     {"said", "named Scorelabel"},
     "Choice taken back. Total 0."},
    {"Total", {{3, 5, 5, 6, 1}}, "R", "T", {"said"}, "Total 0. 2 rolls left."},
    // A box is read with what it would score as the focus comes to it.
    {"FocusOntoTheScorecard",
     {{4, 4, 4, 2, 1}},
     "R, Tab",
     "Tab",
     {"described quintor", "focus quintor"},
     ""},
    // And a box renamed while it had the focus is told once the focus has left it.
    {"FocusOffABoxJustScored",
     {{4, 4, 4, 2, 1}},
     "R, Tab, Tab, Down, Down, Down, Down, Down, Down, Down, Space",
     "Down",
     {"focus threes", "named fours"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, ChangesHeardTest, ::testing::ValuesIn(changesCases),
                         [](const ::testing::TestParamInfo<ChangesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HeardTest, theEndOfAGameTellsTheFinalScoreAndThePlace)
{
    confirmByKeys();
    Heard heard;
    EXPECT_EQ(playWholeGameByKeys(), 210);
    EXPECT_EQ(heard.count(QAccessible::Focus, QStringLiteral("Command1")), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&heard] {
            return !heard.notifications().empty() &&
                   heard.notifications().back().startsWith(QStringLiteral("Game over"));
        },
        1000));
    EXPECT_EQ(heard.notifications().back().toStdString(),
              std::string("Game over. Final score 210, place 1."));
    // The table is read with the panel as its Okay takes the focus: as it now stands.
    const auto first = [&heard](QAccessible::Event type, const char* object) {
        return std::ranges::find_if(heard.events, [&](const Heard::Event& event) {
            return event.type == type && event.object == QString::fromLatin1(object);
        });
    };
    const auto placeNamed = first(QAccessible::NameChanged, "high(0)");
    ASSERT_NE(placeNamed, heard.events.end());
    EXPECT_LT(placeNamed, first(QAccessible::Focus, "Command1"));
}

// A message box is new, so a screen reader holds nothing of it to bring up to date: the names
// its parts are given as it is made would only be worked through before the box is read.
TEST_F(HeardTest, aMessageBoxIsToldFirstAsItShows)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
        if (auto* box = window->findChild<MessageBox*>(); box != nullptr && box->isVisible()) {
            box->accept();
        }
    });
    closer.start(10);
    Heard heard;
    ownMessage(QStringLiteral("You must score now!"));
    const auto shown = std::ranges::find_if(heard.events, [](const Heard::Event& event) {
        return event.type == QAccessible::ObjectShow;
    });
    ASSERT_NE(shown, heard.events.end());
    for (auto event = heard.events.begin(); event != shown; ++event) {
        EXPECT_NE(event->type, QAccessible::NameChanged) << event->object.toStdString();
        EXPECT_NE(event->type, QAccessible::DescriptionChanged) << event->object.toStdString();
    }
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A screen reader works through every event of the notification before it reads the message:
// its new name and its showing, and not its hiding, which is nothing to it.
TEST_F(HeardTest, aMessageIsTheNotificationsNewNameAndItsShowingAlone)
{
    confirmByKeys();
    random->throwFaces({3, 5, 5, 6, 1});
    press("T"); // shown since: each message hides it first
    for (const char* keys : {"T", "R", "3"}) {
        SCOPED_TRACE(keys);
        Heard heard;
        press(keys);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.notifications().empty(); }, 2000));
        std::vector<QAccessible::Event> told;
        for (const Heard::Event& event : heard.events) {
            if (event.object == QStringLiteral("notification")) {
                told.push_back(event.type);
            }
        }
        EXPECT_EQ(told, (std::vector<QAccessible::Event>{QAccessible::NameChanged,
                                                         QAccessible::ObjectShow}));
    }
}

TEST_F(HeardTest, theNotificationIsAWidgetOfNoSizeThatNoClickCanHit)
{
    confirmByKeys();
    Heard heard;
    press("T");
    auto* notification = control(QStringLiteral("notification"));
    ASSERT_NE(notification, nullptr);
    EXPECT_TRUE(notification->isVisible());
    EXPECT_EQ(notification->size(), QSize(0, 0));
    EXPECT_TRUE(notification->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(notification->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notification);
    EXPECT_EQ(face->role(), QAccessible::Notification);
    // Where a screen reader leaves out the role's name.
    EXPECT_EQ(face->parent()->role(), QAccessible::StatusBar);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Total 0. 3 rolls left."));
}
#endif

} // namespace

} // namespace quintor::testing
