// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"

#include "ui/click_target.h"

#include <QAccessibleWidget>
#include <QByteArray>
#include <QScreen>

namespace quintor {

void keepAccessibilityOn()
{
    static constexpr char variable[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    if (!qEnvironmentVariableIsSet(variable)) {
        qputenv(variable, QByteArrayLiteral("1"));
    }
}

namespace {

// The accessibility bridge (that of Qt 6.4 and of 6.8 alike) passes positions on as Qt gives
// them, in device-independent pixels; a tool on a scaled screen looks for them in the
// screen's own.
[[nodiscard]] QRect onScreen(const QWidget* widget, const QRect& rect)
{
    const QScreen* screen = widget->screen();
    if (screen == nullptr || screen->devicePixelRatio() == 1.0 || rect.isNull()) {
        return rect;
    }
    const qreal ratio = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
    return QRectF(topLeft, QSizeF(rect.size()) * ratio).toRect();
}

class BoardAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    [[nodiscard]] QRect rect() const override
    {
        return onScreen(widget(), QAccessibleWidget::rect());
    }
};

QAccessibleInterface* boardRoles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const bool image = className == QLatin1String("quintor::BoardImage");
    if (image || className == QLatin1String("quintor::BoardLabel")) {
        if (static_cast<ClickTarget*>(widget)->clickable()) {
            return nullptr; // a button, Qt's own
        }
        return new BoardAccessible(widget, image ? QAccessible::Graphic : QAccessible::StaticText);
    }
    if (className == QLatin1String("quintor::BoardArea")) {
        return new BoardAccessible(widget, QAccessible::Client);
    }
    if (className == QLatin1String("quintor::Notification")) {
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

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announcer::say(const QString& text)
{
    QAccessibleAnnouncementEvent event(&source_, text);
    QAccessible::updateAccessibility(&event);
}

#else

Notification::Notification(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notification"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    hide();
}

void Announcer::say(const QString& text)
{
    if (notification_ == nullptr) {
        notification_ = new Notification(&source_);
    }
    // Hidden first: only a notification that becomes showing is read.
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
}

#endif

} // namespace quintor
