// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"
#include "ui/bevel_panel.h"
#include "ui/board_area.h"
#include "ui/board_image.h"
#include "ui/board_label.h"
#include "ui/board_widgets.h"
#include "ui/twips.h"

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

void name(QWidget& widget, const QString& accessibleName)
{
    if (widget.accessibleName() != accessibleName) {
        widget.setAccessibleName(accessibleName);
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
        name(image, accessible::dieName(k, die));
    }
    place(*widgets.cup, board.cup);
    for (const Row row : allRows) {
        BoardLabel& box = *widgets.scoreBox[row];
        caption(box, board.scoreBox[row]);
        name(box, accessible::scoreBoxName(row, board.scoreBox[row]));
    }
    caption(*widgets.Scorelabel, board.Scorelabel);
    name(*widgets.Scorelabel, accessible::totalName(board.Scorelabel));
    const TablePlaces& table = board.table;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        caption(*widgets.high[i], table.names[i]);
        name(*widgets.high[i], accessible::placeName(i, table.names[i]));
        caption(*widgets.scores[i], table.scores[i]);
        name(*widgets.scores[i], accessible::placeScoreName(i, table.scores[i]));
    }
    place(*widgets.blocker, board.blockerRect);
    show(*widgets.blocker, board.blocker);
    for (const PanelId id : allPanels) {
        BevelPanel& frame = *widgets.panel[id];
        place(frame, board.panel[id].rect);
        show(frame, board.panel[id].visible);
    }
}

} // namespace quintor
