// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtGlobal>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Draws the SVG pictures from the resources and judges the pixels: size, coverage, edges, colours
// and, on the dice, the number of pips. render is the shared way from a path to an image; the
// colour tests are passed to countPixels, while darkBlobs joins dark pixels into connected spots.
// The first three tests run over a table of expected sizes and opacity, the later ones look at
// single pictures. Loose thresholds leave room for smoothed edges, but some tests ask for exact
// colours.
struct PictureCase {
    const char* path;
    QSize size;
    bool opaque; // fills its whole rectangle, so nothing behind it shows through
};

const std::array<PictureCase, 11> allPictures{{
    {":/pictures/board.svg", {265, 241}, true},
    {":/pictures/scorecard.svg", {224, 414}, true},
    {":/pictures/cup.svg", {135, 137}, true},
    {":/pictures/emblem.svg", {32, 32}, true},
    {":/pictures/icon.svg", {32, 32}, false},
    {":/pictures/die1.svg", {32, 32}, false},
    {":/pictures/die2.svg", {32, 32}, false},
    {":/pictures/die3.svg", {32, 32}, false},
    {":/pictures/die4.svg", {32, 32}, false},
    {":/pictures/die5.svg", {32, 32}, false},
    {":/pictures/die6.svg", {32, 32}, false},
}};

[[nodiscard]] QString dieFace(int pips)
{
    return QStringLiteral(":/pictures/die%1.svg").arg(pips);
}

// Drawn as the window draws it: at its own size in device-independent pixels, into an image
// of that size times the ratio.
[[nodiscard]] QImage render(const QString& path, QSize size, int ratio = 1)
{
    QSvgRenderer renderer(path);
    QImage image(size * ratio, QImage::Format_ARGB32);
    // Lets the painter go on in device-independent pixels: at ratio 2 a picture of 32 by 32 fills
    // 64 by 64 pixels though the target rectangle below stays 32 by 32. It must be set before the
    // painter starts.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds whatever was in memory; cleared, each pixel the picture leaves alone
    // reads as alpha 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// A clear pixel has its colours at 0 and would pass for black, so alpha counts too.
[[nodiscard]] bool isBlack(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}
[[nodiscard]] bool isWhite(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
}
// A colour such as (255, 200, 0) passes; white fails by its blue, a pure green by its red.
[[nodiscard]] bool isYellow(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 120;
}

// Counts device pixels, so the same picture gives about four times as many at ratio 2. Compare the
// result with the area of the image, not with the size of the picture.
template <typename Test> [[nodiscard]] int countPixels(const QImage& image, Test test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// More dark than light, edge pixels of a line included.
[[nodiscard]] bool isInk(QRgb p)
{
    // Wider than isBlack: a grey of 100 is ink but not black, so a thin smoothed line holds
    // together.
    return qAlpha(p) > 128 && qGray(p) < 128;
}

// Separate dark blobs: on a die, the outline with the edge between its faces is one, every
// pip another.  Diagonal neighbours join, as they do to the eye.
[[nodiscard]] int darkBlobs(const QImage& image)
{
    // One flag per pixel, row after row: in an image 32 wide, x 3 and y 2 give index 67.
    std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()), false);
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y * image.width() + x);
    };
    int blobs = 0;
    for (int y0 = 0; y0 < image.height(); ++y0) {
        for (int x0 = 0; x0 < image.width(); ++x0) {
            if (seen[index(x0, y0)] || !isInk(image.pixel(x0, y0))) {
                continue;
            }
            // The fill below marks a whole blob before the scan goes on, so an unmarked ink pixel
            // always starts a new one.
            ++blobs;
            std::vector<QPoint> open{{x0, y0}};
            seen[index(x0, y0)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        // The bounds test must come first: the index of a point outside would fall
                        // in another row or beyond the vector.
                        if (image.rect().contains(q) && !seen[index(q.x(), q.y())] &&
                            isInk(image.pixel(q))) {
                            // Marked when pushed, not when popped, so that no pixel enters the
                            // list twice by way of two neighbours.
                            seen[index(q.x(), q.y())] = true;
                            open.push_back(q);
                        }
                    }
                }
            }
        }
    }
    return blobs;
}

TEST(Pictures, everyPictureIsAnSvgWhoseUnitIsOnePixelOfItsSize)
{
    for (const PictureCase& picture : allPictures) {
        SCOPED_TRACE(picture.path);
        ASSERT_TRUE(QFile::exists(picture.path));
        const QSvgRenderer renderer(QString::fromLatin1(picture.path));
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), picture.size);
        EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(picture.size)));
    }
}

