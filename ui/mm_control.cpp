// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mm_control.h"

#include "game/host.h"
#include "ui/qt_text.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <array>
#include <string_view>
#include <utility>

namespace quintor {

namespace {

// Turns file names and text commands into sound playback. load() fills a map of effects keyed by
// cue name, setFileName() only stores a name, and "open" looks that name up for "sound" to play. A
// name set after "open" therefore has no effect until the next "open".
constexpr std::array<std::string_view, 3> cueFiles{shakeCue, throwCue, scribCue};

[[nodiscard]] bool isCue(const QString& name)
{
    for (const std::string_view cue : cueFiles) {
        if (name == qtText(cue)) {
            return true;
        }
    }
    return false;
}

} // namespace

MMControl::MMControl(QDir directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory))
{
}

QUrl MMControl::source(const QDir& directory, const QString& name)
{
    if (!isCue(name)) {
        return {};
    }
    const QFileInfo own(directory, name);
    if (own.isFile()) {
        return QUrl::fromLocalFile(own.absoluteFilePath());
    }
    return QUrl(QStringLiteral("qrc:/sounds/") + name);
}

void MMControl::load()
{
    // Asking for an effect without any output only fills the console with complaints.
    if (loaded() || QMediaDevices::audioOutputs().isEmpty()) {
        // Without an output the map stays empty, so a later call tries again.
        return;
    }
    for (const std::string_view cue : cueFiles) {
        auto* effect = new QSoundEffect(this);
        effect->setSource(source(directory_, qtText(cue)));
        effects_.emplace(qtText(cue), effect);
    }
}

void MMControl::setFileName(const QString& name)
{
    fileName_ = name;
}

void MMControl::setCommand(const QString& command)
{
    if (command == QLatin1String("open")) {
        const auto found = effects_.find(fileName_);
        // A name that is no cue, or an "open" before load(), drops the earlier sound, and "sound"
        // then does nothing.
        opened_ = found == effects_.end() ? nullptr : found->second;
    } else if (command == QLatin1String("sound")) {
        if (opened_ != nullptr && opened_->status() != QSoundEffect::Error) {
            // A cue that is still playing is cut off and starts again from its beginning.
            opened_->stop();
            opened_->play();
        }
    }
    // "prev" winds the opened sound back to its start, where every "sound" begins anyway.
}

} // namespace quintor
