// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_player.h"

#include "ui/sound_cues.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QWaveDecoder>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quintor {

namespace {

// Where the audio client library looks for a local server: the address it is given, or the
// socket in the user's runtime directory, or that of a server for the whole system.  Empty
// when the address is not a local socket, which only the library itself can try.
[[nodiscard]] std::string serverSocket()
{
    if (const char* given = std::getenv("PULSE_SERVER"); given != nullptr && *given != '\0') {
        // The first of a list of addresses; a list of blanks names none.
        const std::string list(given);
        const std::size_t first = list.find_first_not_of(' ');
        if (first != std::string::npos) {
            const std::string address = list.substr(first, list.find(' ', first) - first);
            if (address.rfind("unix:", 0) == 0) {
                return address.substr(5);
            }
            return address.front() == '/' ? address : std::string();
        }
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

std::optional<Clip> readClip(const QUrl& source)
{
    QFile file(source.isLocalFile() ? source.toLocalFile()
                                    : QLatin1Char(':') + source.path(QUrl::FullyDecoded));
    // The file may have grown since the board looked at it.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestCue) {
        return std::nullopt;
    }
    // A file on the disk is read whole, so the head is parsed at once, as it is opened.
    QWaveDecoder decoder(&file);
    if (!decoder.open(QIODevice::ReadOnly) || !decoder.audioFormat().isValid()) {
        return std::nullopt;
    }
    Clip clip{decoder.audioFormat(), decoder.readAll()};
    const int frame = clip.format.bytesPerFrame();
    clip.samples.truncate(clip.samples.size() / frame * frame);
    if (clip.samples.isEmpty()) {
        return std::nullopt;
    }
    return clip;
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

void SoundPlayer::load(Cue cue, const CueSource& source)
{
    // Without a server to play them, sounds read now would only be read again.
    if (!audioReady()) {
        return;
    }
    static_cast<void>(loaded(cue, source));
    static_cast<void>(builtIn(cue));
}

const SoundPlayer::Loaded& SoundPlayer::loaded(Cue cue, const CueSource& source)
{
    Loaded& sound = own_[cue];
    if (sound.version != source.version) {
        sound = {source.version, source.url, readClip(source.url)};
    }
    return sound;
}

const SoundPlayer::Loaded& SoundPlayer::builtIn(Cue cue)
{
    Loaded& copy = builtIn_[cue];
    if (copy.version < 0) {
        copy = {0, builtInSource(cue), readClip(builtInSource(cue))};
    }
    return copy;
}

// The whole sound goes to the server in one write, into a buffer that holds all of it, so the
// server starts it at once and needs nothing more from this thread.
void SoundPlayer::play(Cue cue, const CueSource& source)
{
    if (!audioReady()) {
        return;
    }
    // A device that comes or goes is followed from the next cue on.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    const Loaded* sound = &loaded(cue, source);
    if (!sound->clip) {
        sound = &builtIn(cue);
        if (!sound->clip) {
            return;
        }
    }
    QAudioSink*& sink = playing_[cue];
    delete sink;
    sink = new QAudioSink(device, sound->clip->format, this);
    sink->setBufferSize(sound->clip->samples.size());
    QIODevice* output = sink->start();
    if (output == nullptr) {
        return;
    }
    output->write(sound->clip->samples);
    // An output kept after its sound has ended would wake this thread for good; so it is let go
    // once the sound is surely over.
    const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::microseconds(sound->clip->format.durationForBytes(
            static_cast<qint32>(sound->clip->samples.size()))));
    QTimer::singleShot(length + std::chrono::milliseconds(500), sink, [this, cue, done = sink] {
        QAudioSink*& current = playing_[cue];
        if (current == done) {
            current = nullptr;
        }
        done->deleteLater();
    });
    emit started(cue, sound->source);
}

} // namespace quintor
