/*
 * Measures a sound's integrated loudness and true peak with libebur128. Both public measuring
 * functions go through one helper, which differs between them only in whether a single channel
 * counts as dual mono.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace content {

namespace {

struct StateClose {
    // ebur128_destroy takes the address of the pointer so that it can null it, hence the address
    // of this local copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

constexpr double kBlockSeconds = 0.4;

Loudness measure(const float* samples, std::size_t frames, int channels, int rate, bool dualMono) {
    const double silence = -std::numeric_limits<double>::infinity();
    std::unique_ptr<ebur128_state, StateClose> state(ebur128_init(
        unsigned(channels), static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) return {silence, silence};
    if (dualMono) ebur128_set_channel(state.get(), 0, EBUR128_DUAL_MONO);
    ebur128_add_frames_float(state.get(), samples, frames);
    std::size_t block = std::size_t(kBlockSeconds * rate);
    // Integrated loudness is built from whole 400 ms blocks, so a shorter sound would complete
    // none. At 48000 a second a block is 19200 frames, and a sound of 4800 gets 14400 of silence.
    if (frames < block) {
        std::vector<float> padding((block - frames) * std::size_t(channels), 0.0f);
        ebur128_add_frames_float(state.get(), padding.data(), block - frames);
    }
    Loudness result;
    if (ebur128_loudness_global(state.get(), &result.integrated) != EBUR128_SUCCESS)
        result.integrated = silence;
    // Stays 0 when no channel reports a peak, which is mapped to -inf below without taking a
    // logarithm of zero.
    double peak = 0;
    for (int channel = 0; channel < channels; ++channel) {
        double own = 0;
        if (ebur128_true_peak(state.get(), unsigned(channel), &own) == EBUR128_SUCCESS)
            peak = std::max(peak, own);
    }
    result.truePeak = peak > 0 ? decibels(peak) : silence;
    return result;
}

} // namespace

Loudness measureLoudness(const float* samples, std::size_t frames, int channels, int rate) {
    return measure(samples, frames, channels, rate, false);
}

Loudness measureMono(const Samples& samples) {
    return measure(samples.data(), samples.size(), 1, kSampleRate, true);
}

double decibels(double gain) { return 20.0 * std::log10(gain); }

double gainOf(double decibels) { return std::pow(10.0, decibels / 20.0); }

} // namespace content
