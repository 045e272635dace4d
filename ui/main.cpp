// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launch.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    auto window = quintor::launch(app);
    return QApplication::exec();
}
