// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"

#include "ui/click_target.h"

#include <QAccessibleWidget>
#include <QScreen>
#include <array>
#include <cstdlib>
#include <utility>

namespace quintor {

void keepAccessibilityOn()
{
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0); // 0: a value already set stays
}

namespace {

class BoardAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    // The accessibility bridge (that of Qt 6.4 and of 6.8 alike) passes positions on as Qt
    // gives them, in device-independent pixels; a tool on a scaled screen looks for them in
    // the screen's own.
    [[nodiscard]] QRect rect() const override
    {
        const QRect rect = QAccessibleWidget::rect();
        const QScreen* screen = widget()->screen();
        if (screen == nullptr || screen->devicePixelRatio() == 1.0 || rect.isNull()) {
            return rect;
        }
        const qreal ratio = screen->devicePixelRatio();
        const QPointF origin = screen->geometry().topLeft();
        const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
        return QRectF(topLeft, QSizeF(rect.size()) * ratio).toRect();
    }
};

// The board's own classes, which Qt does not know, with the role of each.
const std::array<std::pair<QLatin1String, QAccessible::Role>, 5> roles{{
    {QLatin1String("quintor::BoardImage"), QAccessible::Graphic},
    {QLatin1String("quintor::BoardLabel"), QAccessible::StaticText},
    {QLatin1String("quintor::BoardArea"), QAccessible::Client},
    {QLatin1String("quintor::Notification"), QAccessible::Notification},
    {QLatin1String("quintor::BevelPanel"), QAccessible::Grouping},
}};

QAccessibleInterface* boardRoles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    const auto* target = qobject_cast<const ClickTarget*>(object);
    if (widget == nullptr || (target != nullptr && target->clickable())) {
        return nullptr; // a button, Qt's own
    }
    for (const auto& [name, role] : roles) {
        if (className == name) {
            return new BoardAccessible(widget, role);
        }
    }
    return nullptr;
}

} // namespace

void installRoles()
{
    QAccessible::installFactory(boardRoles); // kept once, however often installed
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
Notification::Notification(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notification"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    hide();
}
#endif

void Announcer::say(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&source_, text);
    QAccessible::updateAccessibility(&event);
#else
    if (notification_ == nullptr) {
        notification_ = new Notification(&source_);
    }
    // Hidden first: only a notification that becomes showing is read.
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
#endif
}

} // namespace quintor