// The renderer draws static SVG Tiny and leaves out the rest, mostly without a word; what it
// does notice it only warns about.  Either way part of a picture would be missing on screen.
TEST(Pictures, everyPictureKeepsToWhatTheRendererDraws)
{
    // A message handler is a plain function pointer, so the lambda can't capture anything and
    // needs a static list. It outlives the test, hence the clearing for a repeated run.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    for (const PictureCase& picture : allPictures) {
        SCOPED_TRACE(picture.path);
        QFile file(QString::fromLatin1(picture.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The tags lack their closing bracket so that one with attributes is found as well.
        for (const char* unsupported :
             {"<filter", "<mask", "<clipPath", "<pattern", "<marker", "<style", "<image"}) {
            EXPECT_FALSE(text.contains(unsupported)) << unsupported;
        }
        // Drawing matters here as much as the result: a warning given only while rendering has to
        // reach the handler too.
        EXPECT_FALSE(render(QString::fromLatin1(picture.path), picture.size).isNull());
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(Pictures, everyPictureIsDrawnAtOneAndTwoDevicePixelsPerPixel)
{
    for (const PictureCase& picture : allPictures) {
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << picture.path << " at " << ratio << "x");
            const QImage image = render(QString::fromLatin1(picture.path), picture.size, ratio);
            ASSERT_EQ(image.size(), picture.size * ratio);
            const int area = image.width() * image.height();
            const int covered = countPixels(image, [](QRgb p) { return qAlpha(p) > 0; });
            // Catches a picture that loads but draws little or nothing: at 32 by 32 more than 256
            // of the 1024 pixels must be touched.
            EXPECT_GT(covered, area / 4);
            if (picture.opaque) {
                // A single edge pixel that is only partly covered fails this, so the shape must
                // reach the border exactly.
                EXPECT_EQ(countPixels(image, [](QRgb p) { return qAlpha(p) == 255; }), area);
            }
        }
    }
}

TEST(Pictures, scorecardIsALightGreyPanelInADarkGreyFrameLinedInBlack)
{
    const QImage image = render(QStringLiteral(":/pictures/scorecard.svg"), {224, 414});
    // Gives the colour expected at a distance along either axis. For a length of 224, black falls
    // on 0, 5, 218 and 223, dark grey on 1 to 4 and 219 to 222, and light grey on 6 to 217.
    const auto band = [](int offset, int length) {
        if (offset == 0 || offset == 5 || offset == length - 6 || offset == length - 1) {
            return qRgb(0, 0, 0);
        }
        return offset < 5 || offset > length - 6 ? qRgb(128, 128, 128) : qRgb(192, 192, 192);
    };
    // Row 207 and, below, column 112 run through the middle, so each crosses just two sides of the
    // frame. The colours must match exactly, so a line off the pixel grid, blurred over two
    // pixels, fails.
    for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(image.pixel(x, 207), band(x, image.width())) << "column " << x;
    }
    for (int y = 0; y < image.height(); ++y) {
        ASSERT_EQ(image.pixel(112, y), band(y, image.height())) << "row " << y;
    }
}

TEST(Pictures, boardIsAGreenField)
{
    const QImage image = render(QStringLiteral(":/pictures/board.svg"), {265, 241});
    // Green must lead both other channels by more than 20, which keeps out white, greys and faint
    // tints.
    const int green = countPixels(
        image, [](QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; });
    EXPECT_GT(green, image.width() * image.height() / 2);
}

TEST(Pictures, iconIsAYellowFaceThatLeavesItsCornersClear)
{
    for (const int ratio : {1, 4}) {
        SCOPED_TRACE(ratio);
        const QImage image = render(QStringLiteral(":/pictures/icon.svg"), {32, 32}, ratio);
        const int last = image.width() - 1;
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        }
        EXPECT_GT(countPixels(image, isYellow), image.width() * image.height() / 4);
    }
}

// Four copies lie side by side, so the black must reach every edge for them to join.
TEST(Pictures, emblemHasYellowEyesOnABlackSquareThatTiles)
{
    const QImage image = render(QStringLiteral(":/pictures/emblem.svg"), {32, 32});
    // Each step checks one pixel on each of the four sides, so 32 steps cover the whole border.
    for (int i = 0; i < 32; ++i) {
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 31), QPoint(0, i), QPoint(31, i)}) {
            ASSERT_TRUE(isBlack(image.pixel(edge))) << edge.x() << "," << edge.y();
        }
    }
    EXPECT_GT(countPixels(image, isYellow), 10);
}

TEST(Pictures, cupStandsOnWhite)
{
    const QImage image = render(QStringLiteral(":/pictures/cup.svg"), {135, 137});
    for (const QPoint corner : {QPoint(0, 0), QPoint(134, 0), QPoint(0, 136), QPoint(134, 136)}) {
        // qRgb carries alpha 255, so a clear corner fails just as a tinted one does.
        EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255));
    }
}

TEST(DieFaces, eachIsABlackAndWhiteDieWithClearCorners)
{
    for (int pips = 1; pips <= 6; ++pips) {
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << pips << " pips at " << ratio << "x");
            const QImage image = render(dieFace(pips), {32, 32}, ratio);
            const int last = image.width() - 1;
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
            }
            EXPECT_GT(countPixels(image, isBlack), 0);
            // The white has to be painted: a face left clear would look right on a white ground
            // but fails here by its alpha.
            EXPECT_GT(countPixels(image, isWhite), image.width() * image.height() / 4);
        }
    }
}

TEST(DieFaces, upperFaceShowsItsNumberOfPipsAndTheNarrowFaceOne)
{
    for (int pips = 1; pips <= 6; ++pips) {
        for (const int ratio : {1, 4}) {
            SCOPED_TRACE(::testing::Message() << pips << " pips at " << ratio << "x");
            const QImage image = render(dieFace(pips), {32, 32}, ratio);
            // One blob for the outline, one for each pip above and one for the pip on the narrow
            // face: die 4 must give 6. A pip that touches the outline or another pip merges with
            // it and lowers the count.
            EXPECT_EQ(darkBlobs(image), 1 + pips + 1);
        }
    }
}

TEST(DieFaces, noTwoFacesLookAlike)
{
    std::array<QImage, 6> faces;
    for (int pips = 1; pips <= 6; ++pips) {
        faces[static_cast<std::size_t>(pips - 1)] = render(dieFace(pips), {32, 32});
    }
    for (std::size_t a = 0; a < faces.size(); ++a) {
        // Starts after a, so each of the 15 pairs is compared once and no face with itself.
        for (std::size_t b = a + 1; b < faces.size(); ++b) {
            EXPECT_NE(faces[a], faces[b]) << "die" << a + 1 << " and die" << b + 1;
        }
    }
}

} // namespace
