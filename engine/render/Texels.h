#pragma once

#include <cstdint>

namespace engine {

// Where a texture's straight RGBA8 texels are read: its own pixels, or the
// copy a software renderer uploaded (rows `pitch` bytes apart, top first).
struct Texels {
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    explicit operator bool() const { return pixels != nullptr; }
};

} // namespace engine
