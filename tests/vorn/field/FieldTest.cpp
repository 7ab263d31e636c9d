/*
 * Pins down the order of work in a field's frame and the way touches travel through it. Scripts
 * and the field append lines to one shared event log, so most tests load a scene, run it, clear
 * the log, step the headless engine and compare the lines. The log is the evidence for order: a
 * line in the wrong place means a phase moved. FieldTest covers timing, deletion, teardown and
 * positions; TouchTest builds on it with a scene of touchable displays.
 */
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/screen/XBScreen.h"
#include "vorn/spine_support/SpineTest.h"

using namespace vorn;
using namespace spine_test;
using ::testing::ElementsAre;

namespace {

class FieldTest : public SpineTest {
  protected:
    // Loads spine_scene.xml into a running field and clears the events.
    TestField* runningScene() {
        TestField* field = loadedField("spine_scene.xml");
        run(field);
        events().clear();
        return field;
    }
    // Works for objects whose first script is a Recorder: at(0) throws when there are no scripts,
    // and another script type gives null.
    static Recorder* recorderOf(XBGameObject* object) {
        return dynamic_cast<Recorder*>(object->getScripts().at(0));
    }
    // Steps until the event shows up; the number of frames, or 0 when it
    // did not within the limit.
    int framesUntil(const std::string& event, int limit) {
        // Searches the whole log after each step, so a line left from before the call would be
        // reported as frame 1. The step comes first, hence an event of the very next frame also
        // counts as 1.
        for (int frame = 1; frame <= limit; ++frame) {
            headless->step(1);
            for (const std::string& line : events())
                if (line == event) return frame;
        }
        return 0;
    }
};

TEST_F(FieldTest, SlowFramesCountAsTheLongestFrame) {
    // The engine is replaced before the scene is loaded, so the field runs in the one that steps
    // 0.1 s a frame, three times the longest frame the field accepts.
    headless.reset();
    headless.emplace(engine::HeadlessOptions{0.1f, {480, 320}});
    TestField* field = runningScene();
    headless->step(1);
    EXPECT_FLOAT_EQ(recorderOf(field->findObjectByUID("root"))->lastDt, XBGameField::kMaxFrameTime);
    EXPECT_FLOAT_EQ(XBGameField::kMaxFrameTime, 0.033333f);

    // A delay of 1 counts down 60 units by 25 x 0.033333 a frame: 72 frames
    // give or take float rounding, where an unclamped 0.1 would take 24.
    field->executeWithDelay([] { events().push_back("delayed"); }, nullptr, 1.0f);
    int frames = framesUntil("delayed", 100);
    EXPECT_GE(frames, 72);
    EXPECT_LE(frames, 73);
}

// The kid is marked before the step, yet its deletion is logged after the updates. The field
// reports parent before child, while the scripts are freed from the innermost object outwards:
// grand before kid.
TEST_F(FieldTest, OneFrameRunsDelayedCallsThenObjectsThenDeletions) {
    TestField* field = runningScene();
    field->executeWithDelay([] { events().push_back("delayed"); }, nullptr, 0);
    field->findObjectByUID("kid")->doDelete();
    headless->step(1);
    EXPECT_THAT(events(),
                ElementsAre("delayed", "rootA:frame", "rootB:frame", "late:frame", "field:deleted kid",
                            "field:deleted grandkid", "grand:free", "kid:free"));
}

// Adds an updating object from inside its own update, once.
class Spawner : public Recorder {
  public:
    static Spawner* create() { return engine::autoreleased(new Spawner()); }
    void onEnterFrame(float& dt) override {
        Recorder::onEnterFrame(dt);
        // Without the guard each later frame would add another object with the same uid.
        if (spawned) return;
        spawned = true;
        XBGameObject* child = XBGameObject::create();
        child->setUid(engine::String::create("spawned"));
        child->setDoUpdate(true);
        field->addObject(child);
        Recorder* script = Recorder::create();
        script->setIdd(engine::String::create("spawned"));
        // The script is attached once its object is already in the running field, which is why
        // doInit and start are logged within the same pass.
        child->createScript2(script);
    }
    bool spawned = false;
};

// The new object's script is initialised and started in the frame that adds it, but its first
// update comes one frame later. Updating it at once would let an object that spawns others
// lengthen the pass it is in.
TEST_F(FieldTest, ObjectsAddedDuringThePassWaitForTheNextFrame) {
    TestField* field = runningScene();
    Spawner* spawner = Spawner::create();
    spawner->setIdd(engine::String::create("spawner"));
    field->findObjectByUID("late")->createScript2(spawner);
    events().clear();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("spawned:"), ElementsAre("spawned:doInit", "spawned:start"));
    events().clear();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("spawned:"), ElementsAre("spawned:frame"));
}

