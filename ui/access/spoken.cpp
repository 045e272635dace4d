// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"

#include "game/state.h"
#include "ui/layout/keys.h"
#include "ui/layout/qt_text.h"

#include <QStringList>
#include <ranges>

namespace quintor::spoken {

namespace {

// Turns what the game reports into the English sentences and names a screen reader is given. The
// functions keep no state: each builds its text from its arguments and constant tables, so the
// caller decides when to speak or rename a control. An Outcome is sorted by std::visit through
// Overloaded, which merges one lambda for each kind of result into a single callable; a kind that
// no lambda accepts does not compile. The small helpers below supply row labels, lists of faces,
// plurals and the "What: value" form shared by messages and names.
template <class... Texts> struct Overloaded : Texts... {
    using Texts::operator()...;
};

[[nodiscard]] QString label(Row row)
{
    return qtText(rowInfo[row].label);
}

// Faces 3 and 5 give "3, 5". No faces give an empty string, which shows() can replace with a word
// such as "none".
[[nodiscard]] QString listed(const Faces& faces)
{
    const auto shown =
        faces | std::views::transform([](int face) { return QString::number(face); });
    return QStringList(shown.begin(), shown.end()).join(QStringLiteral(", "));
}

// Only 1 takes the singular, so 0 reads "0 rows open."
[[nodiscard]] QString counted(int count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

// "What: value", or what an empty value stands for.
[[nodiscard]] QString shows(const QString& what, const QString& value, const char* none = "")
{
    return what + QStringLiteral(": ") + (value.isEmpty() ? QString::fromUtf8(none) : value);
}

} // namespace

QString told(const Outcome& outcome)
{
    // std::visit needs the same return type from each lambda. The first one names QString because
    // its `return {}` gives nothing to deduce from.
    return std::visit(
        Overloaded{
            [](const Refused& refused) -> QString {
                switch (refused.why) {
                case Refusal::Covered:
                    return QStringLiteral("Close the panel first.");
                case Refusal::MustScoreNow: // the message box says these
                case Refusal::NoDiceInCup:
                    return {};
                case Refusal::DieInCup:
                    return QStringLiteral("Die %1 is already in the cup.").arg(refused.die);
                case Refusal::RowUsed:
                    return label(refused.row) + QStringLiteral(" is already scored.");
                case Refusal::NotRolled:
                    return QStringLiteral("Roll the dice first.");
                }
                // Reached only if `why` holds none of the values above. With no default in the
                // switch, compilers can warn when a new Refusal has no case.
                return {};
            },
            [](const Rolled& rolled) {
                return QStringLiteral("Roll %1 of %2: ").arg(rolled.roll).arg(lastRoll) +
                       listed(rolled.faces) + QLatin1Char('.') +
                       (rolled.last ? QStringLiteral(" Score now.") : QString());
            },
            [](const DieToCup& moved) {
                return QStringLiteral("Die %1 in the cup. ").arg(moved.die) +
                       shows(QStringLiteral("On the board"), listed(moved.onBoard), "none") +
                       QLatin1Char('.');
            },
            [](const DiceBack& back) {
                return back.faces.empty() ? QStringLiteral("No dice thrown yet.")
                                          : QStringLiteral("All dice on the board: ") +
                                                listed(back.faces) + QLatin1Char('.');
            },
            [](const Scored& scored) {
                // With one row left this reads, for example, "<label>: 15. Total 65. 1 row open."
                return label(scored.row) +
                       QStringLiteral(": %1. Total %2. ").arg(scored.points).arg(scored.total) +
                       counted(scored.rowsOpen, "row open.", "rows open.");
            },
            // The table itself is read with the panel, which takes the focus.
            [](const GameOver& over) {
                return QStringLiteral("Game over. Final score %1, ").arg(over.total) +
                       (over.place ? QStringLiteral("place %1.").arg(*over.place)
                                   : QStringLiteral("no place."));
            },
            [](const TakenBack& back) {
                return label(back.row) + QStringLiteral(" taken back. Total %1.").arg(back.total);
            },
            [](NothingToTakeBack) { return QStringLiteral("Nothing to take back."); },
            [](NewGameStarted) { return QStringLiteral("New game."); },
        },
        outcome);
}

// Whether the dice were thrown is asked first, so the other fields count only after a throw. With
// 2 and 5 on the board and three dice in the cup the text is "On the board: 2, 5. 3 in the cup."
QString told(const DiceNow& dice)
{
    if (!dice.thrown) {
        return QStringLiteral("No dice thrown yet.");
    }
    if (dice.onBoard.empty()) {
        return QStringLiteral("All dice in the cup.");
    }
    return QStringLiteral("On the board: ") + listed(dice.onBoard) + QLatin1Char('.') +
           (dice.inCup > 0 ? QStringLiteral(" %1 in the cup.").arg(dice.inCup) : QString());
}

QString told(const std::vector<OpenRow>& open)
{
    if (open.empty()) {
        return QStringLiteral("No rows open.");
    }
    QStringList rows;
    for (const OpenRow& row : open) {
        // Tests whether there is a score, not its value: a row that would give 0 is read with its
        // 0, and one without a score by its label alone.
        rows << label(row.row) + (row.scores ? QStringLiteral(" %1").arg(*row.scores) : QString());
    }
    return QStringLiteral("Open: ") + rows.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString told(const Standing& standing)
{
    // The end of the game is tested before the rolls, so a finished game never reports rolls left
    // or "No rolls left."
    return QStringLiteral("Total %1. ").arg(standing.total) +
           (standing.over             ? QStringLiteral("Game over.")
            : standing.rollsLeft == 0 ? QStringLiteral("No rolls left.")
                                      : counted(standing.rollsLeft, "roll left.", "rolls left."));
}

QString keyList()
{
    QStringList keys{
        QStringLiteral("Tab: cup, dice, scorecard. Arrows: move. Space or Enter: press.")};
    for (const layout::Key& key : layout::keys) {
        // A key with no listed text is left out of the help, so a new entry in layout::keys is
        // read here only if it has one.
        if (!key.listed.empty()) {
            keys << qtText(key.listed) + QLatin1Char('.');
        }
    }
    return keys.join(QLatin1Char('\n'));
}

QString escapeRefused()
{
    return QStringLiteral("Escape closes only About and How to Play.");
}

QString onlyControl(const QString& name)
{
    return name + QStringLiteral(". Nothing else here.");
}

QString startName(const layout::Control& control)
{
    // The spoken text wins over the one drawn on the control, which serves only when no spoken
    // text is set.
    return qtText(control.spoken.empty() ? control.text : control.spoken);
}

// Visibility is tested first, so a hidden die is told as in the cup even if it still has a
// picture. Pictures count from 0 and faces from 1: picture 4 is read as 5. `k` is spoken as given,
// unlike the index placeName() takes, which counts from 0.
QString dieName(std::size_t k, const DieImage& die)
{
    return shows(QStringLiteral("Die %1").arg(k), !die.visible ? QStringLiteral("in the cup")
                                                  : !die.picture
                                                      ? QStringLiteral("not thrown yet")
                                                      : QString::number(*die.picture + 1));
}

QString scoreBoxName(Row row, const std::string& caption)
{
    return shows(label(row), QString::fromStdString(caption), "open");
}

// Passes no word for an empty caption, so the name then ends after the colon.
QString totalName(const std::string& caption)
{
    return shows(QStringLiteral("Total Score"), QString::fromStdString(caption));
}

QString placeName(std::size_t i, const std::string& name, const std::string& score)
{
    const QString place = QStringLiteral("Place %1").arg(i + 1);
    // A place nobody has taken yet shows no name and 0.
    if (name.empty() && (score.empty() || score == "0")) {
        return shows(place, QStringLiteral("empty"));
    }
    return shows(place, QString::fromStdString(name), "no name") + QStringLiteral(", ") +
           QString::fromStdString(score);
}

QString cupDescription(const Standing& standing)
{
    // The number of the roll to come. If lastRoll is 3, then 3 rolls left give 3 + 1 - 3 = 1 and 1
    // left gives 3. None left would give 4, past the last roll, so that case says "Score now"
    // instead.
    const int next = lastRoll + 1 - standing.rollsLeft;
    return standing.rollsLeft == 0 ? QStringLiteral("Score now")
                                   : QStringLiteral("Roll %1 of %2").arg(next).arg(lastRoll);
}

QString nameInTheBox(const QString& box, const QString& name)
{
    return shows(box, name, "empty");
}

QString scoreBoxDescription(std::optional<int> wouldScore)
{
    // A score of 0 still gives "Scores 0 now"; only a missing value gives the empty description.
    return wouldScore ? QStringLiteral("Scores %1 now").arg(*wouldScore) : QString();
}

} // namespace quintor::spoken
