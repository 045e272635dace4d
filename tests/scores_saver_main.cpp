// SPDX-License-Identifier: GPL-3.0-or-later
// One finished game entered into the table of a directory, as the end of a game does it: the
// process that the fault tests trace and break at each of its system calls.
#include "scores/high_scores.h"

#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        return 2;
    }
    // Marks in a trace where the save begins; the start of the process comes before it.
    ::close(-1);
    quintor::FileWriter files;
    quintor::HighScores table{std::filesystem::path(argv[1]), files};
    return table.updateTable(std::stoi(argv[2]), std::string(argv[3])).saved ? 0 : 1;
}
