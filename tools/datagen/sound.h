#pragma once
// A mono sound built from struck tones: bells, chimes and soft instruments made from a few partials.
#include <span>
#include <vector>

struct partial {
    double ratio;  // of the tone's base frequency
    double level;
    double decay;  // seconds until the partial falls to 1/e
};

class sound {
  public:
    sound(int rate, double seconds);

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds a tone of `base` Hz from `at` seconds, `length` seconds long, rising over `attack` seconds.
    void strike(double at, double base, double amplitude, std::span<const partial> partials, double length,
                double attack = 0.002);
    // A short burst of noise: the click of a hammer.
    void click(double at, double amplitude, unsigned seed);
    // Scales the loudest sample to `peak` (0..1) and fades both ends.
    void finish(double peak, double fade_in, double fade_out);

  private:
    int rate_;
    std::vector<float> samples_;
};
