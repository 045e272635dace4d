// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound/sound_cues.h"

#include <utility>

namespace quintor {

SoundCues::SoundCues(QDir directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)),
      player_([this](Cue cue, const QUrl& source) { emit started(cue, source); })
{
    setObjectName(QStringLiteral("MMControl1"));
}

CueSource SoundCues::source(Cue cue)
{
    return choose(cue).source;
}

// One look at the file, which is opened for it: only a file that has changed since the last cue
// is read, from what was opened then.
const SoundCues::Choice& SoundCues::choose(Cue cue)
{
    Choice& choice = chosen_[cue];
    const QString path = directory_.absoluteFilePath(cueFileName(cue));
    auto file = openRegular(path);
    std::optional<Stamp> stamp;
    if (file) {
        const struct stat& status = file->second;
        stamp = Stamp{status.st_dev, status.st_ino, status.st_size,
                      status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
                      status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
    }
    if (choice.source.url.isEmpty() || stamp != choice.stamp) {
        choice.stamp = stamp;
        choice.source.url = stamp ? QUrl::fromLocalFile(path) : builtInSource(cue);
        choice.source.file =
            file ? std::make_shared<const Descriptor>(std::move(file->first)) : nullptr;
        ++choice.source.version;
    }
    return choice;
}

void SoundCues::play(Cue cue)
{
    player_.play(cue, choose(cue).source);
}

void SoundCues::prepare()
{
    for (const Cue cue : allCues) {
        player_.play(cue, choose(cue).source, false);
    }
}

} // namespace quintor
