// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/drawing.h"

#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Holds pictures drawn in advance against the same pictures drawn while the test runs, and tests
// the byte form they are stored in. The table gives, per SVG, the ratios stored uncompressed and
// the other ones; with QUINTOR_DRAWN_COPIES set each listed copy must exist and match, otherwise
// none may be found. The remaining tests need no resources: they send a small sample through
// storedImage and readStoredImage, whole, misaligned and damaged.
struct Copies {
    const char* svg;
    std::vector<qreal> plain;  // what a screen of one device pixel to a pixel shows
    std::vector<qreal> packed; // the rest, which is copied anyway
    // Picks the expected format: RGB32 when true, premultiplied ARGB32 when false.
    bool opaque;
};

const std::array<Copies, 11> allCopies{{
    {":/pictures/board.svg", {1}, {2}, true},
    {":/pictures/scorecard.svg", {1}, {2}, true},
    {":/pictures/cup.svg", {1}, {2}, true},
    {":/pictures/emblem.svg", {1}, {2}, true},
    {":/pictures/icon.svg", {0.5, 1, 2, 4}, {8}, false},
    {":/pictures/die1.svg", {1}, {2}, false},
    {":/pictures/die2.svg", {1}, {2}, false},
    {":/pictures/die3.svg", {1}, {2}, false},
    {":/pictures/die4.svg", {1}, {2}, false},
    {":/pictures/die5.svg", {1}, {2}, false},
    {":/pictures/die6.svg", {1}, {2}, false},
}};

