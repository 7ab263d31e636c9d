/*
 * Runs displays through a whole field instead of on their own. An atlas and an armature file are
 * loaded into the shared caches, a scene file then builds objects whose displays draw on them, and
 * onEnterFrame() steps the result. The tests look at how the scene's displays are set up, how
 * frame time reaches them and when a one-shot display is dropped.
 */
#include "DisplayTest.h"
#include "engine/skeleton/Armature.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/screen/XBScreen.h"

using vorn::XBMovicDisplay;

namespace {

// Displays built from a scene file and stepped by the field's frame.
class FieldDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Three blink frames and three single pictures take texels 0 to 5 of the sheet.
        // loadAtlas() also writes scene.plist, which the armature file info names, and the scene
        // comes last because its displays need both.
        std::vector<std::string> keys = animationKeys("blink", 0, 3);
        keys.push_back("rock.png");
        keys.push_back("frog_body.png");
        keys.push_back("frog_tongue.png");
        loadAtlas("scene.plist", keys);
        engine::ArmatureDataManager::shared().addArmatureFileInfo("sheet.png", "scene.plist", "frogs.xml");
        field = vorn::XBGameField::create();
        field->loadSceneWithFile(std::string("display_scene.xml"));
    }
    void TearDown() override {
        // Lets go of the field while the caches its displays were built from are still filled; the
        // base class empties them.
        field.reset();
        DisplayTest::TearDown();
    }
    XBMovicDisplay* displayOf(const char* uid) const { return field->findObjectByUID(uid)->getMDisplay(); }

    engine::Ptr<vorn::XBGameField> field;
};

TEST_F(FieldDisplayTest, DisplayElementsBuildStoppedDisplaysOnTheirLayers) {
    vorn::XBScreen* screen = field->getScreen();
    XBMovicDisplay* frog = displayOf("frog");
    ASSERT_NE(frog->getArmature(), nullptr);
    EXPECT_EQ(frog->getArmature()->getName(), "frog");
    EXPECT_FLOAT_EQ(frog->getArmature()->getBone("tongue")->getChildArmature()->getScaleX(), 0.5f);
    EXPECT_EQ(frog->getParent(), screen->getGameLayer());
    EXPECT_EQ(frog->getZOrder(), 4);
    EXPECT_FALSE(frog->isPlaying());

    XBMovicDisplay* lamp = displayOf("lamp");
    EXPECT_TRUE(lamp->isAnimation());
    EXPECT_EQ(lamp->getAnimationName(), "blink_anim0_");
    EXPECT_EQ(lamp->getParent(), screen->getTopLayer());
    EXPECT_EQ(lamp->getState(), 0);
    EXPECT_EQ(shownFrame(lamp), 0);

    XBMovicDisplay* rock = displayOf("rock");
    EXPECT_FALSE(rock->isAnimation());
    EXPECT_EQ(rock->getAnimationName(), "rock.png");
    // Drawn below the frog: layer 2 before layer 4 on the game layer.
    EXPECT_EQ(screen->getGameLayer()->getChildren().front(), rock);
}

TEST_F(FieldDisplayTest, FieldStepsObjectDisplaysWithTheClampedFrameTime) {
    XBMovicDisplay* frog = displayOf("frog");
    int update = 0, calledAt = 0;
    frog->setCallback([&](XBMovicDisplay*) { calledAt = update; });
    frog->playAnimByID(1, false, 0); // 4 frames at 20 x 0.43 a second
    // Playback needs 4 / 0.2867 = 13.95 updates, so it ends in the 14th. With the unclamped 0.1 s
    // an update would advance 0.86 frames and the callback would come in the 5th. The loop stops
    // once calledAt is set, and 20 bounds it if the callback stays out.
    for (update = 1; update <= 20 && !calledAt; ++update)
        field->onEnterFrame(0.1f); // counted as 0.033333 s: 0.2867 frames
    EXPECT_EQ(calledAt, 14);
}

TEST_F(FieldDisplayTest, OneShotAnimationLeavesTheFieldWhenItsPlayEnds) {
    XBMovicDisplay* spark = field->addAnimation("blink", 3);
    spark->playAnimByID(0, false, 0);
    // Keeps the display alive for the checks made after the field has dropped it.
    engine::Ptr<XBMovicDisplay> keep = spark;
    // At 60 updates a second the three frames last three updates each.
    for (int update = 1; update < 9; ++update)
        field->onEnterFrame(1.0f / 60);
    // Eight updates advance 8 / 3 = 2.67 frames, which still shows frame 2; the ninth reaches 3
    // and ends the play.
    EXPECT_TRUE(field->getMovics().contains(spark));
    EXPECT_EQ(shownFrame(spark), 2);
    field->onEnterFrame(1.0f / 60);
    EXPECT_FALSE(field->getMovics().contains(spark));
    EXPECT_EQ(spark->getParent(), nullptr);
}

} // namespace
