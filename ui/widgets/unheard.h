// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

namespace quintor {

// Runs `change` with none of the events it makes sent to a screen reader, which would work
// through each one before what is said next; whoever asks afterwards gets the new state.
template <class Change> void unheard(const Change& change)
{
    const QAccessible::UpdateHandler handler =
        QAccessible::installUpdateHandler([](QAccessibleEvent* /*unheard*/) {});
    change();
    QAccessible::installUpdateHandler(handler);
}

} // namespace quintor
