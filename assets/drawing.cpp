// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/drawing.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <cstring>
#include <memory>
#include <utility>

namespace quintor {

namespace {

// Written and read in the machine's own byte order: a copy from a machine of the other order
// shows up as a wrong mark and is drawn afresh instead.
constexpr quint32 mark = 0x51504958; // "QPIX"

struct Header {
    quint32 mark;
    quint32 width;
    quint32 height;
    quint32 format;
};
static_assert(sizeof(Header) % alignof(quint32) == 0);
constexpr quint32 maxSide = 1U << 14; // far beyond any picture, and safe from overflow

[[nodiscard]] bool isOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255) {
                return false;
            }
        }
    }
    return true;
}

void release(void* bytes)
{
    delete static_cast<QByteArray*>(bytes);
}

} // namespace

QImage drawSvg(QSvgRenderer& renderer, QSize size, qreal ratio)
{
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

QString renderedName(const QString& svg, qreal ratio)
{
    return QStringLiteral(":/rendered/%1-%2x.pixels")
        .arg(QFileInfo(svg).completeBaseName(), QString::number(ratio));
}

QByteArray storedImage(const QImage& image)
{
    const QImage kept = image.convertToFormat(
        isOpaque(image) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    const Header header{mark, static_cast<quint32>(kept.width()),
                        static_cast<quint32>(kept.height()), static_cast<quint32>(kept.format())};
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int y = 0; y < kept.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(kept.constScanLine(y)),
                     static_cast<qsizetype>(kept.width()) * 4);
    }
    return bytes;
}

QImage readStoredImage(QByteArray bytes)
{
    Header header{};
    constexpr auto headerSize = static_cast<qsizetype>(sizeof header);
    if (bytes.size() < headerSize) {
        return {};
    }
    std::memcpy(&header, bytes.constData(), sizeof header);
    const auto format = static_cast<QImage::Format>(header.format);
    if (header.mark != mark ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)) {
        return {};
    }
    const qsizetype line = qsizetype{header.width} * 4;
    if (header.width == 0 || header.height == 0 || header.width > maxSide ||
        header.height > maxSide || bytes.size() != headerSize + line * qsizetype{header.height}) {
        return {};
    }
    // Pixels are read a word at a time, and neither the resources nor a caller promise that
    // alignment.
    auto kept = std::make_unique<QByteArray>(std::move(bytes));
    if (reinterpret_cast<quintptr>(kept->constData() + headerSize) % alignof(quint32) != 0) {
        *kept = QByteArray(kept->constData(), kept->size());
    }
    // The image keeps the bytes it lies in, and lets them go with its last copy.  Bytes no one
    // else holds, as a decompressed resource's, are its own to change, so that marking its
    // ratio copies nothing; the resource's own pages and bytes a caller keeps are read only.
    const auto wrap = [&](auto* pixels) {
        return QImage(pixels + headerSize, static_cast<int>(header.width),
                      static_cast<int>(header.height), line, format, release, kept.get());
    };
    const QImage image = kept->isDetached()
                             ? wrap(reinterpret_cast<uchar*>(kept->data()))
                             : wrap(reinterpret_cast<const uchar*>(kept->constData()));
    if (!image.isNull()) {
        kept.release(); // now the image's
    }
    return image;
}

} // namespace quintor
