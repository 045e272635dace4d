// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace quintor::testing {

// The head of a wave file of 22050 samples a second, one channel, up to its sample data.
[[nodiscard]] inline std::string waveHead(int format, int bits, std::uint32_t dataBytes)
{
    std::string head;
    const auto put = [&head](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            head.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
        }
    };
    const std::uint32_t rate = 22050;
    const auto frame = static_cast<std::uint32_t>((bits + 7) / 8);
    head += "RIFF";
    put(36 + dataBytes, 4);
    head += "WAVEfmt ";
    put(16, 4);
    put(static_cast<std::uint32_t>(format), 2);
    put(1, 2);
    put(rate, 4);
    put(rate * frame, 4);
    put(frame, 2);
    put(static_cast<std::uint32_t>(bits), 2);
    head += "data";
    put(dataBytes, 4);
    return head;
}

// Writes a plain wave file holding a steady tone of `hertz`, a fifth of a second long; every
// tone gives a file of the same size.
inline void writeTone(const std::filesystem::path& file, double hertz)
{
    constexpr int samples = 22050 / 5;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const double s = 0.5 * std::sin(2.0 * std::numbers::pi * hertz * i / 22050.0);
        const auto value = static_cast<std::int16_t>(std::lround(s * 32767.0));
        data.push_back(static_cast<char>(value & 0xFF));
        data.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << waveHead(1, 16, static_cast<std::uint32_t>(data.size())) << data;
}

} // namespace quintor::testing
