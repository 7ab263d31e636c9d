#pragma once

#include <filesystem>

#include "Synth.h"

namespace content {

// Encodes mono samples with LAME at a constant `kbps`, with the LAME tag
// (encoder delay and padding, for gapless players); false (reported) on failure.
bool writeMp3(const Samples& samples, int kbps, const std::filesystem::path& path);

} // namespace content