// The delay is 60 units counted down by 25 / 60 = 0.4167 a frame, and 60 / 0.4167 = 144. So a
// delay of 1 lasts about 2.4 seconds at this rate; the margin of one frame each way is for float
// rounding.
TEST_F(FieldTest, DelayOfOneSecondTakesAbout144FramesAtSixtyFps) {
    TestField* field = runningScene();
    field->executeWithDelay([] { events().push_back("delayed"); }, nullptr, 1.0f);
    int frames = framesUntil("delayed", 200);
    EXPECT_GE(frames, 143);
    EXPECT_LE(frames, 145);
    EXPECT_EQ(std::count(events().begin(), events().end(), "delayed"), 1);
}

// Pausing holds back updates, deletions and one-shot displays, but not delayed calls. The held
// work isn't lost: the deletion and the removal of the spark both happen in the first frame after
// the pause ends.
TEST_F(FieldTest, DelayOfZeroFiresInTheNextFrameAlsoWhilePaused) {
    TestField* field = runningScene();
    field->pause(true);
    EXPECT_TRUE(log.contains("field paused"));
    field->findObjectByUID("late")->doDelete();
    field->executeWithDelay([] { events().push_back("delayed"); }, nullptr, 0);
    // Plays nothing, so it leaves at the first frame that steps it.
    XBMovicDisplay* spark = field->addAnimation("spark", 3);
    headless->step(1);
    // Only the delayed call runs: no updates, no deletion, no one-shot step.
    EXPECT_THAT(events(), ElementsAre("delayed"));
    EXPECT_NE(field->findObjectByUID("late"), nullptr);
    EXPECT_TRUE(field->getMovics().contains(spark));

    field->pause(false);
    events().clear();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("field:deleted"), ElementsAre("field:deleted late"));
    EXPECT_TRUE(field->getMovics().empty());
}

TEST_F(FieldTest, DelayedCallKeepsItsTargetAlive) {
    TestField* field = runningScene();
    Recorder* target = Recorder::create();
    target->setIdd(engine::String::create("target"));
    field->executeWithDelay(&Recorder::firstFrame, target, 0.1f);
    // Releases the autoreleased references, so the one count left belongs to the pending call. The
    // delay of 0.1 is 6 units, 6 / 0.4167 = 14.4, so it fires around frame 15, inside the limit of
    // 20.
    drain();
    EXPECT_EQ(target->retainCount(), 1u);
    ASSERT_GT(framesUntil("target:firstFrame", 20), 0);
}

// A call with no delay that is queued from a firing call must not run in the same frame; otherwise
// a call that queues itself again would never let the frame end.
TEST_F(FieldTest, CallsAddedByAFiringCallWaitForTheNextFrame) {
    TestField* field = runningScene();
    field->executeWithDelay(
        [field] {
            events().push_back("first");
            field->executeWithDelay([] { events().push_back("second"); }, nullptr, 0);
        },
        nullptr, 0);
    headless->step(1);
    EXPECT_THAT(events(), ::testing::Contains("first"));
    EXPECT_THAT(events(), ::testing::Not(::testing::Contains("second")));
    headless->step(1);
    EXPECT_THAT(events(), ::testing::Contains("second"));
}

TEST_F(FieldTest, MarkedObjectGoesWithItsSubObjects) {
    TestField* field = runningScene();
    // These references keep both objects alive past their deletion, so the state they are left in
    // can be read.
    engine::Ptr<XBGameObject> root = field->findObjectByUID("root");
    engine::Ptr<XBGameObject> grandkid = field->findObjectByUID("grandkid");
    engine::Node* rootDisplayParent = root->getMDisplay()->getParent();
    ASSERT_NE(rootDisplayParent, nullptr);
    field->addGlobalObjectListener(grandkid);
    // Only marks the object; the deletion itself comes with the next step.
    root->doDelete();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("field:deleted"),
                ElementsAre("field:deleted root", "field:deleted kid", "field:deleted grandkid"));
    // There is no frame line before the free lines: an object marked for deletion gets no update
    // in the frame that removes it.
    EXPECT_THAT(eventsStartingWith("root"), ElementsAre("rootA:free", "rootB:free"));
    std::vector<std::string> uids;
    for (XBGameObject* object : field->getObjects())
        uids.push_back(uidOf(object));
    EXPECT_THAT(uids, ElementsAre("late"));
    EXPECT_TRUE(root->getIsDeleted());
    EXPECT_TRUE(grandkid->getIsDeleted());
    EXPECT_EQ(root->getMDisplay()->getParent(), nullptr);
    // A deleted object is taken apart as well as unregistered: children, scripts, display parent
    // and the grandkid's link to its parent are all gone, even though references to the objects
    // are still held.
    EXPECT_EQ(root->getChildrenCount(), 0);
    EXPECT_EQ(root->getScriptCount(), 0);
    EXPECT_EQ(grandkid->getXParent(), nullptr);
}

