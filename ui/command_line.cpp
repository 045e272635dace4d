// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/command_line.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quintor {

// The first --help, --version or unknown argument ends the reading, so whatever follows it is not
// looked at: "--menu --help" gives Help, "--help --bogus" also gives Help, and "--menu --bogus"
// gives Wrong with "--bogus" kept for the message.
CommandLine readCommandLine(int argc, const char* const argv[])
{
    CommandLine line;
    // Index 0 is the program's own name; with nothing after it the start stays Terminal.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return {Start::Help, {}};
        }
        if (argument == "--version" || argument == "-v") {
            return {Start::Version, {}};
        }
        if (argument == "--menu") {
            line.start = Start::Menu;
        } else {
            return {Start::Wrong, std::string(argument)};
        }
    }
    return line;
}

std::string usage()
{
    return "Usage: quintor [--menu]\n"
           "       quintor --help | --version\n"
           "Orvel's Quintor, a dice game with a cup, five dice and a scorecard.\n"
           "\n"
           "  --menu         keep the high-score table in the player's data directory,\n"
           "                 as the desktop's menu entry does\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Started without options, the game keeps its high-score table in the directory\n"
           "it is started from.\n";
}

std::string versionLine()
{
    // QUINTOR_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    return "quintor " QUINTOR_VERSION "\n";
}

int answerCommandLine(const CommandLine& line)
{
    switch (line.start) {
    case Start::Help:
        std::fputs(usage().c_str(), stdout);
        // The text may sit in the stdout buffer until now, so a full disk may show only here, and
        // the status then reports it.
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    case Start::Version:
        std::fputs(versionLine().c_str(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    case Start::Wrong:
        std::fprintf(stderr, "quintor: unknown argument '%s'\n%s", line.wrongArgument.c_str(),
                     usage().c_str());
        return 2;
    case Start::Terminal:
    case Start::Menu:
        break;
    }
    // No exit status above is negative, so -1 cannot be mistaken for one.
    return -1;
}

namespace {

QtMessageHandler previousHandler = nullptr;

void heldBackUntilFatal(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg) {
        return;
    }
    // Qt aborts once the handler returns; the process ends here instead, as a clean failure.
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    if (display != nullptr && *display != '\0') {
        std::fprintf(stderr, "quintor: cannot open the display %s\n", display);
    } else {
        std::fputs("quintor: no display to open the board on (DISPLAY is not set)\n", stderr);
    }
    // Runs no destructors or atexit handlers, which a half-built application might not survive.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void sayWhenNoDisplayOpens()
{
    // Keeps the handler it replaces for stopSayingWhenNoDisplayOpens, so the two calls go in
    // pairs.
    previousHandler = qInstallMessageHandler(heldBackUntilFatal);
}

void stopSayingWhenNoDisplayOpens()
{
    qInstallMessageHandler(previousHandler);
}

} // namespace quintor
