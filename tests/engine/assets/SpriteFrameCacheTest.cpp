/*
 * Checks how frame lists become named frames in the shared SpriteFrameCache: their geometry and
 * texture, the faults that are logged, and which frames survive a removal or a second load. The
 * fixture writes two plain pictures into the test's folder, while the lists are ready fixtures or
 * are written by the test itself. A test loads lists by name, then looks at the frames, at the
 * textures in TextureCache and at the lines a LogCapture holds. A LogCapture has to be open before
 * the load it watches.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AssetTest.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

const std::string kFixtures = std::string(WUMPO_FIXTURES) + "/pictures/";

class SpriteFrameCacheTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The size matters to tests further down: 64 pixels become 32 points at content scale 2,
        // and a width of 64 tells this picture from the smaller sheet.png written into a
        // subfolder.
        ASSERT_TRUE(pictures::writeFilledPng(file("sheet.png"), 64, 64));
        ASSERT_TRUE(pictures::writeFilledPng(file("format0.png"), 32, 32));
    }
    SpriteFrameCache& frames() { return SpriteFrameCache::shared(); }
};

// What a list should give for one frame, in pixels. The values are compared with the InPixels
// getters, so they hold whatever the content scale is.
struct ExpectedFrame {
    const char* name;
    Rect rect;
    bool rotated;
    Point offset;
    Size originalSize;
};

// Loads one list per format and compares each frame field by field. The same trimmed frame is
// expected from all four formats, so a format that reads its fields differently shows up against
// the others. The alias in format 3 has to give the rectangle, rotation and size of the frame it
// stands for under a second name.
TEST_F(SpriteFrameCacheTest, ReadsFrameListFormatsZeroToThree) {
    const ExpectedFrame trimmed{"trimmed.png", {2, 4, 10, 12}, false, {1, -1}, {14, 16}};
    const ExpectedFrame turned{"turned.png", {30, 40, 8, 4}, true, {0, 0}, {8, 4}};
    const struct {
        const char* plist;
        const char* texture;
        std::vector<ExpectedFrame> frames;
    } cases[] = {
        {"format0.plist", "format0.png", {trimmed, {"whole.png", {20, 0, 8, 6}, false, {0, 0}, {8, 6}}}},
        {"format1.plist", "sheet.png", {trimmed}},
        {"format2.plist", "sheet.png", {trimmed, turned}},
        {"format3.plist",
         "sheet.png",
         {trimmed, turned, {"turned_alias.png", turned.rect, true, {}, turned.originalSize}}},
    };
    for (const auto& list : cases) {
        SCOPED_TRACE(list.plist);
        LogCapture capture;
        frames().addSpriteFramesWithFile(kFixtures + list.plist);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
        EXPECT_EQ(frames().frameCount(), list.frames.size());
        for (const ExpectedFrame& expected : list.frames) {
            SCOPED_TRACE(expected.name);
            SpriteFrame* frame = frames().spriteFrameByName(expected.name);
            // An assertion, not an expectation: it leaves the test on null, before the lines below
            // dereference the frame.
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getRectInPixels(), expected.rect);
            EXPECT_EQ(frame->isRotated(), expected.rotated);
            EXPECT_EQ(frame->getOffsetInPixels(), expected.offset);
            EXPECT_EQ(frame->getOriginalSizeInPixels(), expected.originalSize);
            EXPECT_EQ(frame->getDXPair(), DXPair{});
            ASSERT_NE(frame->getTexture(), nullptr);
            // Compares pointers, not sizes: the frame has to use the very texture the cache keeps
            // under that name, not a second copy of it.
            EXPECT_EQ(frame->getTexture(), TextureCache::shared().textureForKey(list.texture));
        }
        // The next list repeats the name trimmed.png and its frame count is compared exactly, so
        // frames left over from this round would spoil both checks.
        frames().removeAllSpriteFrames();
    }
}

TEST_F(SpriteFrameCacheTest, PointValuesAreDividedByTheContentScale) {
    // Set before the load, so the texture and its frames are made under scale 2. The pixel
    // rectangle {2, 4, 10, 12} then reads as {1, 2, 5, 6} in points, and the offset {1, -1} as
    // {0.5, -0.5}: halves are kept, not rounded.
    TextureCache::shared().setContentScaleFactor(2);
    frames().addSpriteFramesWithFile(kFixtures + "format2.plist");
    SpriteFrame* frame = frames().spriteFrameByName("trimmed.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(1, 2, 5, 6));
    EXPECT_EQ(frame->getOffset(), Point(0.5f, -0.5f));
    EXPECT_EQ(frame->getOriginalSize(), Size(7, 8));
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(32, 32));
}

// One bad frame must not cost the good ones. The list holds three faults, but they share a single
// line that spells out the first and counts the other two.
TEST_F(SpriteFrameCacheTest, UnreadableFramesAreLeftOutWithOneLogLine) {
    LogCapture capture;
    frames().addSpriteFramesWithFile(kFixtures + "broken_frames.plist");
    EXPECT_NE(frames().spriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(frames().frameCount(), 1u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("broken_frames.plist"));
    EXPECT_TRUE(capture.contains("frame \"short.png\" has no readable rectangle (and 2 more faults)"));
}

TEST_F(SpriteFrameCacheTest, ListsWithoutFramesTextureOrKnownFormatAddNothing) {
    write("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    write("format9.plist", "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
                           "<key>format</key><integer>9</integer></dict></dict></plist>");
    write("notexture.plist", pictures::frameListPlist({{"a.png"}}, "gone.png"));
    const std::pair<const char*, const char*> cases[] = {
        {"noframes.plist", "no \"frames\" dictionary"},
        {"format9.plist", "unsupported frame-list format 9"},
        {"notexture.plist", "gone.png"},
        {"absent.plist", "absent.plist not found"},
    };
    // A capture per case keeps the fault of one list from satisfying the check of the next. The
    // frames need no clearing, as each case has to leave the count at zero.
    for (const auto& [plist, fault] : cases) {
        SCOPED_TRACE(plist);
        LogCapture capture;
        frames().addSpriteFramesWithFile(plist);
        EXPECT_TRUE(capture.contains(fault));
        EXPECT_EQ(frames().frameCount(), 0u);
    }
}

TEST_F(SpriteFrameCacheTest, RemovingAPlistTakesOnlyTheFramesItStillOwns) {
    write("first.plist", pictures::frameListPlist({{"shared.png"}, {"mine.png"}}, "sheet.png"));
    write("second.plist", pictures::frameListPlist({{"shared.png"}, {"theirs.png"}}, "sheet.png"));
    frames().addSpriteFramesWithFile("first.plist");
    frames().addSpriteFramesWithFile("second.plist");
    // Taken after both loads, so it is the frame that stands once second.plist has named
    // shared.png too. Removing first.plist must leave this same object in place.
    SpriteFrame* secondShared = frames().spriteFrameByName("shared.png");
    frames().removeSpriteFramesFromFile("first.plist");
    EXPECT_EQ(frames().spriteFrameByName("mine.png"), nullptr);
    EXPECT_EQ(frames().spriteFrameByName("shared.png"), secondShared);
    EXPECT_NE(frames().spriteFrameByName("theirs.png"), nullptr);

    // Once removed, the plist loads again.
    frames().addSpriteFramesWithFile("first.plist");
    // Had the removal left first.plist marked as loaded, this second load would be skipped, as it
    // is for a list loaded twice, and mine.png would stay missing.
    EXPECT_NE(frames().spriteFrameByName("mine.png"), nullptr);
    frames().removeSpriteFrameByName("mine.png");
    EXPECT_EQ(frames().spriteFrameByName("mine.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, LoadingAPlistTwiceKeepsTheFirstFrames) {
    write("atlas.plist", pictures::frameListPlist({{"a.png"}}, "sheet.png"));
    frames().addSpriteFramesWithFile("atlas.plist");
    SpriteFrame* first = frames().spriteFrameByName("a.png");
    // The pair serves as a mark on the frame. A reload that built a new frame could happen to
    // reuse the address, but it would not carry these values.
    first->setDXPair({0.5f, 0.25f});
    frames().addSpriteFramesWithFile("atlas.plist");
    EXPECT_EQ(frames().spriteFrameByName("a.png"), first);
    EXPECT_EQ(first->getDXPair(), (DXPair{0.5f, 0.25f}));
}

TEST_F(SpriteFrameCacheTest, TextureIsLookedForBesideThePlistFirst) {
    // Two pictures are now called sheet.png, and only the width tells them apart: 8 beside the
    // list, 64 in the folder above. The 4-pixel default.png shares its base name with the other
    // list.
    ASSERT_TRUE(pictures::writeFilledPng(file("sub/sheet.png"), 8, 8));
    write("sub/atlas.plist", pictures::frameListPlist({{"a.png"}}, "sheet.png"));
    write("sub/default.plist", pictures::frameListPlist({{"b.png"}}, ""));
    ASSERT_TRUE(pictures::writeFilledPng(file("sub/default.png"), 4, 4));
    frames().addSpriteFramesWithFile("sub/atlas.plist");
    frames().addSpriteFramesWithFile("sub/default.plist");
    ASSERT_NE(frames().spriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(frames().spriteFrameByName("a.png")->getTexture()->getPixelsWide(), 8);
    ASSERT_NE(frames().spriteFrameByName("b.png"), nullptr);
    EXPECT_EQ(frames().spriteFrameByName("b.png")->getTexture()->getPixelsWide(), 4);
}

// Several lists at once, their textures decoded on worker threads: the same
// frames, textures and log lines (each once) as one list after another, a
// texture two lists share decoded once, and a list that cannot load leaves
// the others; so do lists prepared ahead (read, their textures decoding)
// and then loaded together.
TEST_F(SpriteFrameCacheTest, ListsLoadedTogetherAddWhatTheyAddOneByOne) {
    ASSERT_TRUE(pictures::writeFilledPng(file("second.png"), 16, 8));
    write("one.plist", pictures::frameListPlist({{"a.png"}, {"b.png"}}, "sheet.png"));
    write("two.plist", pictures::frameListPlist({{"c.png"}}, "second.png"));
    write("same.plist", pictures::frameListPlist({{"d.png"}}, "sheet.png"));
    write("gone.plist", pictures::frameListPlist({{"e.png"}}, "gone.png"));
    // one.plist comes twice and must add nothing the second time. gone.plist lacks its picture and
    // absent.plist does not exist, and both stand before or after good lists to show that a
    // failure does not stop the rest.
    const std::vector<std::string> lists{"one.plist",  "two.plist", "gone.plist",
                                         "same.plist", "one.plist", "absent.plist"};
    struct Loaded {
        std::vector<std::string> log;
        std::vector<std::pair<int, int>> textureSizes; // a to e, 0 x 0 for none
        std::size_t textures;
    };
    enum class Way { together, oneByOne, prepared };
    // Each way starts from empty caches, or a later run would find the textures and frames of an
    // earlier one. The capture opens before the preparation, so lines logged while preparing are
    // compared as well.
    auto load = [&](Way way) {
        frames().removeAllSpriteFrames();
        TextureCache::shared().removeAllTextures();
        LogCapture capture;
        if (way == Way::prepared) frames().prepareSpriteFramesWithFiles(lists);
        if (way != Way::oneByOne)
            frames().addSpriteFramesWithFiles(lists);
        else
            for (const std::string& list : lists)
                frames().addSpriteFramesWithFile(list);
        Loaded loaded{capture.lines(), {}, TextureCache::shared().textureCount()};
        std::sort(loaded.log.begin(), loaded.log.end()); // a list's own faults come first together
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
            SpriteFrame* frame = frames().spriteFrameByName(name);
            // A frame that was not loaded is noted as 0 x 0 instead of ending the test, so the
            // missing e.png is part of the comparison.
            loaded.textureSizes.emplace_back(frame ? frame->getTexture()->getPixelsWide() : 0,
                                             frame ? frame->getTexture()->getPixelsHigh() : 0);
        }
        return loaded;
    };
    Loaded prepared = load(Way::prepared);
    EXPECT_EQ(prepared.textures, 2u);
    // The two loads run in the order they are declared, so the frames left in the cache for the
    // last check are those loaded one by one.
    Loaded together = load(Way::together), oneByOne = load(Way::oneByOne);
    EXPECT_EQ(together.log, oneByOne.log);
    EXPECT_EQ(together.textureSizes, oneByOne.textureSizes);
    EXPECT_EQ(prepared.log, oneByOne.log);
    EXPECT_EQ(prepared.textureSizes, oneByOne.textureSizes);
    EXPECT_EQ(together.textureSizes,
              (std::vector<std::pair<int, int>>{{64, 64}, {64, 64}, {16, 8}, {64, 64}, {0, 0}}));
    EXPECT_EQ(together.textures, 2u);
    EXPECT_EQ(frames().spriteFrameByName("a.png")->getTexture(),
              frames().spriteFrameByName("d.png")->getTexture());
}

TEST_F(SpriteFrameCacheTest, FramesOverAGivenTexture) {
    // The list names a picture that does not exist. With a texture handed in, that name must not
    // matter, so the log stays empty and the frame points at the given texture.
    write("given.plist", pictures::frameListPlist({{"g.png", 1, 1, 2, 2}}, "gone.png"));
    Texture* texture = TextureCache::shared().addImage("sheet.png");
    LogCapture capture;
    frames().addSpriteFramesWithFile("given.plist", texture);
    EXPECT_TRUE(capture.lines().empty());
    ASSERT_NE(frames().spriteFrameByName("g.png"), nullptr);
    EXPECT_EQ(frames().spriteFrameByName("g.png")->getTexture(), texture);
}

} // namespace