TEST_F(FieldTest, DeletedObjectsScriptsHearNoMoreTouchesOrDelayedCalls) {
    TestField* field = runningScene();
    XBGameObject* late = field->findObjectByUID("late");
    ASSERT_FALSE(late->getScripts().empty());
    // Held here so that the script outlives its object; its silence then comes from the deletion
    // and not from having been destroyed.
    engine::Ptr<XBScriptComponent> script = late->getScripts().front();
    field->addGlobalListener(script);
    field->executeWithDelay([] { events().push_back("call on the deleted script"); }, script, 0.5f);
    field->executeWithDelay([] { events().push_back("call on the deleted object"); }, late, 0.5f);
    // The control case: same delay, but a target that is not deleted. It shows that 100 frames are
    // enough for the other two to have fired, as 30 units / 0.4167 = 72.
    field->executeWithDelay([] { events().push_back("call on another target"); }, Recorder::create(), 0.5f);
    late->doDelete();
    headless->step(100); // half a second of delay takes about 72 frames

    EXPECT_THAT(events(), ::testing::Contains("call on another target"));
    EXPECT_THAT(events(), ::testing::Not(::testing::Contains("call on the deleted script")));
    EXPECT_THAT(events(), ::testing::Not(::testing::Contains("call on the deleted object")));
    events().clear();
    engine::TouchSet touches({engine::Touch::create(1, {1, 1})});
    field->touchesEnded(touches, nullptr);
    EXPECT_THAT(eventsStartingWith("late:"), ElementsAre());
}

// Freezing stops the updates only. The deletion pass still has to visit frozen objects, or a
// marked one would stay in the field for as long as it is frozen.
TEST_F(FieldTest, FrozenObjectIsSkippedButStillDeleted) {
    TestField* field = runningScene();
    XBGameObject* late = field->findObjectByUID("late");
    late->setFreeze(true);
    EXPECT_TRUE(late->getIsFrozen());
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("late:"), ElementsAre());
    late->doDelete();
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("late:"), ElementsAre("late:free"));
    EXPECT_EQ(field->findObjectByUID("late"), nullptr);
}

// From inside its own update, deletes its object or tears the whole field
// down, then goes on with its step.
class Leaver : public Recorder {
  public:
    static Leaver* create(bool wholeField) {
        Leaver* leaver = engine::autoreleased(new Leaver());
        leaver->wholeField = wholeField;
        leaver->setIdd(engine::String::create("leaver"));
        return leaver;
    }
    // The note after the removal is the point of this class: it runs on a script whose object or
    // field has just been taken down, so both must stay valid until the update returns.
    void onEnterFrame(float& dt) override {
        Recorder::onEnterFrame(dt);
        if (wholeField) {
            field->Free();
        } else {
            field->deleteObject(object);
        }
        note("left");
    }
    bool wholeField = false;
};

TEST_F(FieldTest, ObjectLeavingTheFieldFromItsOwnUpdateFinishesItsStep) {
    struct Case {
        bool wholeField;
        std::vector<std::string> events;
    };
    // Deleting the object frees its script at once, so the free line falls between the two lines
    // of the step. Tearing the field down frees no scripts, so that line is absent.
    for (const Case& leaving : {Case{false, {"leaver:frame", "leaver:free", "leaver:left"}},
                                Case{true, {"leaver:frame", "leaver:left"}}}) {
        SCOPED_TRACE(leaving.wholeField ? "field torn down" : "object deleted");
        TestField* field = runningScene();
        // Held by the registry alone: its step goes on after the registry let it go.
        XBGameObject* object = XBGameObject::create();
        object->setUid(engine::String::create("leaver"));
        object->setDoUpdate(true);
        object->setMDisplay(XBMovicDisplay::create());
        field->addObject(object);
        object->createScript2(Leaver::create(leaving.wholeField));
        // Drops the autoreleased references, so that no leftover reference of the test hides an
        // object destroyed too early.
        engine::AutoreleasePool::shared().drain();
        events().clear();
        headless->step(1);
        EXPECT_THAT(eventsStartingWith("leaver:"), ::testing::ElementsAreArray(leaving.events));
        EXPECT_EQ(field->findObjectByUID("leaver"), nullptr);
        // Deleting one object leaves the scene's others registered; a teardown leaves none.
        EXPECT_EQ(field->getObjects().empty(), leaving.wholeField);
    }
}

