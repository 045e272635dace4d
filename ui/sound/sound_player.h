// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/descriptor.h"
#include "game/host.h"

#include <QByteArray>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace quintor {

[[nodiscard]] QString cueFileName(Cue cue);

// What a cue plays: its source and which version of it, so that a file written anew under the
// same name is read anew.  A file is read from what was opened when it was looked at, so it is
// the very file that was seen to be regular that is read, whatever has taken its name since.
struct CueSource {
    QUrl url;
    int version = 0;
    std::shared_ptr<const Descriptor> file; // none for a built-in copy
    friend bool operator==(const CueSource&, const CueSource&) = default;
};

// Opens a regular file for reading, never a link, a FIFO or a device, and never waits: none
// where no regular file stands at `path`.
[[nodiscard]] std::optional<std::pair<Descriptor, struct stat>> openRegular(const QString& path);

// A whole sound, read into memory, in a form the audio server takes as it is: little-endian
// samples of the kind given.
enum class SampleKind { U8, S16, S24, S32, Float32 };
struct SampleFormat {
    SampleKind kind = SampleKind::U8;
    std::uint32_t rate = 0;
    std::uint8_t channels = 0;
};
struct Clip {
    SampleFormat format;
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
[[nodiscard]] CueSound cueSound(Cue cue, const CueSource& source);
[[nodiscard]] QUrl builtInSource(Cue cue);

// Plays the cues on a thread of its own, through the server the audio library finds wherever
// its client configuration says.  The library is loaded there when the first cue is asked for,
// so the game's start never waits for it; without it the game is silent.  A connection that
// failed or was lost is made anew at the next cue, so a server that starts or restarts later is
// heard from then on; a cue played without one, or one the server is too slow to start, is
// dropped without a word.
class SoundPlayer {
  public:
    // Told from the sound thread once a cue's whole sound, read from the source given, is with
    // the server.
    using Started = std::function<void(Cue, const QUrl&)>;
    explicit SoundPlayer(Started started);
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
    friend class SoundThread;

    Started started_;
    QByteArray name_; // the game's, as the server shows it
    std::mutex requestsLock_;
    PerCue<std::optional<Request>> requests_; // the latest of each cue not yet served
    const Descriptor wake_;                   // tells the sound thread of them, or to end
    std::atomic<bool> ending_ = false;
    std::thread thread_; // started by the first cue
};

} // namespace quintor
