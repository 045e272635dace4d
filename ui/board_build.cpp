// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"
#include "ui/layout/appearance.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"
#include "ui/layout/twips.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"
#include "ui/widgets/board_widgets.h"
#include "ui/widgets/option_button.h"
#include "ui/widgets/text_box.h"

#include <array>
#include <type_traits>
#include <utility>
#include <variant>

namespace quintor {

namespace {

using layout::Control;
using layout::Kind;

[[nodiscard]] bool clickable(const Control& control)
{
    return std::holds_alternative<layout::Cup>(control.bound) ||
           std::holds_alternative<layout::DieNumber>(control.bound) ||
           std::holds_alternative<Row>(control.bound);
}

// The face store is the picture table and the multimedia control plays without a window:
// neither has anything to show.
[[nodiscard]] constexpr bool hasWidget(Kind kind)
{
    return kind != Kind::FaceStore && kind != Kind::Multimedia;
}

// The widget a control of `kind` is made as.
template <Kind kind> [[nodiscard]] auto* make(const Control& control, QWidget& parent)
{
    if constexpr (kind == Kind::Panel) {
        return new BevelPanel(qtText(control.text), &parent);
    } else if constexpr (kind == Kind::Image) {
        return new BoardImage(control.picture, clickable(control), &parent);
    } else if constexpr (kind == Kind::Label) {
        return new BoardLabel(control, clickable(control), &parent);
    } else if constexpr (kind == Kind::Shape) {
        return new OutlineShape(&parent);
    } else if constexpr (kind == Kind::Blocker) {
        return new Blocker(&parent);
    } else if constexpr (kind == Kind::Command) {
        return new BevelButton(qtText(control.text), &parent);
    } else if constexpr (kind == Kind::Option) {
        return new OptionButton(qtText(control.text), &parent);
    } else {
        static_assert(kind == Kind::TextBox);
        return new TextBox(qtText(control.text), &parent);
    }
}

[[nodiscard]] QWidget& containerOf(const Control& control, QWidget& area,
                                   const BoardWidgets& widgets)
{
    return control.container ? *widgets.panel[*control.container] : area;
}

// Everything a widget takes from its entry but its type and its contents.
void applyEntry(QWidget& widget, const Control& control)
{
    widget.setObjectName(qtText(control.name));
    widget.setFont(qtFont(control.font));
    widget.setGeometry(pixelRect(layout::startRect(control)));
    widget.setAccessibleName(spoken::startName(control));
    widget.setVisible(control.shownAtStart);
}

// Makes entry `i` of the layout in its container and keeps it where its binding says.  The
// entry's kind and binding are both known when this compiles, so a control bound to a widget
// of another type does not compile.
template <std::size_t i> [[nodiscard]] QWidget* makeEntry(QWidget& area, BoardWidgets& widgets)
{
    constexpr const Control& control = layout::controls[i];
    if constexpr (!hasWidget(control.kind)) {
        return nullptr;
    } else {
        auto* widget = make<control.kind>(control, containerOf(control, area, widgets));
        applyEntry(*widget, control);
        using Bound = std::variant_alternative_t<control.bound.index(), layout::Bound>;
        if constexpr (!std::is_same_v<Bound, std::monostate>) {
            widgets.slot(std::get<Bound>(control.bound)) = widget;
        }
        return widget;
    }
}

} // namespace

BoardWidgets buildBoard(QWidget& area)
{
    area.setPalette(boardPalette());
    area.setFont(qtFont(layout::Font::Main));
    BoardWidgets widgets;
    // Each panel stands before its contents in the table, so a container is always there
    // before what it holds.
    const auto made = [&]<std::size_t... i>(std::index_sequence<i...>)
    {
        return std::array<QWidget*, sizeof...(i)>{makeEntry<i>(area, widgets)...};
    }
    (std::make_index_sequence<layout::controls.size()>());
    // The scorecard stands after its texts in the table, so they move into it once it is made.
    QWidget& card = *widgets.scorecard;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Control& control = layout::controls[i];
        if (control.onScorecard) {
            QWidget& text = *made[i];
            const QPoint at = text.pos() - card.pos();
            text.setParent(&card);
            text.move(at);
            text.setVisible(control.shownAtStart);
        }
    }
    // Raising from the last entry up leaves every entry above the ones after it.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (*it != nullptr) {
            (*it)->raise();
        }
    }
    // The name box's text stands on one line with its caption beside it.
    const BoardLabel& nameCaption = *widgets.nameCaption;
    widgets.nameBox->setBaseline(nameCaption.geometry().top() + nameCaption.baseline() -
                                 widgets.nameBox->geometry().top());
    widgets.toldNames = tellAsTheFocusMoves(area);
    return widgets;
}

} // namespace quintor