// Unlike a deletion, Free() leaves the scripts attached and logs no free line for them. The
// objects still count as deleted, their displays leave the layer, and later steps log nothing.
TEST_F(FieldTest, TearDownRemovesObjectsWithoutFreeingScripts) {
    TestField* field = runningScene();
    engine::Ptr<XBGameObject> root = field->findObjectByUID("root");
    field->Free();
    EXPECT_TRUE(field->getObjects().empty());
    EXPECT_TRUE(root->getIsDeleted());
    EXPECT_EQ(root->getMDisplay()->getParent(), nullptr);
    EXPECT_EQ(root->getScriptCount(), 2);
    headless->step(1);
    EXPECT_THAT(events(), ElementsAre());
}

TEST_F(FieldTest, PositionHelpers) {
    TestField* field = loadedField("spine_scene.xml");
    XBPoint* point = XBPoint::nodeX(5, 5);
    field->pointToGlobal(point);
    EXPECT_EQ(point->x, -5);
    EXPECT_EQ(point->y, 25);

    engine::Array* points = engine::Array::create();
    points->addObject(XBPoint::nodeX(1, 2));
    // Something other than a point in the array, which the conversion has to pass over without
    // treating it as one.
    points->addObject(engine::String::create("not a point"));
    field->convertArrayToGlobal(points, field->findObjectByUID("root"));
    // The object's position moves x from 1 to 101. The second call adds the field's own shift,
    // seen above as 5 to 25 in y, so y goes from 2 by way of 52 to 72.
    EXPECT_EQ(static_cast<XBPoint*>(points->objectAtIndex(0))->x, 101);
    field->arrayToGlobal(points);
    EXPECT_EQ(static_cast<XBPoint*>(points->objectAtIndex(0))->y, 72);

    field->setObjectPositionX("Late", 40);
    EXPECT_EQ(field->findObjectByUID("late")->px(), 40);
    // A name that matches no object must not bring the call down.
    field->setObjectPositionX("Nobody", 40);

    // A field with no scene loaded leaves the point as it is.
    TestField* plain = TestField::create();
    XBPoint* unchanged = XBPoint::nodeX(5, 5);
    plain->pointToGlobal(unchanged);
    EXPECT_EQ(unchanged->x, 5);
}

// The display is never told to play, so it counts as finished at its first step and is dropped
// there. The extra reference keeps it readable afterwards.
TEST_F(FieldTest, OneShotDisplaysLeaveWhenTheyStopPlaying) {
    TestField* field = runningScene();
    XBMovicDisplay* spark = field->addAnimation("spark", 3);
    EXPECT_EQ(spark->getMainDisplayName(), "spark");
    EXPECT_TRUE(spark->isAnimation());
    EXPECT_EQ(spark->getParent(), field->getScreen()->getGameLayer());
    EXPECT_EQ(spark->getZOrder(), 3);
    EXPECT_TRUE(field->getMovics().contains(spark));
    engine::Ptr<XBMovicDisplay> keep = spark;
    headless->step(1);
    EXPECT_FALSE(field->getMovics().contains(spark));
    EXPECT_EQ(spark->getParent(), nullptr);
}

// --- Touches ---

class TouchTest : public FieldTest {
  protected:
    // Gives each display a known 50 x 50 size, since the hit tests depend on exact edges, and
    // clears the log after the start so that only touch events remain.
    void SetUp() override {
        FieldTest::SetUp();
        field = loadedField("touches.xml");
        for (XBGameObject* object : field->getObjects())
            object->getMDisplay()->setContentSize({50, 50});
        field->findObjectByUID("hidden")->getMDisplay()->setVisible(false);
        run(field);
        events().clear();
    }
    engine::Touch* touchAt(float x, float y, int id = 1) { return engine::Touch::create(id, {x, y}); }

    TestField* field = nullptr;
};

// A touch position and the uid of the object expected there, "none" when nothing should be hit.
struct HitCase {
    float x, y;
    const char* uid;
};

