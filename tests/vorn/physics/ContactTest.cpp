/*
 * Plays small scenes frame by frame and checks who is told about a physics contact, in what order,
 * and what a script may change while being told. Scripts in the scene write lines such as
 * "crate:begin floor" to the shared events() list, and the tests wait on that list or filter it.
 * Scripts and callbacks are attached after the scene is loaded and before the contact they are
 * meant to see. Deletions and body removals asked for inside a callback are expected to wait until
 * Box2D has finished its current work, so body counts are compared once the frame is over.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "vorn/params/XBUtils.h"
#include "vorn/physics/PhysicsTest.h"

using namespace physics_test;
using spine_test::events;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// A crate that falls 0.5 m onto a static floor: the floor comes first in
// the file, so it is the first object of the pair.
std::string floorAndCrate(const std::string& floorScript, const std::string& crateScript) {
    // The floor's top is at 8 pixels and the crate's bottom at 40 - 16 = 24, so the gap is 16
    // pixels, the half metre named above. That makes 32 pixels to the metre.
    return object("floor", at(0, 0), rigidbody(true) + box(320, 16) + floorScript) +
           object("crate", at(0, 40), rigidbody(false) + box(32, 32) + crateScript);
}

// Calls act on its object at the first contact that begins.
class OnFirstContact : public Recorder {
  public:
    static OnFirstContact* create(std::function<void(vorn::XBGameObject*, b2Contact*)> act) {
        auto* script = engine::autoreleased(new OnFirstContact());
        script->act = std::move(act);
        return script;
    }
    void beginContact(vorn::XBGameObject* other, b2Contact* contact) override {
        // The event is recorded before act runs, so stepUntil finds it even when act deletes the
        // object or removes its body.
        Recorder::beginContact(other, contact);
        if (done) return;
        // Set before the call, so that a contact reported while act is still running does not
        // start it a second time.
        done = true;
        act(object, contact);
    }
    bool done = false;

  private:
    std::function<void(vorn::XBGameObject*, b2Contact*)> act;
};

// Calls act on its object the first time a contact ends.
class OnFirstEnd : public Recorder {
  public:
    static OnFirstEnd* create(std::function<void(vorn::XBGameObject*)> act) {
        auto* script = engine::autoreleased(new OnFirstEnd());
        script->act = std::move(act);
        return script;
    }
    void endContact(vorn::XBGameObject* other, b2Contact* contact) override {
        Recorder::endContact(other, contact);
        if (done) return;
        // Raised first because act may remove a body, and a body's removal ends its contacts,
        // which can lead straight back here.
        done = true;
        act(object);
    }
    bool done = false;

  private:
    std::function<void(vorn::XBGameObject*)> act;
};

class ContactTest : public PhysicsTest {
  protected:
    // Runs frames until the event is seen; false when it never is.
    bool stepUntil(const std::string& event, int limit = 90) {
        for (int frame = 0; frame < limit; ++frame) {
            headless->step(1);
            for (const std::string& line : events())
                if (line == event) return true;
        }
        return false;
    }
    // The idd becomes the prefix of the script's event lines, while the uid finds the owner, which
    // must already exist in the field. Listening is switched on here because an object that does
    // not listen gets no begin or end events, and act would not run.
    static OnFirstContact* attach(TestField* field, const char* uid, const char* idd,
                                  std::function<void(vorn::XBGameObject*, b2Contact*)> act) {
        OnFirstContact* script = OnFirstContact::create(std::move(act));
        script->setIdd(engine::String::create(idd));
        vorn::XBGameObject* owner = field->findObjectByUID(uid);
        owner->setListenContacts(true);
        owner->createScript2(script);
        return script;
    }
};

struct GateCase {
    const char* name;
    // The Contacts flags ask for begin and end events, the Solve flags for preSolve and postSolve.
    // They are separate per object, so one side can hear what the other does not.
    bool floorContacts, floorSolve, crateContacts, crateSolve;
    std::vector<std::string> floorSees; // the kinds of events the floor's script gets
    std::vector<std::string> crateSees;
};

class ContactGate : public ContactTest, public ::testing::WithParamInterface<GateCase> {};

// Reduces the log to the distinct kinds one script saw, in order of first appearance. A resting
// crate is solved again in frame after frame, so "crate:preSolve floor" may occur many times but
// is returned once, as "preSolve floor". Parameter and start-up lines are dropped because they say
// nothing about contacts.
std::vector<std::string> kindsSeenBy(const std::string& who) {
    std::vector<std::string> kinds;
    for (const std::string& line : events()) {
        if (line.rfind(who + ":", 0) != 0) continue;
        std::string kind = line.substr(who.size() + 1);
        if (kind.rfind("param", 0) == 0 || kind == "doInit" || kind == "start" || kind == "firstFrame")
            continue;
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    return kinds;
}

TEST_P(ContactGate, DeliversOnlyToTheSideThatListens) {
    const GateCase& c = GetParam();
    TestField* field = sceneWith(floorAndCrate(recorder("floor", c.floorContacts, c.floorSolve),
                                               recorder("crate", c.crateContacts, c.crateSolve)));
    run(field);
    // Long enough for the crate to land and stay down, so no end event is expected in any of the
    // cases.
    headless->step(60);
    EXPECT_EQ(kindsSeenBy("floor"), c.floorSees);
    EXPECT_EQ(kindsSeenBy("crate"), c.crateSees);
}

// Solving does not imply contact events: the side that asks for solve alone sees no begin. The
// name of each case becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gates, ContactGate,
    ::testing::Values(
        // The other object of the pair is the argument.
        GateCase{"onlyTheSecondListens", false, false, true, false, {}, {"begin floor"}},
        GateCase{"onlyTheFirstListens", true, false, false, false, {"begin crate"}, {}},
        GateCase{"onlyTheSecondSolves", false, false, false, true, {}, {"preSolve floor", "postSolve floor"}},
        GateCase{"bothListenToEverything",
                 true,
                 true,
                 true,
                 true,
                 {"begin crate", "preSolve crate", "postSolve crate"},
                 {"begin floor", "preSolve floor", "postSolve floor"}},
        GateCase{"nobodyListens", false, false, false, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both scripts ask for solve events, so their absence is due to the sensor and not to a closed
// gate. Nothing holds the crate up, so it falls right through the zone, and that is what makes the
// end event arrive.
TEST_F(ContactTest, ASensorBeginsAndEndsButIsNeverSolved) {
    std::string zone = shape(2, p("w", "int", "320") + p("h", "int", "32") + p("density", "number", "0") +
                                    p("friction", "number", "0") + p("restitution", "number", "0") +
                                    p("isSensor", "boolean", "1"));
    TestField* field =
        sceneWith(object("zone", at(0, 0), rigidbody(true) + zone + recorder("zone", true, true)) +
                  object("crate", at(0, 40), rigidbody(false) + box(32, 32) + recorder("crate", true, true)));
    run(field);
    ASSERT_TRUE(stepUntil("crate:end zone"));
    EXPECT_EQ(kindsSeenBy("zone"), (std::vector<std::string>{"begin crate", "end crate"}));
    EXPECT_EQ(kindsSeenBy("crate"), (std::vector<std::string>{"begin zone", "end zone"}));
}

struct CallbackTarget {
    void onContact(vorn::XBGameObject* self, b2Contact*) {
        events().push_back("target:" + spine_test::uidOf(self));
    }
};

TEST_F(ContactTest, TheContactCallbackRunsAfterTheScriptsOnBeginOnly) {
    TestField* field = sceneWith(floorAndCrate("", recorder("crate", true, false)));
    // Passed by address, so it has to outlive the frames in which the callback can run.
    CallbackTarget target;
    field->findObjectByUID("crate")->setContactCallback(&CallbackTarget::onContact, &target);
    run(field);
    ASSERT_TRUE(stepUntil("target:crate"));
    EXPECT_THAT(eventsStartingWith("target:"), ElementsAre("target:crate"));
    // Keeps just the two lines whose order matters, so other events between them cannot upset the
    // comparison.
    std::vector<std::string> begins;
    for (const std::string& line : events())
        if (line == "crate:begin floor" || line == "target:crate") begins.push_back(line);
    EXPECT_THAT(begins, ElementsAre("crate:begin floor", "target:crate"));
}

TEST_F(ContactTest, AClearedOrReplacedCallbackIsNotCalled) {
    TestField* field = sceneWith(floorAndCrate("", recorder("crate", true, false)));
    vorn::XBGameObject* crate = field->findObjectByUID("crate");
    CallbackTarget target;
    crate->setContactCallback(&CallbackTarget::onContact, &target);
    // A second call replaces the first callback instead of adding to it, whether it is given a
    // member function or a lambda.
    crate->setContactCallback([](vorn::XBGameObject*, b2Contact*) { events().push_back("replacement"); });
    run(field);
    ASSERT_TRUE(stepUntil("replacement"));
    EXPECT_THAT(eventsStartingWith("target:"), IsEmpty());

    // Without this, stepUntil below would match the begin line of the first landing and return
    // before the crate had landed again.
    events().clear();
    crate->clearContactCallback();
    // Lifts the crate to 2 m, or 64 pixels, well clear of the floor's top at 8, so the old contact
    // ends and a second fall begins a new one. The script still hears that landing, which shows
    // that just the callback was cleared.
    bodyOf(field, "crate")->SetTransform(b2Vec2(0, 2), 0);
    ASSERT_TRUE(stepUntil("crate:begin floor"));
    EXPECT_THAT(events(), Not(Contains("replacement")));
}

TEST_F(ContactTest, AnObjectDeletedInsideACallbackGoesAtTheEndOfThatFrame) {
    TestField* field = sceneWith(floorAndCrate(recorder("floor", true, false), ""));
    // Counted from the loaded scene rather than written as a number, since the world may hold
    // bodies besides the floor and the crate, such as the ground body.
    int bodies = worldOf(field)->GetBodyCount();
    attach(field, "crate", "crate", [](vorn::XBGameObject* self, b2Contact*) { self->doDelete(); });
    run(field);
    ASSERT_TRUE(stepUntil("crate:begin floor"));
    // The frame that saw the contact deleted the crate after its step.
    EXPECT_EQ(field->findObjectByUID("crate"), nullptr);
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - 1);
    // Its body's contacts ended as the body went.
    EXPECT_THAT(events(), Contains("floor:end crate"));
    // More frames run after the deletion to show that the field carries on with the floor as its
    // one remaining object.
    headless->step(5);
    EXPECT_EQ(field->getObjects().size(), 1u);
}

TEST_F(ContactTest, ABodyRemovedInsideACallbackGoesRightAfterTheStep) {
    TestField* field = sceneWith(floorAndCrate(recorder("floor", true, false), ""));
    int bodies = worldOf(field)->GetBodyCount();
    // Starts as a dummy non-null address that is not dereferenced. The null check below can then
    // succeed only if the callback ran and getxBody() returned null inside it.
    b2Body* seenInside = reinterpret_cast<b2Body*>(1);
    attach(field, "crate", "crate", [&seenInside](vorn::XBGameObject* self, b2Contact*) {
        // The object lets go of its body at once, while the body itself stays in the world until
        // the step is over, because Box2D cannot destroy bodies during a step.
        self->removeRigidBody();
        seenInside = self->getxBody();
    });
    run(field);
    ASSERT_TRUE(stepUntil("crate:begin floor"));
    EXPECT_EQ(seenInside, nullptr);
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - 1);
    EXPECT_THAT(events(), Contains("floor:end crate"));
    vorn::XBGameObject* crate = field->findObjectByUID("crate");
    ASSERT_NE(crate, nullptr) << "only the body goes";
    // Read after the body is gone, so any later change would have to come from something other
    // than physics.
    float py = crate->getPy();
    headless->step(10);
    EXPECT_FLOAT_EQ(crate->getPy(), py) << "no body, nothing moves the object";
}

struct EndRemovalCase {
    const char* name;
    const char* remover; // the object whose end contact removes its own body
};

class BodyRemovedAsAContactEnds : public ContactTest, public ::testing::WithParamInterface<EndRemovalCase> {};

// The floor is deleted under the resting crate: its body's destruction ends
// the contact, and a script removes a body right then. Box2D is still inside
// the first destruction, so the second waits for it.
TEST_P(BodyRemovedAsAContactEnds, GoesOnceAfterTheBodyBeingDestroyed) {
    TestField* field =
        sceneWith(floorAndCrate(recorder("floor", true, false), recorder("crate", true, false)));
    int bodies = worldOf(field)->GetBodyCount();
    run(field);
    // The crate has to be at rest on the floor before the remover is attached, as the contact to
    // be ended must already exist.
    headless->step(60);
    ASSERT_THAT(events(), Contains("crate:begin floor"));
    vorn::XBGameObject* remover = field->findObjectByUID(GetParam().remover);
    // Its own idd keeps this script's lines under "remover:", so the exact counts of "crate:end"
    // and "floor:end" below see the recorders alone.
    remover->createScript2(OnFirstEnd::create([](vorn::XBGameObject* self) { self->removeRigidBody(); }))
        ->setIdd(engine::String::create("remover"));
    field->findObjectByUID("floor")->doDelete();
    headless->step(1);
    // Exactly one end per side: the second removal must not report the same contact again.
    EXPECT_EQ(eventsStartingWith("crate:end"), std::vector<std::string>{"crate:end floor"});
    EXPECT_EQ(eventsStartingWith("floor:end"), std::vector<std::string>{"floor:end crate"});
    bool crateRemoved = std::string(GetParam().remover) == "crate";
    // The floor's body goes in both cases. With the crate as remover its body goes too, making
    // two; with the floor as remover the request concerns the body already being destroyed, which
    // must count once.
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies - (crateRemoved ? 2 : 1));
    EXPECT_EQ(worldOf(field)->GetContactCount(), 0);
    headless->step(5);
}

INSTANTIATE_TEST_SUITE_P(Removals, BodyRemovedAsAContactEnds,
                         ::testing::Values(EndRemovalCase{"byThePartner", "crate"},
                                           EndRemovalCase{"byTheDeletedObjectItself", "floor"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box2D cannot create bodies or fixtures during a step, so both requests must be refused with
// null. Each refusal logs one line, which accounts for the two lines expected at the end, and the
// body count stays as it was.
TEST_F(ContactTest, NothingIsBuiltInsideACallbackAndTheWorldStaysWhole) {
    TestField* field = sceneWith(floorAndCrate("", ""));
    int bodies = worldOf(field)->GetBodyCount();
    attach(field, "crate", "crate", [field](vorn::XBGameObject*, b2Contact*) {
        b2BodyDef def;
        EXPECT_EQ(field->getPhysics()->createBody(def, nullptr), nullptr);
        EXPECT_EQ(
            field->getPhysics()->createFixture(field->getPhysics()->getGroundBody(), b2FixtureDef(), nullptr),
            nullptr);
    });
    run(field);
    ASSERT_TRUE(stepUntil("crate:begin floor"));
    EXPECT_EQ(worldOf(field)->GetBodyCount(), bodies);
    EXPECT_EQ(logLinesWith({"the world is stepping"}).size(), 2u);
}

TEST_F(ContactTest, ContactUnderActorTellsTheGroundFromTheActorsPointOfView) {
    TestField* field = sceneWith(floorAndCrate("", ""));
    std::vector<std::string> seen;
    // Both objects get a copy of this probe, and the copies write to the same vector through the
    // captured reference. The contact is the same for both, so opposite answers show that the
    // result depends on which object is passed as the actor.
    auto probe = [&seen](vorn::XBGameObject* self, b2Contact* contact) {
        seen.push_back(spine_test::uidOf(self) +
                       (vorn::XBUtils::contactUnderActor(contact, self) ? " above" : " not above"));
    };
    attach(field, "crate", "crate", probe);
    attach(field, "floor", "floor", probe);
    run(field);
    ASSERT_TRUE(stepUntil("crate:begin floor"));
    // Unordered, because which of the two sides is told first is not what this test checks.
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre("crate above", "floor not above"));
}

TEST_F(ContactTest, AWallBesideTheActorIsNotUnderIt) {
    // The wall's near face is at 96 - 16 = 80 pixels and the pusher's at 16, so the gap is 64
    // pixels, or 2 m, which takes 0.4 s at 5 m/s.
    TestField* field = sceneWith(object("wall", at(96, 0), rigidbody(true) + box(32, 320)) +
                                 object("pusher", at(0, 0), rigidbody(false) + box(32, 32)));
    std::vector<bool> under;
    attach(field, "pusher", "pusher", [&under](vorn::XBGameObject* self, b2Contact* contact) {
        under.push_back(vorn::XBUtils::contactUnderActor(contact, self));
    });
    vorn::XBGameObject* pusher = field->findObjectByUID("pusher");
    // With gravity on, the pusher would drop while crossing the gap; without it, it meets the
    // wall's upright face at the height where it started.
    pusher->enableGravity(false);
    run(field);
    pusher->getxBody()->SetLinearVelocity(b2Vec2(5, 0));
    ASSERT_TRUE(stepUntil("pusher:begin wall"));
    EXPECT_THAT(under, ElementsAre(false));
}

} // namespace
