// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under the game's start-up: a bare Qt Widgets program with the game's widget tree
// (menu bar, board, blocker, four panels of which Play Options is up) built from stock widgets,
// with no game, no pictures beyond one small pixmap and no sound.  What the game takes beyond
// this is what its own code costs.
#include "frame_shown.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <array>

namespace {

// What the game's board holds, counted from its window: 41 labels, 11 images, 4 buttons.
struct Contents {
    QRect rect; // the container itself; empty for the board
    bool shown = false;
    int labels = 0;
    int images = 0;
    int buttons = 0;
};
constexpr Contents board{.rect = {}, .shown = true, .labels = 27, .images = 7, .buttons = 0};
constexpr std::array panels{
    Contents{.rect = {128, 416, 417, 337}, .labels = 1, .buttons = 1},               // how
    Contents{.rect = {128, 320, 225, 193}, .labels = 2, .images = 4, .buttons = 1},  // abt
    Contents{.rect = {60, 111, 369, 209}, .shown = true, .labels = 1, .buttons = 1}, // options
    Contents{.rect = {24, 376, 329, 209}, .labels = 10, .buttons = 1},               // high scores
};
constexpr std::size_t playOptions = 2;
constexpr QSize boardSize{486, 409};

struct Menu {
    const char* title;
    std::array<const char*, 3> items;
};
constexpr std::array menus{
    Menu{"File", {"Quit", "Restart", "Scores"}},
    Menu{"Oops!", {"I checked the wrong score.", "Give me my dice back!", nullptr}},
    Menu{"Options", {"Players", nullptr, nullptr}},
    Menu{"About", {nullptr, nullptr, nullptr}},
    Menu{"Help", {"Brief Overview", "How to Play", nullptr}},
};

void fill(QWidget* container, const Contents& contents, const QPixmap& pixmap)
{
    for (int i = 0; i < contents.labels; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), container);
        label->setGeometry(8 + 128 * (i / 14), 24 + 24 * (i % 14), 81, 17);
    }
    for (int i = 0; i < contents.images; ++i) {
        auto* image = new QLabel(container);
        image->setPixmap(pixmap);
        image->setGeometry(16 + 48 * i, 192, 41, 41);
    }
    for (int i = 0; i < contents.buttons; ++i) {
        auto* button = new QPushButton(QStringLiteral("Okay"), container);
        button->setGeometry(64, container->height() - 32, 113, 25);
    }
}

void buildMenus(QMenuBar* bar)
{
    bar->setNativeMenuBar(false);
    for (const Menu& menu : menus) {
        QMenu* drop = bar->addMenu(QString::fromLatin1(menu.title));
        for (const char* item : menu.items) {
            if (item != nullptr) {
                drop->addAction(QString::fromLatin1(item));
            }
        }
    }
}

void buildBoard(QWidget* area)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::gray);
    fill(area, board, pixmap);

    auto* blocker = new QWidget(area);
    blocker->setGeometry(area->rect());

    std::array<QFrame*, panels.size()> frames{};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        frames.at(i) = new QFrame(area);
        QFrame* frame = frames.at(i);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setGeometry(panels.at(i).rect);
        fill(frame, panels.at(i), pixmap);
        frame->setVisible(panels.at(i).shown);
    }
    auto* outline = new QFrame(frames.front());
    outline->setFrameStyle(QFrame::Box | QFrame::Plain);
    outline->setGeometry(16, 48, 385, 241);
    QFrame* options = frames.at(playOptions);
    (new QLineEdit(QStringLiteral("Player 1"), options))->setGeometry(184, 32, 129, 25);
    (new QRadioButton(QStringLiteral("One Player"), options))->setGeometry(136, 96, 89, 17);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    buildMenus(window.menuBar());
    auto* area = new QWidget(&window);
    area->setFixedSize(boardSize);
    window.setCentralWidget(area);
    buildBoard(area);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    const QRect screen = window.screen()->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2);

    const FirstFrame quit(window, &QCoreApplication::quit);
    return QApplication::exec();
}
