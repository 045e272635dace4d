// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game run as a user or a package build runs it: no display, a display that
// cannot be used, a full disk for its answers, sometimes the wrong words or a scale no window
// can have.  It must say what went wrong and end, never abort, never leave a file behind; and
// where it can open, open at a scale it can draw.
#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Another program's words are read in the C locale, in the UTF-8 that Qt 6.8 asks for and
// would otherwise warn of.
QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A sanitized game stops on undefined behaviour as its test does.  Its leaks are left to
    // the tests that trace its allocations in full: at a fast unwind, what Qt 6.8 leaves at its
    // end no longer names Qt's function, and a full one is too slow for these rows.
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    if (own.contains(QStringLiteral("UBSAN_OPTIONS"))) {
        environment.insert(QStringLiteral("UBSAN_OPTIONS"),
                           own.value(QStringLiteral("UBSAN_OPTIONS")));
    }
    if (own.contains(QStringLiteral("ASAN_OPTIONS"))) {
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           own.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
    }
    return environment;
}

// An X server of the run's own, which tells its display's number on its stdout.
class XServer {
  public:
    XServer()
    {
        server_.setProcessEnvironment(plainEnvironment());
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24")});
        while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
        }
        const QString number = QString::fromUtf8(server_.readLine()).trimmed();
        if (!number.isEmpty()) {
            display_ = QLatin1Char(':') + number;
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer()
    {
        server_.terminate();
        server_.waitForFinished();
    }
    [[nodiscard]] const QString& display() const { return display_; }

  private:
    QProcess server_;
    QString display_;
};

// One of the X tools, run to its end on `display`; what it printed, or nothing on a failure.
std::optional<QString> xTool(const QString& display, const QString& tool,
                             const QStringList& arguments)
{
    QProcessEnvironment environment = plainEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(tool, arguments);
    if (!run.waitForFinished(20000)) {
        run.kill();
        run.waitForFinished();
        return {};
    }
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Once the board is up: its width in pixels, after a key, which a window that cannot be
// painted does not survive; 0 when it never came up.
int widthAfterAKey(const QString& display)
{
    const auto found = xTool(display, QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--sync"),
                              QStringLiteral("--name"), QStringLiteral("^Orvel's Quintor$")});
    const QString window = found ? found->section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
    if (window.isEmpty()) {
        return 0;
    }
    (void)xTool(display, QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                 QStringLiteral("key"), QStringLiteral("Tab")});
    const auto info = xTool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    for (const QString& line : info.value_or(QString()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("Width:"))) {
            return line.section(QLatin1Char(':'), 1).trimmed().toInt();
        }
    }
    return 0;
}

enum class Display { none, dead, live };
enum class Output { read, full };

struct Asked {
    const char* name;
    QStringList arguments;
    Display display;
    int status;
    std::string firstOut; // the first line on stdout, or empty for none
    std::string firstErr; // the first line on stderr, or empty for none
    bool usageOnErr;
    QStringList environment = {}; // NAME=value to add, or NAME alone to take away
    Output output = Output::read;
    int width = 0; // of the board in pixels once it is up, ended then by SIGTERM; 0: never up
    bool needsWayland = false; // Qt's Wayland platform, which qt6-wayland brings, must be there
};

void PrintTo(const Asked& asked, std::ostream* out)
{
    *out << asked.name;
}

struct Finished {
    int status = -1;
    QString out;
    QString err;
    int width = 0;
    QStringList made; // what was left in the home directory
};

QStringList madeIn(const QString& directory)
{
    QStringList made;
    QDirIterator entries(directory,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        made << entries.next();
    }
    return made;
}

