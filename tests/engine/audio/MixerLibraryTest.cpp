#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/audio/SdlMixerAudioEngine.h"

namespace {

bool mixerLoaded() {
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// In a process of its own (this program started again), so that no other test has played a sound.
void startSoundInAFreshProcess() {
    if (mixerLoaded()) {
        std::fprintf(stderr, "the mixer library is loaded before any sound\n");
        std::exit(1);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto audio = engine::SdlMixerAudioEngine::open();
    if (!audio || !mixerLoaded()) {
        std::fprintf(stderr, "opening the audio device did not load the mixer library\n");
        std::exit(1);
    }
    audio.reset();
    std::exit(0);
}

TEST(MixerLibraryTest, LoadsWhenSoundStartsAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startSoundInAFreshProcess(), testing::ExitedWithCode(0), "");
}

} // namespace
