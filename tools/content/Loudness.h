#pragma once

#include <cstddef>

#include "Synth.h"

namespace content {

// What EBU R128 says of a sound (libebur128): its integrated loudness in
// LUFS and its true peak in dBTP (the peak between the samples, as a
// converter rebuilds the wave). -inf for silence.
struct Loudness {
    double integrated = 0;
    double truePeak = 0;
};

// Interleaved samples of `channels` channels at `rate` a second. A sound
// shorter than one 400 ms block of the measurement is measured over one
// block (padded with silence), so a short blip has a loudness too.
Loudness measureLoudness(const float* samples, std::size_t frames, int channels, int rate);

// A mono sound as it is heard from both speakers (the mixer plays it on
// each channel): measured as dual mono, 3 dB above one channel alone.
Loudness measureMono(const Samples& samples);

// A gain as decibels, and decibels as a gain.
double decibels(double gain);
double gainOf(double decibels);

} // namespace content
