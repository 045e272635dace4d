// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound/sound_cues.h"
#include "ui/sound/sound_player.h"
#include "ui_sound_files.h"
#include "ui_window.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <utility>

namespace quintor::testing {

namespace {

const std::vector<std::pair<Cue, std::string>> cueFiles{
    {Cue::Shake, "shake.wav"}, {Cue::Throw, "throw.wav"}, {Cue::Scrib, "scrib.wav"}};

class SoundTest : public WindowTest {
  protected:
    [[nodiscard]] QUrl fileUrl(const std::string& name) const
    {
        return QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
    }
    [[nodiscard]] static QUrl builtIn(const std::string& name)
    {
        return QUrl(QStringLiteral("qrc:/sounds/") + QString::fromStdString(name));
    }
    SoundCues& cues() { return window->soundCues(); }
    // What the cue would be heard from if it were played now.
    [[nodiscard]] QUrl played(Cue cue) { return cueSound(cue, cues().source(cue)).source; }
};

TEST_F(SoundTest, eachCueIsTheFileOfItsNameOrElseTheBuiltInCopy)
{
    for (const auto& [cue, name] : cueFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cueFileName(cue).toStdString(), name);
        EXPECT_EQ(cues().source(cue).url, builtIn(name));
        writeTone(dir / name, 440.0);
        EXPECT_EQ(cues().source(cue).url, fileUrl(name));
        std::filesystem::remove(dir / name);
        EXPECT_EQ(cues().source(cue).url, builtIn(name));
    }
}

TEST_F(SoundTest, aFileReplacedDuringTheRunIsReadAnewByTheNextCue)
{
    const std::filesystem::path file = dir / "throw.wav";
    writeTone(file, 440.0);
    const CueSource first = cues().source(Cue::Throw);
    EXPECT_EQ(cues().source(Cue::Throw), first) << "an unchanged file is not read again";

    // Written over in place, same size, within the same second.  The file system's clock may
    // tick more coarsely than the two writes are apart (4 ms on many kernels), which a player
    // never is: the rewrite is dated a tick later, as it would be.
    const auto written = std::filesystem::last_write_time(file);
    writeTone(file, 880.0);
    std::filesystem::last_write_time(file, written + std::chrono::milliseconds(10));
    const CueSource inPlace = cues().source(Cue::Throw);
    EXPECT_EQ(inPlace.url, fileUrl("throw.wav"));
    EXPECT_NE(inPlace, first);

    // Replaced by another file renamed onto it.
    writeTone(dir / "new.wav", 660.0);
    std::filesystem::rename(dir / "new.wav", file);
    const CueSource renamed = cues().source(Cue::Throw);
    EXPECT_EQ(renamed.url, fileUrl("throw.wav"));
    EXPECT_NE(renamed, inPlace);
    EXPECT_EQ(cues().source(Cue::Shake).url, builtIn("shake.wav")) << "other cues unchanged";
}

// Files of a cue's name that hold no sound the game can play.
[[nodiscard]] std::vector<std::pair<const char*, std::string>> notSounds()
{
    return {
        {"empty", ""},
        {"cut short", "RIFF"},
        {"not a wave", std::string("RIFF\x24\0\0\0AVI LIST", 16)},
        {"no samples", waveHead(1, 16, 0)},
        {"compressed", waveHead(2, 4, 64) + std::string(64, '\x11')},
        {"odd sample size", waveHead(1, 12, 64) + std::string(64, '\x11')},
        {"text", "shake, rattle and roll\n"},
        {"64-bit floating point", waveHead(3, 64, 64) + std::string(64, '\x11')},
        {"samples before a format", std::string("RIFF\0\0\0\0WAVEdata\4\0\0\0\1\2\3\4", 20)},
    };
}

// Wave files of every plain kind, each with the format it is handed to the server in.
struct Playable {
    const char* what;
    std::string bytes;
    SampleFormat format;
};

[[nodiscard]] std::vector<Playable> playables()
{
    const std::string samples(64, '\x11');
    // The same 16-bit samples, told in the extensible format's sub-format.
    std::string extensible = waveHead(0xFFFE, 16, 64) + samples;
    extensible[16] = 40;
    extensible.insert(36, std::string("\x16\0\x10\0\x04\0\0\0\x01\0\0\0\0\0\x10\0"
                                      "\x80\0\0\xAA\0\x38\x9B\x71",
                                      24));
    // A chunk of the file's own before its format, as sound editors write them.
    std::string listed = waveHead(1, 16, 64) + samples;
    listed.insert(12, std::string("LIST\x58\x02\0\0", 8) + std::string(600, ' '));
    return {
        {"8-bit", waveHead(1, 8, 64) + samples, {SampleKind::U8, 22050, 1}},
        {"24-bit", waveHead(1, 24, 63) + samples.substr(1), {SampleKind::S24, 22050, 1}},
        {"32-bit", waveHead(1, 32, 64) + samples, {SampleKind::S32, 22050, 1}},
        {"floating point", waveHead(3, 32, 64) + samples, {SampleKind::Float32, 22050, 1}},
        {"extensible", extensible, {SampleKind::S16, 22050, 1}},
        {"a long chunk before the format", listed, {SampleKind::S16, 22050, 1}},
    };
}

TEST_F(SoundTest, aWaveOfAnyPlainKindIsPlayedAsItsFileIs)
{
    const std::filesystem::path file = dir / "shake.wav";
    for (const auto& [what, bytes, format] : playables()) {
        SCOPED_TRACE(what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(played(Cue::Shake), fileUrl("shake.wav"));
        const std::optional<Clip> clip = readClip(fileUrl("shake.wav"));
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->format.kind, format.kind);
        EXPECT_EQ(clip->format.rate, format.rate);
        EXPECT_EQ(clip->format.channels, format.channels);
    }
}

TEST_F(SoundTest, aFileThatIsNoPlayableWaveGivesTheBuiltInCopy)
{
    const std::filesystem::path file = dir / "scrib.wav";
    for (const auto& [what, bytes] : notSounds()) {
        SCOPED_TRACE(what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(played(Cue::Scrib), builtIn("scrib.wav"));
    }
    // A wave of its own kind, but far longer than any cue: five minutes of samples.
    const std::uint32_t fiveMinutes = 22050 * 2 * 300;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << waveHead(1, 16, fiveMinutes) << std::string(fiveMinutes, '\0');
    EXPECT_EQ(played(Cue::Scrib), builtIn("scrib.wav")) << "a long sound";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(played(Cue::Scrib), builtIn("scrib.wav")) << "a directory";
}

TEST_F(SoundTest, aWaveIsReadWholeAndAFileThatIsNoSoundNotAtAll)
{
    writeTone(dir / "tone.wav", 440.0);
    const std::optional<Clip> tone = readClip(fileUrl("tone.wav"));
    ASSERT_TRUE(tone.has_value());
    EXPECT_EQ(tone->format.rate, 22050U);
    EXPECT_EQ(tone->format.channels, 1U);
    EXPECT_EQ(tone->format.kind, SampleKind::S16);
    EXPECT_EQ(tone->samples.size(), 22050 / 5 * 2);

    for (const auto& [cue, name] : cueFiles) {
        SCOPED_TRACE(name);
        const std::optional<Clip> copy = readClip(builtIn(name));
        ASSERT_TRUE(copy.has_value());
        EXPECT_GT(copy->samples.size(), 1000);
    }
    EXPECT_FALSE(readClip(fileUrl("missing.wav")).has_value());
    // Its head promises samples it does not hold: the cue takes the file, and reading it shows
    // that it holds no sound, so the built-in copy plays in its place.
    std::ofstream(dir / "throw.wav", std::ios::binary) << waveHead(1, 16, 64);
    EXPECT_EQ(cues().source(Cue::Throw).url, fileUrl("throw.wav"));
    EXPECT_FALSE(readClip(fileUrl("throw.wav")).has_value());
    EXPECT_EQ(played(Cue::Throw), builtIn("throw.wav"));
    for (const auto& [what, bytes] : notSounds()) {
        SCOPED_TRACE(what);
        std::ofstream(dir / "bad.wav", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(readClip(fileUrl("bad.wav")).has_value());
    }
}

TEST_F(SoundTest, aTurnPlaysOnThroughEveryCueWithAFileAJunkFileOrNone)
{
    writeTone(dir / "shake.wav", 440.0);
    std::ofstream(dir / "throw.wav") << "RIFF";
    confirmPlayOptions();
    rollOnto({1, 2, 3, 4, 5});
    window->soundCues().prepare();
    rollOnto({});
    click(QStringLiteral("die1"));
    rollOnto({6});
    click(QStringLiteral("Label7"));
    click(QStringLiteral("choice"));
    EXPECT_EQ(caption(QStringLiteral("choice")), QStringLiteral("20"));
}

// A FIFO waits in open() for a writer and in read() for its bytes; a device or a link may lead
// anywhere.  None of them is a cue's file, and none holds up the sound thread or the ending.
TEST_F(SoundTest, aCueFileThatIsNoRegularFileIsNeverWaitedFor)
{
    writeTone(dir / "tone.wav", 440.0);
    const std::filesystem::path file = dir / "shake.wav";
    const std::vector<std::pair<const char*, std::function<void()>>> odd{
        {"a FIFO", [&file] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a wave", [&] { std::filesystem::create_symlink(dir / "tone.wav", file); }},
        {"a link to a device", [&file] { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const auto& [what, make] : odd) {
        SCOPED_TRACE(what);
        std::filesystem::remove(file);
        make();
        EXPECT_FALSE(readClip(fileUrl("shake.wav")).has_value());
        EXPECT_EQ(cues().source(Cue::Shake).url, builtIn("shake.wav"));
        EXPECT_EQ(played(Cue::Shake), builtIn("shake.wav"));
        cues().play(Cue::Shake);
    }
    // The player ends with the window, its cue read or not.
    QThread::msleep(50);
}

// The file that was looked at is the one read, whatever takes its name in between: here a FIFO
// that nothing ever writes to.
TEST_F(SoundTest, aCueIsReadFromTheFileLookedAtThoughAFifoTakesItsNameBeforeItIsRead)
{
    const std::filesystem::path file = dir / "throw.wav";
    writeTone(file, 440.0);
    const CueSource seen = cues().source(Cue::Throw);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::rename(dir / "fifo", file);
    const CueSound sound = cueSound(Cue::Throw, seen);
    EXPECT_EQ(sound.source, fileUrl("throw.wav"));
    ASSERT_TRUE(sound.clip.has_value());
    EXPECT_EQ(sound.clip->samples.size(), 22050 / 5 * 2);
    EXPECT_EQ(played(Cue::Throw), builtIn("throw.wav")) << "the next cue looks anew";
}

// The audio library and the dozen it brings are loaded by the sound thread once a cue is asked
// for, so the board's thread never waits for them.
TEST_F(SoundTest, theAudioLibraryIsLoadedByTheSoundThreadNotTheBoards)
{
    const std::filesystem::path trace = dir / "game.trace";
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(QString::fromStdString(dir.string()));
    game.start(QStringLiteral("strace"),
               {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                QStringLiteral("trace=openat"), QStringLiteral("-o"),
                QString::fromStdString(trace.string()), QStringLiteral(QUINTOR_BINARY)});
    ASSERT_TRUE(game.waitForStarted()) << "strace is needed, as in the Makefile's packages";
    // "PID openat(AT_FDCWD, ".../libpulse.so.0", ...", its end on a line of its own where
    // another thread's call came in between.
    const std::regex opened(R"(^(\d+) +openat\(.*/libpulse\.so\.0")");
    std::string gamePid;
    std::string loader;
    for (int tries = 0; tries < 400 && loader.empty(); ++tries) {
        game.waitForFinished(50);
        std::ifstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            std::smatch found;
            if (gamePid.empty()) {
                gamePid = line.substr(0, line.find(' '));
            }
            if (std::regex_search(line, found, opened)) {
                loader = found[1];
            }
        }
    }
    if (!gamePid.empty()) {
        ::kill(std::stoi(gamePid), SIGTERM);
    }
    EXPECT_TRUE(game.waitForFinished(20000));
    ASSERT_FALSE(loader.empty()) << "the sounds are got ready after the first frame";
    EXPECT_NE(loader, gamePid) << "loaded by the board's own thread";
}

} // namespace

} // namespace quintor::testing
