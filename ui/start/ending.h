// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/descriptor.h"
#include "scores/high_scores.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

class QString;

namespace quintor {

// The one way the game ends, whatever ends it: Quit, closing the window, SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, the session's end or the display's loss.  A finished game still waiting for
// another copy of the game to let go of the table is saved first, waiting no longer than
// `lockPatience`, and then the game ends by itself.  Only a player who asked to quit is told
// in a box; otherwise nobody may be there to click, and a failure is one line on stderr.
class Ending : public QObject {
    Q_OBJECT
  public:
    enum class Cause {
        quit,    // the Quit command, which thanks the player
        close,   // the window closed from its frame
        outside, // a signal, the session's end or the display's loss
    };
    struct Ways {
        std::function<void(const QString& text)> message; // modal; returns once it is closed
        std::function<void()> end;                        // ends the program
    };

    Ending(HighScores& table, Ways ways);
    ~Ending() override;
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

    // Ends the game on the signals, the session's end and the loss of its display, X or
    // Wayland.  Called on the main thread, which alone takes the signals from then on.
    void listen();

    // Starts the ending, or makes one already under way the system's.  While the table is
    // held the wait goes on in the event loop, with the player's input set aside, and this
    // returns false at once; true once the ending is over.  A window closed with nothing to
    // wait for is left to close as any window does; every other ending ends the program.
    bool begin(Cause cause);
    // The session's end and a lost display cannot go back to the event loop: the wait is
    // spent here, and the program is ended before this returns to it.
    void endNow();

    [[nodiscard]] bool begun() const { return begun_; }

  private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One try to save the waiting games; true once there is no more to wait for.
    [[nodiscard]] bool triedEnough();
    void finish(bool endProgram);
    void watchDisplay();
    void watchCompositor();
    // Qt's Wayland platform says that its connection is gone, and ends the program as soon as
    // its message has been told, on the thread that found it.
    static void toldByQt(QtMsgType type, const QMessageLogContext& context, const QString& message);
    void compositorLost(bool reconnecting);

    HighScores& table_;
    Ways ways_;
    bool begun_ = false;
    bool over_ = false;
    bool saved_ = true;
    Cause cause_ = Cause::quit;
    std::chrono::steady_clock::time_point deadline_;
    QTimer retry_;

    // While listening: the signals as they come to the main thread, and what they had before.
    std::optional<Descriptor> signals_;
    sigset_t formerMask_{};
    std::array<struct sigaction, 4> formerActions_{};
};

} // namespace quintor
