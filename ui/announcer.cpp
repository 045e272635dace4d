// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcer.h"

namespace quintor {

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notification"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    hide();
}

void Announcer::say(const QString& text)
{
    // Hidden first: only a notification that becomes showing is read.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace quintor
