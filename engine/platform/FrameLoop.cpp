#include "engine/platform/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <memory>
#include <utility>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void browserFrame(void* state) {
    auto* loop = static_cast<BrowserLoop*>(state);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<BrowserLoop> ended(loop);
    emscripten_force_exit(ended->finish());
}

} // namespace

int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, float steadyStep) {
    int framesPerSecond = steadyStep > 0 ? int(std::lround(1 / steadyStep)) : 0; // 0: animation frames
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // Simulating an infinite loop keeps the caller's stack, and what the frames refer to on it, alive.
    emscripten_set_main_loop_arg(browserFrame, loop, framesPerSecond, 1);
    return 0; // not reached
}

#else

int runFrameLoop(std::function<bool()> frame, std::function<int()> finish, float) {
    while (frame()) {
    }
    return finish();
}

#endif

} // namespace engine
