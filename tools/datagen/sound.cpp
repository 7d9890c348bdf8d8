/*
 * Mixes decaying sine tones and short noise bursts into one buffer whose length is fixed at
 * construction. strike and click add to what is already there, so sounds may overlap in any order,
 * and whatever runs past the end is dropped. The sum may exceed full scale meanwhile; finish
 * brings it into range and so belongs after the last of them.
 */
#include "tools/datagen/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

sound::sound(int rate, double seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(rate * seconds), 0.0f) {}

void sound::strike(double at, double base, double amplitude, std::span<const partial> partials, double length,
                   double attack) {
    const auto first = static_cast<std::size_t>(at * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    // Short tones get a shorter release: 0.1 seconds long gives 0.025, leaving three quarters of
    // the tone untouched.
    const double release = std::min(0.05, length / 4);
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        double v = 0;
        for (const partial& p : partials) {
            const double f = base * p.ratio;
            // A frequency from half the sample rate up would fold back as a wrong, lower tone.
            if (f >= rate_ / 2.0)
                continue;
            v += p.level * std::exp(-t / p.decay) * std::sin(2 * std::numbers::pi * f * t);
        }
        double envelope = std::min(1.0, t / attack);
        envelope *= std::min(1.0, (length - t) / release);  // no click where the tone is cut
        samples_[first + i] += static_cast<float>(amplitude * envelope * v);
    }
}

void sound::click(double at, double amplitude, unsigned seed) {
    const auto first = static_cast<std::size_t>(at * rate_);
    const auto count = static_cast<std::size_t>(0.003 * rate_);
    unsigned x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        // The upper 24 bits become a number from -1 up to just below 1. The same seed gives the
        // same noise.
        const double noise = static_cast<double>(x >> 8) / (1u << 24) * 2 - 1;
        samples_[first + i] += static_cast<float>(amplitude * noise * (1.0 - static_cast<double>(i) / count));
    }
}

void sound::finish(double peak, double fade_in, double fade_out) {
    float loudest = 0;
    for (float s : samples_)
        loudest = std::max(loudest, std::abs(s));
    // A silent sound keeps a gain of 0 rather than dividing by zero.
    const double gain = loudest > 0 ? peak / loudest : 0;
    const auto in = static_cast<std::size_t>(fade_in * rate_);
    const auto out = static_cast<std::size_t>(fade_out * rate_);
    const std::size_t n = samples_.size();
    for (std::size_t i = 0; i < n; ++i) {
        double g = gain;
        if (i < in)
            g *= static_cast<double>(i) / in;
        // n - i is at least 1, so a fade of zero samples never gets to the division.
        if (n - i <= out)
            g *= static_cast<double>(n - i) / out;
        samples_[i] = static_cast<float>(samples_[i] * g);
    }
}
