/*
 * Drives a display that hosts an engine skeleton with nested skeletons and checks how the two keep
 * in step. The fixture registers the frame list and the skeleton data, then builds "frog" from
 * them, so a test starts with a stopped skeleton. Playback is advanced by hand through update(),
 * which makes the number of updates until the call-back an exact measure of playing speed. The
 * later tests exchange or drop the skeleton and look at what stays attached to the display.
 */
#include "DisplayTest.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Armature.h"

using engine::Armature;
using vorn::XBMovicDisplay;

namespace {

// The fixture plays at 20 frames a second; hosted at speed 0.43 an update of
// 0.05 s moves a skeleton by 0.43 frames. Nested skeletons play at 1 frame
// an update.
constexpr float kDt = 0.05f;

class SkeletonDisplayTest : public DisplayTest {
  protected:
    // The frame list has to be written before addArmatureFileInfo names it, and the skeleton data
    // has to be registered before setAsSkeleton looks up "frog". The fatal assertion ends the
    // set-up early when the armature is missing, as the tests dereference it without a check.
    void SetUp() override {
        DisplayTest::SetUp();
        write("frogs.plist", pictures::frameListPlist(
                                 {{"frog_body.png", 0, 0, 2, 2}, {"frog_tongue.png", 2, 0}}, "sheet.png"));
        engine::ArmatureDataManager::shared().addArmatureFileInfo("sheet.png", "frogs.plist", "frogs.xml");
        frog = XBMovicDisplay::create();
        frog->setAsSkeleton("frog", 0.5f);
        ASSERT_NE(frog->getArmature(), nullptr);
    }
    static Armature* nested(Armature* skeleton, const char* bone) {
        return skeleton->getBone(bone)->getChildArmature();
    }
    // Both helpers walk the bones again on each call, so after a swap they give the nested
    // skeletons of the current armature and not stale pointers.
    Armature* tongue() const { return nested(frog->getArmature(), "tongue"); }
    Armature* tip() const { return nested(tongue(), "tip"); }
    // Updates until the call-back runs (at most limit updates); the number
    // of the update that ran it, or 0.
    int updatesUntilCallback(int limit) {
        int update = 0, calledAt = 0;
        // The state has to be back at 0 before the call-back runs, so that a call-back may start a
        // new play without it being overwritten.
        frog->setCallback([&](XBMovicDisplay* d) {
            EXPECT_EQ(d->getState(), 0);
            if (!calledAt) calledAt = update;
        });
        // The loop counter is raised once more after the update that called back, which is why the
        // number is kept in calledAt and not read from the counter.
        for (update = 1; update <= limit && !calledAt; ++update)
            frog->update(kDt);
        return calledAt;
    }

