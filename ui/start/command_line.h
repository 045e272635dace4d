// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

class QApplication;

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

// The exit status when the help or the version could not be written to stdout.
inline constexpr int notWritten = 3;

// Answers --help, --version and a wrong argument on the standard streams; the exit status for
// those, or -1 when the game should open.
[[nodiscard]] int answerCommandLine(const CommandLine& line);

// A QT_SCALE_FACTOR that Qt would draw the board wrongly at, or crash at, is unset before Qt
// starts, and one line on stderr says so: the game starts at the scale it has without it.
void setAsideUnusableScale();

// Makes the application.  Where no platform can be started, Qt's reasons are told on stderr
// (only the display's name where X or Wayland could not be reached) and the process ends with
// status 1, where Qt would abort with advice that does not apply.
[[nodiscard]] std::unique_ptr<QApplication> openApplication(int& argc, char* argv[]);

} // namespace quintor
