// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"

#include "ui/click_target.h"

#include <QAccessibleWidget>
#include <array>
#include <utility>

namespace quintor {

namespace {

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
            return new QAccessibleWidget(widget, role);
        }
    }
    return nullptr;
}

} // namespace

void installRoles()
{
    QAccessible::installFactory(boardRoles); // kept once, however often installed
}

QWidget* voice(QWidget& board)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return &board;
#else
    auto* notification = new Notification(&board);
    notification->setObjectName(QStringLiteral("notification"));
    notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    notification->setFixedSize(0, 0); // and, as a plain widget, takes no focus
    notification->hide();
    return notification;
#endif
}

void announce(QWidget& voice, const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&voice, text);
    QAccessible::updateAccessibility(&event);
#else
    // Hidden first: only a notification that becomes showing is read.
    voice.hide();
    voice.setAccessibleName(text);
    voice.show();
#endif
}

} // namespace quintor
