// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game run as a user or a package build runs it: no display, and sometimes the
// wrong words.  It must answer and end, never open a window or abort.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// `display` is the DISPLAY the game sees, empty for none; xcb is asked for by name so that
// the run does not fall back to the offscreen platform the tests use.
Finished runGame(const QStringList& arguments, const QString& display)
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(home.path());
    game.start(QStringLiteral(QUINTOR_BINARY), arguments);
    if (!game.waitForFinished(20000)) {
        game.kill();
        game.waitForFinished();
        return {};
    }
    return {game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1,
            QString::fromUtf8(game.readAllStandardOutput()),
            QString::fromUtf8(game.readAllStandardError())};
}

struct Asked {
    const char* name;
    QStringList arguments;
    QString display;
    int status;
    const char* firstOut; // the first line on stdout, or empty for none
    const char* firstErr; // the first line on stderr, or empty for none
    bool usageOnErr;
};

void PrintTo(const Asked& asked, std::ostream* out)
{
    *out << asked.name;
}

class CommandLineTest : public ::testing::TestWithParam<Asked> {};

TEST_P(CommandLineTest, answersOnTheRightStreamWithTheRightStatus)
{
    const Asked& asked = GetParam();
    const Finished run = runGame(asked.arguments, asked.display);
    EXPECT_EQ(run.status, asked.status) << run.err.toStdString();
    EXPECT_EQ(run.out.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(asked.firstOut));
    EXPECT_EQ(run.err.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(asked.firstErr));
    EXPECT_EQ(run.err.contains(QStringLiteral("Usage: quintor [--menu]\n")), asked.usageOnErr);
    // Qt's own advice about reinstalling, or an abort's core, is never what a player reads.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Reinstalling"))) << run.err.toStdString();
}

const QString noDisplay;
const QString deadDisplay = QStringLiteral(":4093");

INSTANTIATE_TEST_SUITE_P(
    Asked, CommandLineTest,
    ::testing::Values(
        Asked{"help", {"--help"}, noDisplay, 0, "Usage: quintor [--menu]", "", false},
        Asked{"h", {"-h"}, noDisplay, 0, "Usage: quintor [--menu]", "", false},
        Asked{"helpAfterMenu",
              {"--menu", "--help"},
              noDisplay,
              0,
              "Usage: quintor [--menu]",
              "",
              false},
        Asked{"version", {"--version"}, noDisplay, 0, "quintor " QUINTOR_VERSION, "", false},
        Asked{"v", {"-v"}, noDisplay, 0, "quintor " QUINTOR_VERSION, "", false},
        Asked{"unknownOption",
              {"--bogus"},
              noDisplay,
              2,
              "",
              "quintor: unknown argument '--bogus'",
              true},
        Asked{"strayWord",
              {"scores.dat"},
              noDisplay,
              2,
              "",
              "quintor: unknown argument 'scores.dat'",
              true},
        Asked{"unknownAfterMenu",
              {"--menu", "-x"},
              deadDisplay,
              2,
              "",
              "quintor: unknown argument '-x'",
              true},
        Asked{"noDisplay",
              {},
              noDisplay,
              1,
              "",
              "quintor: no display to open the board on (DISPLAY is not set)",
              false},
        Asked{"deadDisplay",
              {},
              deadDisplay,
              1,
              "",
              "quintor: cannot open the display :4093",
              false}),
    [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.name); });

} // namespace