    XBMovicDisplay* frog = nullptr;
};

TEST_F(SkeletonDisplayTest, NewSkeletonRestsOnFrameZeroOfMovementZero) {
    Armature* skeleton = frog->getArmature();
    EXPECT_TRUE(frog->isSkeleton());
    EXPECT_EQ(skeleton->getName(), "frog");
    EXPECT_EQ(skeleton->getParent(), frog);
    EXPECT_FLOAT_EQ(skeleton->getAnimation()->getSpeedScale(), 0.43f);
    EXPECT_EQ(skeleton->getAnimation()->getCurrentMovementIndex(), 0);
    EXPECT_EQ(frog->getAnimationName(), "idle");
    EXPECT_FALSE(skeleton->getAnimation()->isPlaying());
    EXPECT_FALSE(frog->isPlaying());
    EXPECT_EQ(frog->curFrame(), 0);
    EXPECT_EQ(frog->totalFrames(), 10);
    // An update on a resting skeleton must not move it: without the stop it would stand at 0.43
    // here.
    frog->update(kDt);
    EXPECT_FLOAT_EQ(skeleton->getAnimation()->getCurrentFrame(), 0);
}

TEST_F(SkeletonDisplayTest, OnlyTheDirectlyNestedSkeletonsAreScaled) {
    EXPECT_FLOAT_EQ(frog->getArmature()->getScaleX(), 1);
    // The factor 0.5 given to setAsSkeleton lands on the tongue alone. The tip hangs below the
    // tongue and keeps its own scale of 1, since scaling it as well would shrink it twice, to
    // 0.25.
    EXPECT_FLOAT_EQ(tongue()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(tongue()->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(tip()->getScaleX(), 1);
}

TEST_F(SkeletonDisplayTest, OncePlayCallsBackOnTheUpdateThatCompletesIt) {
    frog->playAnimByID(1, false, 0); // "croak": 4 frames
    EXPECT_EQ(frog->getState(), XBMovicDisplay::kOnce);
    EXPECT_TRUE(frog->isPlaying());
    EXPECT_EQ(frog->totalFrames(), 4);
    // 10 x 0.43 frames reach 4: the skeleton is advanced before its
    // completion is looked at, so the call-back comes in that same update.
    EXPECT_EQ(updatesUntilCallback(20), 10);
    // Nine updates reach 3.87 and the tenth 4.30, past the 4 frames of the movement. The reported
    // frame is then 4, equal to the total.
    EXPECT_FALSE(frog->isPlaying());
    EXPECT_EQ(frog->curFrame(), 4);
}

TEST_F(SkeletonDisplayTest, LoopingPlayKeepsTheStateAndNeverCallsBack) {
    frog->playAnimByID(0, true, 0); // "idle": 10 frames, looped
    // A looping play leaves the state at stopped while isPlaying() is true, so the state alone
    // does not tell whether a skeleton is moving.
    EXPECT_EQ(frog->getState(), XBMovicDisplay::kStopped);
    EXPECT_TRUE(frog->isPlaying());
    EXPECT_EQ(updatesUntilCallback(30), 0);
    EXPECT_EQ(frog->curFrame(), 2); // 12.9 frames, wrapped round
    EXPECT_TRUE(frog->isPlaying());
}

TEST_F(SkeletonDisplayTest, PlayFromStopsTheSkeletonAtTheTargetFrameWithTheCallback) {
    frog->playFrom(2, 0, 3); // "jump": 20 frames, played once
    EXPECT_EQ(frog->getState(), XBMovicDisplay::kToTarget);
    EXPECT_EQ(frog->getAnimationName(), "jump");
    // Six updates give 2.58, still short of frame 3. The seventh passes it, and the skeleton stays
    // at 3.01 and is not set back to the exact target.
    EXPECT_EQ(updatesUntilCallback(20), 7); // 7 x 0.43 = 3.01
    EXPECT_FALSE(frog->isPlaying());
    float stoppedAt = frog->getArmature()->getAnimation()->getCurrentFrame();
    EXPECT_NEAR(stoppedAt, 3.01f, 1e-4);
    frog->update(kDt);
    EXPECT_FLOAT_EQ(frog->getArmature()->getAnimation()->getCurrentFrame(), stoppedAt);
}

TEST_F(SkeletonDisplayTest, PlayBackOnlyCountsTheDisplaysFrameDown) {
    // Backward play takes one whole frame an update, independent of the 0.43 that governs forward
    // play of the skeleton.
    frog->gotoAndStop(3);
    frog->playBack();
    EXPECT_EQ(updatesUntilCallback(10), 4); // 2, 1, 0, then done
    EXPECT_FALSE(frog->getArmature()->getAnimation()->isPlaying());
}

TEST_F(SkeletonDisplayTest, StopEndsTheDisplaysPlayWithoutACallback) {
    frog->playAnimByID(1, false, 0);
    frog->update(kDt);
    frog->stop();
    EXPECT_EQ(frog->getState(), XBMovicDisplay::kStopped);
    // One update has used 0.43 of the 4 frames, so nine more would complete the movement. Twenty
    // updates without a call-back therefore show that the play was ended and not merely delayed.
    EXPECT_EQ(updatesUntilCallback(20), 0);
}

TEST_F(SkeletonDisplayTest, EveryPlayRestartsTheNestedSkeletons) {
    EXPECT_FALSE(tongue()->getAnimation()->isPlaying());
    frog->playAnimByID(1, false, 0);
    EXPECT_TRUE(tongue()->getAnimation()->isPlaying());
    EXPECT_TRUE(tip()->getAnimation()->isPlaying());
    // Twelve updates let the nested skeletons run to completion, so the second play below has to
    // restart finished animations and not just continue running ones.
    for (int i = 0; i < 12; ++i)
        frog->update(kDt);
    EXPECT_TRUE(tongue()->getAnimation()->isComplete());
    EXPECT_TRUE(tip()->getAnimation()->isComplete());

    frog->playAnimByID(1, false, 0);
    for (Armature* restarted : {tongue(), tip()}) {
        SCOPED_TRACE(restarted->getName());
        EXPECT_TRUE(restarted->getAnimation()->isPlaying());
        EXPECT_FALSE(restarted->getAnimation()->isComplete());
        EXPECT_FLOAT_EQ(restarted->getAnimation()->getCurrentFrame(), 0);
    }
}

TEST_F(SkeletonDisplayTest, SkeletonsSwapOnOneDisplay) {
    // Holding the first armature keeps it alive after the display lets go of it. Its parent can
    // then be read, and its address cannot be reused, which the final comparison depends on.
    engine::Ptr<Armature> first = frog->getArmature();
    frog->setAsSkeleton("frogfly", 1);
    EXPECT_EQ(first->getParent(), nullptr);
    // A single child shows that the old skeleton was detached and not left under the new one.
    ASSERT_EQ(frog->getChildren().size(), 1u);
    EXPECT_EQ(frog->getChildren().front(), frog->getArmature());
    EXPECT_EQ(frog->getArmature()->getName(), "frogfly");
    EXPECT_FLOAT_EQ(frog->getArmature()->getAnimation()->getSpeedScale(), 0.43f);
    EXPECT_EQ(frog->totalFrames(), 6);

    frog->setAsSkeleton("frog", 0.5f);
    EXPECT_EQ(frog->getChildren().size(), 1u);
    EXPECT_EQ(frog->getArmature()->getName(), "frog");
    EXPECT_NE(frog->getArmature(), first.get());
}

TEST_F(SkeletonDisplayTest, MainDisplayDropsTheSkeleton) {
    loadAtlas("still.plist", {"pad.png"});
    frog->setMainDisplay("pad.png", false);
    EXPECT_FALSE(frog->isSkeleton());
    EXPECT_EQ(frog->getArmature(), nullptr);
    EXPECT_TRUE(frog->getChildren().empty());
    EXPECT_EQ(frog->totalFrames(), 1);
}

TEST_F(SkeletonDisplayTest, ContentVisibilityLeavesTheDisplayItself) {
    frog->setContentVisible(false);
    EXPECT_FALSE(frog->getArmature()->isVisible());
    EXPECT_TRUE(frog->isVisible());
    frog->setContentVisible(true);
    EXPECT_TRUE(frog->getArmature()->isVisible());
}

TEST_F(SkeletonDisplayTest, UnknownSkeletonLeavesAnEmptySkeletonDisplay) {
    engine::LogCapture log;
    frog->setAsSkeleton("toad", 1);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(frog->getArmature(), nullptr);
    EXPECT_TRUE(frog->getChildren().empty());
    // With no armature, playing and updating must do nothing and must not crash.
    frog->playAnimByID(0, false, 0);
    frog->update(kDt);
    EXPECT_FALSE(frog->isPlaying());
    EXPECT_EQ(frog->totalFrames(), 0);
}

} // namespace
