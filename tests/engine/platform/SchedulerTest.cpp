/*
 * Checks when and in what order scheduled calls reach nodes, with a headless Director stepping
 * frames of a fixed 0.2 s. Nodes hang under a running scene, because calls wait while a node is
 * off the tree. The first tests fix the timing of intervals, delays and repeats; the later ones
 * change the schedule or the tree from inside a call, or let nodes leave and die between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SchedulerTest : public EngineTest {
  protected:
    SchedulerTest() {
        scene = Scene::create();
        headless.director().runWithScene(scene);
        // The scene starts at the next frame, so without this step nodes added to it would not be
        // running yet.
        headless.step(1);
    }
    Node* runningNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    Headless headless{{0.2f, Size(480, 320)}};
    // A bare pointer: once the pool has drained, the Director's hold on the running scene keeps it
    // valid.
    Scene* scene;
};

// One expected or observed call: the frame it came in, counted from 1, and the time it was given.
struct Call {
    int frame;
    float dt;
};

TEST_F(SchedulerTest, IntervalsDelaysAndRepeats) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<Call> calls; // over 8 frames of 0.2 s
    };
    // The repeat count comes on top of the first call, so 1 means two calls. With delay 0.3 and
    // interval 0.5 the first falls at 0.4; counting restarts there, and 0.6 later, in frame 5, the
    // second is due.
    const Case cases[] = {
        {"every frame",
         0,
         Node::kRepeatForever,
         0,
         {{1, .2f}, {2, .2f}, {3, .2f}, {4, .2f}, {5, .2f}, {6, .2f}, {7, .2f}, {8, .2f}}},
        // Due once the time since the last call reaches 0.5: at 0.6, given 0.6.
        {"interval", 0.5f, Node::kRepeatForever, 0, {{3, .6f}, {6, .6f}}},
        {"interval of two frames", 0.4f, Node::kRepeatForever, 0, {{2, .4f}, {4, .4f}, {6, .4f}, {8, .4f}}},
        {"delay then interval, one repeat", 0.5f, 1, 0.3f, {{2, .4f}, {5, .6f}}},
        {"delay then every frame, two repeats", 0, 2, 0.7f, {{4, .8f}, {5, .2f}, {6, .2f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        std::vector<Call> calls;
        int frame = 0;
        node->schedule(
            "tick",
            [&](float dt) {
                calls.push_back({frame, dt});
            },
            c.interval, c.repeat, c.delay);
        // Steps the very variable the call-back captured, so each call records the frame it ran
        // in.
        for (frame = 1; frame <= 8; ++frame)
            headless.step(1);
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].frame, c.calls[i].frame);
            EXPECT_NEAR(calls[i].dt, c.calls[i].dt, 1e-5f);
        }
        // The call-back refers to this round's locals; a schedule that repeats forever must end
        // before they go out of scope.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Node* node = runningNode();
    std::vector<float> calls;
    node->scheduleOnce(
        "once", [&](float dt) { calls.push_back(dt); }, 0.5f);
    // 0.4 s have passed, short of 0.5; the third frame makes it 0.6, and that is the time handed
    // over.
    headless.step(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(node->isScheduled("once"));
    headless.step(5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.6f, 1e-5f);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, CallsRunInTheOrderTheyWereScheduled) {
    Node* first = runningNode();
    Node* second = runningNode();
    std::vector<std::string> calls;
    second->schedule("b", [&](float) { calls.push_back("second b"); });
    first->schedule("a", [&](float) { calls.push_back("first a"); });
    second->schedule("c", [&](float) { calls.push_back("second c"); });
    first->scheduleUpdate(); // Node::update does nothing: only its place is checked below
    // The same node and key replace the earlier function but not its place, so it still runs
    // between b and c.
    first->schedule("a", [&](float) { calls.push_back("first a again"); }); // keeps its place
    headless.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second b", "first a again", "second c"}));
}

TEST_F(SchedulerTest, UnschedulingInsideACallIsSafe) {
    Node* node = runningNode();
    Node* other = runningNode();
    std::vector<std::string> calls;
    // Removes itself while running, so it appears once in three frames.
    node->schedule("self", [&](float) {
        calls.push_back("self");
        node->unschedule("self");
    });
    node->schedule("others", [&](float) {
        calls.push_back("others");
        // "later" and "earlier" stand behind this call in the same frame, so neither may run even
        // once, although the frame has already begun.
        other->unscheduleAllSelectors();
        node->unschedule("earlier");
    });
    other->schedule("later", [&](float) { calls.push_back("later"); });
    node->schedule("earlier", [&](float) { calls.push_back("earlier"); });
    headless.step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "others", "others", "others"}));
}

TEST_F(SchedulerTest, SchedulingInsideACallStartsNextFrame) {
    Node* node = runningNode();
    std::vector<std::string> calls;
    node->scheduleOnce(
        "once",
        [&](float) {
            calls.push_back("once");
            node->schedule("new", [&](float) { calls.push_back("new"); });
            // Uses the key of the call now running. Ending that one-shot must not take the new
            // entry with it, and a delay of 0 still means the next frame.
            node->scheduleOnce(
                "once", [&](float) { calls.push_back("once again"); }, 0);
        },
        0);
    headless.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
    headless.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "new", "once again"}));
}

TEST_F(SchedulerTest, ACallMayScheduleItsOwnKeyAgainWhileItRuns) {
    Node* node = runningNode();
    std::vector<std::string> calls;
    // Big enough that the call-back's captures live on the heap.
    std::string name = "a call-back that replaces itself with a slower one";
    // The replacement destroys the entry this function came from, so the scheduler has to keep the
    // function itself alive until it returns; name is read after that point.
    node->schedule("tick", [&calls, node, name](float) {
        node->schedule(
            "tick", [&calls](float) { calls.push_back("slower"); }, 0.4f);
        calls.push_back(name); // its own captures, after the replacement
    });
    // Frame 1 runs the original; the slower one then counts 0.2 and 0.4 and is due in frame 3,
    // once.
    headless.step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{name, "slower"}));
}

TEST_F(SchedulerTest, CallsWaitWhileTheNodeIsOffTheTree) {
    Node* node = runningNode();
    int calls = 0;
    node->schedule(
        "tick", [&](float) { ++calls; }, 0.3f);
    Node* loose = Node::create();
    loose->scheduleUpdate();
    loose->schedule("never", [&](float) { calls += 100; });
    headless.step(1);
    // Removal drops the scene's reference, and the steps that follow drain the pool, so the test
    // needs its own hold.
    Ptr<Node> keep = node;
    // Passing false keeps the schedule and the time it has gathered, while the five frames off the
    // tree add nothing.
    node->removeFromParentAndCleanup(false);
    headless.step(5);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    headless.step(1); // 0.2 s before leaving plus 0.2 s now: due
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ANodeThatDiesTakesItsCallsWithIt) {
    int calls = 0;
    Ptr<Node> node = Node::create();
    node->onEnter(); // running, held by nobody else once the pool drains
    node->schedule("tick", [&](float) { ++calls; });
    headless.step(1);
    // Drops the last reference, so the scheduler must not have retained the node, and the two
    // frames after it add no calls.
    node.reset();
    headless.step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ACallMayRemoveItsOwnNode) {
    Node* node = runningNode();
    drain(); // only the scene holds it
    // Captures a bare pointer on purpose: a Ptr here would keep the node alive and hide whether
    // the scheduler does so during the call.
    node->schedule("leave", [node](float) {
        node->removeFromParent();
        node->setVisible(false); // still alive until the call is over
    });
    headless.step(2);
    EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(SchedulerTest, UpdateIsCalledEveryFrame) {
    struct Updating : Node {
        std::vector<float> seen;
        void update(float dt) override { seen.push_back(dt); }
    };
    Ptr<Updating> node = autoreleased(new Updating());
    scene->addChild(node);
    node->scheduleUpdate();
    headless.step(2);
    // Two frames have been seen by now; the third must add nothing.
    node->unscheduleUpdate();
    headless.step(1);
    // The fixed step is passed on unchanged, so exact comparison with 0.2f holds.
    EXPECT_EQ(node->seen, (std::vector<float>{0.2f, 0.2f}));
}

TEST_F(SchedulerTest, ACallWithoutAFunctionIsLogged) {
    LogCapture capture;
    Node* node = runningNode();
    // A null function is refused outright: nothing is stored under the key, and the log line names
    // it.
    node->schedule("empty", nullptr);
    EXPECT_FALSE(node->isScheduled("empty"));
    EXPECT_TRUE(capture.contains("schedule needs a target and a call-back (key \"empty\")"));
}

} // namespace
