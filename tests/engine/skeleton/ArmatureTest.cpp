/*
 * Follows armatures from file to screen: registering skeleton data, building a tree of bones with
 * nested armatures, advancing animations through update, and reading back positions, displays and
 * draw order. The registered data, sprite frames and textures live in process-wide singletons,
 * which the fixture fills before each test and empties afterwards. Tests count time in animation
 * frames and convert it to the seconds that update takes. Log lines are captured where a load or
 * build is expected to go wrong, because the message is part of the checked behaviour.
 */
#include <string>
#include <vector>

#include "fixtures/pictures/PictureWriter.h"
#include "support/EngineTest.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/skeleton/SkeletonXmlReader.h"

using namespace engine;

namespace {

// The managers and caches outlive a test, so TearDown has to empty them. Otherwise an armature
// registered by one test, such as "order" or "loop", would still be there for the next and upset
// the counts.
class ArmatureTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::shared().setResourceRoot(WUMPO_FIXTURES "/skeleton");
        ArmatureDataManager::shared().addArmatureFileInfo("hero.png", "hero.plist", "hero.xml");
    }
    void TearDown() override {
        EngineTest::TearDown();
        ArmatureDataManager::shared().reset();
        SpriteFrameCache::shared().removeAllSpriteFrames();
        TextureCache::shared().reset();
        FileUtils::shared().reset();
    }
    // The frames of 20 per second the fixture plays at.
    static float frames(float count) { return count / 20; }
};

// The small tolerance absorbs float rounding from interpolation and angle work. A failure is
// reported at these lines, not at the caller's.
void expectPoint(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

// SetUp has already registered the trio, so the call in this test is a repeat. It must log
// nothing, and the data pointer must stay the same, which shows that the entry was kept and not
// rebuilt.
TEST_F(ArmatureTest, RegisteringMakesArmaturesAndFramesAvailableOnce) {
    ArmatureDataManager& manager = ArmatureDataManager::shared();
    EXPECT_EQ(manager.armatureCount(), 2u);
    ASSERT_NE(manager.getArmatureData("hero"), nullptr);
    EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName("hero_arm.png"), nullptr);
    const std::size_t frameCount = SpriteFrameCache::shared().frameCount();
    auto before = manager.getArmatureData("hero");

    LogCapture capture;
    manager.addArmatureFileInfo("hero.png", "hero.plist", "hero.xml");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(manager.armatureCount(), 2u);
    EXPECT_EQ(manager.getArmatureData("hero"), before);
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), frameCount);
}

// The picture and plist are the ones already registered, so the single log line is about the XML.
// The hero registered earlier must still build afterwards.
TEST_F(ArmatureTest, MalformedFileIsOneLineAndTheOthersStayUsable) {
    LogCapture capture;
    ArmatureDataManager::shared().addArmatureFileInfo("hero.png", "hero.plist", "broken.xml");
    ASSERT_EQ(capture.count("broken.xml"), 1u);
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(ArmatureDataManager::shared().getArmatureData("broken"), nullptr);
    EXPECT_NE(Armature::create("hero"), nullptr);
}

// A file with nothing to register says so once, by name, instead of a
// "no armature" from whoever asks for one later.
TEST_F(ArmatureTest, EmptyUnparsableOrUnreadableFileIsOneLineNamingIt) {
    pictures::TempFolder folder{"skeleton_files"};
    struct Case {
        const char* name;
        std::string content;
        const char* said;
    };
    const Case cases[] = {
        {"empty.xml", "", "not a valid armature file"},
        {"blank.xml", " \n\t\n", "not a valid armature file"},
        {"cut.xml", "<skeleton><armatures><armature name=\"a\">", "not a valid armature file"},
        {"bare.xml", "<skeleton frameRate=\"20\"/>", "holds no armature"},
        {"unlisted.xml", "<skeleton><armatures/><animations/></skeleton>", "holds no armature"},
    };
    // Each round has its own capture, so a file that logs twice, or not at all, fails under its
    // own name. The path is matched with a trailing space to make sure it appears in full and not
    // as the start of a longer one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::writeFile(folder.file(c.name), c.content);
        LogCapture capture;
        ArmatureDataManager::shared().addArmatureFileInfo("hero.png", "hero.plist", folder.file(c.name));
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(folder.file(c.name) + " ")) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(c.said)) << capture.lines()[0];
    }
    // /dev/zero never reaches an end, so reading it until end of file would not return. The
    // expected message shows it is turned away for its file type.
    LogCapture capture;
    ArmatureDataManager::shared().addArmatureFileInfo("hero.png", "hero.plist", "/dev/zero");
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"ArmatureDataManager: cannot read /dev/zero: not a regular file"});
    // Still the two armatures from SetUp: none of the six files left an entry behind.
    EXPECT_EQ(ArmatureDataManager::shared().armatureCount(), 2u);
}

