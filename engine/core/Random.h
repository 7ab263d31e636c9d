#pragma once

#include <cstdint>

namespace engine {

// The one random source of the game: uniformly distributed unsigned 32-bit
// values, as the C library's would be. Every random timing of the game draws
// from it, so a run seeded the same way (tests, replays, --seed) repeats to
// the bit. The generator is the standard Mersenne Twister, whose sequence is
// fixed by the language standard on every compiler and library.
class Random {
  public:
    // Restarts the sequence from the seed.
    static void seed(std::uint32_t value);
    // Seeds from the clock and returns the seed used (for the log).
    static std::uint32_t seedFromClock();
    // The seed the current sequence started from.
    static std::uint32_t getSeed();
    // The next value of the sequence.
    static std::uint32_t next();
};

} // namespace engine
