#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The hero's path through one run of a level, a sample per frame the level ran (paused frames are not
// frames of the run): what the ghost of the player's best run replays.
//
// The file ("WGHOST1\n", then little-endian binary) is small: the level's scene file name, the run's time
// in hundredths of a second, the names of the hero's animations met on the way, and the samples,
// compressed with zlib (16 bytes each before compression: x, y, rotation as 32-bit floats, the display
// frame, the animation's index, the facing).
//
// Decoding trusts nothing: a file of another level, a truncated or damaged one, or one with absurd
// values (more than an hour of frames, positions beyond a million scene units, numbers that are not
// finite) is refused with the reason.
struct XBGhostSample {
    float x = 0;        // scene units
    float y = 0;
    float rotation = 0; // the display's, degrees clockwise
    int frame = 0;      // the display's current frame
    int animation = 0;  // index into XBGhostPath::animations
    bool flipX = false; // facing left
};

struct XBGhostPath {
    // An hour at 60 frames a second: no level runs that long, and nobody races a ghost that slow.
    static constexpr std::size_t kMaxSamples = 60 * 60 * 60;
    static constexpr float kMaxCoordinate = 1.0e6f;
    static constexpr std::size_t kMaxAnimations = 255;

    std::string levelFile;
    int timeHundredths = 0;
    std::vector<std::string> animations;
    std::vector<XBGhostSample> samples;

    // The index of `name` in `animations`, added when new (the last one when the table is full).
    int animationIndex(const std::string& name);

    std::string encode() const;
    // The path in `bytes` when it is a whole, sane path run in `levelFile`; otherwise nothing, and
    // `why` says what is wrong.
    static std::optional<XBGhostPath> decode(std::string_view bytes, const std::string& levelFile,
                                             std::string& why);
};

} // namespace vorn
