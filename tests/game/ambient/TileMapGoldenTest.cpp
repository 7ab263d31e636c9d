// The fixture level as a player first sees it on a high-density phone (what
// `wumpo --headless` plays): a ground with a step and a plank ledge of the
// shipped forest tiles, two sparkling crystals, the hero and two fireflies,
// drawn with the software renderer and compared with
// tests/fixtures/ambient/golden/tile-map.png (WUMPO_UPDATE_GOLDENS=1 writes a
// missing one: look at it before committing it).
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/ambient/FixtureLevel.h"
#include "game/objects/ObjectsTest.h"
#include "support/GoldenImage.h"
#include "vorn/batch/XBBatchNode.h"

namespace {

constexpr engine::Size kPhoneDesign{480, 320};
constexpr engine::Size kPhonePixels{960, 640};
// Two fireflies have drifted into the view and both crystals sparkle.
constexpr unsigned kShownFrame = 104;

// The shipped medium art at two pixels a point, with the shipped anchors.
class TileMapGoldenTest : public objects_test::ObjectsTest {
  protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::Director::shared().setContentScaleFactor(2);
        manager()->isHD = true;
        engine::FileUtils::shared().setSearchPaths({WUMPO_DATA "/gameassets/medium"});
        vorn::XBAssetsCache* cache = vorn::XBAssetsCache::sharedAssetsCache();
        // By its whole path: the test world's own "assets.xml" is loaded already.
        cache->loadAnimationsDX(WUMPO_DATA "/assets/assets.xml");
        cache->loadAnimationsFromFiles("common.plist", "magicforest0.plist", "magicforest1.plist",
                                       "magicforest2.plist");
    }
    void TearDown() override {
        manager()->isHD = false;
        ObjectsTest::TearDown();
    }
};

// Every tile is drawn in the one run of the atlas's texture: one draw call.
TEST_F(TileMapGoldenTest, TheFixtureLevelLooksAsItsGoldenWithAllItsTilesInOneDrawCall) {
    vorn::XBGameWorld* world = running(ambient_test::fixtureObjects());
    frames(kShownFrame - 1);
    const engine::Texture* atlas =
        world->findObjectByUID("tiles")->componentByClass<vorn::XBBatchNode>()->getBatchNode()->getTexture();
    const engine::RenderQueue& queue = headless->renderQueue();
    std::vector<engine::RenderQueue::Batch> tileRuns;
    std::copy_if(queue.batches().begin(), queue.batches().end(), std::back_inserter(tileRuns),
                 [&](const engine::RenderQueue::Batch& run) { return run.texture == atlas; });
    ASSERT_EQ(tileRuns.size(), 1u);
    EXPECT_EQ(tileRuns[0].quadCount, ambient_test::kFixtureTiles);
    auto surface = engine::renderOffscreen(queue, kPhoneDesign, kPhonePixels);
    ASSERT_TRUE(surface);
    std::string drawn = ::testing::TempDir() + "tile-map.png";
    ASSERT_TRUE(surface->savePng(drawn));
    expectMatchesGolden(drawn, WUMPO_FIXTURES "/ambient/golden/tile-map.png");
}

} // namespace
