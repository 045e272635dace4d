// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/host.h"

#include <cstdint>

namespace quintor {

// The dice's random source.  Reseeding stirs the clock into the generator's state rather
// than replacing the state with it, so a throw that reseeds many times within one clock tick
// still never repeats its draws.
class ClockRandom : public Random {
  public:
    using Clock = std::uint64_t (*)();

    explicit ClockRandom(Clock clock = steadyNanoseconds);

    void seedFromClock() override;
    [[nodiscard]] double draw() override;

    [[nodiscard]] static std::uint64_t steadyNanoseconds();

  private:
    [[nodiscard]] std::uint64_t next();

    Clock clock_;
    std::uint64_t state_;
};

} // namespace quintor
