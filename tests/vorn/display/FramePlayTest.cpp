/*
 * Steps frame animations by hand and checks which frame is shown, when the end call-back runs and
 * what state the display is left in. A play method sets the state, and each update adds time to a
 * frame clock and moves at most one frame once the clock is full. When a play ends, the display is
 * stopped first, then the call-back runs, and only then does a rewinding play go back to frame 0.
 * Later tests rely on that order, since a call-back may start another play or free the display.
 */
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "DisplayTest.h"
#include "engine/core/Log.h"

using testing::ElementsAreArray;
using vorn::XBMovicDisplay;

namespace {

// "blink" has a 3-frame animation 0 and a 1-frame animation 1; "count" a
// 6-frame animation 0.
class FramePlayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        std::vector<std::string> keys = animationKeys("blink", 0, 3);
        keys.push_back("blink_anim1_0000");
        for (const std::string& key : animationKeys("count", 0, 6))
            keys.push_back(key);
        loadAtlas("frames.plist", keys);
    }
    XBMovicDisplay* display(const char* asset) {
        XBMovicDisplay* shown = XBMovicDisplay::create();
        shown->setMainDisplay(asset, true);
        return shown;
    }
};

// What the call-back saw when it ran.
struct CallbackSeen {
    int update = 0; // 1-based; 0: never called
    int calls = 0;
    int state = -1;
    int frame = -1;
};

struct PlayCase {
    const char* name;
    const char* asset;
    std::function<void(XBMovicDisplay*)> start;
    std::vector<int> shownAfterEachUpdate;
    int callbackAfterUpdate; // 0: no call-back
    int frameInCallback;
    int stateAtEnd;
};

TEST_F(FramePlayTest, EveryPlayStateStepsItsFramesAndCallsBackOnItsLastStep) {
    // The kinds of play end at different moments. A play through the whole animation ends one
    // update after its last frame appears: on "blink", updates 1 and 2 show frames 1 and 2, and
    // update 3 calls back. playBack does the same at frame 0. playFrom ends in the very update
    // that reaches its target, so 2 to 5 calls back on update 3, with frame 5 shown. Equal ends
    // count as backwards and take one step first, so 3 to 3 stops on frame 2.
    const PlayCase cases[] = {
        {"once, rewinding", "blink", [](XBMovicDisplay* d) { d->play(false, true); }, {1, 2, 0, 0}, 3, 2, 0},
        {"once", "blink", [](XBMovicDisplay* d) { d->play(false, false); }, {1, 2, 2, 2}, 3, 2, 0},
        {"looping",
         "blink",
         [](XBMovicDisplay* d) { d->play(true, false); },
         {1, 2, 0, 1, 2, 0, 1},
         0,
         -1,
         1},
        {"by id, rewind 1",
         "blink",
         [](XBMovicDisplay* d) { d->playAnimByID(0, false, 1); },
         {1, 2, 0},
         3,
         2,
         0},
        // Any rewind other than 1 plays once without showing frame 0 again.
        {"by id, rewind 2",
         "blink",
         [](XBMovicDisplay* d) { d->playAnimByID(0, false, 2); },
         {1, 2, 2},
         3,
         2,
         0},
        {"by id, looping",
         "blink",
         [](XBMovicDisplay* d) { d->playAnimByID(0, true, 1); },
         {1, 2, 0, 1},
         0,
         -1,
         1},
        {"from 2 to 5", "count", [](XBMovicDisplay* d) { d->playFrom(2, 5); }, {3, 4, 5, 5}, 3, 5, 0},
        {"from 5 to 2", "count", [](XBMovicDisplay* d) { d->playFrom(5, 2); }, {4, 3, 2, 2}, 3, 2, 0},
        {"from 3 to 3", "count", [](XBMovicDisplay* d) { d->playFrom(3, 3); }, {2, 2}, 1, 2, 0},
        {"from by id", "count", [](XBMovicDisplay* d) { d->playFrom(0, 1, 3); }, {2, 3, 3}, 2, 3, 0},
        {"back from 2",
         "blink",
         [](XBMovicDisplay* d) {
             // playBack runs from the frame now shown, so the display has to be moved off frame 0
             // first.
             d->gotoAndStop(2);
             d->playBack();
         },
         {1, 0, 0, 0},
         3,
         0,
         0},
        {"back from 0", "blink", [](XBMovicDisplay* d) { d->playBack(); }, {0, 0}, 1, 0, 0},
        {"stopped", "blink", [](XBMovicDisplay* d) { d->gotoAndStop(1); }, {1, 1}, 0, -1, 0},
        {"stopped by id", "blink", [](XBMovicDisplay* d) { d->gotoAndStopByID(0, 2); }, {2, 2}, 0, -1, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        XBMovicDisplay* shown = display(c.asset);
        CallbackSeen seen;
        int update = 0;
        // Set before the play starts, so that a call made by the start itself would be caught,
        // with update still 0.
        shown->setCallback([&](XBMovicDisplay* d) {
            // Only the first call is recorded; later ones just raise the count, which the check
            // below limits to 1.
            if (++seen.calls == 1) seen = {update, 1, d->getState(), shownFrame(d)};
        });
        c.start(shown);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.shownAfterEachUpdate.size(); ++i) {
            ++update;
            shown->update(0.05f); // 1.25 frames of time: a frame is due every update
            frames.push_back(shownFrame(shown));
            EXPECT_EQ(shown->curFrame(), frames.back());
        }
        EXPECT_THAT(frames, ElementsAreArray(c.shownAfterEachUpdate));
        EXPECT_EQ(seen.update, c.callbackAfterUpdate);
        EXPECT_LE(seen.calls, 1);
        if (c.callbackAfterUpdate) {
            // Stopped already, the last frame of the play still shown.
            EXPECT_EQ(seen.state, 0);
        }
        EXPECT_EQ(seen.frame, c.frameInCallback);
        EXPECT_EQ(shown->getState(), c.stateAtEnd);
        EXPECT_EQ(shown->isPlaying(), c.stateAtEnd != 0);
    }
}

