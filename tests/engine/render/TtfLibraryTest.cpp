/*
 * Checks that the SDL2_ttf shared library enters the process with the first drawn text and not
 * earlier. The check runs in a restarted copy of the program and reports through exit code 0 or 1.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/render/TtfText.h"

namespace {

bool ttfLoaded() {
    // RTLD_NOLOAD gives a handle only if the library is already resident, so asking does not load
    // it. A returned handle holds a reference, hence the dlclose.
    void* handle = dlopen("libSDL2_ttf-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// In a process of its own (this program started again), so that no other test has drawn text.
void drawTextInAFreshProcess() {
    engine::FileUtils::shared().setResourceRoot(WUMPO_DATA);
    std::string font = engine::fallbackTtfFontPath();
    if (font.empty() || ttfLoaded()) {
        std::fprintf(stderr, "the font library is loaded before any text (or the font is missing)\n");
        std::exit(1);
    }
    engine::Texture* text = engine::renderTtfText("Wumpo", font, 12, 0, engine::TextAlignment::Left, 1);
    if (!text || text->getPixelsWide() <= 0 || !ttfLoaded()) {
        std::fprintf(stderr, "drawing text did not load the font library\n");
        std::exit(1);
    }
    engine::closeTtfFonts();
    std::exit(0);
}

TEST(TtfLibraryTest, LoadsWhenTextIsFirstDrawnAndNotBefore) {
    // The "threadsafe" style starts the program again; a plain fork would inherit libraries that
    // are already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawTextInAFreshProcess(), testing::ExitedWithCode(0), "");
}

} // namespace
