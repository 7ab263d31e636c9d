/*
 * Renders voices to samples and mixes them. renderVoice fills a separate buffer for the voice
 * through renderPluck or renderTone, both of which apply the envelope, then low-passes it if asked
 * and adds it to the caller's buffer. addEcho works in place on what is already mixed, so a voice
 * added afterwards gets no echo.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFadeOut = 0.004; // seconds at the end of every voice, so nothing clicks

// A small deterministic generator (xorshift): the same noise on every machine.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

double waveAt(Wave wave, double phase, double duty) {
    // Phase counts cycles, so only its fraction matters: 2.25 stands a quarter of the way in.
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Square:
        return p < duty ? 0.8 : -0.8;
    case Wave::Triangle:
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw:
        return 2 * p - 1;
    default:
        return 0;
    }
}

double envelope(const Voice& voice, double t) {
    // With an attack of 0 the first branch is not taken, so nothing is divided by 0.
    double level = t < voice.attack ? t / voice.attack : std::exp(-voice.decay * (t - voice.attack));
    double left = voice.length - t;
    if (left < kFadeOut) level *= std::max(0.0, left / kFadeOut);
    if (voice.tremoloDepth > 0)
        level *= 1 - voice.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * voice.tremoloRate * t));
    return level * voice.amp;
}

double frequencyAt(const Voice& voice, double t) {
    double f = voice.from * std::pow(voice.to / voice.from, std::min(1.0, t / voice.length));
    if (voice.vibratoDepth > 0) f *= 1 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t);
    return f;
}

// Karplus-Strong: a burst of noise in a delay line, averaged as it goes round.
void renderPluck(const Voice& voice, Samples& out, Noise& noise) {
    // The delay line holds one period in whole samples, 100 for 440 Hz, so the pitch is
    // approximate; `to` and vibrato play no part.
    std::size_t period = std::max<std::size_t>(2, std::size_t(kSampleRate / voice.from));
    std::vector<float> line(period);
    for (float& sample : line)
        sample = noise.next();
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::size_t at = i % period;
        float value = line[at];
        // Twice 0.498 is a little under 1, so the string dies away even when the voice has no
        // decay.
        line[at] = 0.498f * (value + line[(at + 1) % period]);
        out[i] = float(value * envelope(voice, double(i) / kSampleRate));
    }
}

void renderTone(const Voice& voice, Samples& out, Noise& noise) {
    double phase = 0, low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSampleRate;
        double value;
        if (voice.wave == Wave::Noise) {
            value = noise.next();
            if (voice.from > 0) {
                // A state-variable band-pass whose centre glides from `from` to `to`.
                double centre = std::min(frequencyAt(voice, t), kSampleRate / 6.0);
                // The cap at a sixth of the sample rate, 7350 Hz, keeps f at 1 or less; large
                // values can make this kind of filter unstable.
                double f = 2 * std::sin(std::numbers::pi * centre / kSampleRate);
                double high = value - low - 0.5 * band;
                band += f * high;
                low += f * band;
                value = band * 1.5;
            }
        } else {
            // Summing the steps keeps the wave unbroken while the frequency moves; frequency times
            // t would make the phase jump.
            phase += frequencyAt(voice, t) / kSampleRate;
            value = waveAt(voice.wave, phase, voice.duty);
        }
        out[i] = float(value * envelope(voice, t));
    }
}

void lowPass(Samples& samples, double cutoff) {
    float mix = float(1 - std::exp(-kTwoPi * cutoff / kSampleRate)), state = 0;
    for (float& sample : samples)
        sample = state += mix * (sample - state);
}

} // namespace

void renderVoice(const Voice& voice, Samples& out, std::uint32_t seed) {
    std::size_t first = std::size_t(voice.start * kSampleRate);
    Samples own(std::size_t(voice.length * kSampleRate), 0.0f);
    // Setting the lowest bit keeps the state from being 0, where xorshift would stay for ever;
    // seeds 6 and 7 therefore give the same noise.
    Noise noise{seed | 1u};
    if (voice.wave == Wave::Pluck)
        renderPluck(voice, own, noise);
    else
        renderTone(voice, own, noise);
    if (voice.lowpass > 0) lowPass(own, voice.lowpass);
    if (out.size() < first + own.size()) out.resize(first + own.size(), 0.0f);
    for (std::size_t i = 0; i < own.size(); ++i)
        out[first + i] += own[i];
}

void addEcho(Samples& samples, double delay, double feedback, int repeats) {
    std::size_t step = std::size_t(delay * kSampleRate);
    if (step == 0) return;
    std::size_t original = samples.size();
    samples.resize(original + step * std::size_t(repeats), 0.0f);
    // Going forward in place, each echo feeds the next: with feedback 0.5 a click returns at 0.5,
    // 0.25, 0.125. `repeats` only sets the length of the tail.
    for (std::size_t i = step; i < samples.size(); ++i)
        samples[i] += float(feedback) * samples[i - step];
}

double noteFrequency(const std::string& name) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    // Exactly one octave digit must end the name, so "A#" and "C10" give 0.
    if (at >= name.size() || name[at] < '0' || name[at] > '8' || at + 1 != name.size()) return 0;
    // MIDI numbering, where C4 is 60: A4 is 12 * 5 + 9 = 69, hence 440 Hz, and Cb4 is 59, the same
    // as B3.
    int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace content
