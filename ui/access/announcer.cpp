// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/announcer.h"

#include <QAccessible>

namespace quintor {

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
    // Hidden explicitly, so that showing the parent does not show it too.
    hide();
}

void Announcer::say(const QString& text)
{
    // Made once and used again for later messages; its parent, the source control, deletes it.
    if (notification_ == nullptr) {
        notification_ = new Notification(&source_);
    }
    // Hidden first: only a notification that becomes showing is read.
    notification_->hide();
    // Set while the widget is hidden, so the new text is in place when it shows.
    notification_->setAccessibleName(text);
    notification_->show();
}

#endif

} // namespace quintor
