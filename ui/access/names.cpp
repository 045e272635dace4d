// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/names.h"

#include "ui/qt_text.h"

namespace quintor::accessible {

namespace {

// Builds the text that names a control for a screen reader: a fixed prefix or row label, then the
// shown value, or words such as "open" or "no name" when that value is empty. The functions keep
// no state, so a name has to be built again whenever its value changes.
[[nodiscard]] QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

[[nodiscard]] QString orOpen(const std::string& caption)
{
    return caption.empty() ? QStringLiteral("open") : fromStd(caption);
}

} // namespace

QString startName(const layout::Control& control)
{
    return qtText(control.spoken.empty() ? control.text : control.spoken);
}

QString dieName(std::size_t k, const DieImage& die)
{
    const QString prefix = QStringLiteral("Die %1: ").arg(k);
    // The cup is checked before the picture, so a hidden die is named by where it is even if a
    // picture is still set.
    if (!die.visible) {
        return prefix + QStringLiteral("in the cup");
    }
    if (!die.picture) {
        return prefix + QStringLiteral("not thrown yet");
    }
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

QString placeName(std::size_t i, const std::string& name, const std::string& score)
{
    const QString place = QStringLiteral("Place %1: ").arg(i + 1);
    // A place nobody has taken yet shows no name and 0.
    if (name.empty() && (score.empty() || score == "0")) {
        return place + QStringLiteral("empty");
    }
    // Index 2 with no name and "120" gives "Place 3: no name, 120".
    return place + (name.empty() ? QStringLiteral("no name") : fromStd(name)) +
           QStringLiteral(", ") + fromStd(score);
}

} // namespace quintor::accessible
