// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <optional>
#include <pulse/sample.h>

struct pa_context;
struct pa_threaded_mainloop;

namespace quintor {

struct CueSource;

// A whole sound, read into memory, in a form the audio server takes as it is.
struct Clip {
    pa_sample_spec format{};
    QByteArray samples;
};

// A cue is a short sound.  A larger file would only tie up the sound thread and its memory
// while it is read whole, and the audio server takes about this much in one write anyway.
inline constexpr qint64 largestCue = 4 * 1024 * 1024;

// The one judge of a cue's file: reads a wave file, from the disk or built in, and gives none
// unless it holds plain samples the audio server can play.
[[nodiscard]] std::optional<Clip> readClip(const QUrl& source);

// What a cue plays: its source where that holds a sound, or else the built-in copy.
struct CueSound {
    QUrl source;
    std::optional<Clip> clip;
};
[[nodiscard]] CueSound cueSound(Cue cue, const QUrl& source);
[[nodiscard]] QUrl builtInSource(Cue cue);

// Plays the cues on the sound thread through the audio server that the audio library finds,
// wherever its client configuration says it is.  A connection that fails or is lost is made
// anew at the next cue, so a server that starts or restarts later is heard from then on; a cue
// played without one is dropped without a word.
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    SoundPlayer();
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Plays the cue from `source`, read anew whenever its version changes.
    void play(Cue cue, const CueSource& source);
    // Reads the cue's sound and reaches for the server without playing anything.
    void load(Cue cue, const CueSource& source);

  signals:
    // Sent from the audio library's thread once the whole sound is with the server.
    void started(quintor::Cue cue, const QUrl& source);

  private:
    struct Loaded {
        int version = -1; // none read yet
        CueSound sound;
    };
    // A cue on its way to the server.
    struct Pending {
        Cue cue;
        QUrl source;
        Clip clip;
    };

    const CueSound& loaded(Cue cue, const CueSource& source);
    // Whether the server can be asked now; else the connection is under way or made anew.
    [[nodiscard]] bool connected();
    void start(const Pending& cue);
    static void contextChanged(pa_context* context, void* player);

    PerCue<Loaded> loaded_;
    // The audio library's own thread; what follows is only touched under its lock.
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::optional<Pending> pending_; // played once the connection is made
};

} // namespace quintor
