// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/clock_random.h"

#include <chrono>

namespace quintor {

namespace {

constexpr std::uint64_t golden = 0x9e3779b97f4a7c15U;

// The splitmix64 finaliser: a bijection that spreads every input bit over the whole word.
[[nodiscard]] constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31U);
}

} // namespace

ClockRandom::ClockRandom(Clock clock) : clock_(clock), state_(mix(clock() + golden)) {}

std::uint64_t ClockRandom::steadyNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// For a fixed clock value this maps the state one-to-one onto a new, unrelated one, so the
// same tick read twice walks on to fresh states instead of going back to an old one.
void ClockRandom::seedFromClock()
{
    state_ = mix(state_ ^ mix(clock_() + golden));
}

std::uint64_t ClockRandom::next()
{
    state_ += golden;
    return mix(state_);
}

double ClockRandom::draw()
{
    // The top 53 bits fill a double's mantissa exactly: every value is a multiple of 2^-53
    // below 1.
    return static_cast<double>(next() >> 11U) * 0x1.0p-53;
}

} // namespace quintor
