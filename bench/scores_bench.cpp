// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a game's save (lock, journal, two files, syncs) beside the least any safe save
// does (each file written, synced and renamed into place), and the reading of the table, on
// the local disk and in memory, where a sync costs nothing and what is left is the save's own
// work.
#include "scores/high_scores.h"
#include "temp_dir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

// A directory of its own under `parent`, holding a full table, removed at the end.
class TableDir {
  public:
    explicit TableDir(const std::filesystem::path& parent)
    {
        try {
            dir_.emplace(parent);
        } catch (const std::system_error&) {
            return;
        }
        FileWriter files;
        HighScores table(dir_->path(), files);
        for (int total = 100; total < 105; ++total) {
            ok_ = table.updateTable(total, "Player " + std::to_string(total)).saved;
        }
    }

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] std::filesystem::path path() const { return dir_ ? dir_->path() : ""; }

  private:
    std::optional<testing::TempDir> dir_;
    bool ok_ = false;
};

std::filesystem::path parentOf(int place)
{
    // tmpfs keeps no disk, so its syncs return at once.
    return place == 0 ? std::filesystem::temp_directory_path() : std::filesystem::path("/dev/shm");
}

void endOfGameSave(benchmark::State& state)
{
    const TableDir dir(parentOf(static_cast<int>(state.range(0))));
    FileWriter files;
    HighScores table(dir.path(), files);
    if (!dir.ok()) {
        state.SkipWithError("no table directory");
        return;
    }
    for (auto _ : state) {
        // Below the fifth place, so the table stays the same size from one save to the next.
        if (!table.updateTable(1, "N").saved) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
BENCHMARK(endOfGameSave)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both files written, synced and renamed over the old ones, with nothing else: no lock, no
// journal, no reading, so a crash between the renames mixes two tables.
bool plainSave(const ScoreDirectory& table)
{
    const std::string scores = "104,103,102,101,100\r\n";
    const std::string names = R"("Player 104","Player 103","Player 102","Player 101","Player 100")"
                              "\r\n";
    for (const auto& [name, bytes] : {std::pair{"scores.dat", &scores}, {"names.dat", &names}}) {
        const std::string temporary = std::string(".") + name + ".new";
        const int fd = ::openat(table.fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes->data(), bytes->size()) < 0 || ::fsync(fd) != 0 ||
            ::close(fd) != 0 || ::renameat(table.fd(), temporary.c_str(), table.fd(), name) != 0) {
            return false;
        }
    }
    return ::fsync(table.fd()) == 0;
}

void plainWriteSyncRename(benchmark::State& state)
{
    const TableDir dir(parentOf(static_cast<int>(state.range(0))));
    const ScoreDirectory table(dir.path());
    for (auto _ : state) {
        if (!plainSave(table)) {
            state.SkipWithError("plain save failed");
            return;
        }
    }
}
BENCHMARK(plainWriteSyncRename)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One save and one plain save taken in turn, so that a loaded machine slows both alike; the
// median of the ratios is the cost of a save against the least a safe save does.
void saveAgainstPlain(benchmark::State& state)
{
    const TableDir dir(parentOf(static_cast<int>(state.range(0))));
    FileWriter files;
    HighScores table(dir.path(), files);
    const TableDir plainDir(parentOf(static_cast<int>(state.range(0))));
    const ScoreDirectory plain(plainDir.path());
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = table.updateTable(1, "N").saved;
        const auto middle = std::chrono::steady_clock::now();
        const bool plainSaved = plainSave(plain);
        const auto end = std::chrono::steady_clock::now();
        if (!saved || !plainSaved) {
            state.SkipWithError("save failed");
            return;
        }
        ratios.push_back(std::chrono::duration<double>(middle - start).count() /
                         std::chrono::duration<double>(end - middle).count());
    }
    std::ranges::nth_element(ratios,
                             ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2));
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}
BENCHMARK(saveAgainstPlain)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void loadTable(benchmark::State& state)
{
    const TableDir dir(parentOf(static_cast<int>(state.range(0))));
    FileWriter files;
    HighScores table(dir.path(), files);
    for (auto _ : state) {
        table.loadTable();
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(loadTable)->ArgName("inMemory")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quintor
