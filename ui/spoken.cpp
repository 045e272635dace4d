// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spoken.h"

#include "game/scoring.h"
#include "ui/keys.h"
#include "ui/qt_text.h"

#include <QStringList>
#include <algorithm>

namespace quintor::spoken {

namespace {

// A click on the row's box would score it now.
[[nodiscard]] bool scorable(Row row, const GameState& state)
{
    // Both halves count: mayScore holds for the whole board, used for the single row. Only the
    // GameState is asked, so scoreBoxDescription can use this without a Board.
    return state.mayScore && !state.used[row];
}

[[nodiscard]] QString label(Row row)
{
    return qtText(rowInfo[row].label);
}

// The faces of the dice `which` picks, lowest die first.
template <class Pick> [[nodiscard]] QString faces(const Moment& now, Pick which)
{
    // Dice are numbered from 1, and `which` is given that number, not the face. Dice 1 and 3
    // showing 6 and 2 give "6, 2", in the order of the dice and not of their faces. Nothing picked
    // gives an empty string, which toCup and dice test for.
    QStringList shown;
    for (std::size_t k = 1; k <= diceCount; ++k) {
        if (which(k)) {
            shown << QString::number(now.state.faceValue(k));
        }
    }
    return shown.join(QStringLiteral(", "));
}

// A visible die counts only once it also has a picture to show.
[[nodiscard]] bool onBoard(const Moment& now, std::size_t k)
{
    return now.board.die(k).visible && now.board.die(k).picture.has_value();
}

// A face of 0 stands for a die not thrown, so one other face is enough.
[[nodiscard]] bool anyThrown(const Moment& now)
{
    return std::ranges::any_of(now.state.faceValue, [](int face) { return face != 0; });
}

// A row is open while its box on the board holds no text.
[[nodiscard]] int openCount(const Board& board)
{
    return static_cast<int>(
        std::ranges::count_if(board.scoreBox, [](const std::string& box) { return box.empty(); }));
}

// Only 1 takes `one`; 0 takes `many`, as in "0 rows open." Both wordings bring their own full
// stop.
[[nodiscard]] QString counted(int count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

[[nodiscard]] QString rolled(const Moment& after)
{
    // rollNumber is the roll that comes next, so the one just thrown is one less: 2 after the
    // throw means roll 1.
    const int roll = after.state.rollNumber - 1;
    QString text = QStringLiteral("Roll %1 of %2: ").arg(roll).arg(lastRoll) +
                   faces(after, [](std::size_t) { return true; }) + QLatin1Char('.');
    if (roll == lastRoll) {
        text += QStringLiteral(" Score now.");
    }
    return text;
}

// Expects that the die has already left the board in `after`, which outcome checks first; the
// faces listed are then those of the other dice.
[[nodiscard]] QString toCup(std::size_t k, const Moment& after)
{
    const QString left = faces(after, [&after](std::size_t i) { return onBoard(after, i); });
    return QStringLiteral("Die %1 in the cup. On the board: %2.")
        .arg(k)
        .arg(left.isEmpty() ? QStringLiteral("none") : left);
}

[[nodiscard]] QString gameOver(const Moment& after)
{
    // The table holds its scores as text, so the total is turned into text before the two are
    // compared.
    const TablePlaces& table = after.board.table;
    const std::string name = after.state.playerName.value_or(std::string{});
    const std::string total = numberText(after.state.totalScore);
    QString text = QStringLiteral("Game over. Final score %1, ").arg(after.state.totalScore);
    // Looks for the first entry with both this name and this total. A match at index 2 is told as
    // place 3; running off the end means the score did not get into the table.
    std::size_t place = 0;
    while (place < table.names.size() &&
           (table.names[place] != name || table.scores[place] != total)) {
        ++place;
    }
    text += place == table.names.size() ? QStringLiteral("no place.")
                                        : QStringLiteral("place %1.").arg(place + 1);
    QStringList lines;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        // A place nobody has taken yet shows no name and 0: not worth reading out.
        const bool taken =
            !table.names[i].empty() || (!table.scores[i].empty() && table.scores[i] != "0");
        if (taken) {
            lines << QString::fromStdString(table.names[i]) + QLatin1Char(' ') +
                         QString::fromStdString(table.scores[i]);
        }
    }
    if (!lines.isEmpty()) {
        text +=
            QStringLiteral(" High Scores: ") + lines.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return text;
}

// The order of the tests matters. A box filled before the click is still filled after it, so that
// case must be ruled out before a filled box can be taken for a new score.
[[nodiscard]] QString scored(Row row, const Moment& before, const Moment& after)
{
    if (before.board.blocker) {
        return {}; // the cover took the click
    }
    if (!before.board.scoreBox[row].empty()) {
        return label(row) + QStringLiteral(" is already scored.");
    }
    // The box was open and has stayed empty, so the click scored nothing.
    if (after.board.scoreBox[row].empty()) {
        return QStringLiteral("Roll the dice first.");
    }
    // The high scores coming into view with this very click mark the end of the game; a panel that
    // was already open does not.
    if (after.board.panel[PanelId::HighScores].visible &&
        !before.board.panel[PanelId::HighScores].visible) {
        return gameOver(after);
    }
    return label(row) +
           QStringLiteral(": %1. Total %2. ")
               .arg(QString::fromStdString(after.board.scoreBox[row]))
               .arg(after.state.totalScore) +
           counted(openCount(after.board), "row open.", "rows open.");
}

// The row comes from `before`, where it is still the last one scored, and the total from `after`,
// where its points are gone. lastRow may be unset, so it is tested before it is read.
[[nodiscard]] QString takenBack(const Moment& before, const Moment& after)
{
    if (!before.state.scoreUndoable || !before.state.lastRow) {
        return QStringLiteral("Nothing to take back.");
    }
    return label(*before.state.lastRow) +
           QStringLiteral(" taken back. Total %1.").arg(after.state.totalScore);
}

// Picks the dice by their having a face rather than by onBoard, so every thrown die is read out.
[[nodiscard]] QString diceBack(const Moment& after)
{
    if (!anyThrown(after)) {
        return QStringLiteral("No dice thrown yet.");
    }
    return QStringLiteral("All dice on the board: ") +
           faces(after, [&after](std::size_t k) { return after.state.faceValue(k) != 0; }) +
           QLatin1Char('.');
}

[[nodiscard]] QString dice(const Moment& now)
{
    if (!anyThrown(now)) {
        return QStringLiteral("No dice thrown yet.");
    }
    const QString shown = faces(now, [&now](std::size_t k) { return onBoard(now, k); });
    if (shown.isEmpty()) {
        return QStringLiteral("All dice in the cup.");
    }
    // Hidden dice are counted as in the cup. With dice 2 and 5 hidden and the others showing 6, 2
    // and 2, the message is "On the board: 6, 2, 2. 2 in the cup."
    const auto inCup = static_cast<int>(
        std::ranges::count_if(now.board.die, [](const DieImage& die) { return !die.visible; }));
    QString text = QStringLiteral("On the board: ") + shown + QLatin1Char('.');
    if (inCup > 0) {
        text += QStringLiteral(" %1 in the cup.").arg(inCup);
    }
    return text;
}

[[nodiscard]] QString openRows(const Moment& now)
{
    QStringList rows;
    for (const Row row : allRows) {
        if (!now.board.scoreBox[row].empty()) {
            continue;
        }
        // The box decides whether a row is listed, the state whether its value follows: a row that
        // may not be scored now is given by name alone.
        rows << (scorable(row, now.state) ? label(row) + QLatin1Char(' ') +
                                                QString::number(rowValue(row, now.state.faceValue))
                                          : label(row));
    }
    if (rows.isEmpty()) {
        return QStringLiteral("No rows open.");
    }
    return QStringLiteral("Open: ") + rows.join(QStringLiteral(", ")) + QLatin1Char('.');
}

[[nodiscard]] QString totalAndRolls(const Moment& now)
{
    // rollNumber counts the roll to come, so at 1 all lastRoll rolls are left, at lastRoll one,
    // and at lastRoll + 1 none. The lower bound keeps a higher number from giving a negative
    // count.
    const int left = std::max(0, lastRoll + 1 - now.state.rollNumber);
    return QStringLiteral("Total %1. ").arg(now.state.totalScore) +
           (left == 0 ? QStringLiteral("No rolls left.")
                      : counted(left, "roll left.", "rolls left."));
}

[[nodiscard]] QString keyList()
{
    QStringList listed;
    // A key with no text in `listed` is passed over. The texts are joined by full stops and one is
    // added at the end, so they carry none themselves.
    for (const layout::Key& key : layout::keys) {
        if (!key.listed.empty()) {
            listed << qtText(key.listed);
        }
    }
    return qtText(layout::keysOnTheBoard) + QLatin1Char(' ') + listed.join(QStringLiteral(". ")) +
           QLatin1Char('.');
}

} // namespace

// Judges by comparing the two moments, not by the action alone, so `before` must be taken ahead of
// the action and `after` once it is done.
QString outcome(const Action& action, const Moment& before, const Moment& after)
{
    switch (action.act) {
    case Act::None:
        return {};
    case Act::Cup:
        // Only a roll number exactly one higher means the dice were thrown; otherwise the cup says
        // nothing.
        return after.state.rollNumber == before.state.rollNumber + 1 ? rolled(after) : QString();
    case Act::Die:
        if (before.board.blocker) {
            return {};
        }
        if (!before.board.die(action.die).visible) {
            return QStringLiteral("Die %1 is already in the cup.").arg(action.die);
        }
        // A die still visible after the click did not move, so there is nothing to tell.
        return after.board.die(action.die).visible ? QString() : toCup(action.die, after);
    case Act::ScoreBox:
        return scored(action.row, before, after);
    case Act::UndoScore:
        return takenBack(before, after);
    case Act::GiveDiceBack:
        return diceBack(after);
    case Act::NewGame:
        return QStringLiteral("New game.");
    }
    return {};
}

QString asked(layout::Say what, const Moment& now)
{
    switch (what) {
    case layout::Say::Dice:
        return dice(now);
    case layout::Say::OpenRows:
        return openRows(now);
    case layout::Say::Total:
        return totalAndRolls(now);
    case layout::Say::Keys:
        return keyList();
    }
    return {};
}

QString cupDescription(const GameState& state)
{
    // Past the last roll the cup gives no more dice, and the description says what to do instead.
    if (state.rollNumber > lastRoll) {
        return QStringLiteral("Score now");
    }
    return QStringLiteral("Roll %1 of %2").arg(state.rollNumber).arg(lastRoll);
}

// Empty for a row that cannot be scored now. The value is worked out by rowValue from the current
// faces, as in openRows, so the two agree.
QString scoreBoxDescription(Row row, const GameState& state)
{
    if (!scorable(row, state)) {
        return {};
    }
    return QStringLiteral("Scores %1 now").arg(rowValue(row, state.faceValue));
}

} // namespace quintor::spoken
