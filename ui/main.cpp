// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/always_on.h"
#include "ui/data_directory.h"
#include "ui/launch.h"

#include <string_view>

int main(int argc, char* argv[])
{
    // The menu entry starts the game with --menu; from a terminal the table stays in the
    // directory the game is started in.
    if (argc == 2 && std::string_view(argv[1]) == "--menu") {
        quintor::enterDataDirectory();
    }
    quintor::keepAccessibilityOn();
    QApplication app(argc, argv);
    auto window = quintor::launch(app);
    return QApplication::exec();
}
