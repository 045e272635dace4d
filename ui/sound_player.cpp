// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_player.h"

#include "ui/sound_cues.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstring>
#include <memory>
#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace quintor {

namespace {

[[nodiscard]] std::uint32_t little(const char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8U) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// The server's name for a wave file's samples: plain ones of 8 to 32 bits, or floating-point
// ones of 32.
[[nodiscard]] pa_sample_format_t sampleFormat(std::uint32_t kind, std::uint32_t bits)
{
    if (kind == 3 && bits == 32) {
        return PA_SAMPLE_FLOAT32LE;
    }
    if (kind != 1) {
        return PA_SAMPLE_INVALID;
    }
    switch (bits) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

[[nodiscard]] std::optional<Clip> decodeWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<pa_sample_spec> format;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const char* chunk = file.constData() + at;
        const qsizetype length = little(chunk + 4, 4);
        const qsizetype body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || body + length > file.size()) {
                return std::nullopt;
            }
            // An extensible format says what its samples are in a tag of its own.
            const std::uint32_t tag = little(chunk + 8, 2);
            const std::uint32_t kind = tag == 0xFFFE && length >= 40 ? little(chunk + 32, 2) : tag;
            const std::uint32_t channels = little(chunk + 10, 2);
            format = pa_sample_spec{sampleFormat(kind, little(chunk + 22, 2)),
                                    little(chunk + 12, 4), static_cast<std::uint8_t>(channels)};
            if (channels > PA_CHANNELS_MAX || pa_sample_spec_valid(&*format) == 0) {
                return std::nullopt;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) {
                return std::nullopt;
            }
            // Only whole frames; a file cut short keeps the samples it holds.
            Clip clip{*format, file.mid(body, length)};
            const auto frame = static_cast<qsizetype>(pa_frame_size(&clip.format));
            clip.samples.truncate(clip.samples.size() / frame * frame);
            return clip.samples.isEmpty() ? std::nullopt : std::optional(std::move(clip));
        }
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

// One sound on its way to the server, until the server is done with it.
struct Playing {
    SoundPlayer* player;
    Cue cue;
    QUrl source;
    QByteArray samples;
};

void streamChanged(pa_stream* stream, void* data)
{
    auto* playing = static_cast<Playing*>(data);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        // The whole sound in one write, into a buffer that holds all of it, so the server
        // starts it at once; once it has played it the stream is let go.
        pa_stream_write(stream, playing->samples.constData(),
                        static_cast<std::size_t>(playing->samples.size()), nullptr, 0,
                        PA_SEEK_RELATIVE);
        pa_operation_unref(pa_stream_drain(
            stream, [](pa_stream* done, int, void*) { pa_stream_disconnect(done); }, nullptr));
        emit playing->player->started(playing->cue, playing->source);
        playing->samples.clear();
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        std::unique_ptr<Playing>{playing}.reset();
        break;
    default:
        break;
    }
}

} // namespace

QUrl builtInSource(Cue cue)
{
    return QUrl(QStringLiteral("qrc:/sounds/") + SoundCues::fileName(cue));
}

std::optional<Clip> readClip(const QUrl& source)
{
    QFile file(source.isLocalFile() ? source.toLocalFile()
                                    : QLatin1Char(':') + source.path(QUrl::FullyDecoded));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The file may have grown since the board looked at it.
    const QByteArray bytes = file.read(largestCue + 1);
    return bytes.size() > largestCue ? std::nullopt : decodeWave(bytes);
}

CueSound cueSound(Cue cue, const QUrl& source)
{
    if (std::optional<Clip> clip = readClip(source)) {
        return {source, std::move(clip)};
    }
    return {builtInSource(cue), readClip(builtInSource(cue))};
}

SoundPlayer::SoundPlayer() : loop_(pa_threaded_mainloop_new())
{
    if (loop_ != nullptr && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

SoundPlayer::~SoundPlayer()
{
    if (loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_); // ends the streams still playing too
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

const CueSound& SoundPlayer::loaded(Cue cue, const CueSource& source)
{
    Loaded& sound = loaded_[cue];
    if (sound.version != source.version) {
        sound = {source.version, cueSound(cue, source.url)};
    }
    return sound.sound;
}

void SoundPlayer::load(Cue cue, const CueSource& source)
{
    static_cast<void>(loaded(cue, source));
    if (loop_ != nullptr) {
        pa_threaded_mainloop_lock(loop_);
        static_cast<void>(connected());
        pa_threaded_mainloop_unlock(loop_);
    }
}

void SoundPlayer::play(Cue cue, const CueSource& source)
{
    const CueSound& sound = loaded(cue, source);
    if (!sound.clip || loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    // Set first: a connection that fails at once drops it before connected() returns.
    pending_ = Pending{cue, sound.source, *sound.clip};
    if (connected()) {
        start(*pending_);
        pending_.reset();
    }
    pa_threaded_mainloop_unlock(loop_);
}

bool SoundPlayer::connected()
{
    if (context_ != nullptr) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (PA_CONTEXT_IS_GOOD(state)) {
            return state == PA_CONTEXT_READY;
        }
        // None was found, or the server went away: it may be there now.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_unref(context_);
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_),
                              qPrintable(QGuiApplication::applicationDisplayName()));
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, &SoundPlayer::contextChanged, this);
    // The library looks for the server where every other program would, and reports on the
    // context only; the game never starts a server of its own.
    static_cast<void>(pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr));
    return false;
}

void SoundPlayer::contextChanged(pa_context* context, void* player)
{
    auto& self = *static_cast<SoundPlayer*>(player);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY && self.pending_) {
        self.start(*self.pending_);
    }
    if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
        self.pending_.reset();
    }
}

void SoundPlayer::start(const Pending& cue)
{
    pa_channel_map channels{};
    pa_channel_map_init_extend(&channels, cue.clip.format.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_stream* stream = pa_stream_new(context_, qPrintable(SoundCues::fileName(cue.cue)),
                                      &cue.clip.format, &channels);
    if (stream == nullptr) {
        return;
    }
    const auto size = static_cast<std::uint32_t>(cue.clip.samples.size());
    const std::uint32_t fromServer = UINT32_MAX;
    const pa_buffer_attr buffer{fromServer, size, fromServer, fromServer, fromServer};
    auto playing = std::make_unique<Playing>(Playing{this, cue.cue, cue.source, cue.clip.samples});
    pa_stream_set_state_callback(stream, &streamChanged, playing.get());
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) <
        0) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        return;
    }
    static_cast<void>(playing.release()); // freed when the stream ends
}

} // namespace quintor
