#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DemoScene.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/platform/Window.h"

namespace {

const engine::Size kDesign(480, 320);

// SDL falls back to drivers that draw nowhere when there is no display.
bool onScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The demo in fixed steps of 1/60 s; the last frame saved when asked.
int runHeadless(unsigned frames, const std::string& screenshot) {
    engine::Headless runner({1.0f / 60, kDesign});
    runner.director().runWithScene(app::createDemoScene());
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
    CLI11_PARSE(cli, argc, argv);

    if (!headless) {
        if (auto window = engine::Window::create({engine::Size(960, 640), kDesign}); window && onScreen()) {
            engine::Director::shared().runWithScene(app::createDemoScene());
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
    return runHeadless(frames, screenshot);
}
