// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"
#include "ui/click_target.h"
#include "ui/layout.h"
#include "ui/qt_text.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

// The roles of the board's own controls, and where they are, as a screen reader, a magnifier
// or a point-to-read tool asks for them.
namespace quintor::accessible {

namespace {

// The accessibility bridge of this desktop passes positions on as Qt gives them, in
// device-independent pixels; a tool on a scaled screen looks for them in the screen's own.
// `toScreen` false goes the other way, for a point a tool asks about.
[[nodiscard]] QPointF scaled(const QScreen* screen, const QPointF& point, bool toScreen)
{
    const qreal ratio = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    return origin + (point - origin) * (toScreen ? ratio : 1.0 / ratio);
}

[[nodiscard]] QRect onScreen(const QWidget* widget, const QRect& rect)
{
    const QScreen* screen = widget->screen();
    if (screen == nullptr || screen->devicePixelRatio() == 1.0 || rect.isNull()) {
        return rect;
    }
    const QPointF topLeft = scaled(screen, rect.topLeft(), true);
    const QPointF bottomRight =
        scaled(screen, rect.topLeft() + QPoint(rect.width(), rect.height()), true);
    return QRectF(topLeft, bottomRight).toRect();
}

[[nodiscard]] QPoint fromScreen(const QWidget* widget, const QPoint& point)
{
    const QScreen* screen = widget->screen();
    if (screen == nullptr || screen->devicePixelRatio() == 1.0) {
        return point;
    }
    return scaled(screen, point, false).toPoint();
}

class BoardAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    [[nodiscard]] QRect rect() const override
    {
        return onScreen(widget(), QAccessibleWidget::rect());
    }
};

// Qt's own interface for one of its controls, told where the control is drawn.  All else is
// Qt's, passed on untouched: the role, name, states, actions and text.
class DrawnAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
  public:
    // `drawnOn` is the widget the control is drawn on: its own, or the menu of an entry.
    DrawnAccessible(QAccessibleInterface* qt, QWidget* drawnOn) : qt_(qt), drawnOn_(drawnOn)
    {
        // Qt's interface stays in the accessibility cache beside this one, which the cache
        // hands out in its place; it goes when the control does.
        const QAccessible::Id id = QAccessible::uniqueId(qt);
        QObject::connect(qt->object(), &QObject::destroyed, [id, qt] {
            if (QAccessible::accessibleInterface(id) == qt) {
                QAccessible::deleteAccessibleInterface(id);
            }
        });
    }

