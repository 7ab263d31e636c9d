/*
 * Runs small levels in which one object's XBBatchNode script loads a texture atlas into a sprite
 * batch and another object's XBBatchTileMap script fills that batch with tiles. The map names the
 * batch object and the tile set, and gives a list of cells beside a list of frame numbers. The
 * tests read the sprites back from the batch and check their place, frame and scale, then the log
 * lines when one of these parts is missing or does not match.
 */
#include <filesystem>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/objects/ObjectsTest.h"
#include "vorn/batch/XBBatchNode.h"
#include "vorn/batch/XBBatchTileMap.h"

using namespace objects_test;
using vorn::XBBatchNode;
using vorn::XBBatchTileMap;
using vorn::XBGameWorld;

namespace {

// The object is put at 300, 200 so that its move to the origin can be seen. An empty texture
// leaves the textureFile parameter out altogether, which is one of the fault cases.
std::string batchObject(const std::string& texture = "forest") {
    return object("tiles", idd("tiles") + at(300, 200),
                  display("GFlipPlatform", 2) +
                      script("XBBatchNode", texture.empty() ? "" : p("textureFile", "string", texture)));
}
// The x of 100 is not zero by default, so the map's own position shows up in the tile positions.
std::string tileMap(const std::string& params, float x = 100, float y = 0) {
    return object("map", at(x, y), script("XBBatchTileMap", params));
}
// The two lists run side by side: with "2,0|0,1" and "7|0", frame 7 goes to cell 2,0 and frame 0
// to cell 0,1.
std::string tiles(const std::string& cells, const std::string& numbers) {
    return p("layer", "string", "tiles") + p("tileName", "string", "forest") +
           "<p name=\"coordinates\" type=\"array\" subtype=\"point\">" + cells + "</p>" +
           "<p name=\"colors\" type=\"array\" subtype=\"int\">" + numbers + "</p>";
}

// Levels drawing tiles of the shipped forest tile set (frames
// forest/forest_anim0_0000 to 0007) in the phone's small art.
class BatchTileMapTest : public ObjectsTest {
  protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        // The base class has to come first: objects.plist is looked up through the paths it set,
        // and its folder is put in the new list together with the art.
        engine::FileUtils::shared().setSearchPaths(
            {std::filesystem::path(engine::FileUtils::shared().fullPathForFilename("objects.plist"))
                 .parent_path()
                 .string(),
             WUMPO_DATA "/gameassets/small"});
    }

    // The "tiles" object must have its script. The result is null when the script could not make a
    // batch.
    static engine::SpriteBatchNode* batchOf(XBGameWorld* world) {
        return scriptOf<XBBatchNode>(world, "tiles")->getBatchNode();
    }
    // Children stand in the order of the coordinates, so index 0 is the first cell.
    static engine::Sprite* tile(XBGameWorld* world, std::size_t index) {
        return dynamic_cast<engine::Sprite*>(batchOf(world)->getChildren().at(index));
    }
};

TEST(TileFrameName, NamesTheFourDigitFrameOfAnimationZeroInTheSetsFolder) {
    EXPECT_EQ(XBBatchTileMap::tileFrameName("g", 7), "g/g_anim0_0007");
    EXPECT_EQ(XBBatchTileMap::tileFrameName("g", 12), "g/g_anim0_0012");
    EXPECT_EQ(XBBatchTileMap::tileFrameName("forest", 0), "forest/forest_anim0_0000");
}

// The first four values are the arguments of tileSpriteScale in order, the last its result.
struct ScaleCase {
    float worldScale;
    bool tablet, hd;
    float contentScale;
    float expected;
};

class TileScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TileScaleTest, FollowsTheProfilesArt) {
    const ScaleCase& c = GetParam();
    EXPECT_FLOAT_EQ(XBBatchTileMap::tileSpriteScale(c.worldScale, c.tablet, c.hd, c.contentScale),
                    c.expected);
}

// Divided by the world scale, both hd rows give 1.2625. Without hd the tablet gets half of that,
// 0.63125, and the phone two thirds, about 0.8417.
INSTANTIATE_TEST_SUITE_P(Profiles, TileScaleTest,
                         ::testing::Values(ScaleCase{0.675f, false, false, 1, 0.568125f},
                                           ScaleCase{0.675f, false, true, 2, 0.8521875f},
                                           ScaleCase{1.3f, true, false, 1, 0.820625f},
                                           ScaleCase{1.3f, true, true, 2, 1.64125f}));

TEST_F(BatchTileMapTest, PlacesEveryTileInOneBatchAtItsCellOnTheFirstFrame) {
    XBGameWorld* world = running(batchObject() + tileMap(tiles("2,0|0,1|3,-2", "7|0|3")));
    engine::SpriteBatchNode* batch = batchOf(world);
    ASSERT_NE(batch, nullptr);
    // The batch object moved to the origin; its display carries the batch.
    EXPECT_EQ(world->findObjectByUID("tiles")->px(), 0);
    EXPECT_EQ(batch->getParent(), world->findObjectByUID("tiles")->getMDisplay());
    ASSERT_EQ(batch->getChildren().size(), 3u);
    engine::Sprite* first = tile(world, 0);
    // (2 x 50 x 1.25 + 100) x 0.675.
    EXPECT_FLOAT_EQ(first->getPositionX(), 151.875f);
    EXPECT_FLOAT_EQ(first->getPositionY(), 0);
    EXPECT_EQ(first->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_TRUE(first->isFrameDisplayed(
        engine::SpriteFrameCache::shared().spriteFrameByName("forest/forest_anim0_0007")));
    // Cell 0,1 comes to 42.1875. The map's y is 0, so nothing is added before the world scale is
    // applied.
    EXPECT_FLOAT_EQ(tile(world, 1)->getPositionY(), 1 * 50 * 1.25f * 0.675f);
    EXPECT_FLOAT_EQ(tile(world, 2)->getPositionX(), (3 * 50 * 1.25f + 100) * 0.675f);
    // Cells may be negative: row -2 comes to -84.375.
    EXPECT_FLOAT_EQ(tile(world, 2)->getPositionY(), -2 * 50 * 1.25f * 0.675f);
    // The phone row without hd from the table above.
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.568125f);
    auto* map = scriptOf<XBBatchTileMap>(world, "map");
    // Once the tiles are placed, the map lets go of both lists.
    EXPECT_EQ(map->getCoordinates(), nullptr);
    EXPECT_EQ(map->getColors(), nullptr);
    EXPECT_FLOAT_EQ(map->getScale(), 1.25f);
}

