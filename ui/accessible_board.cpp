// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"
#include "ui/click_target.h"
#include "ui/layout.h"
#include "ui/qt_text.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <string_view>
#include <vector>

// The roles of the board's own controls, and where they are, as a screen reader, a magnifier
// or a point-to-read tool asks for them.
namespace quintor::accessible {

namespace {

using layout::Control;

constexpr std::string_view scorecardName = "Scorecard";

[[nodiscard]] constexpr const Control& scorecard()
{
    return *std::ranges::find(layout::controls, scorecardName, &Control::name);
}

// The texts drawn on the scorecard picture: the title, the rows and the total.
[[nodiscard]] constexpr bool onScorecard(const Control& control)
{
    const Rect& card = scorecard().rect;
    const Rect& r = control.rect;
    return !control.container && control.kind == layout::Kind::Label && r.left >= card.left &&
           r.top >= card.top && r.left + r.width <= card.left + card.width &&
           r.top + r.height <= card.top + card.height;
}

// Their names as they are drawn: top to bottom, and left to right within a line.
[[nodiscard]] const std::vector<QString>& scorecardTexts()
{
    static const std::vector<QString> texts = [] {
        std::vector<const Control*> members;
        for (const Control& control : layout::controls) {
            if (onScorecard(control)) {
                members.push_back(&control);
            }
        }
        const auto line = [](const Control* c) {
            return std::pair(2 * c->rect.top + c->rect.height, c->rect.left);
        };
        std::ranges::sort(members, {}, line);
        std::vector<QString> names;
        for (const Control* c : members) {
            names.push_back(qtText(c->name));
        }
        return names;
    }();
    return texts;
}

[[nodiscard]] bool onScorecard(const QWidget* widget)
{
    return std::ranges::find(scorecardTexts(), widget->objectName()) != scorecardTexts().end();
}

[[nodiscard]] QWidget* sibling(const QWidget* widget, const QString& name)
{
    return widget->parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// The accessibility bridge of this desktop passes positions on as Qt gives them, in
// device-independent pixels; a tool on a scaled screen looks for them in the screen's own.
[[nodiscard]] QRect onScreen(const QWidget* widget, const QRect& rect)
{
    const QScreen* screen = widget->screen();
    if (screen == nullptr || screen->devicePixelRatio() == 1.0) {
        return rect;
    }
    const qreal ratio = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
    const QPointF bottomRight =
        origin + (QPointF(rect.topLeft() + QPoint(rect.width(), rect.height())) - origin) * ratio;
    return QRectF(topLeft, bottomRight).toRect();
}

class BoardAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    [[nodiscard]] QRect rect() const override
    {
        return onScreen(widget(), QAccessibleWidget::rect());
    }
    // A text drawn on the scorecard is read as part of it.
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        if (onScorecard(widget())) {
            return QAccessible::queryAccessibleInterface(sibling(widget(), qtText(scorecardName)));
        }
        return QAccessibleWidget::parent();
    }
};

// A control of the board that answers a click: read out as a button that can be pressed.
class ClickTargetAccessible : public BoardAccessible {
  public:
    explicit ClickTargetAccessible(ClickTarget* target)
        : BoardAccessible(target, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    // The click runs once the request has returned, so that a message box it opens holds
    // up the player, not the screen reader that asked.  While a box is up the press is lost,
    // as a click on the board would be.
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            return;
        }
        auto* target = static_cast<ClickTarget*>(widget());
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (QApplication::activeModalWidget() == nullptr) {
                    emit target->clicked();
                }
            },
            Qt::QueuedConnection);
    }
};

// Children in a fixed order of names, or all of the widget's own but those.
class OrderedAccessible : public BoardAccessible {
  public:
    OrderedAccessible(QWidget* widget, QAccessible::Role role, bool scorecard)
        : BoardAccessible(widget, role), scorecard_(scorecard)
    {
    }

    [[nodiscard]] int childCount() const override { return static_cast<int>(children().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> all = children();
        if (index < 0 || index >= static_cast<int>(all.size())) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(all[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QWidget*> all = children();
        const auto found = std::ranges::find(all, child == nullptr ? nullptr : child->object());
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }

  private:
    [[nodiscard]] std::vector<QWidget*> children() const
    {
        std::vector<QWidget*> all;
        if (scorecard_) {
            for (const QString& name : scorecardTexts()) {
                if (QWidget* text = sibling(widget(), name)) {
                    all.push_back(text);
                }
            }
            return all;
        }
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() && !onScorecard(child)) {
                all.push_back(child);
            }
        }
        return all;
    }

    bool scorecard_;
};

QAccessibleInterface* boardRoles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("quintor::BoardImage") ||
        className == QLatin1String("quintor::BoardLabel")) {
        auto* target = static_cast<ClickTarget*>(widget);
        if (target->clickable()) {
            return new ClickTargetAccessible(target);
        }
        if (widget->objectName() == qtText(scorecardName)) {
            return new OrderedAccessible(widget, QAccessible::Graphic, true);
        }
        const bool image = className == QLatin1String("quintor::BoardImage");
        return new BoardAccessible(widget, image ? QAccessible::Graphic : QAccessible::StaticText);
    }
    if (className == QLatin1String("quintor::BoardArea")) {
        return new OrderedAccessible(widget, QAccessible::Client, false);
    }
    if (className == QLatin1String("quintor::Announcer")) {
        return new BoardAccessible(widget, QAccessible::Notification);
    }
    if (className == QLatin1String("quintor::BevelPanel")) {
        return new BoardAccessible(widget, QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

void installRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(boardRoles);
        return true;
    }();
    (void)installed;
}

} // namespace quintor::accessible
