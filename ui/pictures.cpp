// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures.h"

#include "ui/qt_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <utility>

namespace quintor {

namespace {

// Draws the SVG afresh at the pixel size the ratio asks for; no resource, a missing file or an
// unreadable one gives a null pixmap.
[[nodiscard]] QPixmap render(const layout::PictureFile& file, qreal devicePixelRatio)
{
    if (file.resource.empty()) {
        return {};
    }
    const QString path = qtText(file.resource);
    if (!QFile::exists(path)) {
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // Device pixels: a picture 25 wide at ratio 1.5 gives 37.5, rounded to 38.
    const QSize size(qRound(file.width * devicePixelRatio), qRound(file.height * devicePixelRatio));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter must let go of the image before it is moved from.
    painter.end();
    QPixmap rendered = QPixmap::fromImage(std::move(image));
    // With the ratio set, the pixmap still draws at its layout size.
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
        // Registered along with each new cache, so the application's end clears it.
        qAddPostRoutine(dropCache);
    }
    const auto key = std::make_pair(id, devicePixelRatio);
    auto found = cache->find(key);
    if (found == cache->end()) {
        // Null results are kept too, so a missing file is not looked for again.
        found = cache->emplace(key, render(layout::picture(id), devicePixelRatio)).first;
    }
    return found->second;
}

QPixmap facePixmap(int index, qreal devicePixelRatio)
{
    // Valid indexes run from 0 to faceCount - 1.
    if (index < 0 || index >= layout::faceCount) {
        return {};
    }
    return pixmap(layout::facePicture(index), devicePixelRatio);
}

} // namespace quintor
