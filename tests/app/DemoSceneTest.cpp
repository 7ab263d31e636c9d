// The demo scene the game shows, run headless over the shipped data.
#include <algorithm>
#include <map>
#include <string>

#include "app/DemoScene.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/TtfText.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class DemoSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::shared().reset();
        FileUtils::shared().setResourceRoot(WUMPO_DATA);
    }
    void TearDown() override {
        SpriteFrameCache::shared().removeAllSpriteFrames();
        TextureCache::shared().removeAllTextures();
        BitmapLabel::purgeFontCache();
        closeTtfFonts();
        FileUtils::shared().reset();
        EngineTest::TearDown();
    }

    static const Texture* atlas() {
        SpriteFrame* hero = SpriteFrameCache::shared().spriteFrameByName("hero-rest");
        return hero ? hero->getTexture() : nullptr;
    }
};

std::map<const Texture*, std::size_t> quadsByTexture(const RenderQueue& queue) {
    std::map<const Texture*, std::size_t> quads;
    for (const RenderQueue::Batch& batch : queue.batches())
        quads[batch.texture] += batch.quadCount;
    return quads;
}

TEST_F(DemoSceneTest, DrawsAtlasSpritesBitmapGlyphsAndTtfTextWithoutMissingFiles) {
    LogCapture log;
    Headless runner;
    runner.director().runWithScene(app::createDemoScene());
    runner.step(30);

    const Texture* sprites = atlas();
    const Texture* fontPage =
        TextureCache::shared().textureForKey(std::string(WUMPO_DATA) + "/fonts/demo-font.png");
    ASSERT_TRUE(sprites);
    ASSERT_TRUE(fontPage);
    auto quads = quadsByTexture(runner.renderQueue());
    // Clouds and bushes (3 each), the platform, the hero, 3 crates, 5 coins, 2 birds.
    EXPECT_EQ(quads[sprites], 18u);
    // Everything from the atlas lies between the hills and the labels: one draw call.
    auto& batches = runner.renderQueue().batches();
    EXPECT_EQ(
        std::count_if(batches.begin(), batches.end(), [&](auto& batch) { return batch.texture == sprites; }),
        1);
    // A quad a glyph of "Bounces: N", the space included or not.
    auto* counter =
        dynamic_cast<BitmapLabel*>(runner.director().getRunningScene()->getChildByTag(app::kDemoCounterTag));
    ASSERT_TRUE(counter);
    EXPECT_FALSE(counter->usesFallbackFont());
    std::string text = counter->getString();
    EXPECT_EQ(quads[fontPage], text.size() - std::count(text.begin(), text.end(), ' '));
    // The title, its shadow and the subtitle: one texture and one quad each.
    std::size_t ttfTextures = 0;
    for (auto [texture, count] : quads)
        if (texture && texture != sprites && texture != fontPage) {
            ++ttfTextures;
            EXPECT_EQ(count, 1u);
        }
    EXPECT_EQ(ttfTextures, 3u);
    EXPECT_GT(quads[nullptr], 0u); // the sky and the hills
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(DemoSceneTest, HeroLoopsItsSquashFramesAndTheCounterCountsLandings) {
    Headless runner;
    runner.director().runWithScene(app::createDemoScene());
    runner.step(3); // half a step in, so each check below falls between two frame changes
    Scene* scene = runner.director().getRunningScene();
    ASSERT_TRUE(scene);
    auto* hero = dynamic_cast<Sprite*>(scene->getChildByTag(app::kDemoHeroTag));
    auto* counter = dynamic_cast<BitmapLabel*>(scene->getChildByTag(app::kDemoCounterTag));
    ASSERT_TRUE(hero && counter);
    auto shown = [&](const char* name) {
        return hero->isFrameDisplayed(SpriteFrameCache::shared().spriteFrameByName(name));
    };
    EXPECT_TRUE(shown("hero-squash"));
    // Two loops of six steps of 0.1 s (6 frames each): the frames in bounce order.
    const char* expected[] = {"hero-stretch", "hero-rest",    "hero-rest",
                              "hero-rest",    "hero-stretch", "hero-squash"};
    for (int loop = 0; loop < 2; ++loop)
        for (const char* name : expected) {
            runner.step(6);
            EXPECT_TRUE(shown(name)) << "loop " << loop << ", expected " << name;
        }
    EXPECT_EQ(counter->getString(), "Bounces: 2");
}

} // namespace
