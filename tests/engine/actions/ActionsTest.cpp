/*
 * Steps a headless engine frame by frame and checks what running actions have done to a node after
 * each frame. Each test gets a fresh scene, puts nodes into it, starts actions on them and
 * advances time by whole frames, so results are compared at known moments. Many tests walk a table
 * of cases, each with a factory for its action and a node of its own, so that no case sees the
 * state of another. The lifetime tests also drain the autorelease pool and read a count of live
 * nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Counts live instances, so tests see when a node dies.
class Counted : public Node {
  public:
    static Counted* create() { return autoreleased(new Counted()); }
    // One count for the whole process: a test that expects 0 also relies on the nodes of earlier
    // tests being gone.
    static int alive;
    ~Counted() override { --alive; }

  private:
    Counted() { ++alive; }
};
int Counted::alive = 0;

// Frames of 0.25 s: action times in the tests fall on frame boundaries.
class ActionsTest : public EngineTest {
  protected:
    // The frame spent here comes before any action exists, so the first step in a test is the
    // first frame of its actions.
    ActionsTest() {
        scene = Scene::create();
        headless.director().runWithScene(scene);
        headless.step(1);
    }
    // The scene's reference keeps the node alive, so the raw pointer is good until the node is
    // removed.
    Node* runningNode() {
        Node* node = Counted::create();
        scene->addChild(node);
        return node;
    }
    // Frame length in seconds, then the size. A quarter is exact in binary, so four frames add up
    // to 1 s without rounding, which the exact comparisons count on.
    Headless headless{{0.25f, Size(480, 320)}};
    Scene* scene;
};

TEST_F(ActionsTest, EveryActionEndsExactlyOnItsFinalState) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // Odd durations and values: the end must not be a rounded sum of steps.
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.3f, Point(0.1f, -7.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(0.1f, -7.7f)); }},
        {"MoveBy", [] { return MoveBy::create(0.3f, Point(0.1f, 0.2f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(3, 4) + Point(0.1f, 0.2f)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 0.7f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.7f);
             EXPECT_EQ(n->getScaleY(), 0.7f);
         }},
        {"ScaleToXY", [] { return ScaleTo::create(0.3f, 2.1f, -0.3f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.1f);
             EXPECT_EQ(n->getScaleY(), -0.3f);
         }},
        {"RotateTo", [] { return RotateTo::create(0.3f, 10.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.3f); }},
        {"FadeIn", [] { return FadeIn::create(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"Blink", [] { return Blink::create(0.3f, 3); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"EaseElasticOut", [] { return EaseElasticOut::create(MoveTo::create(0.3f, Point(9.9f, 0)), 0.45f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(9.9f, 0)); }},
        {"EaseExponentialInOut", [] { return EaseExponentialInOut::create(ScaleTo::create(0.3f, 0.3f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 0.3f); }},
        {"EaseExponentialOut", [] { return EaseExponentialOut::create(RotateTo::create(0.3f, -33.3f)); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -33.3f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        // The start differs from the expected end in each case but Blink, so an action that did
        // nothing would fail.
        node->setPosition(3, 4);
        node->setRotation(350);
        node->setOpacity(100);
        // Held here because the node lets go of a finished action, and isDone is asked after that.
        Ptr<Action> action = node->runAction(c.make());
        // 0.3 s ends inside the second frame: the first update lands at 0.25 s, the next at 0.5 s,
        // past the end, and must still give the exact final value.
        headless.step(2);
        EXPECT_TRUE(action->isDone());
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        c.check(node);
    }
}

TEST_F(ActionsTest, EasesFollowTheStandardCurvesAtTheirMidpoints) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> ease;
        float atQuarter, atHalf, atThreeQuarters;
    };
    // 2^(10(t-1)) in, 1 - 2^(-10t) out, in-out split at the half;
    // elastic out: 2^(-10t) sin((t - p/4) 2π/p) + 1 with p = 0.3.
    auto elastic = [](float t) {
        // 0.075 is p/4. At t = 0.5 the sine is that of 0.425 · 2π/0.3, which is 0.5, so the result
        // is 1 + 0.5/32 = 1.015625, the number written out in the table.
        return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * 3.14159265f / 0.3f) + 1;
    };
    // In-out squeezes each curve into half the time and half the height: at a quarter it stands
    // where the in curve is at its half, 1/32, and halves that to 1/64.
    const Case cases[] = {
        {"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         std::pow(2.0f, -7.5f), 1.0f / 32, std::pow(2.0f, -2.5f)},
        {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         1 - std::pow(2.0f, -2.5f), 1 - 1.0f / 32, 1 - std::pow(2.0f, -7.5f)},
        {"ExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 1.0f / 64,
         0.5f, 1 - 1.0f / 64},
        {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, elastic(0.25f), 1.015625f,
         elastic(0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->runAction(c.ease(MoveTo::create(1, Point(1000, 0))));
        float expected[] = {c.atQuarter, c.atHalf, c.atThreeQuarters};
        for (float e : expected) {
            headless.step(1);
            EXPECT_NEAR(node->getPositionX(), 1000 * e, 1e-2f);
        }
        headless.step(1);
        // The end must be exact although the out curve itself only reaches 1 - 2^-10, which would
        // leave x near 999.02.
        EXPECT_EQ(node->getPositionX(), 1000);
    }
}

TEST_F(ActionsTest, AnElasticEaseSpringsPastTheEndOfASpawnOrASequence) {
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make; // moves by 100 along x in 1 s
    };
    const Case cases[] = {
        {"a move", [] { return MoveBy::create(1, Point(100, 0)); }},
        {"a spawn",
         [] {
             return Spawn::create({MoveBy::create(1, Point(100, 0)), ScaleTo::create(0.5f, 2)});
         }},
        {"a sequence",
         [] {
             // The curve is at about 0.912 after the first frame, so the first move is already
             // complete and the second at about 41 of its 50; past 1 it is this second move that
             // must overshoot.
             return Sequence::create(
                 {MoveBy::create(0.5f, Point(50, 0)), MoveBy::create(0.5f, Point(50, 0))});
         }},
    };
    auto elastic = [](float t) {
        return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * 3.14159265f / 0.3f) + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->runAction(EaseElasticOut::create(c.make()));
        for (float t : {0.25f, 0.5f, 0.75f}) {
            headless.step(1);
            // At 0.5 s x is 101.5625, past the end of 100; a composite that cut progress off at 1
            // would give 100 and fail.
            EXPECT_NEAR(node->getPositionX(), 100 * elastic(t), 1e-3f) << "at " << t;
        }
        headless.step(1);
        EXPECT_EQ(node->getPositionX(), 100);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CompositionCarriesLeftoverTimeOn) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::vector<Point> positions; // after each 0.25 s frame
    };
    const Case cases[] = {
        {"sequence",
         [] {
             return Sequence::create({MoveBy::create(0.5f, Point(8, 0)), MoveBy::create(0.5f, Point(0, 8))});
         },
         {{4, 0}, {8, 0}, {8, 4}, {8, 8}, {8, 8}}},
        // Two actions end inside the first frame; the third starts with what is left.
        {"sequence with a short middle",
         [] {
             return Sequence::create({MoveBy::create(0.125f, Point(4, 0)),
                                      MoveBy::create(0.125f, Point(4, 0)),
                                      MoveBy::create(0.5f, Point(0, 8))});
         },
         {{8, 0}, {8, 4}, {8, 8}}},
        {"repeat",
         [] { return RepeatForever::create(MoveBy::create(0.5f, Point(8, 0))); },
         {{4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}}},
        {"repeat of a sequence",
         [] {
             // One round is 0.75 s, three frames. At 0.5 s the way out has ended at 3 and the way
             // back has run for 0.125 s, a third of its time, so x is 3 - 1 = 2.
             return RepeatForever::create(Sequence::create(
                 {MoveBy::create(0.375f, Point(3, 0)), MoveBy::create(0.375f, Point(-3, 0))}));
         },
         {{2, 0}, {2, 0}, {0, 0}, {2, 0}, {2, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->runAction(c.make());
        for (Point expected : c.positions) {
            headless.step(1);
            EXPECT_NEAR(node->getPositionX(), expected.x, 1e-4f);
            EXPECT_NEAR(node->getPositionY(), expected.y, 1e-4f);
        }
    }
}

TEST_F(ActionsTest, SpawnRunsItsActionsTogetherForTheLongestDuration) {
    Node* node = runningNode();
    node->runAction(Spawn::create({MoveBy::create(0.5f, Point(8, 0)), ScaleTo::create(1, 3)}));
    // Scale goes from 1 to 3 by 0.5 a frame, while the move is over after two frames and x must
    // then stay at 8.
    const std::pair<float, float> expected[] = {{4, 1.5f}, {8, 2}, {8, 2.5f}, {8, 3}};
    for (auto [x, scale] : expected) {
        headless.step(1);
        EXPECT_EQ(node->getPositionX(), x);
        EXPECT_EQ(node->getScale(), scale);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MovesComposeWithOtherMovesAndWithPositionsSetMeanwhile) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(Node*, int frame)> meanwhile; // before each frame
        std::vector<Point> positions;                    // after each 0.25 s frame, from (3, 4)
    };
    auto nothing = [](Node*, int) {};
    const Case cases[] = {
        {"two moves in a spawn add up",
         [] {
             return Spawn::create({MoveBy::create(1, Point(8, 0)), MoveBy::create(1, Point(0, 8))});
         },
         nothing,
         {{5, 6}, {7, 8}, {9, 10}, {11, 12}}},
        {"moves of different lengths on one axis",
         [] {
             // Both moves add to x: 4 + 2 in each of the first two frames gives 9 and 15, then
             // only the longer one adds 2, giving 17 and 19.
             return Spawn::create({MoveBy::create(0.5f, Point(8, 0)), MoveBy::create(1, Point(8, 0))});
         },
         nothing,
         {{9, 4}, {15, 4}, {17, 4}, {19, 4}}},
        {"a move to and a move by",
         [] {
             // The target's y equals the start's, so the first move must not pull y back while the
             // second raises it by 2 a frame.
             return Spawn::create({MoveTo::create(1, Point(11, 4)), MoveBy::create(1, Point(0, 8))});
         },
         nothing,
         {{5, 6}, {7, 8}, {9, 10}, {11, 12}}},
        {"a position set during the move is kept",
         [] { return MoveBy::create(1, Point(8, 0)); },
         [](Node* n, int frame) {
             // That frame's own step of 2 comes on top, giving 102: a move adds its steps to the
             // current position and does not recompute it from its start.
             if (frame == 2) n->setPosition(100, 0);
         },
         {{5, 4}, {102, 0}, {104, 0}, {106, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->setPosition(3, 4);
        node->runAction(c.make());
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            c.meanwhile(node, static_cast<int>(i) + 1);
            headless.step(1);
            EXPECT_EQ(node->getPosition(), c.positions[i]) << "frame " << i + 1;
        }
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CallbacksFireInTheirPlaceOfTheLine) {
    std::vector<std::string> calls;
    Node* node = runningNode();
    Node* given = nullptr;
    // The delays end at 0.1, 0.2 and 0.7 s: a and b both fall in the first frame, in that order,
    // and c in the third.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("a"); }),
                          DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                              given = n;
                              calls.push_back("b");
                          }),
                          DelayTime::create(0.5f), CallFunc::create([&] { calls.push_back("c"); })}));
    headless.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(given, node);
    headless.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    headless.step(1); // 0.75 s: past the line's 0.7 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, BlinkHidesForTheFirstHalfOfEachSlice) {
    Node* node = runningNode();
    node->runAction(Blink::create(1, 2)); // slices of 0.5 s
    std::vector<bool> seen;
    // The middle of a slice counts as its visible half, so 0.25 s shows; 0.5 s opens the second
    // slice and hides; 0.75 s shows again, and the finished action leaves the node shown.
    for (int i = 0; i < 4; ++i) {
        headless.step(1);
        seen.push_back(node->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true}));
    // Stopped early, the node is left as it was.
    node->runAction(Blink::create(1, 4));
    // Slices are now 0.25 s, so this frame ends on the start of the second one, where the node is
    // hidden and stopping has to show it again.
    headless.step(1);
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    Node* node = runningNode();
    node->setRotation(350);
    // From 350 to 10 is -340 the long way or +20 the short way; halfway that is 360, and the end
    // is set to 10, not left at 370.
    node->runAction(RotateTo::create(0.5f, 10));
    headless.step(1);
    EXPECT_NEAR(node->getRotation(), 360, 1e-4f);
    headless.step(1);
    EXPECT_EQ(node->getRotation(), 10);
}

TEST_F(ActionsTest, RemovingANodeFromItsOwnCallbackIsSafe) {
    Node* node = runningNode();
    drain(); // only the scene holds it now
    int after = 0;
    // With the pool drained, the removal drops the scene's reference, the last one held outside
    // the step, while the node's own action is still being run.
    node->runAction(Sequence::create({CallFuncN::create([](Node* n) {
                                          n->removeFromParent();
                                          n->setVisible(false); // still alive until the step is over
                                      }),
                                      CallFunc::create([&] { ++after; }), MoveBy::create(1, Point(1, 0))}));
    // A second action waits on the same node, so the step also has to cope with its being stopped
    // midway.
    node->runAction(MoveBy::create(1, Point(0, 1)));
    headless.step(1);
    EXPECT_EQ(after, 0); // stopped with its node
    EXPECT_EQ(Counted::alive, 0);
    headless.step(1);
}

TEST_F(ActionsTest, ReleasingTheLastReferenceInsideAnActionIsSafe) {
    Ptr<Node> owner = Counted::create();
    Node* node = owner;
    drain();
    node->onEnter(); // a running node outside any scene, held only by `owner`
    // The callback drops the last reference from within the node's own step; the node must last
    // until the step is done with it and be gone when the step returns.
    node->runAction(CallFunc::create([&] { owner.reset(); }));
    node->runAction(MoveBy::create(1, Point(1, 0)));
    headless.step(1);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ActionsTest, ActionsOfANodeNeverAddedNeverRunAndDoNotLeak) {
    int calls = 0;
    // Never entered, so its actions are listed but get no time; they must also not keep the node
    // alive.
    Node* loose = Counted::create();
    loose->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    EXPECT_EQ(loose->numberOfRunningActions(), 1u);
    headless.step(3); // the pool drains at the first frame's end and the node dies
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(ActionsTest, ActionsAreFoundAndStoppedByTag) {
    Node* node = runningNode();
    Action* move = MoveBy::create(1, Point(1, 0));
    move->setTag(7);
    node->runAction(move);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Only the untagged scale is left: a quarter of the way from 1 to 2 is 1.25, while x has not
    // moved.
    headless.step(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getScale(), 1.25f);
}

TEST_F(ActionsTest, AnActionRunDuringAStepStartsInTheNextOne) {
    Node* node = runningNode();
    Node* other = runningNode();
    // Covers both the node being stepped and another one in the scene. Either move starting at
    // once would stand at x = 1 after the first frame.
    node->runAction(CallFunc::create([&] {
        node->runAction(MoveBy::create(1, Point(4, 0)));
        other->runAction(MoveBy::create(1, Point(4, 0)));
    }));
    headless.step(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    headless.step(1);
    EXPECT_EQ(node->getPositionX(), 1);
    EXPECT_EQ(other->getPositionX(), 1);
}

TEST_F(ActionsTest, MisuseIsLoggedAndIgnored) {
    LogCapture capture;
    Node* node = runningNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseExponentialOut::create(nullptr), nullptr);
    Action* move = MoveBy::create(1, Point(1, 0));
    node->runAction(move);
    // The action belongs to the first node, so the second must refuse it.
    runningNode()->runAction(move); // already running elsewhere
    Sequence* line = Sequence::create({nullptr, MoveBy::create(0.25f, Point(1, 0))});
    EXPECT_EQ(line->getDuration(), 0.25f);
    EXPECT_TRUE(capture.contains("runAction without an action"));
    EXPECT_TRUE(capture.contains("already running"));
    EXPECT_TRUE(capture.contains("Sequence: a null action is skipped"));
    EXPECT_EQ(capture.count("no action to"), 2u);
}

} // namespace
