// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program icon to a square PNG for the hicolor theme at build time:
//   render_icon ICON.svg SIZE OUT.png
#include "assets/drawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        std::fputs("usage: render_icon ICON.svg SIZE OUT.png\n", stderr);
        return 2;
    }

    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    const QImage image = quintor::drawSvg(renderer, QSize(size, size), 1.0);
    // An SVG that Qt parses but cannot draw (an unsupported feature, a wrong viewBox) gives
    // an empty picture; a blank icon in the menu is worse than a failed build.
    if (quintor::isBlank(image)) {
        std::fprintf(stderr, "render_icon: %s renders as a blank picture\n",
                     qPrintable(args.at(1)));
        return 1;
    }
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
