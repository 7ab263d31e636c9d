/*
 * Drives the Director through a Headless host, with no window, and checks what one frame does:
 * scene changes, input delivery, scheduled calls, actions, drawing and the pool drain. Scenes,
 * layers and nodes append lines to a shared Journal, so a test compares the whole order of events
 * at once. Input and scene changes are queued and take effect when headless.step runs the next
 * frame. The later tests cover window settings, reset, and what the headless host records and
 * saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefaults.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A scene that notes its life cycle and counts live instances.
class NotedScene : public Scene {
  public:
    static NotedScene* create(std::string name, Journal* journal) {
        // Autoreleased, so a scene the Director doesn't keep dies at the next drain and alive
        // shows it.
        return autoreleased(new NotedScene(std::move(name), journal));
    }
    static int alive;
    ~NotedScene() override { --alive; }
    void onEnter() override {
        // The note goes in before the base call, so it precedes whatever Scene::onEnter sets off;
        // the other three hooks do the same.
        journal_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(name_ + " shown");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal_->push_back(name_ + " leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        journal_->push_back(name_ + " exit");
        Scene::onExit();
    }

  private:
    // The journal is a bare pointer and must outlive the scene.
    NotedScene(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) { ++alive; }
    std::string name_;
    Journal* journal_;
};
int NotedScene::alive = 0;

// A layer that notes what input reaches it, with the touches' ids.
class InputLayer : public Layer {
  public:
    static InputLayer* create(std::string name, Journal* journal) {
        return autoreleased(new InputLayer(std::move(name), journal));
    }
    void touchesBegan(const TouchSet& touches, Event*) override { note("began", touches); }
    void touchesMoved(const TouchSet& touches, Event*) override { note("moved", touches); }
    void touchesEnded(const TouchSet& touches, Event*) override { note("ended", touches); }
    void touchesCancelled(const TouchSet& touches, Event*) override { note("cancelled", touches); }
    void didAccelerate(const Acceleration& a) override {
        // Written in tenths with the fraction dropped: 0.5 reads as "tilt 5" and -0.2 as "tilt
        // -2".
        journal_->push_back(name_ + " tilt " + std::to_string(static_cast<int>(a.x * 10)));
    }
    // Every touch object handed over, in order; held, so that a new touch
    // cannot reuse the address of one that ended.
    std::vector<Ptr<Touch>> seen;

  private:
    InputLayer(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {
        // Touches are on from the start; a test that wants tilt readings has to enable the
        // accelerometer itself.
        setTouchEnabled(true);
    }
    // Writes one line per set, not per touch: ids 1 and 2 arriving together on layer "back" give
    // "back began 1 2".
    void note(const char* phase, const TouchSet& touches) {
        std::string line = name_ + " " + phase;
        for (Touch* touch : touches) {
            line += ' ';
            line += std::to_string(touch->getId());
            seen.push_back(touch);
        }
        journal_->push_back(line);
    }
    std::string name_;
    Journal* journal_;
};

// Notes when it is drawn.
class DrawnNode : public Node {
  public:
    static DrawnNode* create(Journal* journal) { return autoreleased(new DrawnNode(journal)); }
    // Adds no quads to the queue, so the note is the sole trace of drawing.
    void draw(RenderQueue&, const AffineTransform&) override { journal_->push_back("draw"); }

  private:
    explicit DrawnNode(Journal* journal) : journal_(journal) {}
    Journal* journal_;
};

// Gives each test its own headless Director and journal. Frames last 0.25 s, a step that floats
// hold exactly, so times and positions built from it can be compared without a tolerance.
class DirectorTest : public EngineTest {
  protected:
    Director& director() { return headless.director(); }
    // Makes the scene the running one. The start waits for the next frame, hence the step, which
    // also drains the pool and counts as frame 1 in the totals.
    Scene* running(Scene* scene) {
        director().runWithScene(scene);
        headless.step(1);
        return scene;
    }
    // Declared before headless so that it is destroyed after it: scenes and layers hold a bare
    // pointer to the journal and may still write to it while headless is torn down.
    Journal journal;
    Headless headless{{0.25f, Size(480, 320)}};
};

TEST_F(DirectorTest, AFrameRunsInputThenCallsThenActionsThenDrawingThenDrains) {
    Scene* scene = running(Scene::create());
    InputLayer* layer = InputLayer::create("layer", &journal);
    scene->addChild(layer);
    layer->addChild(DrawnNode::create(&journal));
    Ptr<Object> madeInFrame;
    // Registered before the scheduled call yet expected after it, which shows that the order comes
    // from the frame's phases and not from registration.
    layer->runAction(CallFunc::create([&] { journal.push_back("action"); }));
    layer->schedule("call", [&](float) {
        journal.push_back("call");
        // Node::create leaves a reference with the pool and madeInFrame adds its own, so a count
        // of 1 after the step proves the drain ran.
        madeInFrame = Node::create();
    });
    headless.touchBegan(1, 10, 10);
    headless.step(1);
    EXPECT_EQ(journal, (Journal{"layer began 1", "call", "action", "draw"}));
    EXPECT_EQ(madeInFrame->retainCount(), 1u); // the pool let go of it at the frame's end
}

TEST_F(DirectorTest, TheFirstSceneStartsAtTheNextFrame) {
    NotedScene* scene = NotedScene::create("first", &journal);
    director().runWithScene(scene);
    // runWithScene just queues the scene; until a frame runs there is no running scene and no hook
    // has been called.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    headless.step(1);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(journal, (Journal{"first enter", "first shown"}));
}

TEST_F(DirectorTest, ReplacingTwiceInOneFrameTheLastWins) {
    running(NotedScene::create("old", &journal));
    // This scene is displaced before a frame runs, so it must never enter and must be freed; a
    // count of 1 at the end covers both it and the old scene.
    director().replaceScene(NotedScene::create("skipped", &journal));
    director().replaceScene(NotedScene::create("new", &journal));
    headless.step(1);
    EXPECT_EQ(journal,
              (Journal{"old enter", "old shown", "old leaving", "old exit", "new enter", "new shown"}));
    EXPECT_EQ(NotedScene::alive, 1);
}

TEST_F(DirectorTest, AFadeSwapsTheScenesAtItsMidpointAndKeepsInputAway) {
    NotedScene* old = NotedScene::create("old", &journal);
    old->addChild(InputLayer::create("old layer", &journal));
    running(old);
    NotedScene* next = NotedScene::create("new", &journal);
    InputLayer* nextLayer = InputLayer::create("new layer", &journal);
    next->addChild(nextLayer);
    // At 0.25 s a frame the one-second fade takes four frames. The overlay is at half strength
    // after the first, opaque at the second, when the scenes swap, and at half again after the
    // third.
    director().replaceSceneWithFade(next, 1.0f);
    // Drops the notes from the old scene's start, so each frame below is compared with its own
    // events alone.
    journal.clear();

    struct Frame {
        Scene* running;
        int black; // the overlay's alpha
        Journal events;
    };
    // Half of 255 is 127.5, expected as 128. The old scene is told it is leaving in the first
    // frame but exits at the midpoint; the new one is "shown" when the fade ends.
    const Frame frames[] = {
        {old, 128, {"old leaving"}},
        {next, 255, {"old exit", "new enter"}},
        {next, 128, {}},
        {next, -1, {"new shown"}}, // the fade is over: no overlay
    };
    int id = 1;
    for (const Frame& frame : frames) {
        // A fresh finger goes down in each frame, ids 1 to 4. The expected events hold no touch
        // lines, so neither layer may hear of them.
        headless.touchBegan(id++, 5, 5);
        headless.accelerate(0.5, 0, 0);
        headless.step(1);
        EXPECT_EQ(director().getRunningScene(), frame.running);
        EXPECT_EQ(journal, frame.events);
        const RenderQueue& queue = headless.renderQueue();
        if (frame.black < 0) {
            EXPECT_FALSE(director().isInTransition());
            EXPECT_EQ(queue.quadCount(), 0u);
        } else {
            // Neither scene draws a quad of its own, so the one in the queue is the overlay.
            ASSERT_EQ(queue.quadCount(), 1u);
            EXPECT_EQ(queue.vertices()[0].color.a, frame.black);
            // The last vertex sits at the window's far corner, so the overlay covers the full 480
            // by 320.
            EXPECT_EQ(queue.vertices()[3].position, Point(480, 320));
        }
        journal.clear();
    }
    // Fingers that went down during the fade stay ignored until lifted;
    // new ones reach the new scene.
    nextLayer->setAccelerometerEnabled(true);
    // Finger 2 went down in mid-fade, so its lifting goes unreported as well; otherwise the new
    // layer would get an end without a beginning.
    headless.touchEnded(2, 5, 5);
    headless.touchBegan(9, 5, 5);
    headless.accelerate(0.5, 0, 0);
    headless.step(1);
    EXPECT_EQ(journal, (Journal{"new layer began 9", "new layer tilt 5"}));
    EXPECT_EQ(NotedScene::alive, 1);
}

TEST_F(DirectorTest, TouchSetsReachEveryTouchLayerInTreeOrder) {
    Scene* scene = running(Scene::create());
    InputLayer* top = InputLayer::create("top", &journal);
    InputLayer* back = InputLayer::create("back", &journal);
    InputLayer* inner = InputLayer::create("inner", &journal);
    InputLayer* off = InputLayer::create("off", &journal);
    off->setTouchEnabled(false);
    // Children are visited by z-order: back (0) comes before top (1) although top was added first,
    // and a parent comes before its child, so the order is back, inner, top.
    scene->addChild(top, 1);
    scene->addChild(back, 0);
    back->addChild(inner);
    scene->addChild(off);
    // Two touches queued in one call travel as one set, which is why each layer writes "began 1 2"
    // on a single line.
    director().queueTouchesBegan({{1, Point(1, 2)}, {2, Point(3, 4)}});
    headless.touchMoved(1, 5, 7);
    headless.touchEnded(2, 3, 4);
    headless.touchMoved(42, 0, 0); // never began: nobody hears of it
    headless.step(1);
    EXPECT_EQ(journal,
              (Journal{"back began 1 2", "inner began 1 2", "top began 1 2", "back moved 1", "inner moved 1",
                       "top moved 1", "back ended 2", "inner ended 2", "top ended 2"}));
    // One object per finger, from began to ended.
    ASSERT_EQ(back->seen.size(), 4u);
    // The back layer has seen began 1, began 2, moved 1 and ended 2, in that order. Index 2 must
    // therefore be the same object as index 0, and index 3 the same as index 1.
    Touch* first = back->seen[0];
    EXPECT_EQ(back->seen[2], first);
    EXPECT_EQ(back->seen[3], back->seen[1]);
    EXPECT_EQ(first->getLocation(), Point(5, 7));
    EXPECT_EQ(first->getPreviousLocation(), Point(1, 2));
    EXPECT_EQ(first->getStartLocation(), Point(1, 2));
    // Current minus previous location: (5, 7) less (1, 2).
    EXPECT_EQ(first->getDelta(), Point(4, 5));
    // A finger that began again is a new touch.
    journal.clear();
    // Cancelling ends finger 1's touch, so the began that follows with the same id needs a new
    // object. Both arrive in one frame, in the order queued.
    headless.touchCancelled(1, 0, 0);
    headless.touchBegan(1, 0, 0);
    headless.step(1);
    EXPECT_EQ(journal, (Journal{"back cancelled 1", "inner cancelled 1", "top cancelled 1", "back began 1",
                                "inner began 1", "top began 1"}));
    // The seen list still holds the first touch, so a different address does mean a different
    // object.
    EXPECT_NE(back->seen.back(), first);
}

TEST_F(DirectorTest, ReadingsReachOnlyAccelerometerLayers) {
    Scene* scene = running(Scene::create());
    InputLayer* tilted = InputLayer::create("tilted", &journal);
    InputLayer* flat = InputLayer::create("flat", &journal);
    tilted->setAccelerometerEnabled(true);
    scene->addChild(tilted);
    scene->addChild(flat);
    // Two readings queued before one frame are both delivered, in order, not merged into the
    // latest. The flat layer never enabled its accelerometer and stays silent.
    headless.accelerate(0.3, 0.1, -1);
    director().queueAcceleration({-0.2, 0, 0, 1.5});
    headless.step(1);
    EXPECT_EQ(journal, (Journal{"tilted tilt 3", "tilted tilt -2"}));
}

TEST_F(DirectorTest, AHandlerMayRemoveALaterLayer) {
    // Removes another layer when touched.
    class Remover : public Layer {
      public:
        // The victim is a bare pointer; it stays valid up to the removal because the scene holds
        // the node.
        explicit Remover(Node* victim) : victim_(victim) { setTouchEnabled(true); }
        void touchesBegan(const TouchSet&, Event*) override { victim_->removeFromParent(); }

      private:
        Node* victim_;
    };
    Scene* scene = running(Scene::create());
    InputLayer* victim = InputLayer::create("victim", &journal);
    scene->addChild(autoreleased(new Remover(victim)));
    scene->addChild(victim);
    // With the pool's reference gone, removing the victim from the scene may free it while the
    // touch is still being handed round. Dispatch has to keep it alive or skip it, and must not
    // deliver the touch to it.
    drain(); // the scene is the victim's only holder
    headless.touchBegan(1, 0, 0);
    headless.step(1);
    EXPECT_TRUE(journal.empty());
    // The Remover is the child that remains.
    EXPECT_EQ(scene->childrenCount(), 1u);
}

TEST_F(DirectorTest, WindowValuesAndResetToDefaults) {
    Director& d = director();
    // The frame is exactly twice the design size both ways (1136 / 568 and 640 / 320), so nothing
    // is cropped: the visible area is the whole design size and its origin is (0, 0).
    d.setDesignSize(Size(568, 320), Size(1136, 640));
    d.setContentScaleFactor(2);
    d.setAnimationInterval(1.0 / 30);
    d.setDisplayStats(true);
    EXPECT_EQ(d.getWinSize(), Size(568, 320));
    EXPECT_EQ(d.getWinSizeInPixels(), Size(1136, 640));
    EXPECT_EQ(d.getFrameSize(), Size(1136, 640));
    EXPECT_EQ(d.getVisibleSize(), Size(568, 320));
    EXPECT_EQ(d.getVisibleOrigin(), Point(0, 0));
    EXPECT_EQ(d.getContentScaleFactor(), 2);
    EXPECT_EQ(TextureCache::shared().getContentScaleFactor(), 2); // later textures measure in points with it
    EXPECT_EQ(d.getAnimationInterval(), 1.0 / 30);
    EXPECT_TRUE(d.isDisplayStats());
    EXPECT_TRUE(d.isAnimating());
    d.stopAnimation();
    EXPECT_FALSE(d.isAnimating());
    {
        LogCapture capture;
        // Zero scale, a negative interval and a null scene are each answered with one log line,
        // which makes three.
        d.setContentScaleFactor(0);
        d.setAnimationInterval(-1);
        d.runWithScene(nullptr);
        EXPECT_EQ(capture.lines().size(), 3u);
    }
    running(NotedScene::create("scene", &journal));
    // Lets go of the running scene at once, without another frame: the step in running() drained
    // the pool, so the Director's hold was the last one.
    d.reset();
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(NotedScene::alive, 0);
    EXPECT_EQ(d.getWinSize(), Size(480, 320));
    EXPECT_EQ(d.getContentScaleFactor(), 1);
    // The scale set earlier was passed on to the shared TextureCache, so reset has to undo it
    // there too, or later tests would measure textures with it.
    EXPECT_EQ(TextureCache::shared().getContentScaleFactor(), 1);
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_EQ(d.getRenderQueue(), nullptr);
}

TEST_F(DirectorTest, HeadlessRunsFixedStepsAndKeepsWhatWasDrawn) {
    Scene* scene = running(Scene::create());
    scene->addChild(ColorLayer::create(Color4B{10, 20, 30, 40}));
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(1, Point(100, 0)));
    headless.step(2);
    // One frame from running() and two from the step.
    EXPECT_EQ(headless.framesRun(), 3u);
    EXPECT_EQ(director().getTotalFrames(), 3u);
    // Two frames of 0.25 s are half of the one-second move, so half of 100.
    EXPECT_EQ(mover->getPositionX(), 50);
    // The queue is read after the frame has ended, so the host must keep the last frame's quads
    // until the next one; the PNG below is made from this state too.
    ASSERT_EQ(headless.renderQueue().quadCount(), 1u);
    EXPECT_EQ(headless.renderQueue().vertices()[0].color, (Color4B{10, 20, 30, 40}));
    std::string shot = testing::TempDir() + "/headless-frame.png";
    ASSERT_TRUE(headless.savePng(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    std::filesystem::remove(shot);
}

TEST_F(DirectorTest, HeadlessRecordsSoundAndKeepsSettingsInItsFolder) {
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "headless-settings";
    // Clears leftovers of an earlier run, so that the settings file found below must come from
    // this one.
    std::filesystem::remove_all(folder);
    {
        // A second host with a settings folder, in a block of its own so that it is gone before
        // the file is looked for.
        Headless run{{1.0f / 60, Size(480, 320), folder.string()}};
        AudioEngine::shared().playEffect("missing-sound");
        ASSERT_EQ(run.audio().callsTo("playEffect").size(), 1u);
        EXPECT_EQ(run.audio().callsTo("playEffect")[0].path, "missing-sound");
        UserDefaults::shared().setIntegerForKey("k", 7);
        EXPECT_TRUE(UserDefaults::shared().flush());
    }
    EXPECT_TRUE(std::filesystem::exists(UserDefaults::shared().filePath()));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // path begins with the folder.
    EXPECT_EQ(UserDefaults::shared().filePath().rfind(folder.string(), 0), 0u);
    std::filesystem::remove_all(folder);
}

} // namespace
