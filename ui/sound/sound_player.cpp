// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound/sound_player.h"

#include "common/regular_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <sys/eventfd.h>
#include <system_error>

namespace quintor {

namespace {

// The few functions of the audio library that the player calls.  The library and the dozen it
// brings with it are loaded by the sound thread when the first cue is asked for, never before
// the board is up, and only a game that plays a cue ever waits for them.
// clang-format off
#define QUINTOR_PULSE_FUNCTIONS(F)                                                                 \
    F(mainloop_new) F(mainloop_get_api) F(mainloop_run) F(mainloop_free) F(context_new)            \
    F(context_set_state_callback) F(context_connect) F(context_get_state) F(context_disconnect)    \
    F(context_unref) F(stream_new) F(stream_set_state_callback) F(stream_connect_playback)         \
    F(stream_get_state) F(stream_write) F(stream_drain) F(stream_disconnect) F(stream_unref)       \
    F(operation_unref) F(channel_map_init_extend)
// clang-format on

struct Pulse {
#define QUINTOR_PULSE_POINTER(name) decltype(&pa_##name) name = nullptr;
    QUINTOR_PULSE_FUNCTIONS(QUINTOR_PULSE_POINTER)
#undef QUINTOR_PULSE_POINTER
};

// None where the library is not installed: the game is silent then, as without a server.  It
// stays loaded for the rest of the run, as it would have linked.
[[nodiscard]] std::optional<Pulse> loadPulse()
{
    void* library = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    Pulse pulse;
    bool found = library != nullptr;
#define QUINTOR_PULSE_FIND(name)                                                                   \
    found = found && (pulse.name = reinterpret_cast<decltype(pulse.name)>(                         \
                          ::dlsym(library, "pa_" #name))) != nullptr;
    QUINTOR_PULSE_FUNCTIONS(QUINTOR_PULSE_FIND)
#undef QUINTOR_PULSE_FIND
    return found ? std::optional(pulse) : std::nullopt;
}

constexpr std::array<pa_sample_format_t, 5> serverFormats{
    PA_SAMPLE_U8, PA_SAMPLE_S16LE, PA_SAMPLE_S24LE, PA_SAMPLE_S32LE, PA_SAMPLE_FLOAT32LE};
constexpr std::array<int, 5> sampleBytes{1, 2, 3, 4, 4};

// The format of a wave file's "fmt " chunk, where the server can play it: plain samples of 8 to
// 32 bits, or floating-point ones of 32; an extensible format tells their kind in a tag of its
// own.
[[nodiscard]] std::optional<SampleFormat> sampleFormat(const char* body, qsizetype length)
{
    const auto half = [body](int at) {
        return std::uint32_t{qFromLittleEndian<quint16>(body + at)};
    };
    const std::uint32_t kind = half(0) == 0xFFFE && length >= 40 ? half(24) : half(0);
    const std::uint32_t bits = half(14);
    const std::uint32_t rate = qFromLittleEndian<quint32>(body + 4);
    const std::uint32_t channels = half(2);
    std::optional<SampleKind> samples;
    if (kind == 1 && bits % 8 == 0 && bits >= 8 && bits <= 32) {
        samples = static_cast<SampleKind>(bits / 8 - 1);
    } else if (kind == 3 && bits == 32) {
        samples = SampleKind::Float32;
    }
    if (!samples || rate == 0 || rate > PA_RATE_MAX || channels == 0 ||
        channels > PA_CHANNELS_MAX) {
        return std::nullopt;
    }
    return SampleFormat{*samples, rate, static_cast<std::uint8_t>(channels)};
}

[[nodiscard]] std::optional<Clip> decodeWave(const QByteArray& file)
{
    if (!file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<SampleFormat> format;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const char* chunk = file.constData() + at;
        const qsizetype length = qFromLittleEndian<quint32>(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || at + 8 + length > file.size()) {
                return std::nullopt;
            }
            format = sampleFormat(chunk + 8, length);
            if (!format) {
                return std::nullopt;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && format) {
            // Only whole frames; a file cut short keeps the samples it holds.
            Clip clip{*format, file.mid(at + 8, length)};
            const qsizetype frame =
                sampleBytes.at(static_cast<std::size_t>(format->kind)) * format->channels;
            clip.samples.truncate(clip.samples.size() / frame * frame);
            return clip.samples.isEmpty() ? std::nullopt : std::optional(std::move(clip));
        }
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

// Reads what was opened from its start, whatever has taken its name since.
[[nodiscard]] std::optional<Clip> readClip(int file)
{
    struct stat status {};
    if (::fstat(file, &status) != 0 || status.st_size > largestCue) {
        return std::nullopt;
    }
    // A regular file gives all it holds in one read.
    QByteArray bytes(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    const ssize_t got = ::pread(file, bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
    return got < 0 ? std::nullopt : decodeWave(bytes.left(got));
}

[[nodiscard]] bool stillInTime(CueClock::time_point asked)
{
    return CueClock::now() - asked <= cueLateness;
}

} // namespace

// The player's side on its own thread: the audio library, the connection and the sounds read.
class SoundThread {
  public:
    static void run(SoundPlayer& player);

  private:
    struct Pending {
        Cue cue;
        CueClock::time_point asked;
    };
    struct Loaded {
        int version = -1; // none read yet
        CueSound sound;
    };
    // One sound on its way to the server, until the server is done with it.
    struct Playing {
        SoundThread& thread;
        Cue cue;
        QUrl source;
        QByteArray samples;
        CueClock::time_point asked;
    };

    SoundThread(SoundPlayer& player, const Pulse& pulse) : player_(player), pulse_(pulse) {}
    static void serve(pa_mainloop_api* api, pa_io_event* event, int wake, pa_io_event_flags_t flags,
                      void* thread);
    [[nodiscard]] bool connected();
    void start(const Pending& pending);
    static void contextChanged(pa_context* context, void* thread);
    static void streamChanged(pa_stream* stream, void* playing);

    SoundPlayer& player_;
    const Pulse pulse_;
    pa_mainloop_api* api_ = nullptr;
    PerCue<Loaded> loaded_;
    pa_context* context_ = nullptr;
    std::optional<Pending> pending_; // played once the connection is made, if still in time
};

QString cueFileName(Cue cue)
{
    return QString::fromLatin1(cueFiles[cue].data(), static_cast<qsizetype>(cueFiles[cue].size()));
}

QUrl builtInSource(Cue cue)
{
    return QUrl(QStringLiteral("qrc:/sounds/") + cueFileName(cue));
}

std::optional<std::pair<Descriptor, struct stat>> openRegular(const QString& path)
{
    auto found = openRegularAt(AT_FDCWD, QFile::encodeName(path).constData());
    // Judged by what was opened, which a FIFO renamed over the name since would not be.
    if (!found || found->first.fd() < 0 || ::fstat(found->first.fd(), &found->second) != 0 ||
        !S_ISREG(found->second.st_mode)) {
        return std::nullopt;
    }
    return found;
}

std::optional<Clip> readClip(const QUrl& source)
{
    if (source.isLocalFile()) {
        const auto file = openRegular(source.toLocalFile());
        return file ? readClip(file->first.fd()) : std::nullopt;
    }
    QFile file(QLatin1Char(':') + source.path(QUrl::FullyDecoded));
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestCue) {
        return std::nullopt;
    }
    return decodeWave(file.readAll());
}

CueSound cueSound(Cue cue, const CueSource& source)
{
    if (std::optional<Clip> clip = source.file ? readClip(source.file->fd()) : std::nullopt) {
        return {source.url, std::move(clip)};
    }
    return {builtInSource(cue), readClip(builtInSource(cue))};
}

SoundPlayer::SoundPlayer(Started started)
    : started_(std::move(started)), name_(QGuiApplication::applicationDisplayName().toUtf8()),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

SoundPlayer::~SoundPlayer()
{
    if (thread_.joinable()) {
        // The thread waits for nothing but its wake-up, and reads regular files only.
        ending_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_.fd(), &one, sizeof one);
        thread_.join();
    }
}

// The board shares nothing with the sound thread but the cues it asks for, so it never waits
// for a file, the server or the library.
void SoundPlayer::play(Cue cue, const CueSource& source, bool heard)
{
    {
        const std::lock_guard lock(requestsLock_);
        std::optional<Request>& request = requests_[cue];
        request = Request{source, heard || (request && request->heard), CueClock::now()};
    }
    // Without a thread of its own the player stays silent, as without a server.
    if (!thread_.joinable() && wake_.fd() >= 0) {
        try {
            thread_ = std::thread(&SoundThread::run, std::ref(*this));
        } catch (const std::system_error&) {
            return;
        }
    }
    // A counter that is full already wakes the thread just the same.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.fd(), &one, sizeof one);
}

void SoundThread::run(SoundPlayer& player)
{
    const std::optional<Pulse> pulse = loadPulse();
    pa_mainloop* loop = pulse ? pulse->mainloop_new() : nullptr;
    if (loop == nullptr) {
        return;
    }
    SoundThread self(player, *pulse);
    self.api_ = pulse->mainloop_get_api(loop);
    self.api_->io_new(self.api_, player.wake_.fd(), PA_IO_EVENT_INPUT, &SoundThread::serve, &self);
    pulse->mainloop_run(loop, nullptr);
    if (self.context_ != nullptr) {
        self.pulse_.context_set_state_callback(self.context_, nullptr, nullptr);
        self.pulse_.context_disconnect(self.context_); // ends the streams still playing too
        self.pulse_.context_unref(self.context_);
    }
    pulse->mainloop_free(loop);
}

void SoundThread::serve(pa_mainloop_api* api, pa_io_event*, int wake, pa_io_event_flags_t,
                        void* thread)
{
    auto& self = *static_cast<SoundThread*>(thread);
    std::uint64_t woken = 0;
    [[maybe_unused]] const ssize_t emptied = ::read(wake, &woken, sizeof woken);
    if (self.player_.ending_) {
        api->quit(api, 0);
        return;
    }
    PerCue<std::optional<SoundPlayer::Request>> requests;
    {
        const std::lock_guard lock(self.player_.requestsLock_);
        std::swap(requests, self.player_.requests_);
    }
    for (const Cue cue : allCues) {
        if (!requests[cue]) {
            continue;
        }
        const auto& [source, heard, asked] = *requests[cue];
        Loaded& loaded = self.loaded_[cue];
        if (loaded.version != source.version) {
            loaded = {source.version, cueSound(cue, source)};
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

bool SoundThread::connected()
{
    if (context_ != nullptr) {
        const pa_context_state_t state = pulse_.context_get_state(context_);
        if (PA_CONTEXT_IS_GOOD(state)) {
            return state == PA_CONTEXT_READY;
        }
        // None was found, or the server went away: it may be there now.
        pulse_.context_set_state_callback(context_, nullptr, nullptr);
        pulse_.context_unref(context_);
    }
    context_ = pulse_.context_new(api_, player_.name_.constData());
    if (context_ == nullptr) {
        return false;
    }
    pulse_.context_set_state_callback(context_, &SoundThread::contextChanged, this);
    // The library looks for the server where every other program would, and reports on the
    // context only; the game never starts a server of its own.
    static_cast<void>(pulse_.context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr));
    return false;
}

void SoundThread::contextChanged(pa_context* context, void* thread)
{
    auto& self = *static_cast<SoundThread*>(thread);
    const pa_context_state_t state = self.pulse_.context_get_state(context);
    if (state == PA_CONTEXT_READY && self.pending_ && stillInTime(self.pending_->asked)) {
        self.start(*self.pending_);
    }
    if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
        self.pending_.reset();
    }
}

void SoundThread::start(const Pending& pending)
{
    const Cue cue = pending.cue;
    const CueSound& sound = loaded_[cue].sound;
    const SampleFormat& format = sound.clip->format;
    const pa_sample_spec samples{serverFormats.at(static_cast<std::size_t>(format.kind)),
                                 format.rate, format.channels};
    pa_channel_map channels{};
    pulse_.channel_map_init_extend(&channels, samples.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_stream* stream = pulse_.stream_new(context_, cueFiles[cue].data(), &samples, &channels);
    if (stream == nullptr) {
        return;
    }
    const auto size = static_cast<std::uint32_t>(sound.clip->samples.size());
    const std::uint32_t fromServer = UINT32_MAX;
    const pa_buffer_attr buffer{fromServer, size, fromServer, fromServer, fromServer};
    auto playing = std::make_unique<Playing>(
        Playing{*this, cue, sound.source, sound.clip->samples, pending.asked});
    pulse_.stream_set_state_callback(stream, &SoundThread::streamChanged, playing.get());
    if (pulse_.stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0) {
        pulse_.stream_set_state_callback(stream, nullptr, nullptr);
        pulse_.stream_unref(stream);
        return;
    }
    static_cast<void>(playing.release()); // freed when the stream ends
}

void SoundThread::streamChanged(pa_stream* stream, void* data)
{
    auto* playing = static_cast<Playing*>(data);
    const Pulse& pulse = playing->thread.pulse_;
    switch (pulse.stream_get_state(stream)) {
    case PA_STREAM_READY:
        if (!stillInTime(playing->asked)) {
            pulse.stream_disconnect(stream);
            break;
        }
        // The whole sound in one write, into a buffer that holds all of it, so the server
        // starts it at once; once it has played it the stream is let go.
        pulse.stream_write(stream, playing->samples.constData(),
                           static_cast<std::size_t>(playing->samples.size()), nullptr, 0,
                           PA_SEEK_RELATIVE);
        pulse.operation_unref(pulse.stream_drain(
            stream,
            [](pa_stream* done, int, void* gone) {
                static_cast<Playing*>(gone)->thread.pulse_.stream_disconnect(done);
            },
            playing));
        playing->thread.player_.started_(playing->cue, playing->source);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pulse.stream_set_state_callback(stream, nullptr, nullptr);
        pulse.stream_unref(stream);
        std::unique_ptr<Playing>{playing}.reset();
        break;
    default:
        break;
    }
}

} // namespace quintor
