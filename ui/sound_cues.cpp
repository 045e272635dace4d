// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_cues.h"

#include <QFile>
#include <sys/stat.h>
#include <utility>

namespace quintor {

// Chooses where each cue's sound comes from and passes the choice to the player. play(), prepare()
// and source() go through choose(), which compares the file's stamp with the one in chosen_. A
// difference raises the version, which makes the player load the cue again.
SoundCues::SoundCues(QDir directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory)), player_(*this)
{
    setObjectName(QStringLiteral("MMControl1"));
}

QString SoundCues::fileName(Cue cue)
{
    return QString::fromLatin1(cueFiles[cue].data(), static_cast<qsizetype>(cueFiles[cue].size()));
}

CueSource SoundCues::source(Cue cue)
{
    return choose(cue).source;
}

// One look at the file; only a file that has changed since the last cue is opened.
const SoundCues::Choice& SoundCues::choose(Cue cue)
{
    Choice& choice = chosen_[cue];
    const QString path = directory_.absoluteFilePath(fileName(cue));
    const QByteArray local = QFile::encodeName(path);
    struct stat status {};
    std::optional<Stamp> stamp;
    if (::stat(local.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        stamp = Stamp{status.st_dev, status.st_ino, status.st_size,
                      status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
                      status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
    }
    // The empty URL marks a cue not looked at yet: with no file, its stamp already equals the
    // initial none, and the built-in source would never be set.
    if (choice.source.url.isEmpty() || stamp != choice.stamp) {
        choice.stamp = stamp;
        choice.source.url = stamp ? QUrl::fromLocalFile(path) : builtInSource(cue);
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
        // Passing false loads the clip and starts connecting to the server without queuing a
        // sound.
        player_.play(cue, choose(cue).source, false);
    }
}

} // namespace quintor
