// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the sound cues held in the resources: PCM format, length, loudness, quiet ends, and that
// no two are alike. The fixture loads a file and hands its bytes to readWave, which walks the
// chunks and fills a Wave, or gives nothing if the file is missing or malformed. Each test makes
// sure it got a Wave before it looks at the header fields or samples.
const std::vector<std::string> allCues{"shake.wav", "throw.wav", "scrib.wav"};

// The header fields keep what the file says, so that the tests can judge them; samples stand in
// file order.
struct Wave {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    [[nodiscard]] double seconds() const
    {
        // Counts samples, not frames, so this is the playing time for one channel only: 11025
        // samples at 22050 Hz give 0.5.
        return static_cast<double>(samples.size()) / sampleRate;
    }
    [[nodiscard]] int peak() const
    {
        int loudest = 0;
        for (const std::int16_t s : samples) {
            // Taken as int, -32768 becomes 32768, which a 16-bit sample could not hold.
            loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        }
        return loudest;
    }
};

// Goes from the last byte down, so the first ends up lowest: the bytes 0x22 0x56 give 0x5622, or
// 22050. The width may be at most 4, and the caller makes sure the bytes are there.
[[nodiscard]] std::uint32_t little(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        // Where char is signed, a byte from 0x80 up would turn negative and set all the higher
        // bits without this cast.
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    }
    return value;
}

// Walks the chunks of a RIFF/WAVE file; a file that is not one gives nothing.
[[nodiscard]] std::optional<Wave> readWave(const QByteArray& bytes)
{
    // The size field leaves out the first eight bytes, so a file of 1000 bytes must say 992; one
    // cut short or with bytes added is refused. The length is tested first because the size is
    // read at offset 4.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" ||
        little(bytes, 4, 4) != static_cast<std::uint32_t>(bytes.size() - 8)) {
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = static_cast<qsizetype>(little(bytes, at + 4, 4));
        const qsizetype body = at + 8;
        // Must come before the body is read: it keeps the reads below inside the file.
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            wave.format = static_cast<int>(little(bytes, body, 2));
            wave.channels = static_cast<int>(little(bytes, body + 2, 2));
            wave.sampleRate = static_cast<int>(little(bytes, body + 4, 4));
            wave.byteRate = static_cast<int>(little(bytes, body + 8, 4));
            wave.blockAlign = static_cast<int>(little(bytes, body + 12, 2));
            wave.bitsPerSample = static_cast<int>(little(bytes, body + 14, 2));
            // A data chunk counts only after this one, since its samples can't be read before
            // their width is known.
            haveFormat = true;
        } else if (id == "data" && haveFormat && wave.bitsPerSample == 16) {
            for (qsizetype i = 0; i + 1 < size; i += 2) {
                wave.samples.push_back(static_cast<std::int16_t>(little(bytes, body + i, 2)));
            }
            haveData = true;
        }
        // Chunks start at even offsets, and the pad byte after an odd one is not in its size: a
        // body of 5 bytes is passed over as 6.
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) {
        return std::nullopt;
    }
    return wave;
}

class Cues : public ::testing::Test {
  protected:
    [[nodiscard]] static std::optional<Wave> cue(const std::string& name)
    {
        QFile file(QStringLiteral(":/sounds/") + QString::fromStdString(name));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return readWave(file.readAll());
    }
    static constexpr int fullScale = 32767;
};

TEST_F(Cues, everyCueIsShortMono16BitPcm)
{
    for (const std::string& name : allCues) {
        SCOPED_TRACE(name);
        const std::optional<Wave> wave = cue(name);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->format, 1);
        EXPECT_EQ(wave->channels, 1);
        EXPECT_TRUE(wave->sampleRate == 22050 || wave->sampleRate == 44100) << wave->sampleRate;
        EXPECT_EQ(wave->bitsPerSample, 16);
        // One channel of two bytes makes a frame of 2 bytes, hence 44100 bytes a second at 22050
        // Hz.
        EXPECT_EQ(wave->blockAlign, 2);
        EXPECT_EQ(wave->byteRate, wave->sampleRate * 2);
        EXPECT_GT(wave->seconds(), 0.3);
        EXPECT_LT(wave->seconds(), 1.0);
    }
}

TEST_F(Cues, everyCueIsClearlyAudibleAndStaysBelowMinusThreeDecibels)
{
    // For amplitudes 20 dB is a factor of ten, so -3 dB is about 0.708 of full scale, a peak of
    // 23197.
    const double minusThreeDecibels = fullScale * std::pow(10.0, -3.0 / 20.0);
    for (const std::string& name : allCues) {
        SCOPED_TRACE(name);
        const std::optional<Wave> wave = cue(name);
        ASSERT_TRUE(wave.has_value());
        EXPECT_GT(wave->peak(), fullScale / 4);
        EXPECT_LE(wave->peak(), minusThreeDecibels);
    }
}

// A cue that starts or stops on a loud sample clicks in the speaker.
TEST_F(Cues, everyCueFadesInAndOut)
{
    for (const std::string& name : allCues) {
        SCOPED_TRACE(name);
        const std::optional<Wave> wave = cue(name);
        ASSERT_TRUE(wave.has_value());
        // front and back are undefined on an empty vector, so the test has to stop here.
        ASSERT_FALSE(wave->samples.empty());
        // Integer division makes the bound 327, about one percent of full scale.
        EXPECT_LT(std::abs(wave->samples.front()), fullScale / 100);
        EXPECT_LT(std::abs(wave->samples.back()), fullScale / 100);
    }
}

TEST_F(Cues, theThreeCuesDiffer)
{
    const std::optional<Wave> shake = cue("shake.wav");
    const std::optional<Wave> landing = cue("throw.wav");
    const std::optional<Wave> scrib = cue("scrib.wav");
    ASSERT_TRUE(shake && landing && scrib);
    EXPECT_NE(shake->samples, landing->samples);
    EXPECT_NE(landing->samples, scrib->samples);
    EXPECT_NE(shake->samples, scrib->samples);
}

} // namespace
