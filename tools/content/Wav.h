#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace content {

// A PCM WAV file's sound: interleaved samples as floats in -1 … 1.
struct WavSound {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// Reads a 16-bit PCM WAV file (what `wumpo --sound` writes); nullopt
// (reported) for anything else.
std::optional<WavSound> readWav(const std::filesystem::path& path);

} // namespace content