// Where displays overlap, the order of registration decides, not the layer they are drawn on.
// Invisible displays and objects that do not listen are passed over.
TEST_F(TouchTest, FirstCandidateInRegistryOrderIsHit) {
    const HitCase cases[] = {
        {120, 120, "game1"}, // top1 also contains it, but game1 comes first
        {320, 120, "game2"}, {220, 270, "top2"}, {320, 220, "none"}, // invisible
        {420, 120, "none"},                                          // not listening
        {10, 10, "none"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(uidOf(field->findObjectByTouch({c.x, c.y})), c.uid);
    }
}

// With the game layer moved 100 to the left, game2 is hit at 220 instead of 320. The top layer
// does not move with it, so top2 stays at its old place.
TEST_F(TouchTest, GameLayerMovedByTheCameraIsHitWhereItIsSeen) {
    field->getScreen()->getGameLayer()->setPosition(-100, 0);
    EXPECT_EQ(uidOf(field->findObjectByTouch({220, 120})), "game2");
    EXPECT_EQ(uidOf(field->findObjectByTouch({320, 120})), "none");
    EXPECT_EQ(uidOf(field->findObjectByTouch({220, 270})), "top2");
}

TEST_F(TouchTest, DisplayTakenOffTheScreenIsNotHit) {
    field->findObjectByUID("game2")->getMDisplay()->removeFromParent();
    EXPECT_EQ(uidOf(field->findObjectByTouch({320, 120})), "none");
}

// Feeds the touches in through the headless engine, so this also covers the way from the director
// to the field, which the tests calling the field directly leave out.
TEST_F(TouchTest, TouchesFromTheDirectorReachTheObject) {
    headless->touchBegan(1, 320, 120);
    headless->step(1);
    headless->touchEnded(1, 320, 120);
    headless->step(1);
    EXPECT_THAT(eventsStartingWith("game2:touch"),
                ElementsAre("game2:touchBegan game2", "game2:touchEnded game2"));
}

// Each touch is routed on its own, in the order of the set. The hit object hears it before the
// field does, and a touch that hits nothing still reaches the field.
TEST_F(TouchTest, EveryTouchOfTheSetIsRoutedOnce) {
    engine::TouchSet touches({touchAt(10, 10, 1), touchAt(320, 120, 2)});
    field->touchesBegan(touches, nullptr);
    EXPECT_THAT(events(),
                ElementsAre("field:touchBegan none", "game2:touchBegan game2", "field:touchBegan game2"));
}

// A move over an object that had no touch before reaches the object as touchBegan, while the field
// still hears touchMoved.
TEST_F(TouchTest, SlidingOntoAnObjectPressesIt) {
    engine::TouchSet touches({touchAt(220, 270)});
    field->touchesMoved(touches, nullptr);
    EXPECT_THAT(events(), ElementsAre("top2:touchBegan top2", "field:touchMoved top2"));
}

class GlobalObject : public XBGameObject {
  public:
    static GlobalObject* create() { return engine::autoreleased(new GlobalObject()); }
    void onGlobalTouchEnded(engine::Touch* touch, engine::Event*) override {
        events().push_back("global:" + std::to_string(touch->getId()));
    }
};

// The two kinds of listener differ. A global object hears every ended touch, ahead of the object
// that was hit; a global script hears one call for the whole set, after all its touches have been
// routed.
TEST_F(TouchTest, GlobalListenersHearEveryTouch) {
    GlobalObject* watcher = GlobalObject::create();
    field->addObject(watcher);
    field->addGlobalObjectListener(watcher);
    Recorder* world = Recorder::create();
    world->setIdd(engine::String::create("world"));
    field->addGlobalListener(world);

    engine::TouchSet touches({touchAt(320, 120, 1), touchAt(10, 10, 2)});
    field->touchesEnded(touches, nullptr);
    EXPECT_THAT(events(), ElementsAre("global:1", "game2:touchEnded game2", "field:touchEnded game2",
                                      "global:2", "field:touchEnded none", "world:worldEnded 2"));

    events().clear();
    field->touchesBegan(touches, nullptr);
    field->touchesMoved(touches, nullptr);
    EXPECT_THAT(eventsStartingWith("world:"), ElementsAre("world:worldBegan 2", "world:worldMoved 2"));
    // The watcher overrides only the ended handler, so the other two phases leave no line.
    EXPECT_THAT(eventsStartingWith("global:"), ElementsAre());

    events().clear();
    field->removeGlobalListener(world);
    field->removeGlobalObjectListener(watcher);
    field->touchesEnded(touches, nullptr);
    EXPECT_THAT(eventsStartingWith("world:"), ElementsAre());
    EXPECT_THAT(eventsStartingWith("global:"), ElementsAre());
}

} // namespace
