#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/XBAppDelegate.h"
#include "engine/platform/Device.h"
#include "engine/platform/Headless.h"

namespace app {

// The game started headless on a device as `wumpo --headless` starts it:
// the desktop host (advertisements and links only logged), the device's
// profile, a headless runner at the device's frame with the design the view
// gets, and the application's start-up. Levels start as `--level N` starts
// them, the loading screen's graphics loaded once. The director is the
// runner's until this is destroyed; what the run saved is written by then.
class HeadlessGame {
  public:
    // `saveFolder`: where settings and progress go ("" leaves the store as it is).
    // `seed` seeds the random source before the start-up, as `--seed` does
    // ("" seeds it from the clock). `soundFile`: a WAV file the run's sound is
    // mixed into ("" records the calls; engine::HeadlessOptions).
    HeadlessGame(const engine::DeviceProfile& device, float dt, const std::string& saveFolder,
                 const std::string& seed, const std::string& soundFile = "");
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Makes level `index` of the pack (the tutorial is 0) the running scene
    // from the next frame on; false, after a log line, when there is none.
    bool startLevel(std::size_t index);

    engine::Headless& runner() { return *headless; }
    XBAppDelegate& application() { return *delegate; }
    const engine::DeviceProfile& device() const { return deviceProfile; }
    // The seed the random source got (the clock's when none was given).
    std::uint32_t seed() const { return usedSeed; }

  private:
    engine::DeviceProfile deviceProfile;
    std::unique_ptr<engine::Headless> headless;
    std::unique_ptr<XBAppDelegate> delegate;
    std::uint32_t usedSeed = 0;
};

} // namespace app