// A small picture with every kind of pixel a copy holds: opaque, clear and half covered.
[[nodiscard]] QImage sample()
{
    QImage image(5, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    // setPixel stores the value as given and the format holds colours already multiplied by alpha,
    // so 200, 100, 50 at alpha 128 must go in as about 100, 50, 25.
    image.setPixel(4, 2, qPremultiply(qRgba(200, 100, 50, 128)));
    return image;
}

#if QUINTOR_DRAWN_COPIES
TEST(DrawnCopies, eachCopyIsPixelForPixelThePictureDrawnAtRunTime)
{
    for (const Copies& copies : allCopies) {
        QSvgRenderer renderer(QString::fromLatin1(copies.svg));
        ASSERT_TRUE(renderer.isValid()) << copies.svg;
        // Presence, format and pixels are checked at both kinds of ratio, so the lists are joined;
        // only the storage checks are for plain ones.
        std::vector<qreal> ratios = copies.plain;
        ratios.insert(ratios.end(), copies.packed.begin(), copies.packed.end());
        for (const qreal ratio : ratios) {
            SCOPED_TRACE(::testing::Message() << copies.svg << " at " << ratio << "x");
            const QResource resource(quintor::renderedName(QString::fromLatin1(copies.svg), ratio));
            ASSERT_TRUE(resource.isValid());
            const bool plain =
                std::find(copies.plain.begin(), copies.plain.end(), ratio) != copies.plain.end();
            const QImage copy = quintor::readStoredImage(resource.uncompressedData());
            ASSERT_FALSE(copy.isNull());
            // Compressed or lying crooked, the copy could not be shown from the resources
            // themselves.
            if (plain) {
                EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
                // The pixels start 16 bytes in. The same address on both sides shows that the
                // image uses the resource's own bytes.
                EXPECT_EQ(copy.constBits(), resource.data() + 16);
            }
            // Kept as the screen takes it, so that making a pixmap of it converts nothing.
            EXPECT_EQ(copy.format(),
                      copies.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = quintor::drawSvg(renderer, renderer.defaultSize(), ratio);
            // QImages of different formats never compare equal, so a copy kept as RGB32 is
            // converted first.
            EXPECT_EQ(copy.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
        }
    }
}
#else
// Built without drawing in advance, no copy may be found, stale or not: every screen has its
// pictures drawn at run time.
TEST(DrawnCopies, noneIsBuiltInWhenTheBuildDrawsNothingInAdvance)
{
    for (const Copies& copies : allCopies) {
        std::vector<qreal> ratios = copies.plain;
        ratios.insert(ratios.end(), copies.packed.begin(), copies.packed.end());
        for (const qreal ratio : ratios) {
            EXPECT_FALSE(
                QResource(quintor::renderedName(QString::fromLatin1(copies.svg), ratio)).isValid())
                << copies.svg << " at " << ratio << "x";
        }
    }
}
#endif

TEST(DrawnCopies, aCopyIsReadBackAsItWasStoredAndSharesItsBytes)
{
    const QByteArray bytes = quintor::storedImage(sample());
    const QImage read = quintor::readStoredImage(bytes);
    EXPECT_EQ(read, sample());
    EXPECT_EQ(read.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(reinterpret_cast<const char*>(read.constBits()), bytes.constData() + 16);

    // The format has an alpha channel, but qRgb sets alpha to 255 everywhere, and such a picture
    // must come back as RGB32.
    QImage opaque(4, 4, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(qRgb(1, 2, 3));
    EXPECT_EQ(quintor::readStoredImage(quintor::storedImage(opaque)).format(),
              QImage::Format_RGB32);
}

// Bytes no one else holds, as a decompressed resource's, become the image's own: the pixmap
// marked for a screen of two shows them without a copy.  Bytes a caller keeps are never
// written through.
TEST(DrawnCopies, bytesNoOneElseHoldsBecomeThePicturesOwn)
{
    QImage owned = quintor::readStoredImage(quintor::storedImage(sample()));
    const uchar* pixels = owned.constBits();
    QPixmap shown = QPixmap::fromImage(std::move(owned));
    shown.setDevicePixelRatio(2.0);
    EXPECT_EQ(shown.toImage().constBits(), pixels);

    const QByteArray kept = quintor::storedImage(sample());
    QImage shared = quintor::readStoredImage(kept);
    shared.fill(Qt::black);
    EXPECT_EQ(quintor::readStoredImage(kept), sample());
}

// A resource promises no alignment: pixels that lie badly are copied, not read crooked.
TEST(DrawnCopies, aCopyLyingAtAnOddAddressIsReadWhole)
{
    const QByteArray stored = quintor::storedImage(sample());
    // The spare byte in front puts the copy at an odd address, and fromRawData wraps it there
    // without moving it.
    std::vector<char> buffer(static_cast<std::size_t>(stored.size()) + 1);
    std::memcpy(buffer.data() + 1, stored.constData(), static_cast<std::size_t>(stored.size()));
    QImage read =
        quintor::readStoredImage(QByteArray::fromRawData(buffer.data() + 1, stored.size()));
    // Wiping the buffer shows that the image has its own pixels; one still pointing into it would
    // now read as zeros.
    std::fill(buffer.begin(), buffer.end(), '\0');
    EXPECT_EQ(read, sample());
}

TEST(DrawnCopies, aDamagedOrForeignCopyIsRefused)
{
    const QByteArray good = quintor::storedImage(sample());
    // Overwrites one four-byte header word: 0 is the mark, 1 the width, 2 the height, 3 the
    // format. Calling data() detaches the copy, so good stays whole for the next case.
    const auto withWord = [&good](int word, quint32 value) {
        QByteArray bad = good;
        std::memcpy(bad.data() + 4 * word, &value, sizeof value);
        return bad;
    };
    quint32 mark = 0;
    std::memcpy(&mark, good.constData(), sizeof mark);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // One pixel's worth of bytes too few or too many must be refused, so the length has to fit
    // exactly. At four bytes a pixel a width of 0x40000001 makes a row of 0x100000004 bytes, which
    // would wrap to 4 in 32 bits.
    const std::vector<Case> cases{
        {"nothing", {}},
        {"a header alone", good.left(16)},
        {"a short copy", good.chopped(4)},
        {"a long copy", good + QByteArray(4, '\0')},
        {"the other byte order", withWord(0, qbswap(mark))},
        {"no width", withWord(1, 0)},
        {"a width beyond reason", withWord(1, 0x40000001)},
        {"no height", withWord(2, 0)},
        {"a format it never stores", withWord(3, quint32{QImage::Format_ARGB32})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(quintor::readStoredImage(c.bytes).isNull()) << c.what;
    }
}

} // namespace
