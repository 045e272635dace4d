// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/clock_random.h"
#include "game/game.h"
#include "game/host.h"
#include "scores/high_scores.h"
#include "ui/layout/keys.h"
#include "ui/sound/sound_cues.h"
#include "ui/start/ending.h"
#include "ui/widgets/board_widgets.h"

#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

class QAction;

namespace quintor {

class BoardArea;
class BoardFocus;

// The playing board: one window with the menu bar, the board and its panels.  It keeps no
// game of its own: after every handler it shows what the game's board says.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The ways out of the window, replaceable so that a test can watch them.
    struct Hooks {
        std::function<void(const QString& text)> message; // modal; returns once it is closed
        std::function<void()> quit;                       // ends the program
        // After each step of a roll: a whole roll (46 steps of the cup, up to 50 of the
        // dice, a new face and a rise for each die in each pass) takes about a quarter of a
        // second.
        std::chrono::milliseconds shakePause{2};
        std::chrono::milliseconds throwPause{3};
        // A message that follows a move of the focus waits this long after the events of the
        // move are out: none, since the bus keeps their order and the screen reader reads the
        // message after the focus without cutting it short.
        std::chrono::milliseconds afterFocusMove{0};
    };

    // The high-score files live in `scoreDirectory`, the sound files are looked for in
    // `soundDirectory`.
    MainWindow(ScoreDirectory scoreDirectory, const QDir& soundDirectory,
               std::unique_ptr<Random> random = std::make_unique<ClockRandom>());
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The program start: shows the window, centres it on its screen and starts the game.
    void open();
    // Gets the sound cues ready once the first frame of the board is painted, so that they
    // never hold up the first sight of the board.
    void prepareSoundsAfterFirstFrame();

    // The session ends: a finished game still waiting for the table is saved, as at Quit, and
    // the game ends.
    void commitData();
    // Every way the game ends goes through it; `Ending::listen` adds the system's.
    [[nodiscard]] Ending& ending() { return ending_; }

    [[nodiscard]] Hooks& hooks() { return hooks_; }
    [[nodiscard]] const Game& game() const { return game_; }
    [[nodiscard]] QWidget* board() const;
    [[nodiscard]] SoundCues& soundCues() { return cues_; }

  private:
    void setupMenus();
    void addCommand(QWidget& menu, const layout::MenuEntry& entry,
                    const std::function<void()>& run);
    void setupBoard();
    void setupKeyboard();
    void connectControls();
    void showCentred();

    // A slot that runs one handler of the game, shows the board it leaves and tells a screen
    // reader what the handler says it did.
    template <class Result, class... Params, class... Args>
    [[nodiscard]] auto handler(Result (Game::*run)(Params...), Args... args)
    {
        return [this, run, args...] {
            runAction([&]() -> std::optional<Outcome> {
                if constexpr (std::is_void_v<Result>) {
                    (game_.*run)(args...);
                    return std::nullopt;
                } else {
                    return (game_.*run)(args...);
                }
            });
        };
    }
    // Runs one action of the player, shows the board it leaves, puts the focus where the
    // keyboard can go on from and then tells what happened.
    void runAction(const std::function<std::optional<Outcome>()>& run);
    // One message; after a move of the focus it waits (Hooks::afterFocusMove).  A newer
    // message takes the place of one still waiting.
    void speak(const QString& text, bool focusMoved);
    void sync();
    void settleFocus(const QWidget* before);
    void moveFocus(QWidget* to);
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's keyboard-focus flag: on once a key moved the focus or worked the board,
    // off again at a mouse press.  The board's focus outline is drawn only while it is on.
    void setKeyboardUsed(bool used);
    // Runs what one of the window's own keys is bound to (see layout::keys).
    template <class Bound> void runKey(Bound control);
    void runKey(const layout::MenuEntry* command);
    void runKey(layout::Answer answer);
    // Where the cup, or the dice on the board, are now.
    [[nodiscard]] QRegion movingArea(Moving what) const;

    // Saves the finished games that waited for another copy of the game to let go of the
    // table, and tells the player only when they are refused.
    void saveWaitingGames();
    void closeEvent(QCloseEvent* event) override;

    // The menu commands.
    void quit();
    void showPlayers();
    void showOverview();

    // What the game asks of the window around it.
    class GameHost : public Host {
      public:
        explicit GameHost(MainWindow& window) : window_(window) {}
        void message(std::string_view text) override;
        void playCue(Cue cue) override;
        void frame(Moving what) override;
        [[nodiscard]] Size outerSize() const override;

      private:
        MainWindow& window_;
    };

    Hooks hooks_;
    GameHost host_{*this};
    std::unique_ptr<Random> random_;
    FileWriter files_; // how the table writes its files, made before it
    HighScores table_;
    Ending ending_;
    Game game_;
    SoundCues cues_;
    BoardArea* boardArea_ = nullptr;
    BoardWidgets widgets_;
    BoardFocus* focus_ = nullptr;
    bool acting_ = false;
    QWidget* voice_ = nullptr; // what the game speaks from
    QTimer speech_;
    QString waiting_; // the message the timer holds back
    QTimer saveRetry_;
    // Each menu command with the action the menus made for it, for the keys that choose it.
    std::map<const layout::MenuEntry*, QAction*> commands_;
};

} // namespace quintor
