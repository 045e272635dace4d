// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"
#include "ui/widgets/board_widgets.h"
#include "ui/layout/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <utility>
#include <vector>

namespace quintor {

namespace {

void place(QWidget& widget, const Rect& rect)
{
    const QRect wanted = pixelRect(rect);
    if (widget.geometry() != wanted) {
        widget.setGeometry(wanted);
    }
}

void show(QWidget& widget, bool visible)
{
    if (widget.isHidden() == visible) {
        widget.setVisible(visible);
    }
}

// A screen reader hears of a new name or description by the event Qt sends with the change, and
// reads the focused control's out at once: ahead of the message of the action that made it, or
// in its place.  So each is set silently, for whoever asks, and told by its event only where
// it is not read out: a name once its control is seen without the focus, a description (read
// with its control) as the control takes the focus.  Each action then tells only what it
// changed on the board, and its message first: the names after it, as the screen reader
// works through every event in turn, or before the focus moves, should it move first.
constexpr const char* toldName = "toldName";
constexpr const char* toldDescription = "toldDescription";

// What a screen reader was told of the control so far, kept from its first silent change on.
void keepTold(QWidget& widget, const char* told, const QString& toldSoFar)
{
    if (!widget.property(told).isValid()) {
        widget.setProperty(told, toldSoFar);
    }
}

template <class Change> void silently(const Change& change)
{
    const QAccessible::UpdateHandler handler =
        QAccessible::installUpdateHandler([](QAccessibleEvent* /*unheard*/) {});
    change();
    QAccessible::installUpdateHandler(handler);
}

void tell(QWidget& widget, const char* told, const QString& now, QAccessible::Event type)
{
    const QVariant before = widget.property(told);
    if (before.isValid() && before.toString() != now) {
        widget.setProperty(told, now);
        QAccessibleEvent event(&widget, type);
        QAccessible::updateAccessibility(&event);
    }
}

void tellName(QWidget& widget)
{
    if (widget.isVisible() && !widget.hasFocus()) {
        tell(widget, toldName, widget.accessibleName(), QAccessible::NameChanged);
    }
}

[[nodiscard]] std::vector<QPointer<QWidget>>& untold()
{
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

void tellUntold()
{
    for (const QPointer<QWidget>& widget : std::exchange(untold(), {})) {
        if (widget != nullptr) {
            tellName(*widget);
        }
    }
}

void name(QWidget& widget, const QString& accessibleName)
{
    if (widget.accessibleName() != accessibleName) {
        keepTold(widget, toldName, widget.accessibleName());
        silently([&] { widget.setAccessibleName(accessibleName); });
    }
    if (widget.property(toldName).isValid()) {
        untold().emplace_back(&widget);
    }
}

void describe(QWidget& widget, const QString& description)
{
    if (widget.accessibleDescription() != description) {
        keepTold(widget, toldDescription, widget.accessibleDescription());
        silently([&] { widget.setAccessibleDescription(description); });
    }
}

void caption(BoardLabel& label, const std::string& text)
{
    label.setText(QString::fromStdString(text));
}

} // namespace

void showBoard(const Board& board, const BoardWidgets& widgets)
{
    for (std::size_t k = 1; k <= diceCount; ++k) {
        const DieImage& die = board.die(k);
        BoardImage& image = *widgets.die(k);
        place(image, {die.left, die.top, dieSize, dieSize});
        image.setPicture(die.picture ? layout::facePicture(*die.picture) : layout::Picture::None);
        show(image, die.visible);
    }
    place(*widgets.cup, board.cup);
    for (const Row row : allRows) {
        caption(*widgets.scoreBox[row], board.scoreBox[row]);
    }
    caption(*widgets.total, board.Scorelabel);
    const TablePlaces& table = board.table;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        caption(*widgets.high[i], table.names[i]);
        caption(*widgets.scores[i], table.scores[i]);
    }
    place(*widgets.blocker, board.blockerRect);
    show(*widgets.blocker, board.blocker);
    for (const PanelId id : allPanels) {
        BevelPanel& frame = *widgets.panel[id];
        place(frame, board.panel[id].rect);
        show(frame, board.panel[id].visible);
    }
}

void nameBoard(const Game& game, const BoardWidgets& widgets)
{
    const Board& board = game.board();
    for (std::size_t k = 1; k <= diceCount; ++k) {
        name(*widgets.die(k), spoken::dieName(k, board.die(k)));
    }
    describe(*widgets.cup, spoken::cupDescription(game.standing()));
    for (const Row row : allRows) {
        BoardLabel& box = *widgets.scoreBox[row];
        name(box, spoken::scoreBoxName(row, board.scoreBox[row]));
        describe(box, spoken::scoreBoxDescription(game.wouldScore(row)));
    }
    name(*widgets.total, spoken::totalName(board.Scorelabel));
    const TablePlaces& table = board.table;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        name(*widgets.high[i], spoken::placeName(i, table.names[i], table.scores[i]));
        name(*widgets.scores[i], QString());
    }
    // Once the action's message is out.
    QMetaObject::invokeMethod(qApp, &tellUntold, Qt::QueuedConnection);
}

void tellAsTheFocusMoves(QObject& context)
{
    QObject::connect(qApp, &QApplication::focusChanged, &context, [](QWidget* left, QWidget* now) {
        // Before Qt tells the focus move, so that the controls are read as they now are.
        tellUntold();
        if (now != nullptr) {
            tell(*now, toldName, now->accessibleName(), QAccessible::NameChanged);
            tell(*now, toldDescription, now->accessibleDescription(),
                 QAccessible::DescriptionChanged);
        }
        // After it, once the screen reader reads another control.
        if (left != nullptr) {
            QMetaObject::invokeMethod(
                left, [left] { tellName(*left); }, Qt::QueuedConnection);
        }
    });
}

} // namespace quintor
