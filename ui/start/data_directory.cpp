// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/start/data_directory.h"

#include "common/descriptor.h"
#include "scores/high_scores.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quintor {

namespace {

// The game's own directory among the player's data directories, as Qt finds them.  A relative
// XDG_DATA_HOME is to be ignored, as the XDG rules say, which Qt 6.4 does not do yet.
std::optional<std::filesystem::path> dataDirectory()
{
    if (!QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME"))) {
        qunsetenv("XDG_DATA_HOME");
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        return {};
    }
    return std::filesystem::path(QFile::encodeName(data).toStdString()) / QUINTOR_APP_ID;
}

// Why the table may not live in `data`, or nothing.  Another user who owns it, may write in
// it, or may rename it away and put one of their own in its place could read and replace the
// player's table: only the player (or root, for the folder above) may.
const char* unfitness(const std::filesystem::path& data, int fd)
{
    struct stat own {};
    struct stat above {};
    if (fd < 0 || ::fstat(fd, &own) != 0 || ::stat(data.parent_path().c_str(), &above) != 0) {
        return "it cannot be opened";
    }
    if (own.st_uid != ::geteuid() || (own.st_mode & 022) != 0) {
        return "another user owns it or may write in it";
    }
    if ((above.st_uid != ::geteuid() && above.st_uid != 0) ||
        ((above.st_mode & 022) != 0 && (above.st_mode & S_ISVTX) == 0)) {
        return "another user may replace it";
    }
    return nullptr;
}

} // namespace

void enterDataDirectory()
{
    const std::filesystem::path home = qgetenv("HOME").toStdString();
    const auto data = dataDirectory();
    std::error_code failed;
    const char* why = "it cannot be made";
    if (data && (std::filesystem::create_directories(*data, failed), !failed)) {
        const Descriptor dir(
            ::open(data->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        why = unfitness(*data, dir.fd());
        why = why == nullptr && ::fchdir(dir.fd()) != 0 ? "it cannot be entered" : why;
    }
    if (why == nullptr) {
        // Told once, at the start that found it: later starts find the table made here.
        FileWriter files;
        const Carried carried =
            home.empty() ? Carried::nothing : carryOver(ScoreDirectory::working(), home, files);
        if (carried == Carried::refused || carried == Carried::failed) {
            std::fprintf(stderr, "quintor: the high scores in %s were left there: %s\n",
                         home.c_str(),
                         carried == Carried::refused ? "a table file there cannot be read whole"
                                                     : "they could not be copied");
        }
        return;
    }
    // Started all the same, where the table was kept before, rather than not at all.
    const bool inHome = !home.empty() && ::chdir(home.c_str()) == 0;
    std::fprintf(stderr, "quintor: cannot use %s (%s); the high scores stay in %s\n",
                 data ? data->c_str() : "a data directory", why,
                 inHome ? home.c_str() : "the current directory");
}

} // namespace quintor