// The newcomer has the same name but no bones. Comparing pointers proves that the first entry was
// neither replaced nor merged into a new one.
TEST_F(ArmatureTest, SameNameFromAnotherFileKeepsTheFirst) {
    LogCapture capture;
    auto first = ArmatureDataManager::shared().getArmatureData("hand");
    ArmatureData other;
    other.name = "hand";
    ArmatureDataManager::shared().addArmatureData({other}, "other.xml");
    EXPECT_EQ(ArmatureDataManager::shared().getArmatureData("hand"), first);
    EXPECT_EQ(capture.count("hand of other.xml is already registered"), 1u);
}

TEST_F(ArmatureTest, BuildsTheBoneTreeWithNestedArmatureAtRest) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getName(), "hero");
    ASSERT_EQ(hero->getBones().size(), 2u);
    // Bones form the scene tree themselves: the arm is a child node of the body and not of the
    // hero, so it moves with the body. getArmature still leads from any depth to the owner, here
    // the hero.
    Bone* body = hero->getBone("body");
    Bone* arm = hero->getBone("arm");
    ASSERT_TRUE(body && arm);
    EXPECT_EQ(body->getParent(), hero);
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(arm->getParentBone(), body);
    EXPECT_EQ(arm->getArmature(), hero);
    EXPECT_EQ(body->getChildArmature(), nullptr);

    // The arm's rest values: (10, -5) in the file's y-down space, 30 degrees, z 2.
    expectPoint(arm->getPosition(), {10, 5});
    EXPECT_FLOAT_EQ(arm->getRotation(), 30);
    EXPECT_EQ(arm->getZOrder(), 2);

    Armature* hand = arm->getChildArmature();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getName(), "hand");
    EXPECT_EQ(arm->getDisplay(), hand);
    EXPECT_TRUE(hand->isVisible());
    expectPoint(hand->getPosition(), {-2, 3}); // minus the pivot (2, 3 down)
    ASSERT_NE(hand->getBone("finger"), nullptr);
    // Building a nested armature does not start it; it rests until something plays its own
    // animation.
    EXPECT_FALSE(hand->getAnimation()->isPlaying());

    // Display 0 shows, display 1 waits hidden; sprites hang from their top-left corner.
    ASSERT_EQ(body->getDisplayCount(), 2u);
    auto* shown = dynamic_cast<Sprite*>(body->getDisplayAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(body->getDisplayAt(1)->isVisible());
    // With y pointing up, (0, 1) is the top-left corner, which here lies 8 left of and 8 above the
    // bone's origin.
    EXPECT_EQ(shown->getAnchorPoint(), Point(0, 1));
    expectPoint(shown->getPosition(), {-8, 8});
    // A display is a sibling of the bone's child bones, so it carries the bone's z to be sorted
    // among them.
    EXPECT_EQ(shown->getZOrder(), body->getZOrder());
}

TEST_F(ArmatureTest, UnknownOrSelfContainingArmaturesAreLogged) {
    LogCapture capture;
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_EQ(capture.count("no armature nobody"), 1u);

    ArmatureData loop;
    loop.name = "loop";
    // One display for each way to fail: the armature inside itself, which would otherwise build
    // without end, an armature nobody registered, and a picture that has no frame. The flag tells
    // armatures from pictures.
    loop.bones.push_back({"root", "", {}, 0, {{"loop", true}, {"ghost", true}, {"nothing.png", false}}});
    ArmatureDataManager::shared().addArmatureData({loop}, "test");
    Armature* armature = Armature::create("loop");
    ASSERT_NE(armature, nullptr);
    Bone* root = armature->getBone("root");
    // Displays that could not be built still count, so the indices that key frames use for later
    // displays do not shift.
    EXPECT_EQ(root->getDisplayCount(), 3u);
    EXPECT_EQ(root->getDisplay(), nullptr);
    EXPECT_EQ(root->getChildArmature(), nullptr);
    EXPECT_EQ(capture.count("loop would contain itself"), 1u);
    EXPECT_EQ(capture.count("no armature ghost"), 1u);
    EXPECT_EQ(capture.count("nothing.png"), 1u);
}

