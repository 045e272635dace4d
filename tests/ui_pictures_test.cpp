// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/drawing.h"
#include "ui/layout/pictures.h"
#include "ui/layout/qt_text.h"
#include "ui/layout/window_icon.h"

#include <QPixmapCache>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <vector>

namespace quintor::testing {

namespace {

[[nodiscard]] QImage drawnNow(layout::Picture id, qreal ratio)
{
    const layout::PictureFile& file = layout::picture(id);
    QSvgRenderer renderer(qtText(file.resource));
    return drawSvg(renderer, QSize(file.width, file.height), ratio);
}

// Whether a picture comes from a copy drawn in advance or is drawn now, the player sees the
// same pixels, at its own size for the screen it is on.
TEST(Pictures, everyScreenGetsThePictureDrawnForItsRatio)
{
    const std::vector<layout::Picture> shown{layout::Picture::Board, layout::Picture::Scorecard,
                                             layout::Picture::Cup, layout::Picture::Emblem,
                                             layout::Picture::Face3};
    for (const layout::Picture id : shown) {
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(::testing::Message() << layout::picture(id).resource << " at " << ratio);
            const QPixmap picture = pixmap(id, ratio);
            EXPECT_EQ(picture.devicePixelRatio(), ratio);
            const QImage expected = drawnNow(id, ratio);
            EXPECT_EQ(picture.size(), expected.size());
            EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      expected);
        }
    }
}

// Qt's pixmap cache keeps 10 MiB by default, less than the pictures take on a screen of four
// device pixels to a pixel: none of them may be pushed out and drawn again at the next paint,
// and a limit set higher by the program is kept.
TEST(Pictures, stayDrawnOnceWhenTheyOutgrowQtsDefaultCache)
{
    QPixmapCache::clear();
    const int limit = QPixmapCache::cacheLimit();
    std::vector<qint64> first;
    for (std::size_t i = 0; i < layout::pictures.size(); ++i) {
        first.push_back(pixmap(static_cast<layout::Picture>(i), 4.0).cacheKey());
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(layout::pictures.at(i).resource);
        EXPECT_EQ(pixmap(static_cast<layout::Picture>(i), 4.0).cacheKey(), first[i]);
    }
    EXPECT_GE(QPixmapCache::cacheLimit(), limit);

    QPixmapCache::setCacheLimit(256 * 1024);
    (void)pixmap(layout::Picture::Board, 5.0);
    EXPECT_EQ(QPixmapCache::cacheLimit(), 256 * 1024);
    QPixmapCache::setCacheLimit(limit);
}

// As an icon made from the SVG file: no sizes of its own, so the window system asks for the
// sizes it asks of any scalable icon, and each is drawn to fit.
TEST(WindowIcon, isDrawnAtEverySizeAskedForAsAScalableIconWouldBe)
{
    const QIcon icon = windowIcon();
    EXPECT_TRUE(icon.availableSizes().isEmpty());
    for (const int side : {16, 24, 32, 48, 64, 96, 128, 192, 256}) {
        SCOPED_TRACE(side);
        const QPixmap shown = icon.pixmap(QSize(side, side), 1.0);
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawnNow(layout::Picture::Icon, side / 32.0));
    }
    EXPECT_EQ(icon.pixmap(QSize(64, 32), 1.0).size(), QSize(32, 32));
    EXPECT_TRUE(icon.pixmap(QSize(0, 32), 1.0).isNull());
}

} // namespace

} // namespace quintor::testing
