// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"
#include "ui/sound/sound_player.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace quintor {

// The board's multimedia control.  Every cue takes its wave file as it stands in the
// working directory at that moment, or the built-in copy where there is no such file or it is
// no wave file that can be played.  The game is never held up: a cue costs the board one look
// at the file, and everything that can take time (reading the sound, reaching the audio
// server, starting the sound) happens on a thread of its own.
class SoundCues : public QObject {
    Q_OBJECT
  public:
    // Cue files are looked for in `directory`.
    explicit SoundCues(QDir directory, QObject* parent = nullptr);

    // Starts the cue and returns at once, whether or not it can be heard.
    void play(Cue cue);
    // Gets the three cues ready as they stand now, so that the first one starts at once.
    void prepare();

    // Where the cue takes its sound from if it is played now: its file wherever there is one,
    // and which version of it.  Whether that holds a sound, only reading it shows.
    [[nodiscard]] CueSource source(Cue cue);

  signals:
    // A cue's sound, read from `source`, has been handed to the audio server whole.  Sent
    // from the audio library's thread.
    void started(quintor::Cue cue, const QUrl& source);

  private:
    // Tells one version of a file from the next: a file written anew, in place or under the
    // same name, changes at least one of these.  Only a rewrite of the same size within one
    // tick of the file system's clock (a few milliseconds at most) goes unseen.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::int64_t changed = 0;  // nanoseconds
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Choice {
        std::optional<Stamp> stamp; // none: no file of that name
        CueSource source;
    };

    const Choice& choose(Cue cue);

    QDir directory_;
    PerCue<Choice> chosen_;
    SoundPlayer player_; // last, so that it is gone before anything it tells of
};

} // namespace quintor