TEST_F(ArmatureTest, UpdateMovesBonesAndSwitchesDisplays) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    Bone* body = hero->getBone("body");
    hero->getAnimation()->playByIndex(0, 0); // walk, no blend
    // 2.5 frames are 2.5 / 20 = 0.125 seconds. The second key is at frame 5, so the bone is
    // halfway to (10, 20), at (5, 10).
    hero->update(frames(2.5f));              // halfway to the second key frame
    expectPoint(body->getPosition(), {5, 10});
    EXPECT_FLOAT_EQ(body->getRotation(), 45);
    // Position and rotation blend between keys, but the display index does not: it stays at 0
    // until the second key is reached.
    EXPECT_EQ(body->getDisplayIndex(), 0);

    hero->update(frames(2.5f));
    expectPoint(body->getPosition(), {10, 20});
    EXPECT_EQ(body->getDisplayIndex(), 1);
    EXPECT_FALSE(body->getDisplayAt(0)->isVisible());
    EXPECT_TRUE(body->getDisplayAt(1)->isVisible());
    EXPECT_EQ(body->getZOrder(), 3);
    // The sprite must follow the bone's new z, or it would keep its old place among the child
    // bones.
    EXPECT_EQ(body->getDisplayAt(1)->getZOrder(), 3);
    // The arm has no timeline in walk: it stays at rest.
    expectPoint(hero->getBone("arm")->getPosition(), {10, 5});
}

// The pictures in the order they draw, each named by its bone.
void collectDrawOrder(const Node* node, std::vector<std::string>& order) {
    for (const Node* child : node->getChildren()) {
        if (const auto* bone = dynamic_cast<const Bone*>(child)) {
            collectDrawOrder(bone, order);
        } else if (child->isVisible()) {
            order.push_back(static_cast<const Bone*>(node)->getName());
        }
    }
}

std::vector<std::string> drawOrder(const Armature* armature) {
    std::vector<std::string> order;
    collectDrawOrder(armature, order);
    return order;
}

TEST_F(ArmatureTest, EqualZDrawsInFileOrderOnEveryLoop) {
    // "body" comes forward on frames 2 and 3 of each loop; "hand" is its child of the same rest z.
    ArmatureDataManager::shared().addArmatureData(readSkeletonXml(R"(<skeleton frameRate="20"><armatures>
        <armature name="order">
          <b name="body" z="0"><d name="hero_body.png"/></b>
          <b name="arm" z="0"><d name="hero_arm.png"/></b>
          <b name="hand" parent="body" z="0"><d name="hero_arm.png"/></b>
        </armature></armatures>
        <animations><animation name="order"><mov name="sway" dr="4" lp="1">
          <b name="body"><f z="0" dr="2"/><f z="1" dr="2"/></b>
        </mov></animation></animations></skeleton>)",
                                                                  "order.xml"),
                                                  "order.xml");
    Armature* armature = Armature::create("order");
    ASSERT_NE(armature, nullptr);
    // At equal z the body's own picture comes before its child bone, and that whole branch comes
    // before the arm, which follows it in the file.
    const std::vector<std::string> fileOrder{"body", "hand", "arm"};
    EXPECT_EQ(drawOrder(armature), fileOrder);

    armature->getAnimation()->playByIndex(0, 0);
    std::vector<std::vector<std::string>> orders; // at frames 1.5, 3.5, 5.5, 7.5
    // Sampling at half frames stays clear of the key changes at 2 and 4. With a loop of 4 frames,
    // 5.5 and 7.5 fall on 1.5 and 3.5 of the second loop.
    armature->update(frames(1.5f));
    orders.push_back(drawOrder(armature));
    for (int step = 0; step < 3; ++step) {
        armature->update(frames(2));
        orders.push_back(drawOrder(armature));
    }
    EXPECT_EQ(orders[0], fileOrder);
    // At z 1 the body's branch goes behind the arm in the list, and inside it the picture with z 1
    // goes after the hand with z 0.
    EXPECT_EQ(orders[1], (std::vector<std::string>{"arm", "hand", "body"}));
    // Back at z 0 the body must return to its place before the arm. Sorting that merely kept the
    // latest order for equal z would leave it last from the second loop on.
    EXPECT_EQ(orders[2], orders[0]);
    EXPECT_EQ(orders[3], orders[1]);
}

