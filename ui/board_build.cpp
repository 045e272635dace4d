// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"
#include "ui/appearance.h"
#include "ui/bevel_button.h"
#include "ui/bevel_panel.h"
#include "ui/board_area.h"
#include "ui/board_image.h"
#include "ui/board_label.h"
#include "ui/board_widgets.h"
#include "ui/layout.h"
#include "ui/option_button.h"
#include "ui/qt_text.h"
#include "ui/text_box.h"
#include "ui/twips.h"

#include <QLineEdit>

namespace quintor {

namespace {

using layout::Bound;
using layout::Control;
using layout::Kind;

[[nodiscard]] bool clickable(const Control& control)
{
    return control.bound == Bound::Cup || control.bound == Bound::Die ||
           control.bound == Bound::ScoreBox;
}

[[nodiscard]] QWidget* make(const Control& control, QWidget& parent)
{
    switch (control.kind) {
    case Kind::Panel:
        return new BevelPanel(qtText(control.text), &parent);
    case Kind::Image:
        return new BoardImage(control.picture, clickable(control), &parent);
    case Kind::Label:
        return new BoardLabel(control, clickable(control), &parent);
    case Kind::Shape:
        return new OutlineShape(&parent);
    case Kind::Blocker:
        return new Blocker(&parent);
    case Kind::Command:
        return new BevelButton(qtText(control.text), &parent);
    case Kind::Option:
        return new OptionButton(qtText(control.text), &parent);
    case Kind::TextBox:
        return new TextBox(qtText(control.text), &parent);
    case Kind::FaceStore:
    case Kind::Multimedia:
        break;
    }
    // The face store is the picture table and the multimedia control plays without a window:
    // neither has anything to show.
    return nullptr;
}

void remember(const Control& control, QWidget* widget, BoardWidgets& widgets)
{
    switch (control.bound) {
    case Bound::Cup:
        widgets.cup = static_cast<BoardImage*>(widget);
        break;
    case Bound::Die:
        widgets.die(control.index) = static_cast<BoardImage*>(widget);
        break;
    case Bound::Panel:
        widgets.panel.items.at(control.index) = static_cast<BevelPanel*>(widget);
        break;
    case Bound::Blocker:
        widgets.blocker = static_cast<Blocker*>(widget);
        break;
    case Bound::ScoreBox:
        widgets.scoreBox.items.at(control.index) = static_cast<BoardLabel*>(widget);
        break;
    case Bound::Total:
        widgets.Scorelabel = static_cast<BoardLabel*>(widget);
        break;
    case Bound::High:
        widgets.high.at(control.index) = static_cast<BoardLabel*>(widget);
        break;
    case Bound::Scores:
        widgets.scores.at(control.index) = static_cast<BoardLabel*>(widget);
        break;
    case Bound::None:
        break;
    }
    const std::string_view name = control.name;
    if (name == "Text1") {
        widgets.nameBox = static_cast<QLineEdit*>(widget);
    } else if (name == "op1") {
        widgets.onePlayer = static_cast<OptionButton*>(widget);
    } else if (name == "Command1") {
        widgets.highScoresOkay = static_cast<BevelButton*>(widget);
    } else if (name == "Command2") {
        widgets.aboutOkay = static_cast<BevelButton*>(widget);
    } else if (name == "Command3D1") {
        widgets.playOptionsOkay = static_cast<BevelButton*>(widget);
    } else if (name == "Command3D2") {
        widgets.gameOn = static_cast<BevelButton*>(widget);
    }
}

[[nodiscard]] QWidget& containerOf(const Control& control, QWidget& area,
                                   const BoardWidgets& widgets)
{
    return control.container ? *widgets.panel[*control.container] : area;
}

} // namespace

BoardWidgets buildBoard(QWidget& area)
{
    area.setPalette(boardPalette());
    area.setFont(qtFont(layout::Font::Main));
    BoardWidgets widgets;
    std::array<QWidget*, layout::controls.size()> made{};
    // Each panel stands before its contents in the table, so a container is always there
    // before what it holds.
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const Control& control = layout::controls[i];
        QWidget* widget = make(control, containerOf(control, area, widgets));
        if (widget == nullptr) {
            continue;
        }
        widget->setObjectName(qtText(control.name));
        widget->setFont(qtFont(control.font));
        widget->setGeometry(pixelRect(layout::startRect(control)));
        widget->setAccessibleName(accessible::startName(control));
        widget->setVisible(control.shownAtStart);
        remember(control, widget, widgets);
        made[i] = widget;
    }
    // Raising from the last entry up leaves every entry above the ones after it.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (*it != nullptr) {
            (*it)->raise();
        }
    }
    // The name box's text stands on one line with its caption beside it.
    const auto* nameCaption = area.findChild<BoardLabel*>(QStringLiteral("Label15"));
    auto* nameBox = static_cast<TextBox*>(widgets.nameBox);
    nameBox->setBaseline(nameCaption->geometry().top() + nameCaption->baseline() -
                         nameBox->geometry().top());
    return widgets;
}

} // namespace quintor
