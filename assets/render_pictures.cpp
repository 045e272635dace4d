// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a picture in advance, at build time, for the screens most players have, so that the
// game only has to unpack it at start instead of drawing it:
//   render_pictures PICTURE.svg OUT_DIR RATIO...
// Each copy is OUT_DIR/<name>-<ratio>x.pixels, in the form readStoredImage() takes.
#include "assets/drawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: render_pictures PICTURE.svg OUT_DIR RATIO...\n", stderr);
        return 2;
    }
    const QString& svg = args.at(1);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_pictures: cannot read %s\n", qPrintable(svg));
        return 1;
    }
    const QDir out(args.at(2));
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ratioOk = false;
        const qreal ratio = args.at(i).toDouble(&ratioOk);
        if (!ratioOk || ratio <= 0) {
            std::fprintf(stderr, "render_pictures: %s is no ratio\n", qPrintable(args.at(i)));
            return 2;
        }
        const QImage image = quintor::drawSvg(renderer, renderer.defaultSize(), ratio);
        // A picture Qt parses but cannot draw comes out empty; better a failed build than a
        // blank board.
        if (quintor::isBlank(image)) {
            std::fprintf(stderr, "render_pictures: %s draws nothing\n", qPrintable(svg));
            return 1;
        }
        const QString name = out.filePath(QFileInfo(quintor::renderedName(svg, ratio)).fileName());
        QFile file(name);
        const QByteArray bytes = quintor::storedImage(image);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.flush()) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
