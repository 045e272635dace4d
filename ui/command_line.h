// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quintor {

// What the command line asks for.  The game reads it before it asks for a display, so that
// --help and --version answer on a console or in a package build.
enum class Start { Terminal, Menu, Help, Version, Wrong };

struct CommandLine {
    Start start = Start::Terminal;
    std::string wrongArgument;
    bool operator==(const CommandLine&) const = default;
};

[[nodiscard]] CommandLine readCommandLine(int argc, const char* const argv[]);
[[nodiscard]] std::string usage();
[[nodiscard]] std::string versionLine();

// Answers --help, --version and a wrong argument on the standard streams; the exit status for
// those, or -1 when the game should open.
[[nodiscard]] int answerCommandLine(const CommandLine& line);

// Creating the application aborts where no display can be opened; this turns that into one
// line on stderr and status 1.  Qt's own words for it are held back while it is in force.
void sayWhenNoDisplayOpens();
void stopSayingWhenNoDisplayOpens();

} // namespace quintor
