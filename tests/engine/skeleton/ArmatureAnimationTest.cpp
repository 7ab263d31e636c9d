/*
 * Tests the playback clock of a skeleton without nodes or a director. A small armature is built in
 * code, an animation is made over it, and time is fed in through advance; the tests then read the
 * current frame, the flags and the bone poses. Starting a movement may first blend from the
 * present pose, during which the frame stands at 0, and after that the frame runs on to the end or
 * wraps round. Durations count in frames while advance takes seconds, so the frame rate links the
 * two.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/skeleton/ArmatureAnimation.h"

using namespace engine;

namespace {

// The duration is in frames. Everything not given here keeps the defaults of KeyFrame.
KeyFrame key(float x, float duration, int displayIndex = 0) {
    KeyFrame frame;
    frame.values.x = x;
    frame.duration = duration;
    frame.displayIndex = displayIndex;
    return frame;
}

// Ten frames a second, so a step of 0.1 s is one frame. Bone "a" moves so that
// its x equals the frame in "slide"; bone "b" is never animated.
std::shared_ptr<const ArmatureData> slideArmature(bool loop = false) {
    auto data = std::make_shared<ArmatureData>();
    data->name = "slider";
    data->frameRate = 10;
    data->bones.push_back({"a", "", {}, 0, {}});
    // Child of "a", and resting at x 100 so that it can be told from the animated bone at a
    // glance.
    BoneData b{"b", "a", {}, 0, {}};
    b.rest.x = 100;
    data->bones.push_back(b);

    MovementData slide;
    slide.name = "slide";
    slide.duration = 10;
    slide.loop = loop;
    // The first key lasts 10 frames on the way from x 0 to x 10, one unit a frame. The second is
    // reached at frame 10, exactly the movement's duration.
    slide.timelines.push_back({"a", {key(0, 10), key(10, 1)}});
    data->movements.push_back(slide);

    MovementData rest;
    rest.name = "rest";
    rest.duration = 6;
    // Length in frames of the blend into this movement when the caller names none.
    rest.durationTo = 4;
    rest.loop = true;
    // A single key holds x at 50 throughout, so a blend towards it has a fixed target. It also
    // selects display 1 instead of 0.
    rest.timelines.push_back({"a", {key(50, 6, 1)}});
    data->movements.push_back(rest);
    return data;
}

// Seconds in one frame at the armature's rate of 10.
constexpr float kFrame = 0.1f;

void steps(ArmatureAnimation& animation, int count) {
    for (int i = 0; i < count; ++i)
        animation.advance(kFrame);
}

float xOf(const ArmatureAnimation& animation, std::size_t bone = 0) {
    return animation.poses()[bone].values.x;
}

TEST(ArmatureAnimation, StartsAtRestAndInterpolatesKeyFrames) {
    ArmatureAnimation animation(slideArmature());
    EXPECT_EQ(animation.getMovementCount(), 2);
    // Before the first play there is no current movement: the index is -1, the duration 0, and the
    // bones show their rest values.
    EXPECT_EQ(animation.getCurrentMovementIndex(), -1);
    EXPECT_EQ(animation.getRawDuration(), 0);
    EXPECT_FLOAT_EQ(xOf(animation, 1), 100);
    animation.play(0);
    steps(animation, 5);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 5);
    EXPECT_FLOAT_EQ(xOf(animation), 5);
    EXPECT_FLOAT_EQ(xOf(animation, 1), 100); // no timeline: stays at rest
    EXPECT_EQ(animation.getRawDuration(), 10);
    EXPECT_EQ(animation.getCurrentMovementName(), "slide");
}

TEST(ArmatureAnimation, LoopModesAndTheMomentOfCompletion) {
    struct Case {
        bool movementLoops;
        int loopArgument;
        bool loops;
    };
    // A loop argument of -1 keeps the movement's own setting, while 1 and 0 override it in either
    // direction.
    for (Case c :
         {Case{false, -1, false}, Case{true, -1, true}, Case{false, 1, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "movement loops " << c.movementLoops << ", loop " << c.loopArgument);
        ArmatureAnimation animation(slideArmature(c.movementLoops));
        int completions = 0;
        animation.setCompletionCallback([&](const std::string& movement) {
            EXPECT_EQ(movement, "slide");
            ++completions;
        });
        animation.playByIndex(0, -1, -1, c.loopArgument);
        // One frame short of the end, where nothing may have completed yet; the tenth step
        // decides.
        steps(animation, 9);
        EXPECT_TRUE(animation.isPlaying());
        EXPECT_FALSE(animation.isComplete());
        EXPECT_EQ(completions, 0);
        steps(animation, 1);
        if (c.loops) {
            EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 0);
            EXPECT_TRUE(animation.isPlaying());
            steps(animation, 12);
            // Twelve frames over a length of 10 leave 2. Passing the end on a loop is not a
            // completion, so the callback stays silent.
            EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 2);
            EXPECT_FALSE(animation.isComplete());
            EXPECT_EQ(completions, 0);
        } else {
            EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 10);
            EXPECT_FLOAT_EQ(xOf(animation), 10); // the final pose is set
            EXPECT_FALSE(animation.isPlaying());
            EXPECT_TRUE(animation.isComplete());
            EXPECT_EQ(completions, 1);
            steps(animation, 5);
            EXPECT_EQ(completions, 1); // once only
            EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 10);
        }
    }
}

TEST(ArmatureAnimation, CompletionCallbackMayStartTheNextMovement) {
    ArmatureAnimation animation(slideArmature());
    // Runs inside the advance that finishes "slide". The old movement has to be fully settled
    // before the call, or its completed state would overwrite that of the movement started here.
    animation.setCompletionCallback([&](const std::string&) { animation.playByIndex(1, 0); });
    animation.play(0);
    steps(animation, 10);
    EXPECT_EQ(animation.getCurrentMovementIndex(), 1);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FALSE(animation.isComplete());
    EXPECT_FLOAT_EQ(xOf(animation), 50);
}

TEST(ArmatureAnimation, TransitionBlendsFromTheCurrentPose) {
    ArmatureAnimation animation(slideArmature());
    animation.play(0);
    steps(animation, 10); // bone a at x 10
    animation.play(1);    // its own transition: 4 frames
    // Starting the blend must not make the bone jump: it still shows the pose it had when play was
    // called.
    EXPECT_FLOAT_EQ(xOf(animation), 10);
    EXPECT_EQ(animation.poses()[0].displayIndex, 1); // the new display shows at once
    steps(animation, 2);
    EXPECT_FLOAT_EQ(xOf(animation), 30); // halfway from 10 to 50
    // The movement's own frame waits at 0 until the blend is over; playback counts as running all
    // the same.
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 0);
    EXPECT_TRUE(animation.isPlaying());
    steps(animation, 2);
    EXPECT_FLOAT_EQ(xOf(animation), 50);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 0);
    steps(animation, 1);
    // The blend used up exactly 4 steps, so this fifth one is the first to move the movement
    // itself.
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 1);
    EXPECT_FLOAT_EQ(xOf(animation, 1), 100);
}

TEST(ArmatureAnimation, TransitionArgumentOverridesTheMovements) {
    ArmatureAnimation animation(slideArmature());
    animation.play(0);
    steps(animation, 10);
    // A transition of 0 skips the movement's own 4 frames and sets the new pose at once.
    animation.playByIndex(1, 0);
    EXPECT_FLOAT_EQ(xOf(animation), 50);
    animation.playByIndex(0, 2);
    animation.advance(kFrame);
    // Halfway through a 2-frame blend from 50 back to 0.
    EXPECT_FLOAT_EQ(xOf(animation), 25);
    // The rest of a step that ends the blend plays the movement.
    animation.advance(kFrame * 1.5f);
    // One frame of the blend was left, so of the 1.5 frames given, 0.5 goes to the movement.
    // Dropping the rest would make playback depend on the step size.
    EXPECT_NEAR(animation.getCurrentFrame(), 0.5f, 1e-5);
}

TEST(ArmatureAnimation, SpeedScaleAndTweenDurationSetThePace) {
    struct Case {
        float speedScale;
        int durationTween;
        float seconds;
        float frame;
    };
    for (Case c : {Case{1, -1, 0.4f, 4}, Case{0.5f, -1, 0.4f, 2}, Case{0.43f, -1, 1.0f, 4.3f},
                   Case{1, 20, 0.4f, 2}, Case{2, 5, 0.2f, 8}, Case{-1, -1, 0.4f, 0}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speedScale << ", tween " << c.durationTween);
        ArmatureAnimation animation(slideArmature());
        animation.setSpeedScale(c.speedScale);
        animation.playByIndex(0, 0, c.durationTween);
        animation.advance(c.seconds);
        // Frames are seconds x 10 x speed x 10 / tween. With speed 2 and tween 5, 0.2 s gives 2 x
        // 2 x 2 = 8. A negative speed holds the frame at 0 instead of running backwards.
        EXPECT_NEAR(animation.getCurrentFrame(), c.frame, 1e-5);
        // Stretching changes the pace, not the length the movement reports.
        EXPECT_EQ(animation.getRawDuration(), 10);
    }
}

TEST(ArmatureAnimation, MovementTweenDurationStretchesItUnlessTheCallerSaysOtherwise) {
    // The shared data is const, so a copy is made for the test to alter.
    auto data = std::make_shared<ArmatureData>(*slideArmature());
    data->movements[0].durationTween = 40;
    // 8 frames played: stretched over 40 by the movement's own (any negative
    // argument), over 20 by the argument 20, and not at all by 0.
    for (auto [durationTween, frame] :
         {std::pair{-1, 2.0f}, std::pair{-7, 2.0f}, std::pair{20, 4.0f}, std::pair{0, 8.0f}}) {
        SCOPED_TRACE(durationTween);
        ArmatureAnimation animation(data);
        animation.playByIndex(0, 0, durationTween);
        steps(animation, 8);
        // 8 x 10 / 40 = 2 and 8 x 10 / 20 = 4. The pose follows the stretched frame, so x equals
        // it.
        EXPECT_NEAR(animation.getCurrentFrame(), frame, 1e-4);
        EXPECT_NEAR(xOf(animation), frame, 1e-4);
    }
}

TEST(ArmatureAnimation, EasingArgumentAppliesToKeyFramesWithoutTheirOwn) {
    auto data = std::make_shared<ArmatureData>(*slideArmature());
    data->movements[0].easing = -1.0f;
    // Halfway through the key, an easing of -1 gives a quarter of the way, 1 gives three quarters
    // and 0 stays linear. The argument 10000 leaves the movement's own easing in force.
    for (auto [argument, x] : {std::pair{10000, 2.5f}, std::pair{1, 7.5f}, std::pair{0, 5.0f}}) {
        SCOPED_TRACE(argument);
        ArmatureAnimation animation(data);
        animation.playByIndex(0, 0, -1, -1, argument);
        steps(animation, 5);
        EXPECT_FLOAT_EQ(xOf(animation), x);
    }
}

TEST(ArmatureAnimation, GotoAndStop) {
    LogCapture capture;
    ArmatureAnimation animation(slideArmature());
    animation.gotoAndPause(3); // nothing to go into yet
    // The line names the armature, and the frame stays where it was.
    EXPECT_EQ(capture.count("slider"), 1u);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 0);

    animation.play(1);
    steps(animation, 1); // inside the blend
    animation.play(0);
    animation.gotoAndPause(3); // ends the blend
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 3);
    // With a blend still active x would lie between the old pose and 3.
    EXPECT_FLOAT_EQ(xOf(animation), 3);
    EXPECT_FALSE(animation.isPlaying());
    steps(animation, 3);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 3);

    animation.gotoAndPlay(7);
    steps(animation, 1);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 8);
    EXPECT_FLOAT_EQ(xOf(animation), 8);
    animation.stop();
    steps(animation, 1);
    EXPECT_FLOAT_EQ(xOf(animation), 8); // stop keeps the pose
    EXPECT_FALSE(animation.isPlaying());

    // A target beyond the end is clamped to the duration, 10.
    animation.gotoAndPause(50);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 10);
}

TEST(ArmatureAnimation, UnknownMovementIsALogLineAndChangesNothing) {
    LogCapture capture;
    ArmatureAnimation animation(slideArmature());
    animation.play(0);
    steps(animation, 2);
    animation.play(2);
    animation.play(-1);
    animation.playByName("fly");
    // Index 2 is one past the two movements, -1 lies below them, and the name is unknown. All
    // three are refused without disturbing the movement in progress.
    EXPECT_EQ(capture.count("slider has no movement"), 3u);
    EXPECT_EQ(animation.getCurrentMovementIndex(), 0);
    EXPECT_FLOAT_EQ(animation.getCurrentFrame(), 2);
    animation.playByName("rest");
    EXPECT_EQ(animation.getCurrentMovementIndex(), 1);
}

TEST(ArmatureAnimation, MovementsBuiltShorterThanAFrameLastOne) {
    auto data = std::make_shared<ArmatureData>(*slideArmature(true));
    // A looping movement of length 0 would leave nothing to wrap the frame by, so the length is
    // raised to 1.
    data->movements[0].duration = 0;
    ArmatureAnimation animation(data);
    animation.play(0);
    animation.advance(kFrame * 2.5f);
    EXPECT_EQ(animation.getRawDuration(), 1);
    // 2.5 frames over a length of 1 wrap twice and leave 0.5.
    EXPECT_NEAR(animation.getCurrentFrame(), 0.5f, 1e-5);
}

} // namespace
