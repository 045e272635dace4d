// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_player.h"

#include "ui/sound_cues.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quintor {

namespace {

[[nodiscard]] std::size_t at(Cue cue)
{
    return static_cast<std::size_t>(cue);
}

// Where the audio client library looks for a local server: the address it is given, or the
// socket in the user's runtime directory, or that of a server for the whole system.  Empty
// when the address is not a local socket, which only the library itself can try.
[[nodiscard]] std::string serverSocket()
{
    if (const char* given = std::getenv("PULSE_SERVER"); given != nullptr && *given != '\0') {
        std::string address(given);
        address = address.substr(0, address.find(' ')); // the first of a list
        if (address.rfind("unix:", 0) == 0) {
            return address.substr(5);
        }
        return address.front() == '/' ? address : std::string();
    }
    if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH"); runtime != nullptr) {
        return std::string(runtime) + "/native";
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        return std::string(runtime) + "/pulse/native";
    }
    return "/run/pulse/native";
}

} // namespace

QUrl builtInSource(Cue cue)
{
    return QUrl(QStringLiteral("qrc:/sounds/") + SoundCues::fileName(cue));
}

bool audioServerAnswers()
{
    const std::string path = serverSocket();
    sockaddr_un address{};
    if (path.empty()) {
        return true;
    }
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    const bool answers =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return answers;
}

bool SoundPlayer::audioReady()
{
    // The audio system looks for its server once, when it is first asked, and complains on the
    // console when there is none; so it is not asked before a server answers.
    if (!audioStarted_) {
        audioStarted_ = audioServerAnswers();
    }
    return audioStarted_;
}

void SoundPlayer::play(Cue cue, const CueSource& source)
{
    Loaded* sound = loaded(cue, source);
    if (sound == nullptr) {
        return;
    }
    sound->pending = true;
    settle(cue);
}

void SoundPlayer::load(Cue cue, const CueSource& source)
{
    static_cast<void>(loaded(cue, source));
}

SoundPlayer::Loaded* SoundPlayer::loaded(Cue cue, const CueSource& source)
{
    if (!audioReady()) {
        return nullptr;
    }
    // A device that comes or goes is followed from the next cue on.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return nullptr;
    }
    Loaded& sound = own_.at(at(cue));
    if (sound.effect == nullptr || sound.reading != source.reading) {
        // Let go of the old reading first; and a file is named with its reading, or the
        // sample cache would hand out the old one again.
        delete sound.effect;
        sound.effect = nullptr;
        QUrl url = source.url;
        if (url.isLocalFile()) {
            url.setFragment(QString::number(source.reading));
        }
        sound = {effect(cue, url, device), source.reading, false};
    } else if (sound.effect->audioDevice() != device) {
        sound.effect->setAudioDevice(device);
    }
    return &sound;
}

QSoundEffect* SoundPlayer::effect(Cue cue, const QUrl& source, const QAudioDevice& device)
{
    auto* made = new QSoundEffect(device, this);
    connect(made, &QSoundEffect::statusChanged, this, [this, cue, made] {
        if (own_.at(at(cue)).effect == made) {
            settle(cue);
        }
    });
    made->setSource(source);
    return made;
}

QSoundEffect* SoundPlayer::builtIn(Cue cue, const QAudioDevice& device)
{
    QSoundEffect*& copy = builtIn_.at(at(cue));
    if (copy == nullptr) {
        copy = new QSoundEffect(device, this);
        copy->setSource(builtInSource(cue));
    } else if (copy->audioDevice() != device) {
        copy->setAudioDevice(device);
    }
    return copy;
}

// Plays a waiting cue once its file is read, or the built-in copy in its place when the file
// turned out to be no sound.
void SoundPlayer::settle(Cue cue)
{
    Loaded& sound = own_.at(at(cue));
    if (!sound.pending) {
        return;
    }
    switch (sound.effect->status()) {
    case QSoundEffect::Ready:
        sound.pending = false;
        start(cue, sound.effect);
        break;
    case QSoundEffect::Error:
        sound.pending = false;
        start(cue, builtIn(cue, sound.effect->audioDevice()));
        break;
    case QSoundEffect::Null:
    case QSoundEffect::Loading:
        break;
    }
}

void SoundPlayer::start(Cue cue, QSoundEffect* effect)
{
    effect->stop();
    effect->play();
    emit started(cue, effect->source().adjusted(QUrl::RemoveFragment));
}

} // namespace quintor
