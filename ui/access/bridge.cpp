// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"

#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"
#include "ui/widgets/unheard.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QStatusBar>
#include <array>
#include <memory>
#include <utility>

namespace quintor {

namespace {

// The board's own classes, which Qt does not know, with the role of each.
const std::array<std::pair<const QMetaObject*, QAccessible::Role>, 5> roles{{
    {&BoardImage::staticMetaObject, QAccessible::Graphic},
    {&BoardLabel::staticMetaObject, QAccessible::StaticText},
    {&BoardArea::staticMetaObject, QAccessible::Client},
    {&Notification::staticMetaObject, QAccessible::Notification},
    {&BevelPanel::staticMetaObject, QAccessible::Grouping},
}};

QAccessibleInterface* boardRoles(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    const auto* target = qobject_cast<const ClickTarget*>(object);
    if (widget == nullptr || (target != nullptr && target->clickable())) {
        return nullptr; // a button, Qt's own
    }
    for (const auto& [type, role] : roles) {
        if (widget->metaObject()->inherits(type)) {
            return new QAccessibleWidget(widget, role);
        }
    }
    return nullptr;
}

} // namespace

bool keyToTheScreenReaderFirst(QObject& window, QEvent& event)
{
    if (!event.spontaneous() || !QAccessible::isActive()) {
        return false;
    }
    if (event.type() == QEvent::KeyPress) {
        // Sent, the copy is no longer spontaneous, and goes by this filter.
        const std::unique_ptr<QEvent> copy(event.clone());
        QCoreApplication::sendEvent(&window, copy.get());
    } else if (event.type() != QEvent::ShortcutOverride) {
        return false;
    }
    event.accept();
    return true;
}

void installRoles()
{
    QAccessible::installFactory(boardRoles); // kept once, however often installed
}

QWidget* voice(QWidget& board)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return &board;
#else
    // Orca 43 reads a notification after its role's name, but one in a status bar as it stands.
    auto* bar = new QStatusBar(&board);
    bar->setSizeGripEnabled(false);
    bar->setFixedSize(0, 0);
    auto* notification = new Notification(bar);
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
    // Hidden first, unheard: only a notification that becomes showing is read.
    unheard([&] { voice.hide(); });
    voice.setAccessibleName(text);
    voice.show();
#endif
}

} // namespace quintor