TEST_F(FramePlayTest, OncePlayRewindsOnlyAfterTheCallback) {
    XBMovicDisplay* shown = display("blink");
    int frameInCallback = -1;
    shown->setCallback([&](XBMovicDisplay* d) { frameInCallback = shownFrame(d); });
    shown->play(false, true);
    for (int i = 0; i < 3; ++i)
        shown->update(0.05f);
    EXPECT_EQ(frameInCallback, 2);
    EXPECT_EQ(shownFrame(shown), 0);
}

TEST_F(FramePlayTest, CallbackMayStartAnotherPlayOnTheSameDisplay) {
    XBMovicDisplay* shown = display("blink");
    // The third update ends the first play and starts this one. The state must still be looping
    // afterwards, so the step may not mark the display as stopped once the call-back has returned.
    shown->setCallback([](XBMovicDisplay* d) { d->playAnimByID(1, true, 0); });
    shown->play(false, false);
    for (int i = 0; i < 3; ++i)
        shown->update(0.05f);
    EXPECT_EQ(shown->getState(), XBMovicDisplay::kLooping);
    EXPECT_EQ(shown->getAnimation(),
              vorn::XBAssetsCache::sharedAssetsCache()->getAnimationByName("blink_anim1_"));
    EXPECT_EQ(shown->getAnimationName(), "blink_anim1_");
    EXPECT_EQ(shown->totalFrames(), 1);
}

// A frog removes its own display in the display's end call-back: the step
// that called back must not touch the freed display (AddressSanitizer sees it).
TEST_F(FramePlayTest, CallbackMayLetTheLastHolderOfTheDisplayGo) {
    // Both ways are tried because a rewinding play still has work to do after the call-back, and
    // must skip it when the display is gone.
    for (bool rewind : {false, true}) {
        engine::Ptr<XBMovicDisplay> holder = display("blink");
        // Draining the pool drops the reference left from creation, so holder is the only owner.
        drain();
        XBMovicDisplay* shown = holder.get();
        int calls = 0;
        shown->setCallback([&](XBMovicDisplay*) {
            ++calls;
            holder = nullptr;
        });
        shown->play(false, rewind);
        // The loop tests holder because shown is a dangling pointer once the call-back has cleared
        // it.
        for (int i = 0; i < 3 && holder; ++i)
            shown->update(0.05f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(holder.get(), nullptr);
    }
}

// The call-back stays set: every play that ends calls it.
TEST_F(FramePlayTest, MemberCallbackIsCalledWithTheDisplayUntilCleared) {
    struct Listener {
        void ended(engine::Object* sender) { senders.push_back(sender); }
        std::vector<engine::Object*> senders;
    } listener;
    XBMovicDisplay* shown = display("blink");
    shown->setCallback(&Listener::ended, &listener);
    // On frame 0 a backward play ends with its first update, so each pair of lines gives exactly
    // one call.
    shown->playBack();
    shown->update(0.05f);
    shown->playBack();
    shown->update(0.05f);
    EXPECT_THAT(listener.senders, ElementsAreArray({shown, shown}));
    shown->clearCallback();
    shown->playBack();
    shown->update(0.05f);
    EXPECT_EQ(listener.senders.size(), 2u);
}

struct SpeedCase {
    float dt;
    float speed;
    int updates;
    std::vector<int> updatesWithANewFrame;
};

TEST_F(FramePlayTest, SpeedScalesTheTimePerFrameButNeverShowsTwoFramesInOneUpdate) {
    // At speed 1 the clock fills at 25 frames a second. With 1/60 s an update adds 0.417 of a
    // frame, so the third one reaches 1.25 and steps. The extra 0.25 is dropped, not carried over,
    // which is why the steps stay 3 updates apart and the real rate is 20 a second. At speed 0.5
    // an update adds 0.208, and the fifth reaches 1.04.
    const SpeedCase cases[] = {
        {1.0f / 60, 1, 12, {3, 6, 9, 12}}, // 20 frames a second
        {1.0f / 30, 1, 6, {2, 4, 6}},      // 15 frames a second
        {1.0f / 60, 2, 6, {2, 4, 6}},      {1.0f / 60, 0.5f, 10, {5, 10}},
        {0.05f, 10, 5, {1, 2, 3, 4, 5}}, // 12.5 frames of time: one frame, the rest dropped
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " speed " << c.speed);
        XBMovicDisplay* shown = display("count");
        shown->setSpeed(c.speed);
        shown->play(true, false);
        std::vector<int> changed;
        int previous = shownFrame(shown);
        for (int update = 1; update <= c.updates; ++update) {
            shown->update(c.dt);
            int now = shownFrame(shown);
            if (now != previous) {
                EXPECT_EQ(now, (previous + 1) % 6);
                changed.push_back(update);
            }
            previous = now;
        }
        EXPECT_THAT(changed, ElementsAreArray(c.updatesWithANewFrame));
    }
}

