// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"
#include "ui/layout/twips.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"
#include "ui/widgets/board_widgets.h"
#include "ui/widgets/unheard.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <map>
#include <utility>
#include <vector>

namespace quintor {

namespace {

// Carries the game's state over to the widgets in two separate passes: showBoard for what is seen,
// nameBoard for what screen readers are told. Both run over the whole board each time and rely on
// the small helpers, which compare with the widget's present value before setting it. Data flows
// one way, and nothing is read back into the game.
void place(QWidget& widget, const Rect& rect)
{
    const QRect wanted = pixelRect(rect);
    if (widget.geometry() != wanted) {
        widget.setGeometry(wanted);
    }
}

void show(QWidget& widget, bool visible)
{
    // True when the two disagree. isHidden tells the widget's own state, where isVisible would
    // also be false while a parent is hidden.
    if (widget.isHidden() == visible) {
        widget.setVisible(visible);
    }
}

void caption(BoardLabel& label, const std::string& text)
{
    // No comparison here, as BoardLabel::setText makes its own. The text is read as UTF-8.
    label.setText(QString::fromStdString(text));
}

} // namespace

// A screen reader hears of a new name or description by the event Qt sends with the change, and
// reads the focused control's out at once: ahead of the message of the action that made it, or
// in its place.  So each is set silently, for whoever asks, and told by its event only where
// it is not read out: a name once its control is seen without the focus, a description (read
// with its control) as the control takes the focus.  Each action then tells only what it
// changed on the board, and its message first: the names after it, as the screen reader
// works through every event in turn, or before the focus moves, should it move first.
class ToldNames : public QObject {
  public:
    explicit ToldNames(QObject& board) : QObject(&board)
    {
        QObject::connect(
            qApp, &QApplication::focusChanged, this, [this](QWidget* left, QWidget* now) {
                // Before Qt tells the focus move, so that the controls are read as they now are.
                tellUntold();
                if (now != nullptr) {
                    tell(*now, QAccessible::NameChanged, now->accessibleName());
                    tell(*now, QAccessible::DescriptionChanged, now->accessibleDescription());
                }
                // After it, once the screen reader reads another control.
                if (left != nullptr) {
                    QMetaObject::invokeMethod(
                        left, [this, left] { tellName(*left); }, Qt::QueuedConnection);
                }
            });
    }

    void name(QWidget& widget, const QString& accessibleName)
    {
        if (widget.accessibleName() != accessibleName) {
            told_.try_emplace({&widget, QAccessible::NameChanged}, widget.accessibleName());
            unheard([&] { widget.setAccessibleName(accessibleName); });
        }
        if (told_.contains({&widget, QAccessible::NameChanged})) {
            untold_.emplace_back(&widget);
        }
    }

    void describe(QWidget& widget, const QString& description)
    {
        if (widget.accessibleDescription() != description) {
            told_.try_emplace({&widget, QAccessible::DescriptionChanged},
                              widget.accessibleDescription());
            unheard([&] { widget.setAccessibleDescription(description); });
        }
    }

    void tellUntold()
    {
        for (const QPointer<QWidget>& widget : std::exchange(untold_, {})) {
            if (widget != nullptr) {
                tellName(*widget);
            }
        }
    }

  private:
    using Told = std::pair<const QWidget*, QAccessible::Event>; // a control's name or description

    void tell(QWidget& widget, QAccessible::Event change, const QString& now)
    {
        const auto before = told_.find({&widget, change});
        if (before != told_.end() && before->second != now) {
            before->second = now;
            QAccessibleEvent event(&widget, change);
            QAccessible::updateAccessibility(&event);
        }
    }

    void tellName(QWidget& widget)
    {
        if (widget.isVisible() && !widget.hasFocus()) {
            tell(widget, QAccessible::NameChanged, widget.accessibleName());
        }
    }

    // What a screen reader was told so far, kept from the first silent change on.
    std::map<Told, QString> told_;
    std::vector<QPointer<QWidget>> untold_; // renamed since the last telling
};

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
    ToldNames& told = *widgets.toldNames;
    const Board& board = game.board();
    for (std::size_t k = 1; k <= diceCount; ++k) {
        told.name(*widgets.die(k), spoken::dieName(k, board.die(k)));
    }
    told.describe(*widgets.cup, spoken::cupDescription(game.standing()));
    for (const Row row : allRows) {
        BoardLabel& box = *widgets.scoreBox[row];
        told.name(box, spoken::scoreBoxName(row, board.scoreBox[row]));
        told.describe(box, spoken::scoreBoxDescription(game.wouldScore(row)));
    }
    told.name(*widgets.total, spoken::totalName(board.Scorelabel));
    const TablePlaces& table = board.table;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        told.name(*widgets.high[i], spoken::placeName(i, table.names[i], table.scores[i]));
        told.name(*widgets.scores[i], QString());
    }
    // Once the action's message is out.
    QMetaObject::invokeMethod(&told, &ToldNames::tellUntold, Qt::QueuedConnection);
}

ToldNames* tellAsTheFocusMoves(QObject& board)
{
    return new ToldNames(board);
}

} // namespace quintor
