// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_cues.h"

#include "ui/sound_player.h"

#include <QFile>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quintor {

namespace {

[[nodiscard]] std::uint32_t little(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8U) | bytes[i];
    }
    return value;
}

// Whether the head of a file is that of a wave file the sound system can play: plain samples
// of 8 to 32 bits or floating-point ones, then the samples themselves.  Reads a few
// hundred bytes at most; the sound thread, reading the whole file, has the last word.
[[nodiscard]] bool playableWave(const QByteArray& path)
{
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        return false;
    }
    std::array<unsigned char, 512> head{};
    const ssize_t got = ::read(file, head.data(), head.size());
    ::close(file);
    if (got < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool format = false;
    for (std::size_t at = 12; at + 8 <= static_cast<std::size_t>(got);) {
        const unsigned char* chunk = head.data() + at;
        const std::uint32_t length = little(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (at + 24 > static_cast<std::size_t>(got)) {
                return false;
            }
            const std::uint32_t kind = little(chunk + 8, 2);
            const std::uint32_t channels = little(chunk + 10, 2);
            const std::uint32_t rate = little(chunk + 12, 4);
            const std::uint32_t bits = little(chunk + 22, 2);
            format = (kind == 1 || kind == 3 || kind == 0xFFFE) && channels > 0 && rate > 0 &&
                     (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if (!format) {
                return false;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return format && length > 0;
        }
        at += 8 + length + (length & 1U);
    }
    return false;
}

} // namespace

SoundCues::SoundCues(QDir directory, QObject* parent)
    : QObject(parent), directory_(std::move(directory))
{
    setObjectName(QStringLiteral("MMControl1"));
}

SoundCues::~SoundCues()
{
    if (thread_ != nullptr) {
        thread_->quit();
        thread_->wait();
    }
}

QString SoundCues::fileName(Cue cue)
{
    switch (cue) {
    case Cue::Shake:
        return QStringLiteral("shake.wav");
    case Cue::Throw:
        return QStringLiteral("throw.wav");
    case Cue::Scrib:
        return QStringLiteral("scrib.wav");
    }
    return {};
}

CueSource SoundCues::source(Cue cue)
{
    return choose(cue).source;
}

// One look at the file; only a file that has changed since the last cue is opened.
const SoundCues::Choice& SoundCues::choose(Cue cue)
{
    Choice& choice = chosen_[cue];
    const QString path = directory_.absoluteFilePath(fileName(cue));
    const QByteArray local = QFile::encodeName(path);
    struct stat status {};
    std::optional<Stamp> stamp;
    if (::stat(local.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        stamp = Stamp{status.st_dev, status.st_ino, status.st_size,
                      status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
                      status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec};
    }
    if (choice.source.url.isEmpty() || stamp != choice.stamp) {
        choice.stamp = stamp;
        choice.source.url = stamp && stamp->size <= largestCue && playableWave(local)
                                ? QUrl::fromLocalFile(path)
                                : builtInSource(cue);
        ++choice.source.version;
    }
    return choice;
}

void SoundCues::startPlayer()
{
    if (thread_ != nullptr) {
        return;
    }
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("sound cues"));
    player_ = new SoundPlayer;
    player_->moveToThread(thread_);
    connect(thread_, &QThread::finished, player_, &QObject::deleteLater);
    connect(player_, &SoundPlayer::started, this, &SoundCues::started, Qt::DirectConnection);
    thread_->start();
}

void SoundCues::play(Cue cue)
{
    const Choice& choice = choose(cue);
    startPlayer();
    QMetaObject::invokeMethod(
        player_, [player = player_, cue, source = choice.source] { player->play(cue, source); });
}

void SoundCues::prepare()
{
    startPlayer();
    for (const Cue cue : allCues) {
        const Choice& choice = choose(cue);
        QMetaObject::invokeMethod(player_, [player = player_, cue, source = choice.source] {
            player->load(cue, source);
        });
    }
}

} // namespace quintor
