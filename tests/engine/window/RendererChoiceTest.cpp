/*
 * Checks how a renderer is chosen, in three independent steps: reading the choice from text,
 * telling a software rasteriser by its GL_RENDERER string, and creating the renderer for a window.
 * The last test needs SDL's video subsystem, which it starts and stops itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/RendererChoice.h"

using namespace engine;

namespace {

TEST(RendererChoiceTest, ReadsTheThreeChoicesAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<RendererChoice> expected;
    };
    const Case cases[] = {
        {"auto", RendererChoice::Auto}, {"software", RendererChoice::Software},
        {"gpu", RendererChoice::Gpu},   {"GPU", std::nullopt},
        {"opengl", std::nullopt},       {"", std::nullopt},
        {"software ", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseRendererChoice(c.text, error), c.expected) << c.text;
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text;
        if (!c.expected) {
            // The message must list the accepted words, since a near miss such as "GPU" is refused
            // too.
            EXPECT_NE(error.find("auto, software or gpu"), std::string::npos) << error;
        }
    }
}

// GL_RENDERER strings as Mesa and the card makers' drivers report them.
TEST(RendererChoiceTest, KnowsMesaProcessorRasterisersFromGraphicsCards) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The radeonsi row contains "LLVM" and the Intel row "Mesa", yet both are graphics cards, so
    // neither word alone may decide. Letter case must not matter either, as the capitals row
    // shows.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

// On SDL's dummy video driver only the software renderer exists: every choice
// ends with a renderer that draws, and "software" gets SDL's software renderer.
TEST(RendererChoiceTest, EveryChoiceGivesARendererWhereOnlySoftwareExists) {
    // Has to come before the video subsystem starts, because SDL picks its driver then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (RendererChoice choice : {RendererChoice::Auto, RendererChoice::Software, RendererChoice::Gpu}) {
        // A new window for each choice, since an SDL window can have one renderer at a time.
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, 0);
        ASSERT_TRUE(window) << SDL_GetError();
        SDL_Renderer* renderer = createRenderer(window, choice);
        ASSERT_TRUE(renderer) << SDL_GetError();
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        // Even Gpu must fall back to software here instead of returning null.
        EXPECT_STREQ(info.name, "software");
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
