#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Mono samples at 44100 a second, floats in about -1 … 1.
using Samples = std::vector<float>;

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise, Pluck };

// One sound of a recipe: a wave whose pitch glides (exponentially) from one
// frequency to another, under an envelope, optionally filtered.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0, length = 0.1; // seconds
    double from = 440, to = 440;    // Hz (for noise: the band-pass centre, 0 for none)
    double amp = 0.5;
    double attack = 0.005;                    // seconds to full level
    double decay = 0;                         // exponential decay a second after the attack
    double vibratoDepth = 0, vibratoRate = 0; // pitch, in fractions of the frequency
    double tremoloDepth = 0, tremoloRate = 0; // level
    double duty = 0.5;                        // square waves
    double lowpass = 0;                       // Hz, 0 for none
};

// Adds the voice into `out` (grown as needed). Noise comes from a fixed
// pseudo-random sequence seeded by `seed`, so a recipe always sounds the same.
void renderVoice(const Voice& voice, Samples& out, std::uint32_t seed);

// Feedback echo over the whole buffer (grown by the tail).
void addEcho(Samples& samples, double delay, double feedback, int repeats);

// "A4" -> 440, "C#5", "Eb3"; 0 when it is not a note name.
double noteFrequency(const std::string& name);

} // namespace content
