// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/board_focus.h"

#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"

#include <QKeyEvent>
#include <algorithm>

namespace quintor {

// Moves the keyboard focus among three groups of controls, with one Tab stop in each group. The
// constructor installs this object as event filter on the members, so their FocusIn and KeyPress
// events arrive here first. A key that move() knows sets the focus on another member, and the
// FocusIn that follows records that member and shifts the Tab stop to it. So move() changes none
// of this object's state, and focus gained in other ways is recorded just the same.
BoardFocus::BoardFocus(const BoardWidgets& widgets, QObject* parent)
    : QObject(parent), groups_{{
                           {{widgets.cup}},
                           {{widgets.die.begin(), widgets.die.end()}, nullptr, true},
                           {{widgets.scoreBox.begin(), widgets.scoreBox.end()}},
                       }}
{
    // Not reset between groups, so the last member of one group is chained to the first of the
    // next. Qt ignores the first call, where this is still null.
    QWidget* previous = nullptr;
    for (Group& group : groups_) {
        group.left = group.members.front();
        for (ClickTarget* member : group.members) {
            member->installEventFilter(this);
            // Qt orders only controls that take the focus.
            member->setFocusPolicy(Qt::TabFocus);
            QWidget::setTabOrder(previous, member);
            previous = member;
        }
    }
    // Takes back the Tab focus that was given above only so that the order could be set.
    setBoardFree(false);
}

void BoardFocus::setBoardFree(bool free)
{
    free_ = free;
    for (const Group& group : groups_) {
        // A hidden `left` is kept, not replaced, so it is the stop again once it shows. With the
        // whole group hidden, `stop` is null and Tab passes the group by.
        const ClickTarget* stop = group.left->isHidden() ? shown(group, 0, 1) : group.left;
        for (ClickTarget* member : group.members) {
            member->setFocusPolicy(free && member == stop ? Qt::TabFocus : Qt::NoFocus);
        }
    }
}

std::optional<BoardFocus::Place> BoardFocus::find(const QObject* control) const
{
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const std::vector<ClickTarget*>& members = groups_[g].members;
        if (const auto at = std::ranges::find(members, control); at != members.end()) {
            return Place{g, static_cast<std::size_t>(at - members.begin())};
        }
    }
    return std::nullopt;
}

// Unsigned: a step back from the first member ends the walk as a step on from the last does.
ClickTarget* BoardFocus::shown(const Group& group, std::size_t from, std::size_t step)
{
    // A step of -1 wraps to the largest size_t: from 2 the walk goes to 1, then 0, then far past
    // size(), where it ends.
    for (std::size_t i = from; i < group.members.size(); i += step) {
        if (!group.members[i]->isHidden()) {
            return group.members[i];
        }
    }
    return nullptr;
}

ClickTarget* BoardFocus::settled(const QWidget* before) const
{
    if (const auto at = find(before); at && before->isHidden()) {
        const Group& group = groups_[at->group];
        ClickTarget* next = shown(group, at->member + 1, 1);
        if (next != nullptr || (next = shown(group, at->member - 1, -1)) != nullptr) {
            return next;
        }
    }
    return last_ != nullptr && !last_->isHidden() ? last_ : groups_[0].members[0];
}

bool BoardFocus::move(Place at, int key) const
{
    const Group& group = groups_[at.group];
    // Up and Down walk the dice too: a screen reader's player walks a row with either pair.
    const bool across = group.across && (key == Qt::Key_Left || key == Qt::Key_Right);
    ClickTarget* to = nullptr;
    if (across || key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
        to = back ? shown(group, at.member - 1, -1) : shown(group, at.member + 1, 1);
    } else if (key == Qt::Key_Home || key == Qt::Key_End) {
        to = key == Qt::Key_Home ? shown(group, 0, 1) : shown(group, group.members.size() - 1, -1);
    } else {
        return false;
    }
    // At either end the key is taken all the same, so that it moves nothing else.
    if (to != nullptr) {
        // Styles read this attribute to decide whether to draw the focus frame. setFocus() works
        // on a member whose policy is NoFocus, so the arrows reach those that Tab skips.
        to->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        to->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool BoardFocus::eventFilter(QObject* watched, QEvent* event)
{
    const auto at = find(watched);
    if (at && event->type() == QEvent::FocusIn) {
        Group& group = groups_[at->group];
        last_ = group.left = group.members[at->member];
        setBoardFree(free_);
    } else if (at && event->type() == QEvent::KeyPress && free_) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Arrows on the keypad carry KeypadModifier, so it is masked out; with Shift, Ctrl or Alt
        // held the key goes on to the control.
        if ((key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && move(*at, key.key())) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quintor
