// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/clock_random.h"

#include <array>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <unordered_set>

namespace quintor {
namespace {

// Tests ClockRandom for its range, for evenness over the six faces of a die and for draws that
// never repeat, with a running clock and with one that stands still. This is the one that stands
// still: it gives the same number at each call, so reseeding learns nothing from the time and the
// draws must differ all the same.
[[nodiscard]] std::uint64_t frozenClock()
{
    return 123456789U;
}

TEST(ClockRandom, drawsLieInTheHalfOpenUnitInterval)
{
    ClockRandom random;
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double r = random.draw();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        // Scaling by a power of two is exact in a double, so the comparison adds no rounding of
        // its own.
        ASSERT_EQ(std::floor(r * 0x1.0p53), r * 0x1.0p53) << "a multiple of 2^-53";
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Of a million even draws about 100 fall below 1e-4, so missing them all is practically
    // impossible.
    EXPECT_LT(lowest, 1e-4);
    EXPECT_GT(highest, 1.0 - 1e-4);
}

// Chi-square over six faces with five degrees of freedom: 40 is exceeded by chance about
// once in ten million runs, while a generator that favours a face by even 2 % fails it.
[[nodiscard]] double chiSquare(const std::array<long, 6>& counts, long n)
{
    // With 600000 draws each face expects 100000; one that comes up 102000 times adds 2000 * 2000
    // / 100000 = 40 by itself.
    const double expected = static_cast<double>(n) / 6.0;
    double sum = 0.0;
    for (const long count : counts) {
        const double d = static_cast<double>(count) - expected;
        sum += d * d / expected;
    }
    return sum;
}

TEST(ClockRandom, everyFaceComesUpAboutEquallyOftenAlsoWhenReseededBeforeEachDraw)
{
    struct Case {
        const char* name;
        ClockRandom::Clock clock;
        bool reseed;
    };
    for (const Case& c : {Case{"plain draws", ClockRandom::steadyNanoseconds, false},
                          Case{"reseeded from the clock", ClockRandom::steadyNanoseconds, true},
                          Case{"reseeded within one tick", frozenClock, true}}) {
        SCOPED_TRACE(c.name);
        ClockRandom random{c.clock};
        constexpr long n = 600'000;
        std::array<long, 6> counts{};
        for (long i = 0; i < n; ++i) {
            if (c.reseed) {
                random.seedFromClock();
            }
            // Even the largest draw, 1 - 2^-53, gives less than 6, so the index stays within 0 to
            // 5; at() would throw on a draw of 1.
            ++counts.at(static_cast<std::size_t>(std::floor(6 * random.draw())));
        }
        EXPECT_LT(chiSquare(counts, n), 40.0);
    }
}

TEST(ClockRandom, reseedingInATightLoopNeverRepeatsTheDraws)
{
    for (const ClockRandom::Clock clock : {frozenClock, ClockRandom::steadyNanoseconds}) {
        ClockRandom random{clock};
        std::unordered_set<std::uint64_t> seen;
        for (int i = 0; i < 200'000; ++i) {
            random.seedFromClock();
            random.seedFromClock(); // twice in one tick must not undo the first
            // Among 2^53 possible values, 200000 even draws would meet by chance only about twice
            // in a million runs.
            ASSERT_TRUE(seen.insert(std::bit_cast<std::uint64_t>(random.draw())).second)
                << "draw " << i << " came before";
        }
    }
}

} // namespace
} // namespace quintor
