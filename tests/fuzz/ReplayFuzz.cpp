// Replay files (a run's recorded input): parsed, and what was read written
// out again, which must read back: a replay the game writes is one it plays.

#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<app::Replay> replay = app::parseReplay(std::string(fuzz::bytesOf(data, size)), error);
    if (!replay) return 0;
    if (!app::parseReplay(app::formatReplay(*replay), error)) std::abort();
    return 0;
}
