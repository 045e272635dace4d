// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <array>
#include <optional>

class QAudioSink;

namespace quintor {

struct CueSource;

// A whole sound, read into memory.
struct Clip {
    QAudioFormat format;
    QByteArray samples;
};

// Reads a wave file, from the disk or built in; none when it holds no sound that can be played.
[[nodiscard]] std::optional<Clip> readClip(const QUrl& source);

// Plays the cues on the sound thread.  It keeps each cue's sound as last read and the built-in
// copy as a stand-in while a file cannot be played.  Until an audio server answers it leaves
// the audio system alone, so a machine without one stays quiet, and a server that starts later
// is used from the next cue on.
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Plays the cue from `source`, read anew whenever its version changes.
    void play(Cue cue, const CueSource& source);
    // Reads the cue's sound without playing it.
    void load(Cue cue, const CueSource& source);

  signals:
    void started(quintor::Cue cue, const QUrl& source);

  private:
    struct Loaded {
        int version = -1; // none read yet
        QUrl source;
        std::optional<Clip> clip;
    };

    [[nodiscard]] bool audioReady();
    const Loaded& loaded(Cue cue, const CueSource& source);
    const Loaded& builtIn(Cue cue);

    bool audioStarted_ = false;
    PerCue<Loaded> own_;
    PerCue<Loaded> builtIn_;
    PerCue<QAudioSink*> playing_{}; // the output that plays each cue, or last played it
};

// A cue is a short sound.  A larger file would only tie up the sound thread and its memory
// while it is read whole, and the audio server takes about this much in one write anyway.
inline constexpr qint64 largestCue = 4 * 1024 * 1024;

// The cue's built-in copy.
[[nodiscard]] QUrl builtInSource(Cue cue);
// Whether an audio server listens where the audio system would look for one.
[[nodiscard]] bool audioServerAnswers();

} // namespace quintor
