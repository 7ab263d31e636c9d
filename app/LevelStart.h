#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace app {

// The scene of `wumpo --level N|FILE`: N is a level of the pack (the tutorial
// is 0), anything else a scene file, whose folder may bring its own art.
// None, after a log line, for a level number the pack does not hold.
engine::Scene* levelScene(const std::string& level);

// `--seed N`, or the clock when none is given; the seed is logged and
// returned so that a run can be repeated.
std::uint32_t seedRandom(const std::string& seed);

} // namespace app
