// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/start/command_line.h"

#include "ui/layout/layout.h"
#include "ui/layout/twips.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace quintor {

CommandLine readCommandLine(int argc, const char* const argv[])
{
    CommandLine line;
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
    return "quintor " QUINTOR_VERSION "\n";
}

namespace {

// Text from outside (an argument, a variable) as one line of stderr shows it: every character
// a terminal would act on is a '?', and after `most` characters it is cut, with "...".
std::string printable(std::string_view text, std::size_t most)
{
    // Bytes that are not UTF-8 come back as the replacement character, which is a '?' too.
    const QList<uint> characters =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    QString shown;
    for (const char32_t character : characters) {
        if (static_cast<std::size_t>(shown.size()) >= most) {
            shown += QStringLiteral("...");
            break;
        }
        const bool plain = QChar::isPrint(character) && character != QChar::ReplacementCharacter;
        shown += plain ? QString::fromUcs4(&character, 1) : QStringLiteral("?");
    }
    return shown.toStdString();
}

// stdout may be a full disk or a closed pipe; that is said as the standard tools say it, and
// not taken for an answer given.
int written(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) {
        return EXIT_SUCCESS;
    }
    std::fprintf(stderr, "quintor: write error: %s\n", std::strerror(errno));
    return notWritten;
}

} // namespace

int answerCommandLine(const CommandLine& line)
{
    switch (line.start) {
    case Start::Help:
        return written(usage());
    case Start::Version:
        return written(versionLine());
    case Start::Wrong:
        std::fprintf(stderr, "quintor: unknown argument '%s'\n%s",
                     printable(line.wrongArgument, 40).c_str(), usage().c_str());
        return 2;
    case Start::Terminal:
    case Start::Menu:
        break;
    }
    return -1;
}

namespace {

// X takes no window side longer than this.  Qt paints a window into one image of four bytes a
// pixel, and its raster engine crashes painting past 2 GiB into it (at a scale of 66 it did, on
// the board's picture).
constexpr int longestSide = 32767;
constexpr int mostPixels = std::numeric_limits<int>::max() / 4;

// Why the board cannot be shown at the scale `value` of QT_SCALE_FACTOR, read as Qt reads it,
// or nothing when it can.
std::optional<std::string> unusableScale(std::string_view value)
{
    bool number = false;
    const double scale =
        QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).toDouble(&number);
    if (!number || !std::isfinite(scale) || scale <= 0) {
        return "not a positive number";
    }
    // One window of a fixed size: the inner area, and a menu bar above it that only Qt knows.
    const QSize area = pixelRect({0, 0, layout::innerArea.width, layout::innerArea.height}).size();
    const double width = area.width() * scale;
    const double height = area.height() * scale;
    if (std::max(width, height) > longestSide || width * height > mostPixels) {
        return "the board would be " + std::to_string(std::lround(width)) + "x" +
               std::to_string(std::lround(height)) + " pixels; a window can have at most " +
               std::to_string(longestSide) + " a side and " + std::to_string(mostPixels) +
               " in all";
    }
    if (std::min(width, height) < 1) {
        return "the board would be smaller than a pixel";
    }
    return {};
}

} // namespace

void setAsideUnusableScale()
{
    const char* value = std::getenv("QT_SCALE_FACTOR");
    if (value == nullptr || *value == '\0') {
        return;
    }
    if (const auto why = unusableScale(value)) {
        std::fprintf(stderr, "quintor: QT_SCALE_FACTOR='%s' set aside (%s)\n",
                     printable(value, 40).c_str(), why->c_str());
        ::unsetenv("QT_SCALE_FACTOR");
    }
}

namespace {

// Where a platform could not reach its display, the display is named; Qt's words name the
// platform's connection instead.
std::string displayNotOpened(const char* variable, const char* kind)
{
    const char* display = std::getenv(variable);
    if (display != nullptr && *display != '\0') {
        return std::string("quintor: cannot open the ") + kind + "display " +
               printable(display, 40) + "\n";
    }
    return std::string("quintor: no ") + kind + "display to open the board on (" + variable +
           " is not set)\n";
}

// Qt tries the platforms it may use one after the other and says, for each that fails, why.
// Those reasons are held back, since a start that goes on with another platform, or with a
// warning Qt copes with itself, is no news to the player; only a start that fails tells them,
// as the game's own words.  Qt's closing summary is left out: its advice to reinstall is never
// the cure here.  Qt's handler takes no context, so what is held back is the handler's own.
void toldWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static std::vector<std::string> heldBack;
    const std::string_view category = context.category != nullptr ? context.category : "";
    if (category == "qt.qpa.xcb" && message.startsWith(QLatin1String("could not connect"))) {
        heldBack.push_back(displayNotOpened("DISPLAY", ""));
    } else if (message.startsWith(QLatin1String("Failed to create wl_display"))) {
        heldBack.push_back(displayNotOpened("WAYLAND_DISPLAY", "Wayland "));
    } else if (type == QtWarningMsg || type == QtCriticalMsg ||
               (type == QtFatalMsg &&
                !message.contains(QLatin1String("no Qt platform plugin could be initialized")))) {
        heldBack.push_back("quintor: " + printable(message.toStdString(), 200) + "\n");
    }
    if (type == QtFatalMsg) {
        for (const std::string& line : heldBack) {
            std::fputs(line.c_str(), stderr);
        }
        // Qt aborts once the handler returns; the process ends here instead, as a clean failure.
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char* argv[])
{
    const QtMessageHandler previous = qInstallMessageHandler(toldWhileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

} // namespace quintor
