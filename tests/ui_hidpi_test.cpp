// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/pictures.h"
#include "ui_window.h"

namespace quintor::testing {

namespace {

// Run on a screen scaled by two: the board keeps its size, its pictures get twice the pixels.
class HiDpiTest : public WindowTest {};

TEST_F(HiDpiTest, picturesAreRenderedAtTwiceTheirPixelsOnADoubledScreen)
{
    // The fatal check ends the test on an unscaled screen, where the doubled sizes below could not
    // hold.
    ASSERT_EQ(window->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    EXPECT_EQ(window->board()->size(), QSize(486, 409));
    struct Case {
        const char* control;
        QSize size;
    };
    for (const Case& c :
         std::vector<Case>{{"cup", {135, 137}}, {"Scorecard", {224, 414}}, {"Image2", {32, 32}}}) {
        SCOPED_TRACE(c.control);
        const QPixmap shown = control<BoardImage>(QString::fromLatin1(c.control))->shownPixmap();
        EXPECT_EQ(shown.devicePixelRatio(), 2.0);
        // A pixmap's size() counts device pixels while the table holds unscaled ones, so the cup
        // of 135 by 137 must come as 270 by 274.
        EXPECT_EQ(shown.size(), c.size * 2);
    }
    confirmPlayOptions();
    rollOnto({3, 3, 3, 3, 3});
    const QPixmap face = control<BoardImage>(QStringLiteral("die4"))->shownPixmap();
    EXPECT_EQ(face.devicePixelRatio(), 2.0);
    EXPECT_EQ(face.size(), QSize(64, 64));
    // Die 4 shows a 3, and the face pictures count from 0, hence facePicture(2). Equal cache keys
    // mean the die shares that very rendering instead of holding another of its own.
    EXPECT_EQ(face.cacheKey(), pixmap(layout::facePicture(2), 2.0).cacheKey());
    const QPixmap board = pixmap(layout::Picture::Board, 2.0);
    EXPECT_EQ(board.size(), QSize(530, 482));
}

TEST_F(HiDpiTest, eachPictureIsRenderedOncePerRatio)
{
    EXPECT_EQ(pixmap(layout::Picture::Cup, 2.0).cacheKey(),
              pixmap(layout::Picture::Cup, 2.0).cacheKey());
    // The ratio is part of what tells renderings apart: the one made for 2.0 must not be handed
    // out for 1.0.
    EXPECT_NE(pixmap(layout::Picture::Cup, 2.0).cacheKey(),
              pixmap(layout::Picture::Cup, 1.0).cacheKey());
    EXPECT_EQ(pixmap(layout::Picture::Cup, 1.0).size(), QSize(135, 137));
}

} // namespace

} // namespace quintor::testing
