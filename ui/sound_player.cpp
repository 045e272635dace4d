// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_player.h"

#include "ui/sound_cues.h"

#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quintor {

namespace {

// The format of a wave file's "fmt " chunk as the server names it: plain samples of 8 to 32
// bits, or floating-point ones of 32; an extensible format tells their kind in a tag of its own.
[[nodiscard]] pa_sample_spec sampleFormat(const char* body, qsizetype length)
{
    const auto half = [body](int at) {
        return std::uint32_t{qFromLittleEndian<quint16>(body + at)};
    };
    const std::uint32_t kind = half(0) == 0xFFFE && length >= 40 ? half(24) : half(0);
    const std::uint32_t bits = half(14);
    constexpr std::array plain{PA_SAMPLE_U8, PA_SAMPLE_S16LE, PA_SAMPLE_S24LE, PA_SAMPLE_S32LE};
    pa_sample_spec sound{PA_SAMPLE_INVALID, qFromLittleEndian<quint32>(body + 4),
                         static_cast<std::uint8_t>(std::min(half(2), 255U))};
    if (kind == 1 && bits % 8 == 0 && bits >= 8 && bits <= 32) {
        sound.format = plain.at(bits / 8 - 1);
    } else if (kind == 3 && bits == 32) {
        sound.format = PA_SAMPLE_FLOAT32LE;
    }
    return sound;
}

[[nodiscard]] std::optional<Clip> decodeWave(const QByteArray& file)
{
    if (!file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<pa_sample_spec> format;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const char* chunk = file.constData() + at;
        const qsizetype length = qFromLittleEndian<quint32>(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || at + 8 + length > file.size()) {
                return std::nullopt;
            }
            format = sampleFormat(chunk + 8, length);
            if (pa_sample_spec_valid(&*format) == 0) {
                return std::nullopt;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && format) {
            // Only whole frames; a file cut short keeps the samples it holds.
            Clip clip{*format, file.mid(at + 8, length)};
            const auto frame = static_cast<qsizetype>(pa_frame_size(&clip.format));
            clip.samples.truncate(clip.samples.size() / frame * frame);
            return clip.samples.isEmpty() ? std::nullopt : std::optional(std::move(clip));
        }
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

// One sound on its way to the server, until the server is done with it.
struct Playing {
    SoundCues* cues;
    Cue cue;
    QUrl source;
    QByteArray samples;
    CueClock::time_point asked;
};

[[nodiscard]] bool stillInTime(CueClock::time_point asked)
{
    return CueClock::now() - asked <= cueLateness;
}

void streamChanged(pa_stream* stream, void* data)
{
    auto* playing = static_cast<Playing*>(data);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (!stillInTime(playing->asked)) {
            pa_stream_disconnect(stream);
            break;
        }
        // The whole sound in one write, into a buffer that holds all of it, so the server
        // starts it at once; once it has played it the stream is let go.
        pa_stream_write(stream, playing->samples.constData(),
                        static_cast<std::size_t>(playing->samples.size()), nullptr, 0,
                        PA_SEEK_RELATIVE);
        pa_operation_unref(pa_stream_drain(
            stream, [](pa_stream* done, int, void*) { pa_stream_disconnect(done); }, nullptr));
        emit playing->cues->started(playing->cue, playing->source);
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

SoundPlayer::SoundPlayer(SoundCues& cues)
    : cues_(cues), name_(QGuiApplication::applicationDisplayName().toUtf8()),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), loop_(pa_threaded_mainloop_new())
{
    // Without a thread of its own the player stays silent, as without a server.
    if (loop_ != nullptr && wake_ >= 0) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        api->io_new(api, wake_, PA_IO_EVENT_INPUT, &SoundPlayer::serve, this);
        static_cast<void>(pa_threaded_mainloop_start(loop_));
    }
}

SoundPlayer::~SoundPlayer()
{
    if (loop_ != nullptr) {
        // Once its thread has ended, the library's objects are ours alone.
        pa_threaded_mainloop_stop(loop_);
        if (context_ != nullptr) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_); // ends the streams still playing too
            pa_context_unref(context_);
        }
        pa_threaded_mainloop_free(loop_);
    }
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

// The board shares nothing with the library's thread but the cues it asks for, so it never
// waits for a file, the server or the library.
void SoundPlayer::play(Cue cue, const CueSource& source, bool heard)
{
    {
        const std::lock_guard lock(requestsLock_);
        std::optional<Request>& request = requests_[cue];
        request = Request{source, heard || (request && request->heard), CueClock::now()};
    }
    // A counter that is full already wakes the thread just the same.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t told = ::write(wake_, &one, sizeof one);
}

void SoundPlayer::serve(pa_mainloop_api*, pa_io_event*, int wake, pa_io_event_flags_t, void* player)
{
    auto& self = *static_cast<SoundPlayer*>(player);
    std::uint64_t woken = 0;
    [[maybe_unused]] const ssize_t emptied = ::read(wake, &woken, sizeof woken);
    PerCue<std::optional<Request>> requests;
    {
        const std::lock_guard lock(self.requestsLock_);
        std::swap(requests, self.requests_);
    }
    for (const Cue cue : allCues) {
        if (!requests[cue]) {
            continue;
        }
        const auto& [source, heard, asked] = *requests[cue];
        Loaded& loaded = self.loaded_[cue];
        if (loaded.version != source.version) {
            loaded = {source.version, cueSound(cue, source.url)};
        }
        // Set first: a connection that fails at once drops it before connected() returns.
        if (heard && loaded.sound.clip) {
            self.pending_ = Pending{cue, asked};
        }
        if (self.connected() && self.pending_) {
            self.start(*self.pending_);
            self.pending_.reset();
        }
    }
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
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), name_.constData());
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
    if (state == PA_CONTEXT_READY && self.pending_ && stillInTime(self.pending_->asked)) {
        self.start(*self.pending_);
    }
    if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
        self.pending_.reset();
    }
}

void SoundPlayer::start(const Pending& pending)
{
    const Cue cue = pending.cue;
    const CueSound& sound = loaded_[cue].sound;
    pa_channel_map channels{};
    pa_channel_map_init_extend(&channels, sound.clip->format.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_stream* stream = pa_stream_new(context_, qPrintable(SoundCues::fileName(cue)),
                                      &sound.clip->format, &channels);
    if (stream == nullptr) {
        return;
    }
    const auto size = static_cast<std::uint32_t>(sound.clip->samples.size());
    const std::uint32_t fromServer = UINT32_MAX;
    const pa_buffer_attr buffer{fromServer, size, fromServer, fromServer, fromServer};
    auto playing = std::make_unique<Playing>(
        Playing{&cues_, cue, sound.source, sound.clip->samples, pending.asked});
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
