// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/pictures.h"

#include "assets/drawing.h"
#include "game/state.h"
#include "ui/layout/qt_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QString>
#include <QSvgRenderer>
#include <map>
#include <memory>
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

// A handful of pictures at one or two ratios: a map is all the cache needs.  It goes with
// the application, since no pixmap may outlive that.
using Cache = std::map<std::pair<layout::Picture, qreal>, QPixmap>;
std::unique_ptr<Cache> cache;

void dropCache()
{
    cache.reset();
}

} // namespace

QPixmap pixmap(layout::Picture id, qreal devicePixelRatio)
{
    if (!cache) {
        cache = std::make_unique<Cache>();
        qAddPostRoutine(dropCache);
    }
    const auto key = std::make_pair(id, devicePixelRatio);
    auto found = cache->find(key);
    if (found == cache->end()) {
        found = cache->emplace(key, render(layout::picture(id), devicePixelRatio)).first;
    }
    return found->second;
}

QPixmap facePixmap(int index, qreal devicePixelRatio)
{
    if (index < 0 || index >= faceCount) {
        return {};
    }
    return pixmap(layout::facePicture(index), devicePixelRatio);
}

QImage pictureImage(layout::Picture id, qreal devicePixelRatio)
{
    return image(layout::picture(id), devicePixelRatio);
}

} // namespace quintor
