/*
 * Checks how XBAssetsCache groups the frames of atlases into named animations and gives those
 * frames their dx pairs. A test writes small atlases, and dx files where it needs them, to a
 * temporary folder on the search path, loads them by bare name, and compares the resulting frames
 * by pointer with those in the SpriteFrameCache. Pairs are applied while an atlas is being
 * grouped, so a dx file has to be loaded before the atlas it is meant for. The caches are shared
 * by the whole process and are therefore emptied around each test.
 */
#include <string>
#include <vector>

#include "engine/assets/Animation.h"
#include "engine/assets/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Array.h"
#include "engine/core/Log.h"
#include "fixtures/pictures/PictureWriter.h"
#include "support/EngineTest.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/params/XBPoint.h"
#include "vorn/params/XBProperty.h"

using namespace engine;
using vorn::XBAssetsCache;

namespace {

// Gives a test empty caches and a folder of its own as the sole search path. Files made with
// atlas() and write() land there, so loading by bare name finds them and nothing else.
class XBAssetsCacheTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetCaches();
        FileUtils::shared().setSearchPaths({folder_.path().string()});
        // The one picture that the atlases refer to; without it no frame could be loaded, so a
        // failure to write it stops the test.
        ASSERT_TRUE(pictures::writeFilledPng(folder_.file("sheet.png"), 16, 16));
    }
    void TearDown() override {
        resetCaches();
        FileUtils::shared().reset();
        EngineTest::TearDown();
    }
    // The tests reuse names such as assets.xml, atlas.plist and w_anim0_. Without this, a dx file
    // from an earlier test would count as already loaded, and old frames or animations could
    // satisfy a check.
    static void resetCaches() {
        XBAssetsCache::sharedAssetsCache()->reset();
        AnimationCache::shared().removeAllAnimations();
        SpriteFrameCache::shared().removeAllSpriteFrames();
        TextureCache::shared().reset();
    }
    // An atlas over sheet.png with one 1 x 1 frame per key, in the order given.
    void atlas(const std::string& name, const std::vector<std::string>& keys) {
        std::vector<pictures::AtlasFrame> frames;
        for (const std::string& key : keys)
            frames.push_back({key});
        write(name, pictures::frameListPlist(frames, "sheet.png"));
    }
    void write(const std::string& name, std::string_view text) {
        pictures::writeFile(folder_.file(name), text);
    }

    static XBAssetsCache& cache() { return *XBAssetsCache::sharedAssetsCache(); }
    static Animation* animation(const char* name) { return cache().getAnimationByName(name); }
    // Null when no frame has the key. The frames are shared objects, so comparing pointers shows
    // that an animation holds the very frame from the cache and not an equal one.
    static SpriteFrame* frame(const std::string& key) {
        return SpriteFrameCache::shared().spriteFrameByName(key);
    }
    // The frames of an animation by their keys, for comparing order.
    static std::vector<SpriteFrame*> frames(const std::vector<std::string>& keys) {
        std::vector<SpriteFrame*> found;
        for (const std::string& key : keys)
            found.push_back(frame(key));
        return found;
    }
    // The animation must exist; the frames come back in playing order, ready to be compared with
    // frames().
    static std::vector<SpriteFrame*> framesOf(const Animation* animation) {
        std::vector<SpriteFrame*> found;
        for (SpriteFrame* f : animation->getFrames())
            found.push_back(f);
        return found;
    }

    // Made before SetUp and destroyed after TearDown, so the files last as long as the caches that
    // use them.
    pictures::TempFolder folder_{"xbassets"};
};

