/*
 * Keeps one process-wide generator together with the seed it started from. It is not locked, so
 * calls from several threads would race, and each draw shifts the values that later callers get.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

// The default seed of std::mt19937: a source nobody seeded still repeats.
constexpr std::uint32_t kDefaultSeed = 5489u;

struct Source {
    std::mt19937 generator{kDefaultSeed};
    std::uint32_t seed = kDefaultSeed;
};

Source& source() {
    static Source instance;
    return instance;
}

} // namespace

void Random::seed(std::uint32_t value) {
    source().generator.seed(value);
    // Stored separately because the generator cannot report its seed once it has advanced.
    source().seed = value;
}

std::uint32_t Random::seedFromClock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the upper 32 bits into the lower ones, so both halves affect the seed.
    auto value = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
    seed(value);
    return value;
}

std::uint32_t Random::getSeed() { return source().seed; }

std::uint32_t Random::next() { return static_cast<std::uint32_t>(source().generator()); }

} // namespace engine
