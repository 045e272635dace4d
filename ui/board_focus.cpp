// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_focus.h"

#include "ui/board_image.h"
#include "ui/board_label.h"

#include <QKeyEvent>
#include <algorithm>
#include <iterator>

namespace quintor {

// Watches the cup, dice and score boxes through an event filter, which records the control that
// takes the focus and turns plain navigation keys into focus moves. That record feeds stopOf, on
// which nextGroup relies, and settled; both nextGroup and settled only return a control and leave
// focusing it to the caller. Installing the filter dereferences the widgets, so they must be made
// before this object, and the struct is held by reference and must outlive its use here.
BoardFocus::BoardFocus(const BoardWidgets& widgets, QObject* parent)
    : QObject(parent), widgets_(widgets)
{
    widgets_.cup->installEventFilter(this);
    for (BoardImage* image : widgets_.die) {
        image->installEventFilter(this);
    }
    for (BoardLabel* label : widgets_.scoreBox) {
        label->installEventFilter(this);
    }
}

// Also gates nextGroup and the filter's key handling, through free_. TabFocus leaves out taking
// the focus by a mouse click.
void BoardFocus::setBoardFree(bool free)
{
    free_ = free;
    const Qt::FocusPolicy policy = free ? Qt::TabFocus : Qt::NoFocus;
    const auto set = [policy](QWidget* widget) {
        if (widget->focusPolicy() != policy) {
            widget->setFocusPolicy(policy);
        }
    };
    set(widgets_.cup);
    std::ranges::for_each(widgets_.die, set);
    std::ranges::for_each(widgets_.scoreBox, set);
}

bool BoardFocus::holds(const QWidget* widget) const
{
    return groupOf(widget).has_value();
}

// Matches by pointer alone, so a hidden die still has its number. Numbers start at 1: the first
// element gives 0 + 1 = 1.
std::optional<std::size_t> BoardFocus::dieOf(const QWidget* widget) const
{
    const auto found = std::ranges::find(widgets_.die, widget);
    if (found == widgets_.die.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(widgets_.die.begin(), found)) + 1;
}

std::optional<Row> BoardFocus::rowOf(const QWidget* widget) const
{
    for (const Row row : allRows) {
        if (widgets_.scoreBox[row] == widget) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<BoardFocus::Group> BoardFocus::groupOf(const QWidget* widget) const
{
    if (widget == nullptr) {
        return std::nullopt;
    }
    if (widget == widgets_.cup) {
        return Group::Cup;
    }
    if (dieOf(widget)) {
        return Group::Dice;
    }
    if (rowOf(widget)) {
        return Group::Scorecard;
    }
    return std::nullopt;
}

ClickTarget* BoardFocus::die(std::optional<std::size_t> k) const
{
    return k ? widgets_.die(*k) : nullptr;
}

ClickTarget* BoardFocus::box(Row row) const
{
    return widgets_.scoreBox[row];
}

// Starts one step past `k`, so 0 and diceCount + 1 serve as starting points outside either end.
// The index is signed: from k = 1 with step -1 it becomes 0 and the loop ends without wrapping
// round.
std::optional<std::size_t> BoardFocus::dieBeside(std::size_t k, int step) const
{
    for (auto i = static_cast<int>(k) + step; i >= 1 && i <= static_cast<int>(diceCount);
         i += step) {
        if (!widgets_.die(static_cast<std::size_t>(i))->isHidden()) {
            return static_cast<std::size_t>(i);
        }
    }
    return std::nullopt;
}

// The control a group is entered at: the one it was left on, or the first that is there.
ClickTarget* BoardFocus::stopOf(Group group) const
{
    switch (group) {
    case Group::Cup:
        return widgets_.cup;
    case Group::Dice:
        // The remembered die may have left the board since it had the focus; the first one showing
        // then stands in.
        if (!widgets_.die(lastDie_)->isHidden()) {
            return die(lastDie_);
        }
        return die(dieBeside(0, 1)); // none when no die is on the board: the group has no stop
    case Group::Scorecard:
        return box(lastRow_);
    }
    return nullptr;
}

ClickTarget* BoardFocus::nextGroup(const QWidget* from, bool forward) const
{
    const auto group = groupOf(from);
    if (!group || !free_) {
        return nullptr;
    }
    const auto here = std::ranges::find(layout::tabOrder, *group);
    auto at = static_cast<std::size_t>(std::distance(layout::tabOrder.begin(), here));
    const std::size_t count = layout::tabOrder.size();
    // Tries each other group once, passing over one without a stop, and falls back to the group it
    // began in.
    for (std::size_t step = 1; step < count; ++step) {
        // Adding count before subtracting keeps the unsigned value from wrapping: at 0 of 3, going
        // backward gives (0 + 3 - 1) % 3 = 2.
        at = forward ? (at + 1) % count : (at + count - 1) % count;
        if (ClickTarget* stop = stopOf(layout::tabOrder[at])) {
            return stop;
        }
    }
    return stopOf(*group);
}

ClickTarget* BoardFocus::settled(const QWidget* before) const
{
    if (const auto k = dieOf(before)) {
        if (ClickTarget* next = die(dieBeside(*k, 1) ? dieBeside(*k, 1) : dieBeside(*k, -1))) {
            return next;
        }
        return widgets_.cup;
    }
    if (last_ != nullptr && !last_->isHidden()) {
        return last_;
    }
    return widgets_.cup;
}

// Returns whether the key is a navigation key for this control, which makes eventFilter swallow
// it. The cup is neither die nor row, so its keys pass through.
bool BoardFocus::move(const QWidget* from, const QKeyEvent& key) const
{
    ClickTarget* to = nullptr;
    if (const auto k = dieOf(from)) {
        // Up and Down too: a screen reader's player walks a row of controls with either pair.
        switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            to = die(dieBeside(*k, -1));
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            to = die(dieBeside(*k, 1));
            break;
        case Qt::Key_Home:
            to = die(dieBeside(0, 1));
            break;
        case Qt::Key_End:
            to = die(dieBeside(diceCount + 1, -1));
            break;
        default:
            return false;
        }
    } else if (const auto row = rowOf(from)) {
        const std::size_t i = index(*row);
        switch (key.key()) {
        case Qt::Key_Up:
            // Tested first, as i - 1 on an unsigned 0 would wrap to a huge index.
            to = i > 0 ? box(allRows[i - 1]) : nullptr;
            break;
        case Qt::Key_Down:
            to = i + 1 < rowCount ? box(allRows[i + 1]) : nullptr;
            break;
        case Qt::Key_Home:
            to = box(allRows.front());
            break;
        case Qt::Key_End:
            to = box(allRows.back());
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    // At either end the key is taken all the same, so that it moves nothing else.
    if (to != nullptr) {
        // Focusing with OtherFocusReason does not set this mark, and ClickTarget::showsFocus needs
        // it for the outline.
        to->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        to->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool BoardFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Not a static cast: the filter also sees the events of a control still being made or
    // already half gone, which is no ClickTarget at that moment.
    auto* widget = qobject_cast<ClickTarget*>(watched);
    if (widget == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // Recorded whether or not the board is free, and the event still goes on to the control.
        last_ = widget;
        if (const auto k = dieOf(widget)) {
            lastDie_ = *k;
        } else if (const auto row = rowOf(widget)) {
            lastRow_ = *row;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Arrows on the keypad carry the keypad modifier, so it is disregarded; with Shift, Ctrl
        // or Alt the key is left to the control.
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (free_ && plain && move(widget, key)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quintor
