// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/board_widgets.h"

#include <QObject>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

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

    // Only while the board is free do its controls take the focus, as a button group of Qt's
    // own does: by Tab only at the member it is entered at, by the arrows at the others.
    void setBoardFree(bool free);
    [[nodiscard]] bool holds(const QObject* control) const { return find(control).has_value(); }
    // Where the focus goes once an action leaves it nowhere: from a die gone into the cup to
    // the next die to its right (else left), else to where the board was left, else the cup.
    [[nodiscard]] ClickTarget* settled(const QWidget* before) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Group {
        std::vector<ClickTarget*> members; // in board order
        ClickTarget* left = nullptr;       // the member the group was left on
        bool across = false;               // laid left to right: Left and Right move as well
    };
    struct Place {
        std::size_t group, member;
    };
    [[nodiscard]] std::optional<Place> find(const QObject* control) const;
    // The first member of `group` on the board from `from` on, going by `step` (+1, -1).
    [[nodiscard]] static ClickTarget* shown(const Group& group, std::size_t from, std::size_t step);
    [[nodiscard]] bool move(Place at, int key) const;

    std::array<Group, 3> groups_; // in the order Tab goes: the cup, the dice, the scorecard
    bool free_ = false;
    ClickTarget* last_ = nullptr; // the board's control that last had the focus
};

} // namespace quintor