// The directory part is dropped from the name. If "_anim" occurs anywhere in the key, the last
// four characters go as well, whatever they are: "tree.png" becomes "tree", and "0001" becomes an
// empty name.
TEST_F(XBAssetsCacheTest, FrameKeysNameTheirAnimation) {
    const std::pair<const char*, const char*> cases[] = {
        {"hero_anim0_0000", "hero_anim0_"},
        {"hero_anim12_0013", "hero_anim12_"},
        {"sub/hero_anim2_0013", "hero_anim2_"},
        {"tree.png", "tree.png"},
        {"a/b/tree.png", "tree.png"},
        {"fx_anim/tree.png", "tree"}, // "_anim" in the directory part counts too
        {"fx_anim/0001", ""},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(XBAssetsCache::animationNameForKey(key), name) << key;
}

// After the slash these keys leave "abc" and nothing at all, fewer than the four characters that
// would be cut. The remainder is then the name as it stands, with one log line giving the key.
TEST_F(XBAssetsCacheTest, KeyTooShortForAFrameNumberIsTakenWholeAndLogged) {
    for (const char* key : {"x_anim/abc", "a_anim/"}) {
        LogCapture capture;
        std::string name = XBAssetsCache::animationNameForKey(key);
        EXPECT_EQ(name, std::string(key).substr(std::string(key).find('/') + 1));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(key));
    }
}

TEST_F(XBAssetsCacheTest, SortedKeysGroupIntoAnimations) {
    // Deliberately out of order: the still comes first and frame 0002 before 0001, so the order
    // found below has to come from sorting.
    atlas("atlas.plist", {"b.png", "a_anim1_0000", "a_anim0_0002", "a_anim0_0001"});
    LogCapture capture;
    cache().loadAnimationsFromFile("atlas.plist");
    EXPECT_TRUE(capture.contains("trying to load file atlas.plist "));
    EXPECT_EQ(AnimationCache::shared().animationCount(), 3u);
    ASSERT_TRUE(animation("a_anim0_") && animation("a_anim1_") && animation("b.png"));
    EXPECT_EQ(framesOf(animation("a_anim0_")), frames({"a_anim0_0001", "a_anim0_0002"}));
    EXPECT_EQ(framesOf(animation("a_anim1_")), frames({"a_anim1_0000"}));
    EXPECT_EQ(framesOf(animation("b.png")), frames({"b.png"}));
    EXPECT_EQ(animation("a_anim0_")->getDelayPerUnit(), 0.0f);
    // Asking for an animation that was not built gives null.
    EXPECT_EQ(animation("a_anim2_"), nullptr);
}

// The zeros in front make byte order and number order agree within one directory, so 0009 comes
// before 0010. Across directories they need not: frame 0011 plays first here.
TEST_F(XBAssetsCacheTest, FourDigitFrameNumbersSortNumericallyAcrossDirectories) {
    atlas("atlas.plist", {"x_anim0_0010", "x_anim0_0009", "sub/x_anim0_0011", "x_anim0_0000"});
    cache().loadAnimationsFromFile("atlas.plist");
    // "sub/..." sorts before "x_...": byte order of the whole key decides.
    EXPECT_EQ(framesOf(animation("x_anim0_")),
              frames({"sub/x_anim0_0011", "x_anim0_0000", "x_anim0_0009", "x_anim0_0010"}));
}

TEST_F(XBAssetsCacheTest, EmptyAtlasBuildsNothing) {
    atlas("empty.plist", {});
    cache().loadAnimationsFromFile("empty.plist");
    EXPECT_EQ(AnimationCache::shared().animationCount(), 0u);
}

// The keys of the files named in one call are pooled before grouping, so an animation may be
// spread over several atlases. The third name may be null.
TEST_F(XBAssetsCacheTest, OneAnimationAcrossTwoAtlasesPassedTogether) {
    atlas("one.plist", {"w_anim0_0000", "w_anim0_0001"});
    atlas("two.plist", {"w_anim0_0002", "still.png"});
    cache().loadAnimationsFromFiles("one.plist", "two.plist", nullptr);
    ASSERT_NE(animation("w_anim0_"), nullptr);
    EXPECT_EQ(framesOf(animation("w_anim0_")), frames({"w_anim0_0000", "w_anim0_0001", "w_anim0_0002"}));
    EXPECT_NE(animation("still.png"), nullptr);
}