// xcb is asked for by name unless the row says otherwise, so that the run does not fall back
// to the offscreen platform the tests use.
Finished runGame(const Asked& asked)
{
    QTemporaryDir home;
    QTemporaryDir runtime; // as a session has, so that no library complains of its absence
    std::optional<XServer> server;
    QProcessEnvironment environment = plainEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (asked.display == Display::dead) {
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4093"));
    } else if (asked.display == Display::live) {
        server.emplace();
        if (server->display().isEmpty()) {
            ADD_FAILURE() << "no X server could be started (package xvfb)";
            return {};
        }
        environment.insert(QStringLiteral("DISPLAY"), server->display());
    }
    for (const QString& variable : asked.environment) {
        if (variable.contains(QLatin1Char('='))) {
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        } else {
            environment.remove(variable);
        }
    }
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(home.path());
    if (asked.output == Output::full) {
        game.setStandardOutputFile(QStringLiteral("/dev/full"));
    }
    game.start(QStringLiteral(QUINTOR_BINARY), asked.arguments);
    Finished run;
    if (asked.width > 0 && game.waitForStarted()) {
        run.width = widthAfterAKey(server->display());
        game.terminate();
    }
    if (!game.waitForFinished(20000)) {
        game.kill();
        game.waitForFinished();
        return {};
    }
    run.status = game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
    run.out = QString::fromUtf8(game.readAllStandardOutput());
    run.err = QString::fromUtf8(game.readAllStandardError());
    run.made = madeIn(home.path());
    return run;
}

std::string firstLine(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0).toStdString();
}

class CommandLineTest : public ::testing::TestWithParam<Asked> {};

TEST_P(CommandLineTest, answersOnTheRightStreamWithTheRightStatus)
{
    const Asked& asked = GetParam();
    // A package build has only what it needs to build, and no Wayland platform for Qt to try.
    const QString platforms =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (asked.needsWayland && QDir(platforms).entryList({QStringLiteral("*wayland*")}).isEmpty()) {
        GTEST_SKIP() << "no Wayland platform for Qt in " << platforms.toStdString();
    }
    const Finished run = runGame(asked);
    EXPECT_EQ(run.status, asked.status) << run.err.toStdString();
    EXPECT_EQ(firstLine(run.out), asked.firstOut);
    EXPECT_EQ(firstLine(run.err), asked.firstErr);
    EXPECT_EQ(run.err.contains(QStringLiteral("Usage: quintor [--menu]\n")), asked.usageOnErr);
    // Qt's own advice about reinstalling, or an abort's core, is never what a player reads.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Reinstalling"))) << run.err.toStdString();
    EXPECT_EQ(run.width, asked.width);
    // A start that does not open leaves nothing behind; one that does may leave Qt's caches.
    if (asked.width == 0) {
        EXPECT_EQ(run.made.join(QLatin1Char(' ')).toStdString(), "") << run.err.toStdString();
    }
}

// An answer asked for with its stdout on a disk with no room for it.
Asked onAFullDisk(const char* name, const char* option)
{
    return {.name = name,
            .arguments = {QString::fromUtf8(option)},
            .display = Display::none,
            .status = 3,
            .firstOut = "",
            .firstErr = "quintor: write error: No space left on device",
            .usageOnErr = false,
            .output = Output::full};
}

// A start on a working X server with QT_SCALE_FACTOR at `value`, which the game says on its
// first line of stderr that it set aside, for `why`, or says nothing of where `why` is empty;
// the board opens `width` pixels wide.
Asked scaled(const char* name, const char* value, const std::string& why, int width = 486)
{
    return {.name = name,
            .arguments = {},
            .display = Display::live,
            .status = 0,
            .firstOut = "",
            .firstErr = why.empty() ? std::string()
                                    : "quintor: QT_SCALE_FACTOR='" + std::string(value) +
                                          "' set aside (" + why + ")",
            .usageOnErr = false,
            .environment = {QStringLiteral("QT_SCALE_FACTOR=") + QString::fromUtf8(value)},
            .width = width};
}

const std::string notAScale = "not a positive number";
const std::string tooLarge = "; a window can have at most 32767 a side and 536870911 in all";

