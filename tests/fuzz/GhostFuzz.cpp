// Ghost files (the hero's path of a best run): decoded for the level they name, and what was read
// written out again, which must read back the same: a ghost the game writes is one it races.

#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "game/world/XBGhostPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    std::optional<vorn::XBGhostPath> path = vorn::XBGhostPath::decode(fuzz::bytesOf(data, size), "Tutorial.xml", why);
    if (!path) return 0;
    std::optional<vorn::XBGhostPath> again = vorn::XBGhostPath::decode(path->encode(), "Tutorial.xml", why);
    if (!again || again->samples.size() != path->samples.size() || again->encode() != path->encode()) std::abort();
    return 0;
}
