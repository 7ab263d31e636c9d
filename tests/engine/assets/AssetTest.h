/*
 * Lets a test write small files and read them back through the shared FileUtils: a file written
 * under a bare name is found by that same name, because the search path points at the folder it
 * went into.
 */
#pragma once

#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "fixtures/pictures/PictureWriter.h"
#include "support/EngineTest.h"

// Each test gets a temp folder as the only search path and empty caches, and
// leaves the caches empty again.
class AssetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The caches are shared by the whole process, so entries left by tests outside this
        // fixture have to go first.
        resetCaches();
        engine::FileUtils::shared().setSearchPaths({folder_.path().string()});
    }
    void TearDown() override {
        resetCaches();
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }
    static void resetCaches() {
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().reset();
    }
    std::string file(const std::string& name) const { return folder_.file(name); }
    void write(const std::string& name, std::string_view bytes) const {
        pictures::writeFile(file(name), bytes);
    }

    pictures::TempFolder folder_{"assets"};
};
