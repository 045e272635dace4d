// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"

#include <QObject>
#include <QUrl>
#include <array>

class QSoundEffect;
class QAudioDevice;

namespace quintor {

// Plays the cues on the sound thread.  It keeps one loaded sound per cue and file version and
// the built-in copy as a stand-in while a file cannot be played.  Until an audio server
// answers it leaves the audio system alone, so a machine without one stays quiet, and a
// server that starts later is used from the next cue on.
struct CueSource;

class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Plays the cue from `source`, read anew whenever its reading changes.
    void play(Cue cue, const CueSource& source);
    // Reads the cue's sound without playing it.
    void load(Cue cue, const CueSource& source);

  signals:
    void started(quintor::Cue cue, const QUrl& source);

  private:
    struct Loaded {
        QSoundEffect* effect = nullptr;
        int reading = -1;
        bool pending = false; // to be played as soon as it is read
    };

    [[nodiscard]] bool audioReady();
    [[nodiscard]] Loaded* loaded(Cue cue, const CueSource& source);
    QSoundEffect* builtIn(Cue cue, const QAudioDevice& device);
    QSoundEffect* effect(Cue cue, const QUrl& source, const QAudioDevice& device);
    void start(Cue cue, QSoundEffect* effect);
    void settle(Cue cue);

    bool audioStarted_ = false;
    std::array<Loaded, 3> own_;
    std::array<QSoundEffect*, 3> builtIn_{};
};

// The cue's built-in copy.
[[nodiscard]] QUrl builtInSource(Cue cue);
// Whether an audio server listens where the audio system would look for one.
[[nodiscard]] bool audioServerAnswers();

} // namespace quintor
