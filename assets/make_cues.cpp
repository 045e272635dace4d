// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesises the three sound cues into a directory at build time:
//   make_cues OUTPUT_DIR   ->   the cues' files, as the game names them
// Every sound is built from noise bursts and decaying resonances, with a fixed seed, so each
// build writes the very same bytes.
#include "assets/synth.h"
#include "game/host.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

using quintor::synth::addBurst;
using quintor::synth::addRing;
using quintor::synth::Biquad;
using quintor::synth::Noise;
using quintor::synth::sampleAt;
using quintor::synth::sampleRate;
using quintor::synth::Samples;

constexpr double peakLevel = 0.63; // about -4 dBFS, clear of any clipping

// Two dice, or a die and the cup wall, knocking together: hard and bright.
void addClick(Samples& out, Noise& noise, double start, double amplitude)
{
    const double pitch = noise.between(2600.0, 5200.0);
    addRing(out, start, pitch, noise.between(0.0015, 0.0035), amplitude);
    addRing(out, start, pitch * noise.between(1.4, 1.9), noise.between(0.0008, 0.0018),
            amplitude * 0.6);
    addBurst(out, noise, start, 0.0004, amplitude * 0.8, Biquad::bandPass(3500.0, 0.8));
}

// A die landing on the table: a wooden thud under the click of its corner.
void addKnock(Samples& out, Noise& noise, double start, double amplitude)
{
    addRing(out, start, noise.between(160.0, 250.0), noise.between(0.012, 0.02), amplitude * 0.9);
    addRing(out, start, noise.between(520.0, 760.0), 0.006, amplitude * 0.35);
    const double pitch = noise.between(1700.0, 3200.0);
    addRing(out, start, pitch, noise.between(0.003, 0.005), amplitude * 0.45);
    addRing(out, start, pitch * noise.between(1.5, 1.8), 0.002, amplitude * 0.25);
    addBurst(out, noise, start, 0.0006, amplitude * 0.5, Biquad::bandPass(2500.0, 0.7));
}

[[nodiscard]] Samples shake()
{
    Samples out(static_cast<std::size_t>(sampleAt(0.52)), 0.0);
    Noise noise(0x5eed'c0ffee'0001ULL);
    // Four strokes of the hand; at each turn the dice crash into the end of the cup and
    // then chatter loosely until the next.
    for (const double stroke : {0.01, 0.135, 0.26, 0.385}) {
        addRing(out, stroke, noise.between(280.0, 340.0), 0.012, 0.4);
        for (int i = 0; i < 20; ++i) {
            const double delay = -std::log(1.0 - noise.uniform()) * 0.035;
            if (delay < 0.12) {
                addClick(out, noise, stroke + delay, 0.5 * std::exp(-delay / 0.06) + 0.1);
            }
        }
    }
    // The hollow of the cup colours the whole rattle.
    Biquad hollow = Biquad::bandPass(850.0, 2.5);
    for (double& s : out) {
        s += 0.9 * hollow(s);
    }
    return out;
}

[[nodiscard]] Samples clatter()
{
    Samples out(static_cast<std::size_t>(sampleAt(0.6)), 0.0);
    Noise noise(0x5eed'c0ffee'0002ULL);
    double start = 0.012;
    for (int die = 0; die < 5; ++die) {
        // Each die bounces a few times, lower and quicker each time, then tips over.
        double time = start;
        double amplitude = noise.between(0.6, 1.0);
        double gap = noise.between(0.07, 0.11);
        for (int bounce = 0; bounce < 4; ++bounce) {
            addKnock(out, noise, time, amplitude);
            if (noise.uniform() < 0.5) {
                addClick(out, noise, time + noise.between(0.004, 0.012), amplitude * 0.3);
            }
            time += gap;
            gap *= noise.between(0.5, 0.65);
            amplitude *= noise.between(0.35, 0.5);
        }
        for (int tip = 0; tip < 3; ++tip) {
            time += noise.between(0.012, 0.03);
            addClick(out, noise, time, 0.08);
        }
        start += noise.between(0.03, 0.1);
    }
    return out;
}

