#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Viewport.h"

namespace {

// What the last frame drew, as a window of the design size would show it.
bool saveFrame(const engine::RenderQueue& queue, engine::Size design, const std::string& path) {
    auto surface =
        engine::OffscreenSurface::create(static_cast<int>(design.width), static_cast<int>(design.height));
    if (!surface) return false;
    engine::SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, engine::Viewport::fixedHeight(design, design));
    return surface->savePng(path);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Wumpo Zuff. Until the game is in, it runs a demo scene of its engine."};
    bool headless = false;
    unsigned frames = 180;
    std::string screenshot;
    cli.add_flag("--headless", headless, "Run without a window, in fixed steps of 1/60 s");
    cli.add_option("--frames", frames, "Frames to run headless (default 180, three seconds)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", screenshot, "Save the last frame as a PNG file");
    CLI11_PARSE(cli, argc, argv);

    if (!headless) {
        std::printf("wumpo: there is no window backend yet; running headless instead\n");
    }
    engine::Size design(480, 320);
    engine::Headless runner({1.0f / 60, design});
    runner.director().runWithScene(app::createDemoScene());
    runner.step(frames);
    const engine::RenderQueue& queue = runner.renderQueue();
    std::printf("wumpo: ran %u frames headless; the last drew %zu quads in %zu batches\n", frames,
                queue.quadCount(), queue.batches().size());
    if (!screenshot.empty()) {
        if (!saveFrame(queue, design, screenshot)) return 1;
        std::printf("wumpo: screenshot saved to %s\n", screenshot.c_str());
    }
    return 0;
}