    [[nodiscard]] bool isValid() const override { return qt_->isValid(); }
    [[nodiscard]] QObject* object() const override { return qt_->object(); }
    [[nodiscard]] QWindow* window() const override { return qt_->window(); }
    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return qt_->relations(match);
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override
    {
        return entry(qt_->focusChild());
    }
    // Found by the positions this tells, as a tool that points on the screen finds it.
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* item = child(i);
            if (item != nullptr && item->isValid() && item->rect().contains(x, y)) {
                return item;
            }
        }
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override { return qt_->parent(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        return entry(qt_->child(index));
    }
    [[nodiscard]] int childCount() const override { return qt_->childCount(); }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* item) const override
    {
        return qt_->indexOfChild(item);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override { return qt_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { qt_->setText(t, text); }
    [[nodiscard]] QRect rect() const override { return onScreen(qt_->rect()); }
    [[nodiscard]] QAccessible::Role role() const override { return qt_->role(); }
    [[nodiscard]] QAccessible::State state() const override { return qt_->state(); }
    [[nodiscard]] QColor foregroundColor() const override { return qt_->foregroundColor(); }
    [[nodiscard]] QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void virtual_hook(int id, void* data) override { qt_->virtual_hook(id, data); }
    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && qt_->textInterface() != nullptr) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return qt_->interface_cast(type);
    }

    // The text as Qt gives it, its characters where they are drawn.
    void selection(int index, int* start, int* end) const override
    {
        qtTextInterface().selection(index, start, end);
    }
    [[nodiscard]] int selectionCount() const override { return qtTextInterface().selectionCount(); }
    void addSelection(int start, int end) override { qtTextInterface().addSelection(start, end); }
    void removeSelection(int index) override { qtTextInterface().removeSelection(index); }
    void setSelection(int index, int start, int end) override
    {
        qtTextInterface().setSelection(index, start, end);
    }
    [[nodiscard]] int cursorPosition() const override { return qtTextInterface().cursorPosition(); }
    void setCursorPosition(int position) override { qtTextInterface().setCursorPosition(position); }
    [[nodiscard]] QString text(int start, int end) const override
    {
        return qtTextInterface().text(start, end);
    }
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* start, int* end) const override
    {
        return qtTextInterface().textBeforeOffset(offset, boundary, start, end);
    }
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* start, int* end) const override
    {
        return qtTextInterface().textAfterOffset(offset, boundary, start, end);
    }
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                       int* start, int* end) const override
    {
        return qtTextInterface().textAtOffset(offset, boundary, start, end);
    }
    [[nodiscard]] int characterCount() const override { return qtTextInterface().characterCount(); }
    [[nodiscard]] QRect characterRect(int offset) const override
    {
        return onScreen(qtTextInterface().characterRect(offset));
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override
    {
        return qtTextInterface().offsetAtPoint(drawnOn_ ? fromScreen(drawnOn_, point) : point);
    }
    void scrollToSubstring(int start, int end) override
    {
        qtTextInterface().scrollToSubstring(start, end);
    }
    [[nodiscard]] QString attributes(int offset, int* start, int* end) const override
    {
        return qtTextInterface().attributes(offset, start, end);
    }

  private:
    [[nodiscard]] QAccessibleTextInterface& qtTextInterface() const
    {
        return *qt_->textInterface();
    }
    [[nodiscard]] QRect onScreen(const QRect& rect) const
    {
        return drawnOn_ ? accessible::onScreen(drawnOn_, rect) : rect;
    }

    // An entry of a menu, told where it is drawn: wrapped once, then the cache hands out the
    // wrapper for its action.
    [[nodiscard]] QAccessibleInterface* entry(QAccessibleInterface* qt) const
    {
        if (qt == nullptr || drawnOn_ == nullptr ||
            qobject_cast<QAction*>(qt->object()) == nullptr ||
            dynamic_cast<DrawnAccessible*>(qt) != nullptr) {
            return qt;
        }
        auto* wrapped = new DrawnAccessible(qt, drawnOn_);
        QAccessible::registerAccessibleInterface(wrapped);
        return wrapped;
    }

    QAccessibleInterface* qt_;
    QPointer<QWidget> drawnOn_;
};

// The widget whose interface Qt is making for it, which this factory leaves alone.
QObject* askingQt = nullptr;

// Every other widget, the window and the message boxes with the rest: Qt's own interface
// for it, whatever class Qt makes it from, asked for once for the widget's own class.
[[nodiscard]] QAccessibleInterface* drawnWhereItIs(const QString& className, QWidget* widget)
{
    if (className != QLatin1String(widget->metaObject()->className())) {
        return nullptr;
    }
    QObject* const before = std::exchange(askingQt, widget);
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(widget);
    askingQt = before;
    return qt == nullptr ? nullptr : new DrawnAccessible(qt, widget);
}

QAccessibleInterface* boardRoles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || object == askingQt) {
        return nullptr;
    }
    if (className == QLatin1String("quintor::BoardImage") ||
        className == QLatin1String("quintor::BoardLabel")) {
        auto* target = static_cast<ClickTarget*>(widget);
        if (target->clickable()) {
            return drawnWhereItIs(className, widget); // a button of Qt's
        }
        const bool image = className == QLatin1String("quintor::BoardImage");
        return new BoardAccessible(widget, image ? QAccessible::Graphic : QAccessible::StaticText);
    }
    if (className == QLatin1String("quintor::BoardArea")) {
        return new BoardAccessible(widget, QAccessible::Client);
    }
    if (className == QLatin1String("quintor::Announcer")) {
        return new BoardAccessible(widget, QAccessible::Notification);
    }
    if (className == QLatin1String("quintor::BevelPanel")) {
        return new BoardAccessible(widget, QAccessible::Grouping);
    }
    return drawnWhereItIs(className, widget);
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
