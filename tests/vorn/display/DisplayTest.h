#pragma once

#include <string>
#include <vector>

#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "fixtures/pictures/PictureWriter.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/display/XBMovicDisplay.h"

// Each test gets a temp folder (searched first, then the display fixtures)
// holding one 16 x 16 sheet, and empty caches it leaves empty again.
class DisplayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetCaches();
        engine::FileUtils::shared().setSearchPaths({folder_.path().string(), WUMPO_FIXTURES "/display"});
        ASSERT_TRUE(pictures::writeFilledPng(folder_.file("sheet.png"), 16, 16));
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetCaches();
        engine::FileUtils::shared().reset();
    }
    static void resetCaches() {
        vorn::XBAssetsCache::sharedAssetsCache()->reset();
        engine::ArmatureDataManager::shared().reset();
        engine::AnimationCache::shared().removeAllAnimations();
        engine::SpriteFrameCache::shared().removeAllSpriteFrames();
        engine::TextureCache::shared().reset();
    }

    void write(const std::string& name, std::string_view text) const {
        pictures::writeFile(folder_.file(name), text);
    }
    // An atlas over sheet.png with one 1 x 1 frame per key, each at its own
    // texel, loaded through the asset cache.
    void loadAtlas(const std::string& name, const std::vector<std::string>& keys) const {
        std::vector<pictures::AtlasFrame> frames;
        int texel = 0;
        for (const std::string& key : keys) {
            frames.push_back({key, texel % 16, texel / 16});
            ++texel;
        }
        write(name, pictures::frameListPlist(frames, "sheet.png"));
        vorn::XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile(name.c_str());
    }
    // Frame keys name_anim<id>_0000 onwards.
    static std::vector<std::string> animationKeys(const std::string& asset, int id, int frames) {
        std::vector<std::string> keys;
        for (int frame = 0; frame < frames; ++frame) {
            char number[16];
            std::snprintf(number, sizeof number, "%04d", frame);
            keys.push_back(asset + "_anim" + std::to_string(id) + "_" + number);
        }
        return keys;
    }

    // Which frame of its animation the display shows; -1 for none.
    static int shownFrame(const vorn::XBMovicDisplay* display) {
        const engine::Animation* animation = display->getAnimation();
        if (!animation) return -1;
        for (std::size_t i = 0; i < animation->getFrameCount(); ++i)
            if (display->isFrameDisplayed(animation->getFrame(i))) return static_cast<int>(i);
        return -1;
    }

    pictures::TempFolder folder_{"display"};
};