// Four keys for w_anim0_ across the two files give three frames, because 0001 counts once.
TEST_F(XBAssetsCacheTest, AKeyInTwoAtlasesPassedTogetherIsOneFrame) {
    atlas("one.plist", {"w_anim0_0000", "w_anim0_0001"});
    atlas("two.plist", {"w_anim0_0001", "w_anim0_0002"});
    cache().loadAnimationsFromFiles("one.plist", "two.plist", nullptr);
    EXPECT_EQ(framesOf(animation("w_anim0_")), frames({"w_anim0_0000", "w_anim0_0001", "w_anim0_0002"}));
}

// The counterpart of the pooled load: a second call groups its own atlas alone, and the one frame
// it has for w_anim0_ takes the place of the earlier two.
TEST_F(XBAssetsCacheTest, PassedApartTheSecondAtlasReplacesTheAnimation) {
    atlas("one.plist", {"w_anim0_0000", "w_anim0_0001"});
    atlas("two.plist", {"w_anim0_0002"});
    cache().loadAnimationsFromFile("one.plist");
    EXPECT_EQ(animation("w_anim0_")->getFrameCount(), 2u);
    cache().loadAnimationsFromFile("two.plist");
    EXPECT_EQ(framesOf(animation("w_anim0_")), frames({"w_anim0_0002"}));
}

// With m="1" the values of an entry belong to animations 0, 1 and so on of that name: hero_anim0_
// gets a list of two points and hero_anim1_ a single one. With m="0" the entry keeps its own name,
// and the last of its values counts.
const char* kDX = "<assets>\n"
                  "  <as n=\"hero\" m=\"1\">\n"
                  "    <d type=\"array\" subtype=\"point\">-500,400|-500,450</d>\n"
                  "    <d type=\"point\">-250,100</d>\n"
                  "  </as>\n"
                  "  <as n=\"tree.png\" m=\"0\">\n"
                  "    <d type=\"point\">1,1</d>\n"
                  "    <d type=\"point\">-500,0</d>\n"
                  "  </as>\n"
                  "</assets>\n";

TEST_F(XBAssetsCacheTest, DXAnchorsPerFrameAndForStills) {
    write("assets.xml", kDX);
    atlas("atlas.plist", {"hero_anim0_0000", "hero_anim0_0001", "hero_anim0_0002", "hero_anim1_0000",
                          "tree.png", "bush.png"});
    LogCapture capture;
    cache().loadAnimationsDX("assets.xml");
    cache().loadAnimationsFromFile("atlas.plist");
    // Three frames with a list of two points are not a fault: the third keeps a zero pair and
    // nothing is logged.
    EXPECT_EQ(capture.count("Assets Cache"), 0u);
    // A pair is the point divided by 1000, so -500,450 becomes -0.5, 0.45.
    const std::pair<const char*, DXPair> pairs[] = {
        {"hero_anim0_0000", {-0.5f, 0.4f}},
        {"hero_anim0_0001", {-0.5f, 0.45f}},
        {"hero_anim0_0002", {0, 0}},         // fewer points than frames
        {"hero_anim1_0000", {-0.25f, 0.1f}}, // one frame, one point
        {"tree.png", {-0.5f, 0}},            // the last value of a single entry
        {"bush.png", {0, 0}},                // no entry
    };
    for (const auto& [key, pair] : pairs) {
        ASSERT_NE(frame(key), nullptr) << key;
        EXPECT_EQ(frame(key)->getDXPair(), pair) << key;
    }
    vorn::XBProperty* entry = cache().getDXForAsset("hero_anim0_");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dynamic_cast<Array*>(entry->objectValue)->count(), 2u);
    auto* still = dynamic_cast<vorn::XBPoint*>(cache().getDXForAsset("tree.png")->objectValue);
    ASSERT_NE(still, nullptr);
    // The entry keeps the number as written; the division happens when the frame gets its pair.
    EXPECT_EQ(still->x, -500);
    // An m="1" entry can be found under its animations' names and not under its bare one.
    EXPECT_EQ(cache().getDXForAsset("hero"), nullptr);
}

