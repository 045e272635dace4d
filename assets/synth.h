// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks of the synthesised cues: seeded noise, filters and struck resonances.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace quintor::synth {

constexpr int sampleRate = 44100;

using Samples = std::vector<double>;

[[nodiscard]] inline int sampleAt(double seconds)
{
    return static_cast<int>(seconds * sampleRate);
}

// xorshift64 of our own: the standard distributions may differ between libraries.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    [[nodiscard]] double uniform()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }
    [[nodiscard]] double between(double low, double high) { return low + (high - low) * uniform(); }
    [[nodiscard]] double white() { return 2.0 * uniform() - 1.0; }

  private:
    std::uint64_t state_;
};

// Second-order filter after the well-known audio-EQ recipes.
class Biquad {
  public:
    [[nodiscard]] static Biquad bandPass(double frequency, double q)
    {
        const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
    }
    [[nodiscard]] static Biquad highPass(double frequency, double q)
    {
        const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c,
                      1.0 - alpha);
    }

    // Takes another filter's response but keeps the signal inside, so a sweep does not click.
    void retune(const Biquad& other)
    {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }

    [[nodiscard]] double operator()(double x)
    {
        const double y = b0_ * x + s1_;
        s1_ = b1_ * x - a1_ * y + s2_;
        s2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0)
    {
    }
    double b0_, b1_, b2_, a1_, a2_;
    double s1_ = 0.0, s2_ = 0.0;
};

// A struck body rings at a few frequencies, each dying away on its own.
inline void addRing(Samples& out, double start, double frequency, double decay, double amplitude)
{
    const int first = sampleAt(start);
    const int length = sampleAt(decay * 7.0);
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        out[static_cast<std::size_t>(first + i)] +=
            amplitude * std::exp(-t / decay) * std::sin(step * i);
    }
}

// The scrape of the contact itself: a very short burst of coloured noise.
inline void addBurst(Samples& out, Noise& noise, double start, double decay, double amplitude,
                     Biquad colour)
{
    const int first = sampleAt(start);
    const int length = sampleAt(decay * 6.0);
    for (int i = 0; i < length && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        out[static_cast<std::size_t>(first + i)] +=
            amplitude * std::exp(-t / decay) * colour(noise.white());
    }
}

} // namespace quintor::synth
