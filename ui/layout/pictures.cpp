// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/pictures.h"

#include "assets/drawing.h"
#include "ui/layout/qt_text.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPixmapCache>
#include <QResource>
#include <QString>
#include <QSvgRenderer>
#include <QtMath>
#include <utility>

namespace quintor {

namespace {

// The copy the build drew for this ratio when there is one, since showing it costs next to
// nothing; the picture drawn now otherwise.
[[nodiscard]] QImage image(const layout::PictureFile& file, qreal devicePixelRatio)
{
    if (file.resource.empty()) {
        return {};
    }
    const QString path = qtText(file.resource);
    const QString rendered = renderedName(path, devicePixelRatio);
    // Uncompressed, the resource's bytes are the resource itself, not a copy.
    QImage read = readStoredImage(QResource(rendered).uncompressedData());
    if (!read.isNull()) {
        return read;
    }
    if (!QFile::exists(path)) {
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    return drawSvg(renderer, QSize(file.width, file.height), devicePixelRatio);
}

[[nodiscard]] QPixmap render(const layout::PictureFile& file, qreal devicePixelRatio)
{
    QImage drawn = image(file, devicePixelRatio);
    if (drawn.isNull()) {
        return {};
    }
    QPixmap rendered = QPixmap::fromImage(std::move(drawn));
    rendered.setDevicePixelRatio(devicePixelRatio);
    return rendered;
}

// Qt's cache holds 10 MiB unless told otherwise, shared with the style's own pixmaps.  Every
// picture at the screen's ratio must fit beside those, or the board would be drawn afresh at
// each paint on a screen of four device pixels to a pixel.
void makeRoomFor(qreal devicePixelRatio)
{
    constexpr int styleShare = 10 * 1024;
    qreal pixels = 0;
    for (const layout::PictureFile& file : layout::pictures) {
        pixels += qreal(file.width) * file.height;
    }
    const int kib = qCeil(pixels * devicePixelRatio * devicePixelRatio * 4 / 1024) + styleShare;
    if (QPixmapCache::cacheLimit() < kib) {
        QPixmapCache::setCacheLimit(kib);
    }
}

} // namespace

QPixmap pixmap(layout::Picture id, qreal devicePixelRatio)
{
    const QString key =
        QStringLiteral("quintor-picture-%1@%2x")
            .arg(static_cast<int>(id))
            .arg(QString::number(devicePixelRatio, 'g', QLocale::FloatingPointShortest));
    QPixmap found;
    if (!QPixmapCache::find(key, &found)) {
        makeRoomFor(devicePixelRatio);
        found = render(layout::picture(id), devicePixelRatio);
        QPixmapCache::insert(key, found);
    }
    return found;
}

QImage pictureImage(layout::Picture id, qreal devicePixelRatio)
{
    return image(layout::picture(id), devicePixelRatio);
}

} // namespace quintor
