// SPDX-License-Identifier: GPL-3.0-or-later
// What a cue costs the board's own thread, with its file absent, standing unchanged, and
// written anew before every cue.  The sound thread's part, and the time until the sound is
// heard, are measured against a real audio server by cues.sh (make check-sound).
#include "ui/sound/sound_cues.h"
#include "ui_sound_files.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quintor {
namespace {

// A working directory of its own, with the throw cue's file in it or not.
class CueDirectory {
  public:
    CueDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quintor-cues-XXXXXX");
        path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~CueDirectory() { std::filesystem::remove_all(path); }
    CueDirectory(const CueDirectory&) = delete;
    CueDirectory& operator=(const CueDirectory&) = delete;

    [[nodiscard]] QDir dir() const { return QDir(QString::fromStdString(path.string())); }

    std::filesystem::path path;
};

// With the file absent (0) or standing unchanged (1).
void cueWithItsFileAsItStands(benchmark::State& state)
{
    const CueDirectory directory;
    if (state.range(0) != 0) {
        testing::writeTone(directory.path / "throw.wav", 440.0);
    }
    SoundCues cues(directory.dir());
    for (auto _ : state) {
        cues.play(Cue::Throw);
    }
}
BENCHMARK(cueWithItsFileAsItStands)->ArgName("file")->Arg(0)->Arg(1);

void cueWithItsFileWrittenAnew(benchmark::State& state)
{
    const CueDirectory directory;
    SoundCues cues(directory.dir());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::writeTone(directory.path / "throw.wav", ++n % 2 == 0 ? 440.0 : 880.0);
        state.ResumeTiming();
        cues.play(Cue::Throw);
    }
}
BENCHMARK(cueWithItsFileWrittenAnew);

} // namespace
} // namespace quintor

int main(int argc, char* argv[])
{
    // The sound layer is a part of the board, which wants an application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
