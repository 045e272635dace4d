// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "game/messages.h"
#include "ui/access/board_focus.h"
#include "ui/access/spoken.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"
#include "ui/layout/twips.h"
#include "ui/start/frame_extents.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/option_button.h"
#include "ui/widgets/text_box.h"
#include "ui/widgets/unheard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <optional>
#include <thread>
#include <utility>

namespace quintor {

MainWindow::MainWindow(ScoreDirectory scoreDirectory, const QDir& soundDirectory,
                       std::unique_ptr<Random> random)
    : random_(std::move(random)), table_(std::move(scoreDirectory), files_),
      ending_(table_,
              {[this](const QString& text) { hooks_.message(text); }, [this] { hooks_.quit(); }}),
      game_(host_, *random_, table_), cues_(soundDirectory)
{
    hooks_.message = [this](const QString& text) {
        // New, so nothing a screen reader holds of it is stale: only its showing is told.
        std::optional<MessageBox> box;
        unheard([&] { box.emplace(text, this); });
        box->exec();
    };
    hooks_.quit = [] { QCoreApplication::exit(0); };
    // Often enough that a game waiting for the table is saved moments after it frees.
    saveRetry_.setInterval(std::chrono::milliseconds(100));
    connect(&saveRetry_, &QTimer::timeout, this, [this] { saveWaitingGames(); });
    setObjectName(QStringLiteral("Quintor1"));
    setWindowTitle(qtText(layout::caption));
    setupMenus();
    setupBoard();
    setupKeyboard();
    connectControls();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::board() const
{
    return boardArea_;
}

void MainWindow::setupBoard()
{
    boardArea_ = new BoardArea(this);
    boardArea_->setObjectName(QStringLiteral("board"));
    boardArea_->setFixedSize(
        pixelRect({0, 0, layout::innerArea.width, layout::innerArea.height}).size());
    setCentralWidget(boardArea_);
    widgets_ = buildBoard(*boardArea_);
    // One player is all the game has, so the name typed is the name kept from the start.
    widgets_.onePlayer->setChecked(true);
    // Inside Play Options the Tab key goes from the name box to the option to Okay.
    setTabOrder(widgets_.nameBox, widgets_.onePlayer);
    setTabOrder(widgets_.onePlayer, widgets_.button[PanelId::PlayOptions]);
    // Neither resizing nor maximising would show more of the board.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Fixing the size before the window exists hands it to the window system in one go.
    layout()->activate();
}

void MainWindow::connectControls()
{
    const BoardWidgets& w = widgets_;
    connect(w.cup, &QAbstractButton::clicked, this, handler(&Game::clickCup));
    for (std::size_t k = 1; k <= diceCount; ++k) {
        connect(w.die(k), &QAbstractButton::clicked, this, handler(&Game::clickDie, k));
    }
    for (const Row row : allRows) {
        connect(w.scoreBox[row], &QAbstractButton::clicked, this,
                handler(&Game::clickScoreBox, row));
    }
    connect(w.button[PanelId::HighScores], &QAbstractButton::clicked, this,
            handler(&Game::closeHighScores));
    connect(w.button[PanelId::About], &QAbstractButton::clicked, this, handler(&Game::closeAbout));
    connect(w.button[PanelId::HowToPlay], &QAbstractButton::clicked, this,
            handler(&Game::closeHowToPlay));
    connect(w.button[PanelId::PlayOptions], &QAbstractButton::clicked, this, [this] {
        runAction([this] {
            game_.confirmPlayOptions(widgets_.nameBox->text().toStdString(),
                                     widgets_.onePlayer->isChecked());
            return std::nullopt;
        });
    });
}

void MainWindow::open()
{
    showCentred();
    windowHandle()->installEventFilter(this);
    game_.start();
    sync();
}

void MainWindow::prepareSoundsAfterFirstFrame()
{
    if (boardArea_->painted()) {
        cues_.prepare();
        return;
    }
    connect(
        boardArea_, &BoardArea::firstFramePainted, this, [this] { cues_.prepare(); },
        Qt::SingleShotConnection);
}

void MainWindow::showCentred()
{
    const QScreen* here = screen();
    if (here == nullptr) {
        show();
        return;
    }
    // Placed before it is shown, so that it never moves once it is up.  The window manager
    // draws the frame only then, but it can say before how large the frame is going to be;
    // and until the window is shown Qt knows no frame, so the position set is the inner one.
    const QMargins expected = expectedFrame(*this);
    move(startPosition(here->geometry(), frameGeometry().size().grownBy(expected)) +
         QPoint(expected.left(), expected.top()));
    // A manager that tells the frame only once it is up centres the frame where the window is;
    // moving the window after that would move it by the gravity asked for.
    if (expected.isNull() && showWithFrameOnItsCentre(*this)) {
        return;
    }
    show();
    // Where the frame turns out other than said, and is known by now, it is centred again.
    const QMargins frame = windowHandle()->frameMargins();
    if (!frame.isNull() && frame != expected) {
        move(startPosition(here->geometry(), frameGeometry().size()));
    }
}

void MainWindow::sync()
{
    showBoard(game_.board(), widgets_);
    nameBoard(game_, widgets_);
    focus_->setBoardFree(!game_.board().blocker);
    if (table_.waiting() && !saveRetry_.isActive()) {
        saveRetry_.start();
    }
}

void MainWindow::saveWaitingGames()
{
    // Once the game is ending, the ending's own wait saves them.
    if (!table_.waiting() || ending_.begun()) {
        return;
    }
    const bool saved = table_.saveWaiting();
    if (!saved && table_.waiting()) {
        return; // the other copy holds the table still: tried again at the next tick
    }
    saveRetry_.stop();
    if (!saved) {
        hooks_.message(qtText(tableNotSaved));
    }
}

void MainWindow::commitData()
{
    ending_.endNow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Kept open while the ending waits for the table; the ending then ends the program.
    if (!ending_.begin(Ending::Cause::close)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::quit()
{
    ending_.begin(Ending::Cause::quit);
}

void MainWindow::showPlayers()
{
    runAction([this] {
        game_.showPlayOptions();
        return std::nullopt;
    });
    if (!testAttribute(Qt::WA_KeyboardFocusChange)) { // the keyboard's goes to the panel on top
        widgets_.button[PanelId::PlayOptions]->setFocus(Qt::OtherFocusReason);
    }
}

QRegion MainWindow::movingArea(Moving what) const
{
    if (what == Moving::Cup) {
        return widgets_.cup->geometry();
    }
    QRegion area;
    for (const BoardImage* die : widgets_.die) {
        if (die->isVisible()) {
            area += die->geometry();
        }
    }
    return area;
}

void MainWindow::GameHost::message(std::string_view text)
{
    // The box may stay up for a while: let the board behind it be the one the game means.
    window_.sync();
    window_.hooks_.message(qtText(text));
}

void MainWindow::GameHost::playCue(Cue cue)
{
    window_.cues_.play(cue);
}

void MainWindow::GameHost::frame(Moving what)
{
    QRegion changed = window_.movingArea(what);
    showBoard(window_.game_.board(), window_.widgets_);
    changed += window_.movingArea(what);
    // Painted now, while the handler still runs; a click made meanwhile waits its turn.
    window_.boardArea_->repaint(changed);
    const auto pause = what == Moving::Cup ? window_.hooks_.shakePause : window_.hooks_.throwPause;
    if (pause.count() > 0) {
        std::this_thread::sleep_for(pause);
    }
}

Size MainWindow::GameHost::outerSize() const
{
    return twipsSize(window_.frameGeometry().size());
}

} // namespace quintor
