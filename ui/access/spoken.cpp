// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"

#include "game/state.h"
#include "ui/keys.h"
#include "ui/qt_text.h"

#include <QStringList>

namespace quintor::spoken {

namespace {

[[nodiscard]] QString label(Row row)
{
    return qtText(rowInfo[row].label);
}

[[nodiscard]] QString listed(const Faces& faces)
{
    QStringList shown;
    for (const int face : faces) {
        shown << QString::number(face);
    }
    return shown.join(QStringLiteral(", "));
}

[[nodiscard]] QString counted(int count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

[[nodiscard]] QString text(const Refused& refused)
{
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
    return {};
}

[[nodiscard]] QString text(const Rolled& rolled)
{
    QString said = QStringLiteral("Roll %1 of %2: ").arg(rolled.roll).arg(lastRoll) +
                   listed(rolled.faces) + QLatin1Char('.');
    if (rolled.last) {
        said += QStringLiteral(" Score now.");
    }
    return said;
}

[[nodiscard]] QString text(const DieToCup& moved)
{
    return QStringLiteral("Die %1 in the cup. On the board: %2.")
        .arg(moved.die)
        .arg(moved.onBoard.empty() ? QStringLiteral("none") : listed(moved.onBoard));
}

[[nodiscard]] QString text(const DiceBack& back)
{
    if (back.faces.empty()) {
        return QStringLiteral("No dice thrown yet.");
    }
    return QStringLiteral("All dice on the board: ") + listed(back.faces) + QLatin1Char('.');
}

[[nodiscard]] QString text(const Scored& scored)
{
    return label(scored.row) +
           QStringLiteral(": %1. Total %2. ").arg(scored.points).arg(scored.total) +
           counted(scored.rowsOpen, "row open.", "rows open.");
}

// The table itself is read with the panel, which takes the focus.
[[nodiscard]] QString text(const GameOver& over)
{
    return QStringLiteral("Game over. Final score %1, ").arg(over.total) +
           (over.place ? QStringLiteral("place %1.").arg(*over.place)
                       : QStringLiteral("no place."));
}

[[nodiscard]] QString text(const TakenBack& back)
{
    return label(back.row) + QStringLiteral(" taken back. Total %1.").arg(back.total);
}

[[nodiscard]] QString text(NothingToTakeBack)
{
    return QStringLiteral("Nothing to take back.");
}

[[nodiscard]] QString text(NewGameStarted)
{
    return QStringLiteral("New game.");
}

} // namespace

QString told(const Outcome& outcome)
{
    return std::visit([](const auto& what) { return text(what); }, outcome);
}

QString told(const DiceNow& dice)
{
    if (!dice.thrown) {
        return QStringLiteral("No dice thrown yet.");
    }
    if (dice.onBoard.empty()) {
        return QStringLiteral("All dice in the cup.");
    }
    QString said = QStringLiteral("On the board: ") + listed(dice.onBoard) + QLatin1Char('.');
    if (dice.inCup > 0) {
        said += QStringLiteral(" %1 in the cup.").arg(dice.inCup);
    }
    return said;
}

QString told(const std::vector<OpenRow>& open)
{
    if (open.empty()) {
        return QStringLiteral("No rows open.");
    }
    QStringList rows;
    for (const OpenRow& row : open) {
        rows << (row.scores ? label(row.row) + QLatin1Char(' ') + QString::number(*row.scores)
                            : label(row.row));
    }
    return QStringLiteral("Open: ") + rows.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString told(const Standing& standing)
{
    const QString total = QStringLiteral("Total %1. ").arg(standing.total);
    if (standing.over) {
        return total + QStringLiteral("Game over.");
    }
    return total + (standing.rollsLeft == 0
                        ? QStringLiteral("No rolls left.")
                        : counted(standing.rollsLeft, "roll left.", "rolls left."));
}

QString keyList()
{
    QStringList keys;
    for (const layout::Key& key : layout::keys) {
        if (!key.listed.empty()) {
            keys << qtText(key.listed);
        }
    }
    return qtText(layout::keysOnTheBoard) + QLatin1Char('\n') + keys.join(QStringLiteral(".\n")) +
           QLatin1Char('.');
}

QString escapeRefused()
{
    return QStringLiteral("Escape closes only About and How to Play.");
}

QString onlyControl(const QString& name)
{
    return name + QStringLiteral(". Nothing else here.");
}

QString cupDescription(const Standing& standing)
{
    if (standing.rollsLeft == 0) {
        return QStringLiteral("Score now");
    }
    return QStringLiteral("Roll %1 of %2").arg(lastRoll + 1 - standing.rollsLeft).arg(lastRoll);
}

QString nameInTheBox(const QString& box, const QString& name)
{
    return box + QStringLiteral(": ") + (name.isEmpty() ? QStringLiteral("empty") : name);
}

QString scoreBoxDescription(std::optional<int> wouldScore)
{
    if (!wouldScore) {
        return {};
    }
    return QStringLiteral("Scores %1 now").arg(*wouldScore);
}

} // namespace quintor::spoken