// Loading a dx file does not reach back to frames that are already grouped. They get their pairs
// when the atlas is loaded again.
TEST_F(XBAssetsCacheTest, AtlasesBeforeAnyDXFileKeepZeroPairs) {
    EXPECT_EQ(cache().getDXForAsset("tree.png"), nullptr);
    atlas("atlas.plist", {"tree.png"});
    cache().loadAnimationsFromFile("atlas.plist");
    write("assets.xml", kDX);
    cache().loadAnimationsDX("assets.xml");
    EXPECT_EQ(frame("tree.png")->getDXPair(), DXPair{});
    cache().loadAnimationsFromFile("atlas.plist"); // rebuilding applies it
    EXPECT_EQ(frame("tree.png")->getDXPair(), (DXPair{-0.5f, 0}));
}

TEST_F(XBAssetsCacheTest, SecondLoadOfADXFileIsAWarningAndChangesNothing) {
    write("assets.xml", kDX);
    cache().loadAnimationsDX("assets.xml");
    // The text differs from the first load, so a second reading would show up as 7 instead of
    // -500.
    write("assets.xml", "<assets><as n=\"tree.png\" m=\"0\"><d type=\"point\">7,7</d></as></assets>");
    LogCapture capture;
    cache().loadAnimationsDX("assets.xml");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "WARNING: Assets Cache: dx file assets.xml already loaded!");
    EXPECT_EQ(dynamic_cast<vorn::XBPoint*>(cache().getDXForAsset("tree.png")->objectValue)->x, -500);
}

// A single point is not spread over the animation. The first frame gets -0.1, 0.2, the second
// keeps zero, and the mismatch is logged, unlike a list that is too short.
TEST_F(XBAssetsCacheTest, OnePointForManyFramesAnchorsTheFirstAndIsLogged) {
    write("assets.xml", "<assets><as n=\"w\" m=\"1\"><d type=\"point\">-100,200</d></as></assets>");
    atlas("atlas.plist", {"w_anim0_0000", "w_anim0_0001"});
    cache().loadAnimationsDX("assets.xml");
    LogCapture capture;
    cache().loadAnimationsFromFile("atlas.plist");
    EXPECT_TRUE(capture.contains("dx entry w_anim0_ holds one point for 2 frames"));
    EXPECT_EQ(frame("w_anim0_0000")->getDXPair(), (DXPair{-0.1f, 0.2f}));
    EXPECT_EQ(frame("w_anim0_0001")->getDXPair(), DXPair{});
}

// One faulty dx file. text is a format with one %s, where a good entry is put in; fault is a part
// of the expected log line; stored and notStored are the keys that must and must not be found
// afterwards.
struct MalformedDX {
    const char* what;
    const char* text;
    const char* fault;
    std::vector<const char*> stored;
    std::vector<const char*> notStored = {};
};

