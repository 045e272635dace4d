// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"

#include "ui/bevel_panel.h"
#include "ui/board_image.h"
#include "ui/board_label.h"
#include "ui/qt_text.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace quintor::accessible {

namespace {

// Gives the board's controls their accessible roles and builds the names they are read by.
// `installRoles` registers `boardRoles` with Qt, which calls it with a class name and an object
// when an interface is wanted; a clickable picture or label gets a button interface whose press
// emits `clicked()`. The name functions are separate from this and only turn values into text.
[[nodiscard]] QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

[[nodiscard]] QString orOpen(const std::string& caption)
{
    return caption.empty() ? QStringLiteral("open") : fromStd(caption);
}

// A control of the board that answers a click: read out as a button that can be pressed.
class ClickTargetAccessible : public QAccessibleWidget {
  public:
    // Declares `clicked()` a controlling signal, so that Qt can report objects connected to it as
    // controlled by this button. The text has to match the signal's signature.
    explicit ClickTargetAccessible(ClickTarget* target)
        : QAccessibleWidget(target, QAccessible::Button)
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
        // `target` is also the context object: if it is destroyed before the queued call runs, Qt
        // drops the call, so the captured pointer is not used after that. The lambda captures the
        // widget rather than this interface, which it therefore does not need to outlive it.
        QMetaObject::invokeMethod(
            target,
            [target] {
                // Checked when the queued call runs, not when the press was asked for, so a box
                // opened in between counts too.
                if (QApplication::activeModalWidget() == nullptr) {
                    emit target->clicked();
                }
            },
            Qt::QueuedConnection);
    }
};

// The names must match the classes' full names with their namespace, and the static casts rest on
// that match. Returning null leaves the object to Qt's other factories and its built-in
// interfaces.
QAccessibleInterface* boardRoles(const QString& className, QObject* object)
{
    if (className == QLatin1String("quintor::BoardImage") ||
        className == QLatin1String("quintor::BoardLabel")) {
        auto* target = static_cast<ClickTarget*>(object);
        // Read once, as the interface is made; Qt caches interfaces, so a later change of
        // `clickable` does not by itself change the role.
        if (target->clickable()) {
            return new ClickTargetAccessible(target);
        }
        const bool image = className == QLatin1String("quintor::BoardImage");
        return new QAccessibleWidget(target,
                                     image ? QAccessible::Graphic : QAccessible::StaticText);
    }
    if (className == QLatin1String("quintor::Announcer")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    if (className == QLatin1String("quintor::BevelPanel")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

QString startName(const layout::Control& control)
{
    return qtText(control.spoken.empty() ? control.text : control.spoken);
}

QString dieName(std::size_t k, const DieImage& die)
{
    const QString prefix = QStringLiteral("Die %1: ").arg(k);
    if (!die.visible) {
        return prefix + QStringLiteral("in the cup");
    }
    if (!die.picture) {
        return prefix + QStringLiteral("not thrown yet");
    }
    // Pictures count from 0, so picture 0 is read as 1.
    return prefix + QString::number(*die.picture + 1);
}

QString scoreBoxName(Row row, const std::string& caption)
{
    const std::string_view label = rowInfo[row].label;
    return qtText(label) + QStringLiteral(": ") + orOpen(caption);
}

QString totalName(const std::string& caption)
{
    return QStringLiteral("Total Score: ") + fromStd(caption);
}

QString placeName(std::size_t i, const std::string& name)
{
    return QStringLiteral("Place %1: ").arg(i + 1) +
           (name.empty() ? QStringLiteral("no name") : fromStd(name));
}

QString placeScoreName(std::size_t i, const std::string& score)
{
    return QStringLiteral("Place %1 score: ").arg(i + 1) +
           (score.empty() ? QStringLiteral("none") : fromStd(score));
}

void installRoles()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(boardRoles);
        return true;
    }();
    (void)installed;
}

} // namespace quintor::accessible