INSTANTIATE_TEST_SUITE_P(
    Asked, CommandLineTest,
    ::testing::Values(
        Asked{"help", {"--help"}, Display::none, 0, "Usage: quintor [--menu]", "", false},
        Asked{"h", {"-h"}, Display::none, 0, "Usage: quintor [--menu]", "", false},
        Asked{"helpAfterMenu",
              {"--menu", "--help"},
              Display::none,
              0,
              "Usage: quintor [--menu]",
              "",
              false},
        Asked{"version", {"--version"}, Display::none, 0, "quintor " QUINTOR_VERSION, "", false},
        Asked{"v", {"-v"}, Display::none, 0, "quintor " QUINTOR_VERSION, "", false},
        // The answers' status when they cannot be written, which the man page gives.
        onAFullDisk("helpOnAFullDisk", "--help"), onAFullDisk("versionOnAFullDisk", "--version"),
        Asked{"unknownOption",
              {"--bogus"},
              Display::none,
              2,
              "",
              "quintor: unknown argument '--bogus'",
              true},
        Asked{"strayWord",
              {"scores.dat"},
              Display::none,
              2,
              "",
              "quintor: unknown argument 'scores.dat'",
              true},
        Asked{"unknownAfterMenu",
              {"--menu", "-x"},
              Display::dead,
              2,
              "",
              "quintor: unknown argument '-x'",
              true},
        // A terminal acts on what the argument holds; a long one fills the screen.
        Asked{"escapeSequence",
              {"\x1b[31mred\x7f\u0085\u202eword"},
              Display::none,
              2,
              "",
              "quintor: unknown argument '?[31mred???word'",
              true},
        // Bytes that are not UTF-8 reach the game here as replacement characters.
        Asked{"notUtf8",
              {"\xff\xe9t\xc3\xa9"},
              Display::none,
              2,
              "",
              "quintor: unknown argument '??t\u00e9'",
              true},
        Asked{"longArgument",
              {QString(100000, QLatin1Char('x'))},
              Display::none,
              2,
              "",
              "quintor: unknown argument 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'",
              true},
        Asked{"noDisplay",
              {},
              Display::none,
              1,
              "",
              "quintor: no display to open the board on (DISPLAY is not set)",
              false},
        Asked{"deadDisplay",
              {},
              Display::dead,
              1,
              "",
              "quintor: cannot open the display :4093",
              false},
        // Nothing is made in the home directory before a display is open.
        Asked{"menuWithoutDisplay",
              {"--menu"},
              Display::none,
              1,
              "",
              "quintor: no display to open the board on (DISPLAY is not set)",
              false},
        // A display that works is not to blame for a platform Qt cannot start.
        Asked{.name = "unknownPlatform",
              .arguments = {},
              .display = Display::live,
              .status = 1,
              .firstOut = "",
              .firstErr = "quintor: Could not find the Qt platform plugin \"bogus\" in \"\"",
              .usageOnErr = false,
              .environment = {"QT_QPA_PLATFORM=bogus"}},
        // Where Qt gives up one platform and opens the board on the next, the start is no
        // failure and nothing is said of it.
        Asked{.name = "platformGivenUpForTheNext",
              .arguments = {},
              .display = Display::live,
              .status = 0,
              .firstOut = "",
              .firstErr = "",
              .usageOnErr = false,
              .environment = {"QT_QPA_PLATFORM=bogus;xcb"},
              .width = 486},
        // Qt tries Wayland first where one is named, then X, and says why each failed.
        Asked{.name = "waylandWithoutCompositor",
              .arguments = {},
              .display = Display::none,
              .status = 1,
              .firstOut = "",
              .firstErr = "quintor: cannot open the Wayland display quintor-none",
              .usageOnErr = false,
              .environment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY=quintor-none"},
              .needsWayland = true},
        // A scale the board cannot be drawn at is set aside, and the board opens at 1x.
        scaled("scaleZero", "0", notAScale), scaled("scaleNan", "nan", notAScale),
        scaled("scaleNegative", "-1", notAScale), scaled("scaleInfinite", "inf", notAScale),
        // Shown as any value from outside is: no terminal acts on it.
        Asked{.name = "scaleJunk",
              .arguments = {},
              .display = Display::live,
              .status = 0,
              .firstOut = "",
              .firstErr = "quintor: QT_SCALE_FACTOR='?[2J1' set aside (" + notAScale + ")",
              .usageOnErr = false,
              .environment = {"QT_SCALE_FACTOR=\x1b[2J1"},
              .width = 486},
        scaled("scaleLargerThanAWindow", "100", "the board would be 48600x40900 pixels" + tooLarge),
        // Narrower than X allows, but Qt could not paint that many pixels.
        scaled("scaleMorePixelsThanQtPaints", "66",
               "the board would be 32076x26994 pixels" + tooLarge),
        scaled("scaleSmallerThanAPixel", "0.001", "the board would be smaller than a pixel"),
        // A scale the board can be drawn at is kept, and said nothing of.
        scaled("scaleKept", "1.5", "", 729)),
    [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.name); });

} // namespace