TEST_F(FramePlayTest, EnteringAOneShotPlayRestartsTheFrameClockButLoopingDoesNot) {
    XBMovicDisplay* shown = display("count");
    shown->play(true, false);
    shown->update(1.0f / 60);
    shown->update(1.0f / 60); // 0.83 of a frame's time
    // Looping again keeps the 0.83 on the clock, so one more update makes 1.25 and frame 1
    // appears.
    shown->play(true, false);
    shown->update(1.0f / 60);
    EXPECT_EQ(shownFrame(shown), 1);
    shown->play(true, false);
    shown->update(1.0f / 60);
    shown->update(1.0f / 60);
    // This play clears the clock, so the next update brings it only to 0.42 and frame 1 stays.
    // With the clock kept, frame 2 would show.
    shown->play(false, false);
    shown->update(1.0f / 60);
    EXPECT_EQ(shownFrame(shown), 1);
}

TEST_F(FramePlayTest, MissingAnimationIsLoggedAndTheOldFrameStays) {
    XBMovicDisplay* shown = display("blink");
    shown->gotoAndStop(2);
    engine::Animation* before = shown->getAnimation();
    engine::LogCapture log;
    shown->setMainDisplay("ghost", true);
    EXPECT_EQ(log.count("animation ghost_anim0_ not found!"), 1u);
    EXPECT_EQ(shown->getAnimation(), before);
    EXPECT_EQ(shown->getAnimationName(), "blink_anim0_");
    EXPECT_EQ(shownFrame(shown), 2);
    // The main display name changes even though the lookup failed, so the next lookup by id
    // searches under "ghost" and not "blink".
    EXPECT_EQ(shown->getMainDisplayName(), "ghost");
    shown->setAnimationByID(7);
    EXPECT_EQ(log.count("animation ghost_anim7_ not found!"), 1u);
}

TEST_F(FramePlayTest, DisplayWithoutFramesEndsAOneShotPlayAtOnce) {
    engine::LogCapture log;
    XBMovicDisplay* shown = display("ghost");
    int calls = 0;
    shown->setCallback([&](XBMovicDisplay*) { ++calls; });
    // With no frames to step through, the play is over on the first update and still calls back
    // once. A looping play has no end to reach and just shows nothing.
    shown->play(false, true);
    shown->update(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown->isPlaying());
    shown->play(true, false);
    shown->update(0.05f);
    EXPECT_EQ(shown->displayFrame(), nullptr);
    EXPECT_EQ(shown->totalFrames(), 0);
}

TEST_F(FramePlayTest, FrameOutsideTheAnimationIsLoggedAndTheShownFrameStays) {
    XBMovicDisplay* shown = display("blink");
    shown->gotoAndStop(1);
    engine::LogCapture log;
    // "blink" has frames 0 to 2, so 3 and -1 are the nearest numbers outside on either side.
    shown->gotoAndStop(3);
    shown->gotoAndStop(-1);
    EXPECT_EQ(log.count("XBMovicDisplay:: blink has no frame"), 2u);
    EXPECT_EQ(shownFrame(shown), 1);
}

TEST_F(FramePlayTest, NewDisplayIsAStoppedEmptySprite) {
    XBMovicDisplay* shown = XBMovicDisplay::create();
    EXPECT_EQ(shown->getState(), 0);
    EXPECT_EQ(shown->curFrame(), 0);
    EXPECT_FLOAT_EQ(shown->getSpeed(), 1);
    EXPECT_EQ(shown->displayFrame(), nullptr);
    EXPECT_EQ(shown->getAnchorPoint(), engine::Point());
    EXPECT_TRUE(shown->getSyncWithObject());
    EXPECT_FALSE(shown->isPlaying());
    // No result to compare: a display without an animation must simply get through an update.
    shown->update(0.05f);
}

} // namespace
