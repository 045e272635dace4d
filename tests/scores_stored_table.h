// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/places.h"
#include "scores/high_scores.h"
#include "temp_dir.h"

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quintor::testing {

// Runs `command`, found on the PATH, in a child that first does `inChild`; gives back its exit
// status, or 128 and the signal that ended it.
inline int runCommand(const std::vector<std::string>& command,
                      const std::function<void()>& inChild = {})
{
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (inChild) {
            inChild();
        }
        std::vector<char*> args;
        for (const std::string& word : command) {
            args.push_back(const_cast<char*>(word.c_str()));
        }
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The game's own file operations, for the cases that break none of them.
inline FileWriter realFiles;

// The stored table most cases begin with, as its two files hold it and as the panel shows it,
// and what the panel shows once a game of 95 by "N" has entered it.
inline const std::string oldScores = "100,90,80,70,60\r\n";
inline const std::string oldNames = "\"A\",\"B\",\"C\",\"D\",\"E\"\r\n";
inline const TablePlaces oldPlaces{.names = {"A", "B", "C", "D", "E"},
                                   .scores = {"100", "90", "80", "70", "60"}};
inline const TablePlaces newPlaces{.names = {"A", "N", "B", "C", "D"},
                                   .scores = {"100", "95", "90", "80", "70"}};

// What a directory holds after a save that left nothing behind: the table and the lock file.
inline const std::set<std::string> onlyTheTable = {".quintor.lock", "names.dat", "scores.dat"};

// A save's journal stands in the lock file, which is empty while none does; a game of an older
// version left its journal under a name of its own.
inline const std::string journalFile = ".quintor.lock";
inline const std::string oldJournalFile = ".quintor.journal";
inline bool journalStands(const std::filesystem::path& dir)
{
    std::error_code error;
    return std::filesystem::file_size(dir / journalFile, error) > 0 && !error;
}

// The old table's two files, in a directory emptied of whatever an earlier step left there.
inline void putOldTable(const std::filesystem::path& dir)
{
    for (const std::string& name : entries(dir)) {
        std::filesystem::remove(dir / name);
    }
    put(dir / "scores.dat", oldScores);
    put(dir / "names.dat", oldNames);
}

// Another copy of the game in the middle of a save, holding the table until it lets go.
class OtherCopy {
  public:
    explicit OtherCopy(const std::filesystem::path& dir)
        : fd_(::open((dir / ".quintor.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600))
    {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    ~OtherCopy() { letGo(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    void letGo()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

// FNV-1a, as a save's journal checks what it holds and the pair it replaces.
inline std::uint64_t checksumOf(const std::string& bytes)
{
    std::uint64_t sum = 14695981039346656037ULL;
    for (const unsigned char byte : bytes) {
        sum = (sum ^ byte) * 1099511628211ULL;
    }
    return sum;
}

inline std::string hex(std::uint64_t value)
{
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

// A journal as a save writes one, holding `scores` and `names` whole, written over the pair
// `overScores` and `overNames` (the old table, unless said).
inline std::string journalHolding(const std::string& scores, const std::string& names,
                                  const std::string& overScores = oldScores,
                                  const std::string& overNames = oldNames)
{
    return "quintor journal " + std::to_string(scores.size()) + ' ' + std::to_string(names.size()) +
           " 644 644 " + hex(checksumOf(overScores)) + ' ' + hex(checksumOf(overNames)) + ' ' +
           std::to_string(checksumOf(scores + names)) + '\n' + scores + names;
}

} // namespace quintor::testing
