// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/data_directory.h"

#include "scores/high_scores.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace quintor {

namespace {

std::filesystem::path variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A relative or empty XDG_DATA_HOME is to be ignored, as the XDG rules say.
std::optional<std::filesystem::path> dataDirectory(const std::filesystem::path& home)
{
    const std::filesystem::path dataHome = variable("XDG_DATA_HOME");
    if (dataHome.is_absolute()) {
        return dataHome / "org.orvelgames.Quintor";
    }
    if (!home.empty()) {
        return home / ".local/share/org.orvelgames.Quintor";
    }
    return {};
}

} // namespace

void enterDataDirectory()
{
    const std::filesystem::path home = variable("HOME");
    const auto data = dataDirectory(home);
    std::error_code failed;
    if (data && (std::filesystem::create_directories(*data, failed), !failed) &&
        ::chdir(data->c_str()) == 0) {
        if (!home.empty()) {
            (void)carryOver(ScoreDirectory::working(), home, FileWriter::standard());
        }
        return;
    }
    // Started all the same, where the table was kept before, rather than not at all.
    std::fprintf(stderr, "quintor: cannot use %s; the high scores stay in %s\n",
                 data ? data->c_str() : "a data directory",
                 home.empty() ? "the current directory" : home.c_str());
    if (!home.empty()) {
        (void)::chdir(home.c_str());
    }
}

} // namespace quintor
