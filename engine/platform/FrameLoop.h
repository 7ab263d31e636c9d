#pragma once

#include <functional>

namespace engine {

// Drives a backend's frames: `frame` runs one and says whether another one
// follows; once it says no, `finish` runs right away (the last frame still on
// the screen) and its status is the loop's.
//
// On the desktop this is a plain loop and returns the status. In a browser
// page the page's own timing calls `frame` (its animation frames, or a steady
// timer of `steadyStep` seconds when that is above 0), this call does not
// return, and the caller's locals stay alive for the frames; after `finish`
// the program ends with its status.
int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, float steadyStep = 0);

} // namespace engine