// A tileH of 20.7 counts as 20, and the scale of 3 from the level has no effect: the factor stays
// 1.25. The tile therefore lands at (50 + 10) x 0.675 = 40.5 and (25 + 30) x 0.675 = 37.125.
TEST_F(BatchTileMapTest, CellSizeAndObjectPositionComeFromTheLevel) {
    XBGameWorld* world =
        running(batchObject() + tileMap(tiles("1,1", "2") + p("tileW", "int", "40") +
                                            p("tileH", "number", "20.7") + p("scale", "number", "3"),
                                        10, 30));
    engine::Sprite* placed = tile(world, 0);
    EXPECT_FLOAT_EQ(placed->getPositionX(), (40 * 1.25f + 10) * 0.675f);
    EXPECT_FLOAT_EQ(placed->getPositionY(), (20 * 1.25f + 30) * 0.675f);
}

TEST_F(BatchTileMapTest, RestoresTheTextureSettingsAfterLoadingTheAtlas) {
    // Both settings belong to the shared texture cache and apply to later loads too, so the values
    // set here must still be in force after the batch has loaded its atlas.
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    running(batchObject());
    EXPECT_EQ(engine::TextureCache::shared().getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
    EXPECT_TRUE(engine::TextureCache::shared().getPvrImagesHavePremultipliedAlpha());
}

// One faulty level: the batch object's text, the map's parameters, the number of tiles still
// placed and a part of the expected log line. The name becomes part of the test's name, so it
// holds letters alone.
struct FaultCase {
    const char* name;
    std::string batch;
    std::string params;
    std::size_t placed;
    const char* logLine;
};

class TileMapFaultTest : public BatchTileMapTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TileMapFaultTest, LogsOneLineAndPlacesTheRest) {
    const FaultCase& c = GetParam();
    XBGameWorld* world = running(c.batch + tileMap(c.params));
    XBBatchNode* batch = scriptOf<XBBatchNode>(world, "tiles");
    // There may be no script, or a script without a batch; both count as no tiles placed.
    std::size_t placed = batch && batch->getBatchNode() ? batch->getBatchNode()->getChildren().size() : 0;
    EXPECT_EQ(placed, c.placed);
    EXPECT_TRUE(logged(c.logLine)) << c.logLine;
    // The coordinates are let go of in the failing cases as well.
    EXPECT_EQ(scriptOf<XBBatchTileMap>(world, "map")->getCoordinates(), nullptr);
}

// A display without a script, for the object that exists but has no XBBatchNode.
const std::string kStill = display("GFlipPlatform", 2);

// Lists of unequal length are used up to the shorter one: 2 cells with 3 numbers place 2 tiles, 3
// cells with 1 number place 1. A frame that is not in the atlas costs its own tile, and the next
// is still placed.
INSTANTIATE_TEST_SUITE_P(
    Faults, TileMapFaultTest,
    ::testing::Values(FaultCase{"MoreColors", batchObject(), tiles("0,0|1,0", "1|2|3"), 2,
                                "2 coordinates and 3 colors: 2 tiles placed"},
                      FaultCase{"FewerColors", batchObject(), tiles("0,0|1,0|2,0", "1"), 1,
                                "3 coordinates and 1 colors: 1 tiles placed"},
                      FaultCase{"FrameMissing", batchObject(), tiles("0,0|1,0", "42|1"), 1,
                                "tile frame forest/forest_anim0_0042 is not in the atlas"},
                      FaultCase{"NoColors", batchObject(),
                                p("layer", "string", "tiles") + p("tileName", "string", "forest") +
                                    "<p name=\"coordinates\" type=\"array\" subtype=\"point\">0,0</p>",
                                0, "without colors: no tiles"},
                      FaultCase{"NoBatchObject", "", tiles("0,0", "1"), 0, "no batch object tiles: no tiles"},
                      FaultCase{"NoBatchScript", object("tiles", idd("tiles"), kStill), tiles("0,0", "1"), 0,
                                "tiles has no XBBatchNode: no tiles"},
                      FaultCase{"NoTextureFile", batchObject(""), tiles("0,0", "1"), 0,
                                "tiles has no textureFile: no batch"},
                      FaultCase{"AtlasMissing", batchObject("nowhere"), tiles("0,0", "1"), 0,
                                "no batch to place tile 1 in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTileMapTest, TheAtlasFramesLeaveWithTheBatch) {
    {
        XBGameWorld* world = running(batchObject());
        // The frame has to be there first, or its absence at the end would prove nothing.
        ASSERT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("forest/forest_anim0_0001"), nullptr);
        world->findObjectByUID("tiles")->doDelete();
        frames(2);
    }
    // Objects waiting in the pool may still hold the batch or its frames, so it is drained before
    // the cache is asked again.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("forest/forest_anim0_0001"), nullptr);
}

} // namespace
