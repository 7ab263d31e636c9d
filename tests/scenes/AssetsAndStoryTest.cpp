// The loading scene's steps and the comic before the first level.
#include <filesystem>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "scenes/MenuTest.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWStory.h"

namespace {

using menus::MenuTest;
using vorn::XBWAssets;
using vorn::XBWStory;

// Data without the menu background: the loading scene logs the picture and loads on.
TEST_F(MenuTest, LoadingGoesOnWithoutTheMenuBackground) {
    // The picture has to be gone before the scene starts, since the log is checked for its name
    // right after start, before any further step.
    std::filesystem::remove(data.file("main_menu_bg.jpg"));
    engine::LogCapture log;
    start(XBWAssets::scene());
    auto* loading = runningLayer<XBWAssets>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(log.contains("main_menu_bg.jpg"));
    // The starting frame already made one per-frame call, so 104 more make 105, the call on which
    // loading is done.
    step(104);
    EXPECT_EQ(loading->getState(), XBWAssets::kDone);
}

TEST_F(MenuTest, LoadingRequestsTheGameOnItsHundredAndFifthFrame) {
    engine::LogCapture log;
    start(XBWAssets::scene()); // the first per-frame call runs in this frame
    auto* loading = runningLayer<XBWAssets>();
    ASSERT_NE(loading, nullptr);
    step(100); // 101 calls: the wait is over
    // State 1 means the wait has ended but no loading step has run, which is why the log has no
    // mention of the first atlas yet.
    EXPECT_EQ(loading->getState(), 1);
    EXPECT_FALSE(log.contains("common.plist"));
    // Each loading step takes one call and moves the state on by one: 1 + 3 = 4. The scene change
    // belongs to the step after these, so no transition may be running yet.
    step(3); // steps 1 to 3
    EXPECT_EQ(loading->getState(), 4);
    EXPECT_TRUE(log.contains("common.plist")); // asked for (and missing here)
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    step(); // the 105th call: step 4 and the game
    EXPECT_EQ(loading->getState(), XBWAssets::kDone);
    EXPECT_TRUE(fadeStarts());
    // What loads next (the level's own textures) loads at full depth.
    EXPECT_EQ(engine::TextureCache::shared().getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWGame>(), nullptr);
}

// These lists depend on nothing but the profile's name, so no scene or fixture is needed. "iphone"
// gets one atlas and one skeleton set; the larger profiles get three atlases but two skeleton
// sets. An empty or unknown name gives empty lists, not a default profile.
TEST(LoadingLists, DependOnTheResourceProfile) {
    using Sets = std::vector<XBWAssets::SkeletonSet>;
    const XBWAssets::SkeletonSet first{"magicforest_skeletons1.png", "magicforest_skeletons1.plist",
                                       "duzur_ozuzor1.xml"};
    const XBWAssets::SkeletonSet second{"magicforest_skeletons2.png", "magicforest_skeletons2.plist",
                                        "duzur_ozuzor2.xml"};
    const std::vector<std::string> all{"magicforest0.plist", "magicforest1.plist", "magicforest2.plist"};
    EXPECT_EQ(XBWAssets::forestAtlases("iphone"), std::vector<std::string>{"magicforest0.plist"});
    EXPECT_EQ(XBWAssets::skeletonSets("iphone"), Sets{first});
    for (const char* profile : {"iphone-hd", "ipad", "ipad-hd"}) {
        EXPECT_EQ(XBWAssets::forestAtlases(profile), all) << profile;
        EXPECT_EQ(XBWAssets::skeletonSets(profile), (Sets{first, second})) << profile;
    }
    EXPECT_TRUE(XBWAssets::forestAtlases("").empty());
    EXPECT_TRUE(XBWAssets::skeletonSets("android").empty());
}

class StoryTest : public MenuTest {
  protected:
    XBWStory* startStory(bool loadAssetsFirst) {
        engine::Scene* scene = XBWStory::scene();
        // The flag is set on the layer between creating the scene and starting it. It decides
        // where the closing touch leads: to XBWAssets when true, straight to XBWGame when false.
        XBWStory::layerOf(scene)->loadAssetsFirst = loadAssetsFirst;
        start(scene);
        return runningLayer<XBWStory>();
    }
};

TEST_F(StoryTest, PicturesFadeInFromTwoSecondsEveryOnePointFourAndTheComicEndsAtTenPointEight) {
    XBWStory* story = startStory(false);
    ASSERT_NE(story, nullptr);
    // An assertion, because the loop below indexes up to picture 8. The first picture is opaque
    // from the start, so the loop begins with the second.
    ASSERT_EQ(story->getFrames().size(), 8u);
    EXPECT_EQ(story->getFrames().at(0)->getOpacity(), 255);
    // Picture k (from 2) starts at 2.0 + 1.4 (k - 2) s and is in 0.4 s later.
    for (int k = 2; k <= 8; ++k) {
        // For picture 8 this is 2.0 + 1.4 * 6 = 10.4 s, so it is fully in at 10.8 s, when the
        // comic ends.
        float fadeStart = 2.0f + 1.4f * static_cast<float>(k - 2);
        engine::Sprite* picture = story->getFrames().at(static_cast<std::size_t>(k - 1));
        // Steps to an absolute frame count, so rounding does not add up from picture to picture.
        // Picture 2 is looked at after 119 frames, one short of its start at 2 s, and again after
        // 146, two past the end of its fade at 2.4 s.
        while (runner->framesRun() < static_cast<unsigned long>(fadeStart * 60 - 1))
            step();
        EXPECT_EQ(picture->getOpacity(), 0) << "picture " << k << " before its fade";
        while (runner->framesRun() < static_cast<unsigned long>((fadeStart + 0.4f) * 60 + 2))
            step();
        EXPECT_EQ(picture->getOpacity(), 255) << "picture " << k << " after its fade";
    }
    EXPECT_EQ(story->getState(), XBWStory::kWaitingForTouch); // 10.8 s have passed
}

TEST_F(StoryTest, TouchesBeforeTheEndAreIgnoredAndOnlyTheFirstAfterLeadsOn) {
    XBWStory* story = startStory(true);
    // The two waits stand on either side of the end at 10.8 s: a touch at 10.7 s must be dropped,
    // not remembered, so at 10.9 s the story is still waiting for one.
    wait(10.7f);
    tap({100, 100});
    EXPECT_EQ(story->getState(), XBWStory::kShowing);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    wait(0.2f);
    EXPECT_EQ(story->getState(), XBWStory::kWaitingForTouch);
    tap({100, 100});
    EXPECT_EQ(story->getState(), XBWStory::kLeaving);
    tap({120, 100}, 2); // during the fade
    finishFade();
    EXPECT_NE(runningLayer<XBWAssets>(), nullptr); // loadAssetsFirst
}

TEST_F(StoryTest, MissingPicturesDoNotHoldTheStoryUpAndItsFramesGoWithIt) {
    // The frame cache is shared, so frames left there by an earlier scene could still be found by
    // name and hide the broken list.
    engine::SpriteFrameCache::shared().removeAllSpriteFrames();
    pictures::writeFile(data.file("comics.plist"), "not a frame list");
    engine::LogCapture log;
    XBWStory* story = startStory(false);
    EXPECT_TRUE(story->getFrames().empty());
    EXPECT_TRUE(log.contains("frame1"));
    // The story's clock does not depend on its pictures: with none loaded it still reaches the
    // waiting state after 10.8 s.
    wait(10.9f);
    EXPECT_EQ(story->getState(), XBWStory::kWaitingForTouch);
    tap({10, 10});
    // The comic loaded at 16 bits; the level's textures load at full depth.
    EXPECT_EQ(engine::TextureCache::shared().getDefaultPixelFormat(), engine::PixelFormat::RGBA8888);
    finishFade();
    EXPECT_NE(runningLayer<vorn::XBWGame>(), nullptr);
}

TEST_F(StoryTest, LeavingTakesTheComicFramesOutOfTheCache) {
    startStory(false);
    // Shows that the frame was in the cache while the story ran, so its absence at the end means
    // it was removed and not that it never loaded.
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("frame8"), nullptr);
    wait(10.9f);
    tap({10, 10});
    finishFade();
    drain();
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("frame8"), nullptr);
}

} // namespace
