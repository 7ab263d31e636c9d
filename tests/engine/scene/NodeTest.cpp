/*
 * Pins down the rules of the node tree: draw order, transforms, the passing on of opacity and
 * colour, ownership, and what happens on entering and leaving a running scene. Tests about order
 * use a probe node that writes its calls to a journal, which is then compared as a whole. Tests
 * that need running nodes first start a scene on the headless director and then move time on frame
 * by frame. Objects come from autoreleasing factories, so a test that removes a node and reads it
 * later holds it in a Ptr.
 */
#include <gtest/gtest.h>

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

// Records its life-cycle calls and its drawing under its name.
class Probe : public Node {
  public:
    // The caller gets no ownership: a parent or a Ptr has to retain the probe for it to outlast
    // the pool. The journal is borrowed and must live as long as the probe can be drawn, entered
    // or exited.
    static Probe* create(std::string name, std::vector<std::string>* journal) {
        return autoreleased(new Probe(std::move(name), journal));
    }
    // Raised in the constructor and lowered in the destructor, so zero proves that no probe has
    // leaked.
    static int alive;
    ~Probe() override { --alive; }

    void onEnter() override {
        // Noted before the base call, which passes the event on to the children; a parent's line
        // therefore comes before theirs.
        note("enter");
        Node::onEnter();
    }
    void onExit() override {
        // Also noted before the base call, so exits are journalled parent first, in the same order
        // as entries.
        note("exit");
        Node::onExit();
    }
    // Drawing writes the bare name, which keeps it apart from the two-word life-cycle lines.
    void draw(RenderQueue&, const AffineTransform&) override { journal_->push_back(name_); }

  private:
    Probe(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {
        ++alive;
    }
    void note(const char* what) { journal_->push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>* journal_;
};
int Probe::alive = 0;

// Rotations and scales leave small float errors, so the geometry is compared within a tolerance
// instead of exactly.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

class NodeTest : public EngineTest {
  protected:
    // A running scene, so that nodes added to it are in the running tree.
    Scene* runScene() {
        Scene* scene = Scene::create();
        headless.director().runWithScene(scene);
        // One frame has already passed when the scene is returned; frames counted by a test start
        // after it.
        headless.step(1);
        return scene;
    }
    // Declared before headless and so destroyed after it: probes that exit while headless is being
    // torn down still have a journal to write to.
    std::vector<std::string> journal;
    Headless headless;
};

TEST_F(NodeTest, EqualZKeepsTheOrderOfAddingAndNegativeZDrawsFirst) {
    struct Case {
        std::vector<std::pair<const char*, int>> added; // name, z
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"root", "a", "b", "c"}},
        {{{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}}, {"root", "b", "d", "a", "c"}},
        {{{"a", 0}, {"b", -1}, {"c", -1}, {"d", 2}}, {"b", "c", "root", "a", "d"}},
    };
    for (const Case& c : cases) {
        // The cases share one journal, so lines left from the previous case would spoil the
        // comparison.
        journal.clear();
        Ptr<Probe> root = Probe::create("root", &journal);
        for (const auto& [name, z] : c.added)
            root->addChild(Probe::create(name, &journal), z);
        RenderQueue queue;
        root->visit(&queue);
        // In the second case b and d at z 0 come before a and c at z 1, each pair in adding order.
        // In the third, b and c at z -1 draw even before the root itself.
        EXPECT_EQ(journal, c.drawn);
    }
}

TEST_F(NodeTest, ReorderingPutsTheChildAfterItsNewSiblings) {
    Ptr<Node> root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 1);
    root->addChild(c, 2);
    // The z stays 1, yet the call still moves the child behind its equal: a, b becomes b, a.
    root->reorderChild(a, 1);
    EXPECT_EQ(root->getChildren().at(0), b);
    EXPECT_EQ(root->getChildren().at(1), a);
    // Changing z on the child itself must also re-sort the parent's list, here from last place to
    // first.
    c->setZOrder(0);
    EXPECT_EQ(root->getChildren().at(0), c);
    EXPECT_EQ(c->getZOrder(), 0);
}