[[nodiscard]] Samples scribble()
{
    Samples out(static_cast<std::size_t>(sampleAt(0.6)), 0.0);
    Noise noise(0x5eed'c0ffee'0003ULL);
    Biquad body = Biquad::bandPass(1300.0, 2.0);
    Biquad fibre = Biquad::bandPass(6500.0, 2.5);
    double grain = 0.0;
    double time = 0.01;
    // Five strokes of the pencil, back and forth; the lead hisses higher as it speeds up.
    for (int stroke = 0; stroke < 5 && time < 0.57; ++stroke) {
        const double length = noise.between(0.075, 0.105);
        const double pressure = noise.between(0.7, 1.0);
        const int first = sampleAt(time);
        const int count = sampleAt(length);
        Biquad lead = Biquad::bandPass(4000.0, 1.6);
        Biquad leadAgain = Biquad::bandPass(4000.0, 1.6);
        for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
            const double x = static_cast<double>(i) / count;
            const double speed = std::sin(std::numbers::pi * x);
            if (i % 32 == 0) {
                const Biquad tuned = Biquad::bandPass(3000.0 + 2400.0 * speed, 1.6);
                lead.retune(tuned);
                leadAgain.retune(tuned);
            }
            // The paper's tooth: a slowly wandering roughness under the hiss.
            grain += 0.02 * (noise.white() - grain);
            const double rough = 0.55 + 0.45 * std::abs(grain) * 8.0;
            const double hiss = noise.white();
            const double sample =
                2.0 * leadAgain(lead(hiss)) * rough + 0.35 * body(hiss) + 0.15 * fibre(hiss);
            out[static_cast<std::size_t>(first + i)] += pressure * std::pow(speed, 0.7) * sample;
        }
        time += length + noise.between(0.006, 0.018);
    }
    return out;
}

// Remove rumble, ease in and out so the cue starts and stops without a click, and set the
// loudest sample to the same level in every cue.
void finish(Samples& out)
{
    Biquad rumble = Biquad::highPass(40.0, 0.707);
    for (double& s : out) {
        s = rumble(s);
    }
    const auto fade = [&](int length, auto position) {
        for (int i = 0; i < length && i < static_cast<int>(out.size()); ++i) {
            const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * i / length);
            out[static_cast<std::size_t>(position(i))] *= gain;
        }
    };
    const int size = static_cast<int>(out.size());
    fade(sampleAt(0.004), [](int i) { return i; });
    fade(sampleAt(0.04), [size](int i) { return size - 1 - i; });
    double peak = 0.0;
    for (const double s : out) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0) {
        for (double& s : out) {
            s *= peakLevel / peak;
        }
    }
}

void put16(std::ofstream& file, std::uint16_t value)
{
    const char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    file.write(bytes, sizeof bytes);
}

void put32(std::ofstream& file, std::uint32_t value)
{
    put16(file, static_cast<std::uint16_t>(value & 0xffff));
    put16(file, static_cast<std::uint16_t>(value >> 16));
}

// RIFF/WAVE, 16-bit PCM, mono, little-endian whatever the build machine is.
[[nodiscard]] bool writeWave(const std::filesystem::path& path, const Samples& samples)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    file.write("RIFF", 4);
    put32(file, 36 + dataBytes);
    file.write("WAVEfmt ", 8);
    put32(file, 16);
    put16(file, 1); // PCM
    put16(file, 1); // mono
    put32(file, sampleRate);
    put32(file, sampleRate * 2);
    put16(file, 2);
    put16(file, 16);
    file.write("data", 4);
    put32(file, dataBytes);
    for (const double s : samples) {
        const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    file.close();
    return !file.fail();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: make_cues OUTPUT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path directory(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(directory, error);

    const quintor::PerCue<Samples (*)()> sounds{{{shake, clatter, scribble}}};
    for (const quintor::Cue cue : quintor::allCues) {
        Samples samples = sounds[cue]();
        finish(samples);
        const std::filesystem::path file = directory / quintor::cueFiles[cue];
        if (!writeWave(file, samples)) {
            std::fprintf(stderr, "make_cues: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
