// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvel's Quintor"));
    window.menuBar()->setNativeMenuBar(false);
    auto* board = new QWidget(&window);
    board->setFixedSize(486, 409);
    window.setCentralWidget(board);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    const QRect screen = window.screen()->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2);
    return app.exec();
}