TEST_F(NodeTest, BoundingBoxIsInTheParentSpace) {
    // The anchor is a fraction of the content size and marks the point that lands on the position;
    // scale and rotation turn about it. With ignoreAnchor set, the position places the lower left
    // corner instead.
    struct Case {
        Point anchor;
        Point position;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Rect expected;
    };
    // Content 40 x 20 throughout.
    const Case cases[] = {
        {{0, 0}, {10, 10}, 1, 1, 0, false, {10, 10, 40, 20}},
        {{0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {80, 40, 40, 20}},
        {{0.5f, 0.5f}, {100, 50}, 2, 0.5f, 0, false, {60, 45, 80, 10}},
        {{0.5f, 0.5f}, {100, 50}, 1, 1, 90, false, {90, 30, 20, 40}},
        {{0, 0}, {0, 0}, 1, 1, 90, false, {0, -40, 20, 40}}, // clockwise about the corner
        {{0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {100, 50, 40, 20}},
        {{1, 1}, {0, 0}, -1, 1, 0, false, {0, -20, 40, 20}}, // mirrored about the anchor
    };
    for (const Case& c : cases) {
        Ptr<Node> node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        // Scaled by 2 and 0.5 the content is 80 x 10, so centred on (100, 50) it starts at (60,
        // 45). Turned by 90 degrees the sides swap to 20 x 40, and the box starts at (90, 30).
        expectNear(node->boundingBox(), c.expected);
    }
}

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    Ptr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(5, 0);
    child->setRotation(90);
    parent->addChild(child);

    // The child's centre is at parent (5, 0), world (110, 100).
    expectNear(child->convertToWorldSpace(Point(5, 5)), Point(110, 100));
    expectNear(child->convertToWorldSpaceAR(Point(0, 0)), Point(110, 100));
    // Its +x axis turned clockwise points down in the world, scaled by 2.
    expectNear(child->convertToWorldSpaceAR(Point(1, 0)), Point(110, 98));
    expectNear(child->convertToNodeSpaceAR(Point(110, 98)), Point(1, 0));
    // Without AR the result counts from the lower left corner, so the anchor of the 10 x 10 child
    // is (5, 5) and not (0, 0).
    expectNear(child->convertToNodeSpace(Point(110, 100)), Point(5, 5));
    // Going out to the world and back must give the same point, also for points outside the
    // content.
    for (Point p : {Point(0, 0), Point(3, -7), Point(123.5f, 42)}) {
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    }
    Touch* touch = Touch::create(1, Point(110, 98));
    expectNear(child->convertTouchToNodeSpaceAR(touch), Point(1, 0));
    // The touch lies at (1, 0) from the anchor; adding the anchor's own (5, 5) gives (6, 5).
    expectNear(child->convertTouchToNodeSpace(touch), Point(6, 5));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereTheParentPassesThemOn) {
    Ptr<Node> parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Both nodes are at 128, but the parent does not pass its opacity on yet, so the child shows
    // its own value alone.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(true);
    // 128 x 128 / 255 is about 64. Switching the flag on must refresh the children at once,
    // without a new setOpacity.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // the child does not pass its own on
    child->setCascadeOpacityEnabled(true);
    // What is passed on is the child's displayed 64, not its own 128, so the factors multiply down
    // the tree.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    // Cascading changes displayed values and leaves the node's own opacity alone; that is what
    // lets it come back after removal.
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 0, 128});
    child->setColor(Color3B{128, 255, 255});
    // Each channel is multiplied on its own: 255 x 128, 0 x 255 and 128 x 255, each divided by
    // 255.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));

    // Removal drops the parent's reference, so this one keeps the child valid for the checks
    // below.
    Ptr<Node> keep = child;
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 255, 255}));
}

TEST_F(NodeTest, MisusedTreeCallsAreLoggedAndChangeNothing) {
    LogCapture capture;
    Ptr<Node> root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->addChild(nullptr);
    root->addChild(child);             // already there
    // Accepting this would close a loop in the tree, and a walk down from the root would not end.
    child->addChild(root);             // its own ancestor
    root->addChild(root);              // itself
    root->removeChild(Node::create()); // not a child: quietly nothing
    root->removeChildByTag(77);
    EXPECT_EQ(root->childrenCount(), 1u);
    EXPECT_EQ(child->childrenCount(), 0u);
    // One line for each refused call: null, duplicate, ancestor and itself.
    EXPECT_EQ(capture.count("Node: addChild"), 4u);
    EXPECT_TRUE(capture.contains("no child with tag 77"));
}