TEST_F(ArmatureTest, NestedArmaturesAdvanceWithTheirHolder) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    Armature* hand = hero->getBone("arm")->getChildArmature();
    hand->getAnimation()->play(0);
    hero->getAnimation()->setSpeedScale(0.5f); // the holder's scale is its own
    // Nothing is played on the hero, yet its update reaches the hand. The hand gets the full 1.5
    // frames, not 0.75, since the hero's scale slows its own animation alone.
    hero->update(frames(1.5f));
    EXPECT_FLOAT_EQ(hand->getAnimation()->getCurrentFrame(), 1.5f);
    EXPECT_FLOAT_EQ(hand->getBone("finger")->getRotation(), -30);
}

TEST_F(ArmatureTest, PlayOnceHidesAndCompletesOnTime) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    int completions = 0;
    hero->getAnimation()->setCompletionCallback([&](const std::string&) { ++completions; });
    hero->getAnimation()->play(1); // jump: 4 raw frames over 8, once, no blend
    // Raw frames are stretched to the playing length: 7 of 8 frames gives 7 * 4 / 8 = 3.5 raw
    // frames, just short of the end.
    hero->update(frames(7));
    EXPECT_FALSE(hero->getAnimation()->isComplete());
    EXPECT_FLOAT_EQ(hero->getAnimation()->getCurrentFrame(), 3.5f);
    Bone* body = hero->getBone("body");
    // The hidden index selects no display, so getDisplay is null although both displays remain
    // attached and can be shown again.
    EXPECT_EQ(body->getDisplayIndex(), kHiddenDisplay);
    EXPECT_EQ(body->getDisplay(), nullptr);
    EXPECT_FALSE(body->getDisplayAt(0)->isVisible());
    EXPECT_FALSE(body->getDisplayAt(1)->isVisible());
    // The eighth frame reaches raw frame 4, which completes the movement and calls back exactly
    // once.
    hero->update(frames(1));
    EXPECT_TRUE(hero->getAnimation()->isComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(hero->getAnimation()->getRawDuration(), 4);
}

TEST_F(ArmatureTest, PosesSetOutsideTheStepShowBeforeDrawing) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play(0);
    hero->getAnimation()->stop();
    hero->getAnimation()->gotoAndPause(5);
    // No update follows the jump to frame 5, so the pose must be in place by the time the visit
    // has run. It is the second key of walk, at (10, 20).
    hero->visit(nullptr);
    expectPoint(hero->getBone("body")->getPosition(), {10, 20});
}

TEST_F(ArmatureTest, OpacityAndColourReachEveryDisplay) {
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    hero->setOpacity(128);
    hero->setColor(Color3B{255, 0, 0});
    // The longest way down: hero, arm bone, nested hand, finger bone, sprite. A link that does not
    // pass opacity and colour on would leave the finger as it was.
    Node* finger = hero->getBone("arm")->getChildArmature()->getBone("finger")->getDisplay();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getDisplayedOpacity(), 128);
    EXPECT_EQ(finger->getDisplayedColor().g, 0);
    // This display is hidden at rest. It must take the opacity anyway, so that it looks right when
    // a key frame switches to it.
    EXPECT_EQ(hero->getBone("body")->getDisplayAt(1)->getDisplayedOpacity(), 128);
}

TEST_F(ArmatureTest, ScheduledArmatureAdvancesAndDrawsItsSprites) {
    // A step of 1/20 second matches the fixture's frame rate, so a step of the director equals one
    // animation frame.
    Headless headless({1.0f / 20, {480, 320}});
    Scene* scene = Scene::create();
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    hero->getAnimation()->playByIndex(0, 0);
    // Here nobody calls update by hand; scheduling the hero is what lets the director's steps
    // advance it. The nested hand needs no schedule, as its holder passes the time on.
    hero->scheduleUpdate();
    headless.director().runWithScene(scene);
    headless.step(3);
    EXPECT_FLOAT_EQ(hero->getAnimation()->getCurrentFrame(), 3); // one frame per step
    // The body and the hand's finger show sprites; the arm's own sprite is its hidden second display.
    EXPECT_EQ(headless.renderQueue().quadCount(), 2u);
}

} // namespace
