#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/DataFolder.h"
#include "app/DemoScene.h"
#include "app/LevelStart.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Window.h"
#include "engine/render/Viewport.h"
#include "engine/store/UserDefaults.h"

namespace {

const engine::Size kDesign(480, 320);
const engine::Size kDefaultWindow(960, 640);
// Headless without --profile: a phone of the design's size.
const engine::DeviceProfile kHeadlessDevice{kDesign, 163};

// SDL falls back to drivers that draw nowhere when there is no display.
bool onScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// A CLI11 check made of one of the launch option readers.
template <class Read> CLI::Validator readBy(Read read, const char* what) {
    return CLI::Validator(
        [read](std::string& text) {
            std::string error;
            read(text, error);
            return error;
        },
        what);
}

// What the application does when it leaves the screen and comes back.
void enterBackground() {
    engine::log("Background");
    engine::Director::shared().stopAnimation();
    engine::AudioEngine::shared().pauseBackgroundMusic();
    engine::AudioEngine::shared().pauseAllEffects();
}

void enterForeground() {
    engine::Director::shared().startAnimation();
    engine::AudioEngine::shared().resumeBackgroundMusic();
    engine::AudioEngine::shared().resumeAllEffects();
}

// The level asked for with --level, else the demo.
engine::Scene* firstScene(const std::string& level) {
    return level.empty() ? app::createDemoScene() : app::levelScene(level);
}

// The first scene in fixed steps of 1/60 s on the device's frame (fixed height);
// the last frame saved when asked, as a window of that frame shows it.
int runHeadless(unsigned frames, const std::string& screenshot, const engine::DeviceProfile& device,
                const std::string& saveFolder, const std::string& level) {
    engine::Size design = engine::Viewport::fixedHeight(device.frame, kDesign).designSize();
    engine::Headless runner({1.0f / 60, design, saveFolder});
    runner.director().setDesignSize(design, device.frame);
    engine::Scene* first = firstScene(level);
    if (!first) return 1;
    runner.director().runWithScene(first);
    runner.step(frames);
    const engine::RenderQueue& queue = runner.renderQueue();
    std::printf("wumpo: ran %u frames headless; the last drew %zu quads in %zu batches\n", frames,
                queue.quadCount(), queue.batches().size());
    if (screenshot.empty()) return 0;
    if (!runner.savePng(screenshot)) return 1;
    std::printf("wumpo: screenshot saved to %s\n", screenshot.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Wumpo Zuff. Until the game is in, it runs a demo scene of its engine."};
    bool headless = false;
    unsigned frames = 180;
    std::string screenshot;
    cli.add_flag("--headless", headless, "Run without a window, in fixed steps of 1/60 s");
    cli.add_option("--frames", frames, "Frames to run, then quit (headless default: 180, three seconds)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", screenshot, "Headless: save the last frame as a PNG file");
    std::string profileText, windowText, dataFolder, saveFolder;
    bool fullscreen = false;
    cli.add_option(
           "--profile", profileText,
           "The device start-up sees: phone (960x640 at 326 dpi), tablet (1024x768 at 132) or WxH@DPI "
           "(default: the window and its display; headless 480x320 at 163)")
        ->check(readBy(engine::parseDeviceProfile, "PROFILE"));
    cli.add_option("--data", dataFolder, "The game's data folder (default: data beside the program)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--save-dir", saveFolder,
                   "Folder of the settings and progress (default: $XDG_DATA_HOME/wumpo-zuff)");
    cli.add_option("--window", windowText,
                   "Window size WxH in pixels (default: the profile's frame, or 960x640)")
        ->check(readBy(engine::parseFrameSize, "WxH"));
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 switches)");
    std::string level, seed;
    cli.add_option("--level", level, "Start straight in a level: N (the tutorial is 0) or a scene file");
    cli.add_option("--seed", seed, "Seed of the random source (default: the clock)")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);

    if (!dataFolder.empty()) engine::FileUtils::shared().setResourceRoot(dataFolder);
    app::useDataFolderUnlessSet();
    std::string unused; // the checks above have already turned bad values away
    std::optional<engine::DeviceProfile> profile = engine::parseDeviceProfile(profileText, unused);
    std::optional<engine::Size> windowSize = engine::parseFrameSize(windowText, unused);
    app::seedRandom(seed);

    if (!headless) {
        engine::WindowOptions options;
        options.size = windowSize ? *windowSize : profile ? profile->frame : kDefaultWindow;
        options.design = kDesign;
        options.fullscreen = fullscreen;
        if (auto window = engine::Window::create(options); window && onScreen()) {
            if (!saveFolder.empty()) engine::UserDefaults::shared().setStorageFolder(saveFolder);
            engine::Device::setProfile(
                profile ? *profile : engine::DeviceProfile{window->getFrameSize(), window->getDpi()});
            window->setApplicationHooks(enterBackground, enterForeground);
            window->setBackHandler([&window] { window->close(); }); // the demo has nothing to go back to
            engine::Scene* first = firstScene(level);
            if (!first) return 1;
            engine::Director::shared().runWithScene(first);
            if (cli.count("--frames") == 0) {
                window->run();
            } else {
                for (unsigned i = 0; i < frames && window->runFrame(); ++i) {
                }
            }
            engine::Director::shared().reset();
            return 0;
        }
        std::printf("wumpo: there is no display to open a window on; running headless instead\n");
    }
    engine::DeviceProfile device = profile ? *profile : kHeadlessDevice;
    engine::Device::setProfile(device);
    return runHeadless(frames, screenshot, device, saveFolder, level);
}
