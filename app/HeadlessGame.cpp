#include "app/HeadlessGame.h"

#include "app/LevelStart.h"
#include "app/bridge/XBDesktopHost.h"
#include "engine/platform/Director.h"
#include "engine/store/UserDefaults.h"

namespace app {

HeadlessGame::HeadlessGame(const engine::DeviceProfile& device, float dt, const std::string& saveFolder,
                           const std::string& seed, const std::string& soundFile)
    : deviceProfile(device) {
    vorn::XBDesktopHost::install(true);
    engine::Device::setProfile(device);
    engine::HeadlessOptions options(dt, device.frame, saveFolder);
    options.soundFile = soundFile;
    headless = std::make_unique<engine::Headless>(options);
    engine::Headless* runner = headless.get();
    // The runner's frame is the device's: the design follows it as a window's would.
    delegate =
        std::make_unique<XBAppDelegate>([runner](engine::Size design) { runner->setDesignResolution(design); });
    usedSeed = launchGame(*delegate, seed);
}

// The runner goes first: it lets the scenes go while the application still exists. The run's
// saves are written before it ends, as the game's are before it exits, so that whoever removes
// the save folder next does not race the background writer.
HeadlessGame::~HeadlessGame() {
    headless.reset();
    engine::UserDefaults::shared().finishSaves();
}

bool HeadlessGame::startLevel(std::size_t index) { return app::startLevel(std::to_string(index)); }

} // namespace app
