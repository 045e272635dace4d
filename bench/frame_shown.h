// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

// Tells startup.sh when the first frame was painted, on the clock that `date +%s%N` reads, the
// processor time spent until then, which a loaded machine does not stretch, and how much
// memory the program holds then: a start is measured up to its frame, not through whatever the
// program does after it.
inline void frameShown()
{
    timespec now{};
    timespec spent{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line) && line.rfind("VmRSS:", 0) != 0) {
    }
    std::printf("first frame at %lld%09ld, %s, cpu %.3f ms\n", static_cast<long long>(now.tv_sec),
                now.tv_nsec, line.c_str(), spent.tv_sec * 1e3 + spent.tv_nsec / 1e6);
    std::fflush(stdout);
}