TEST_F(XBAssetsCacheTest, MalformedDXFilesAreOneLogLineAndTheRestIsUsed) {
    const char* good = "<as n=\"good\" m=\"0\"><d type=\"point\">1,2</d></as>";
    // A bad value still uses up its place: with value 0 of num refused, the point after it belongs
    // to num_anim1_ and not to num_anim0_. An entry without "m" is kept under its own name.
    // Several faults share one line, which describes the first and counts the rest. In the last
    // two rows the good entry stands outside the root or in a file that cannot be parsed, so
    // nothing is stored.
    const MalformedDX cases[] = {
        {"no n", "<r><as m=\"0\"><d type=\"point\">1,2</d></as>%s</r>", "an entry without \"n\"", {"good"}},
        {"no m",
         "<r><as n=\"single\"><d type=\"point\">1,2</d></as>%s</r>",
         "entry single has no \"m\"",
         {"single", "good"}},
        {"no values", "<r><as n=\"bare\" m=\"1\"/>%s</r>", "entry bare has no values", {"good"}},
        {"declaration first", "<?xml version=\"1.0\"?><r>%s</r>", "does not start with an element", {"good"}},
        {"not a point",
         "<r><as n=\"num\" m=\"1\"><d type=\"int\">5</d><d type=\"point\">3,4</d></as>%s</r>",
         "entry num: value 0 is not a point or a list of points",
         {"num_anim1_", "good"}},
        {"a list of numbers",
         "<r><as n=\"nums\" m=\"1\"><d type=\"array\" subtype=\"int\">1|2</d><d type=\"point\">3,4</d></as>"
         "<as n=\"flat\" m=\"0\"><d type=\"array\" subtype=\"int\">5</d></as>%s</r>",
         "entry nums: value 0 is not a point or a list of points on line 1 (and 1 more faults)",
         {"nums_anim1_", "good"},
         {"nums_anim0_", "flat"}},
        {"no as", "<r><entry n=\"x\" m=\"0\"/></r>%s", "no \"as\" entry", {}},
        {"broken xml", "<r><as n=\"good\" m=\"0\">%s", "cannot parse", {}},
    };
    int serial = 0;
    for (const MalformedDX& malformed : cases) {
        SCOPED_TRACE(malformed.what);
        std::string name = "dx" + std::to_string(++serial) + ".xml";
        // snprintf cuts what does not fit, so a longer row would need a larger buffer.
        char text[512];
        std::snprintf(text, sizeof text, malformed.text, good);
        write(name, text);
        // Empties the cache before the capture starts, so entries of the previous row cannot pass
        // for this one's and the line counted below comes from the load alone.
        cache().reset();
        LogCapture capture;
        cache().loadAnimationsDX(name.c_str());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(name)) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(malformed.fault)) << capture.lines()[0];
        for (const char* key : malformed.stored)
            EXPECT_NE(cache().getDXForAsset(key), nullptr) << key;
        for (const char* key : malformed.notStored)
            EXPECT_EQ(cache().getDXForAsset(key), nullptr) << key;
        // With no key to look for, the loops above check nothing about the good entry, so its
        // absence is checked here.
        if (malformed.stored.empty()) {
            EXPECT_EQ(cache().getDXForAsset("good"), nullptr);
        }
    }
}

// The missing file is logged and skipped, and the atlases on either side of it still form one
// animation.
TEST_F(XBAssetsCacheTest, AMissingAtlasInAListLeavesTheOthersGrouped) {
    atlas("one.plist", {"w_anim0_0000"});
    atlas("three.plist", {"w_anim0_0001"});
    LogCapture capture;
    cache().loadAnimationsFromFiles("one.plist", "two.plist", "three.plist");
    EXPECT_TRUE(capture.contains("two.plist"));
    ASSERT_NE(animation("w_anim0_"), nullptr);
    EXPECT_EQ(framesOf(animation("w_anim0_")), frames({"w_anim0_0000", "w_anim0_0001"}));
}

// Neither loader stops the program over a missing file: both log its name, and no animation
// appears.
TEST_F(XBAssetsCacheTest, MissingFilesAreLoggedAndBuildNothing) {
    LogCapture capture;
    cache().loadAnimationsDX("nowhere.xml");
    cache().loadAnimationsFromFile("nowhere.plist");
    EXPECT_TRUE(capture.contains("nowhere.xml"));
    EXPECT_TRUE(capture.contains("nowhere.plist"));
    EXPECT_EQ(AnimationCache::shared().animationCount(), 0u);
}

} // namespace
