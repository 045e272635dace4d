// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <mutex>
#include <optional>
#include <pulse/mainloop-api.h>
#include <pulse/sample.h>

struct pa_context;
struct pa_threaded_mainloop;

namespace quintor {

class SoundCues;

// What a cue plays: its source and which version of it, so that a file written anew
// under the same name is read anew.
struct CueSource {
    QUrl url;
    int version = 0;
    friend bool operator==(const CueSource&, const CueSource&) = default;
};

// A whole sound, read into memory, in a form the audio server takes as it is.
struct Clip {
    pa_sample_spec format{};
    QByteArray samples;
};

// A cue is a short sound.  A larger file would only tie up the sound thread and its memory
// while it is read whole, and the audio server takes about this much in one write anyway.
inline constexpr qint64 largestCue = 4 * 1024 * 1024;

// A cue belongs to its click: one the server cannot start within this long (stopped, stalled
// or busy) is dropped, since heard later it would only pile onto the cues that follow it.
inline constexpr std::chrono::milliseconds cueLateness{100};
using CueClock = std::chrono::steady_clock;

// The one judge of a cue's file: reads a wave file, from the disk or built in, and gives none
// unless it holds plain samples the audio server can play.
[[nodiscard]] std::optional<Clip> readClip(const QUrl& source);

// What a cue is heard from: its source where that holds a sound, or else the built-in copy.
struct CueSound {
    QUrl source;
    std::optional<Clip> clip;
};
[[nodiscard]] CueSound cueSound(Cue cue, const QUrl& source);
[[nodiscard]] QUrl builtInSource(Cue cue);

// Plays the cues on the audio library's thread, through the server the library finds wherever
// its client configuration says.  A connection that failed or was lost is made anew at the
// next cue, so a server that starts or restarts later is heard from then on; a cue played
// without one, or one the server is too slow to start, is dropped without a word.
class SoundPlayer {
  public:
    // Tells `cues` from the library's thread once a cue's whole sound is with the server.
    explicit SoundPlayer(SoundCues& cues);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Hands the cue over and returns at once.  The sound is read anew whenever the source's
    // version changes; without `heard` it is only read, and the server looked for.
    void play(Cue cue, const CueSource& source, bool heard = true);

  private:
    struct Request {
        CueSource source;
        bool heard = false;
        CueClock::time_point asked;
    };
    struct Pending {
        Cue cue;
        CueClock::time_point asked;
    };
    struct Loaded {
        int version = -1; // none read yet
        CueSound sound;
    };

    static void serve(pa_mainloop_api* api, pa_io_event* event, int wake, pa_io_event_flags_t flags,
                      void* player);
    [[nodiscard]] bool connected();
    void start(const Pending& pending);
    static void contextChanged(pa_context* context, void* player);

    SoundCues& cues_;
    QByteArray name_; // the game's, as the server shows it
    std::mutex requestsLock_;
    PerCue<std::optional<Request>> requests_; // the latest of each cue not yet served
    int wake_ = -1;                           // tells the library's thread of them
    // The library's thread; what follows is only touched there.
    pa_threaded_mainloop* loop_ = nullptr;
    PerCue<Loaded> loaded_;
    pa_context* context_ = nullptr;
    std::optional<Pending> pending_; // played once the connection is made, if still in time
};

} // namespace quintor
