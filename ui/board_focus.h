// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/rows.h"
#include "ui/board_widgets.h"
#include "ui/keys.h"

#include <QObject>
#include <cstddef>
#include <optional>

class QKeyEvent;
class QWidget;

namespace quintor {

class ClickTarget;

// The keyboard's way round the free board: Tab and Shift+Tab go from the cup to the dice to
// the scorecard and round again, each group one stop that comes back to the control it was
// left on; the arrows (and Home and End) move within the dice on the board, left to right,
// and within the scorecard's rows, top to bottom.
class BoardFocus : public QObject {
    Q_OBJECT
  public:
    explicit BoardFocus(const BoardWidgets& widgets, QObject* parent);

    // The cup, the dice and the score boxes take the focus only while the board is free.
    void setBoardFree(bool free);
    [[nodiscard]] bool holds(const QWidget* widget) const;
    // The next group's control from `from`, or none when `from` is not on the board or the
    // board is covered.
    [[nodiscard]] ClickTarget* nextGroup(const QWidget* from, bool forward) const;
    // Where the focus goes once an action leaves it nowhere: on the next die to the right of
    // a die that went into the cup (then to the left), else on the control the board was
    // left on, else on the cup.
    [[nodiscard]] ClickTarget* settled(const QWidget* before) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using Group = layout::FocusGroup;
    [[nodiscard]] std::optional<Group> groupOf(const QWidget* widget) const;
    [[nodiscard]] std::optional<std::size_t> dieOf(const QWidget* widget) const;
    [[nodiscard]] std::optional<Row> rowOf(const QWidget* widget) const;
    [[nodiscard]] ClickTarget* stopOf(Group group) const;
    [[nodiscard]] ClickTarget* die(std::optional<std::size_t> k) const;
    [[nodiscard]] ClickTarget* box(Row row) const;
    // The die on the board next to `k` in the direction `step` (+1, -1), or none.
    [[nodiscard]] std::optional<std::size_t> dieBeside(std::size_t k, int step) const;
    [[nodiscard]] bool move(const QWidget* from, const QKeyEvent& key) const;

    const BoardWidgets& widgets_;
    bool free_ = false;
    std::size_t lastDie_ = 1;
    Row lastRow_ = Row::Quintor;
    ClickTarget* last_ = nullptr; // the board's control that last had the focus
};

} // namespace quintor
