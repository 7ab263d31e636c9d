// The shipped data read by the engine as the game reads it, profile by
// profile: the frame lists the loading scene and the menus load, and the
// skeleton sets with every armature the levels play.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/Bone.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// The test parameter: one device set-up. Its name also ends the name of each test run for it, so
// two entries must not share a name.
struct Profile {
    const char* name;
    std::vector<std::string> folders; // the profile's own, as start-up orders them
    float contentScale;
    // False leaves out the second skeleton set and the frame lists magicforest1 and magicforest2;
    // only iphone does without them.
    bool bothSkeletonSets;
};

const Profile kProfiles[] = {
    {"iphone", {"gameassets/small", "iphone", "ui-bgs/iphone"}, 1, false},
    {"iphone-hd", {"iphone-hd", "ui-bgs/iphone-hd", "gameassets/medium"}, 2, true},
    {"ipad", {"ipad", "ui-bgs/iphone-hd", "gameassets/medium"}, 1, true},
    {"ipad-hd", {"ipad-hd", "ui-bgs/ipad-hd", "gameassets/big"}, 2, true},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the bytes of the struct, so it has to stay in the namespace of Profile.
void PrintTo(const Profile& profile, std::ostream* out) { *out << profile.name; }

// Each armature the levels play, with the least duration of its movement 0.
const std::pair<const char*, int> kArmatures[] = {
    {"GFrog", 2}, {"GFrogFly", 2}, {"GLizardAttack", 23}, {"GCatchingFlowerAttack", 11}};

class ShippedDataTest : public EngineTest, public ::testing::WithParamInterface<Profile> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::vector<std::string> paths = GetParam().folders;
        // The common folders go behind the profile's own: a search tries the paths in order, so a
        // file made for the profile wins over one of the same name in a shared folder.
        for (const char* common : {"assets", "assets/bgs", "sounds", "scenes", "sounds/common"})
            paths.push_back(common);
        FileUtils::shared().setResourceRoot(WUMPO_DATA);
        FileUtils::shared().setSearchPaths(paths);
        TextureCache::shared().setContentScaleFactor(GetParam().contentScale);
    }
    // The caches and search paths are singletons that outlive the test; frames left in them would
    // keep the next profile from showing that its own files load.
    void TearDown() override {
        ArmatureDataManager::shared().reset();
        SpriteFrameCache::shared().removeAllSpriteFrames();
        TextureCache::shared().reset();
        FileUtils::shared().reset();
        EngineTest::TearDown();
    }
};

TEST_P(ShippedDataTest, EveryFrameListTheGameLoadsReadsWithoutAFault) {
    std::vector<std::string> lists = {"common.plist",  "bgs/bg0.plist",      "bgs/bg1.plist", "bgs/bg2.plist",
                                      "firefly.plist", "magicforest0.plist", "ui.plist",      "comics.plist"};
    if (GetParam().bothSkeletonSets) lists.insert(lists.end(), {"magicforest1.plist", "magicforest2.plist"});
    // Opened before the first load, so that a line logged for any list fails the comparison with
    // an empty vector below.
    LogCapture capture;
    for (const std::string& list : lists) {
        // Counting around each load ties a failure to its list: one that adds no frame fails here
        // even if it logged nothing.
        std::size_t before = SpriteFrameCache::shared().frameCount();
        SpriteFrameCache::shared().addSpriteFramesWithFile(list);
        EXPECT_GT(SpriteFrameCache::shared().frameCount(), before) << list;
    }
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
    for (const char* frame :
         {"GWumpo_anim0_0015", "GBGLayer3_part2", "firefly_05", "frame8", "GUIButtonPause_anim0_0001"})
        EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName(frame), nullptr) << frame;
}

TEST_P(ShippedDataTest, TheSkeletonSetsGiveEveryArmatureItsPicturesAndMovements) {
    LogCapture capture;
    ArmatureDataManager::shared().addArmatureFileInfo("magicforest_skeletons1.png",
                                                      "magicforest_skeletons1.plist", "duzur_ozuzor1.xml");
    if (GetParam().bothSkeletonSets)
        ArmatureDataManager::shared().addArmatureFileInfo(
            "magicforest_skeletons2.png", "magicforest_skeletons2.plist", "duzur_ozuzor2.xml");
    // All four armatures are asked of every profile, so for iphone the first set alone must supply
    // them.
    for (const auto& [name, frames] : kArmatures) {
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr) << name;
        ASSERT_GE(armature->getAnimation()->getMovementCount(), 1) << name;
        armature->getAnimation()->playByIndex(0, -1, -1, 0, 10000);
        // A lower bound, not an exact length: GLizardAttack passes with 23 or more.
        EXPECT_GE(armature->getAnimation()->getRawDuration(), frames) << name;
        for (Bone* bone : armature->getBones())
            EXPECT_NE(bone->getDisplay(), nullptr) << name << " " << bone->getName();
    }
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShippedDataTest, ::testing::ValuesIn(kProfiles), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest takes only letters, digits and underscores in these names, so iphone-hd becomes
    // iphone_hd.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
