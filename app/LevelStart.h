#pragma once

#include <cstdint>
#include <string>

namespace app {

class XBAppDelegate;

// `wumpo --level N|FILE`: makes the level the running scene from the next
// frame on. N is a level of the pack (the tutorial is 0), anything else a
// scene file, whose folder may bring its own art. False, after a log line,
// for a level number the pack does not hold. The sound is set up as the main
// menu's first visit does (the stored mute flags, the music, the button
// sound), so the level plays with its music.
bool startLevel(const std::string& level);

// Seeds the random source with `--seed N`, or from the clock when `seed` is
// "", then starts the application (at its intro). The seed is logged and
// returned so that a run can be repeated.
std::uint32_t launchGame(XBAppDelegate& application, const std::string& seed);

} // namespace app