TEST_F(NodeTest, TagsFindAndRemoveChildren) {
    Ptr<Node> root = Node::create();
    Node* tagged = Node::create();
    // The second argument is the z order and the third the tag.
    root->addChild(Node::create(), 0, 1);
    root->addChild(tagged, 0, 2);
    EXPECT_EQ(root->getChildByTag(2), tagged);
    EXPECT_EQ(tagged->getParent(), root.get());
    root->removeChildByTag(2);
    EXPECT_EQ(root->getChildByTag(2), nullptr);
    EXPECT_EQ(root->childrenCount(), 1u);
    root->removeAllChildren();
    EXPECT_EQ(root->childrenCount(), 0u);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Scene* scene = runScene();
    Probe* a = Probe::create("a", &journal);
    // The child is attached before its parent joins the running scene, so a single addChild has to
    // bring both of them in.
    a->addChild(Probe::create("b", &journal));
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildren().at(0)->isRunning());
    a->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"a enter", "b enter", "a exit", "b exit"}));
    // The pool may still hold references to the removed probes; they can be destroyed once it is
    // drained.
    drain();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, ANodeThatRemovesItselfWhenItExitsLeavesOnce) {
    // Calling removeFromParent inside onExit re-enters a removal that is already under way. The
    // outer removal must cope with the child having gone and must not send a second exit.
    struct Leaver : Node {
        int exits = 0;
        void onExit() override {
            ++exits;
            removeFromParent(); // while still running
            Node::onExit();
        }
    };
    struct Case {
        const char* name;
        std::function<void(Scene*, Node*)> remove;
    };
    const Case cases[] = {
        {"removed", [](Scene* scene, Node* node) { scene->removeChild(node); }},
        {"removed by tag", [](Scene* scene, Node*) { scene->removeChildByTag(5); }},
        {"all children removed", [](Scene* scene, Node*) { scene->removeAllChildren(); }},
        {"its scene replaced",
         [this](Scene*, Node*) {
             headless.director().replaceScene(Scene::create());
             // The exit is checked after a frame has run, which gives the director the chance to
             // carry out the swap.
             headless.step(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held because the last case replaces the scene, while its child list is still read
        // afterwards.
        Ptr<Scene> scene = runScene();
        // The removal gives up the scene's reference, and the counters are read after that.
        Ptr<Leaver> leaver = autoreleased(new Leaver());
        scene->addChild(leaver, 0, 5);
        // A sibling behind the leaver, so that a walk over the children still has one to go when
        // the list shrinks under it.
        scene->addChild(Node::create());
        c.remove(scene, leaver);
        EXPECT_EQ(leaver->exits, 1);
        EXPECT_EQ(leaver->getParent(), nullptr);
        EXPECT_FALSE(leaver->isRunning());
        EXPECT_FALSE(scene->getChildren().contains(leaver));
    }
}

TEST_F(NodeTest, RemovalWithCleanupStopsWithoutItPauses) {
    Scene* scene = runScene();
    int kept = 0, cleaned = 0;
    Ptr<Node> keptNode = Node::create();
    Ptr<Node> cleanedNode = Node::create();
    for (auto [node, counter] : {std::pair{keptNode.get(), &kept}, std::pair{cleanedNode.get(), &cleaned}}) {
        scene->addChild(node);
        // The pointer is captured under a new name because a structured binding cannot be captured
        // directly before C++20.
        node->schedule("count", [count = counter](float) { ++*count; });
        node->runAction(MoveBy::create(1, Point(10, 0)));
    }
    headless.step(1);
    scene->removeChild(keptNode, false);
    scene->removeChild(cleanedNode, true);
    // Both nodes are outside the scene for these two frames, so neither counter may move, whether
    // the node was cleaned up or not.
    headless.step(2);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cleaned, 1);
    // Without cleanup the action stays attached and merely waits for the node to run again.
    EXPECT_EQ(keptNode->numberOfRunningActions(), 1u);
    EXPECT_EQ(cleanedNode->numberOfRunningActions(), 0u);
    EXPECT_FALSE(cleanedNode->isScheduled("count"));

    scene->addChild(keptNode);
    scene->addChild(cleanedNode);
    headless.step(1);
    EXPECT_EQ(kept, 2);
    // Cleanup dropped the schedule for good: returning to the scene does not bring it back.
    EXPECT_EQ(cleaned, 1);
    EXPECT_NEAR(keptNode->getPositionX(), 10.0f / 30, 1e-4f); // two frames of a one-second move
    // This move ended after its single frame before the removal, and the position it had reached
    // is kept.
    EXPECT_NEAR(cleanedNode->getPositionX(), 10.0f / 60, 1e-4f);
}

TEST_F(NodeTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    Ptr<Probe> root = Probe::create("root", &journal);
    Probe* hidden = Probe::create("hidden", &journal);
    hidden->addChild(Probe::create("under", &journal));
    // Hiding a node cuts off its whole branch, so the visible child below it must stay out of the
    // journal too.
    hidden->setVisible(false);
    root->addChild(hidden);
    root->addChild(Probe::create("shown", &journal));
    RenderQueue queue;
    root->visit(&queue);
    root->visit(nullptr); // walking without a queue draws nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"root", "shown"}));
}

TEST_F(NodeTest, AChildHeldElsewhereOutlivesItsParent) {
    Ptr<Node> child = Node::create();
    {
        Ptr<Node> parent = Node::create();
        parent->addChild(child);
    }
    // The pool can keep the parent alive beyond its Ptr. Draining it lets the parent go, which has
    // to clear the child's parent pointer or that would be left dangling.
    drain();
    EXPECT_EQ(child->getParent(), nullptr);
}

} // namespace
