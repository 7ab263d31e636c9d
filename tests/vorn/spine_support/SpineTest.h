/*
 * Lets a test check which calls a scene makes to its scripts and field, and in what order.
 * Recorder scripts and TestField append to the one list behind events(), so calls to different
 * objects stay in the order they happened. TestField's factory supplies the recorders a scene file
 * names, loadedField() loads such a file, and run() puts the field under the director and steps
 * one frame. The tests then read the list, the parameters a recorder kept, or the captured log.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "engine/platform/Director.h"
#include "engine/platform/Headless.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/field/XBPrefabCache.h"
#include "vorn/params/XBProperty.h"
#include "vorn/objects/XBScriptComponent.h"

// Helpers of the scene spine's tests: a script that writes down every event
// it gets, a field whose factory makes it and whose hooks write down theirs.
namespace spine_test {

// "who:event" lines of every recorder and test field, in order.
inline std::vector<std::string>& events() {
    // A static inside an inline function is a single object for the whole program, so everything
    // that includes this header shares the list.
    static std::vector<std::string> lines;
    return lines;
}

// A null string becomes "?", so a script whose id is null still leaves a line, such as "?:frame".
inline std::string nameOf(const engine::String* text) { return text ? text->str() : "?"; }

// Keeps two cases apart: "none" is no object at all, "?" is an object whose uid is null.
inline std::string uidOf(const vorn::XBGameObject* object) {
    return object ? nameOf(object->getUid()) : "none";
}

// The hooks for frames, touches, contacts and commands only record and do not call the base class.
// doInit and onStart call it first and record afterwards, so lines written during the base call
// come before their own.
class Recorder : public vorn::XBScriptComponent {
  public:
    static Recorder* create() { return engine::autoreleased(new Recorder()); }

    void note(const std::string& event) { events().push_back(nameOf(getIdd()) + ":" + event); }

    void onEnterFrame(float& dt) override {
        // dt arrives by reference, so a script could change it for its caller; the recorder only
        // copies it.
        lastDt = dt;
        ++frames;
        note("frame");
    }
    void doInit(vorn::XBGameObject* owner) override {
        XBScriptComponent::doInit(owner);
        note("doInit");
    }
    void onStart() override {
        XBScriptComponent::onStart();
        note("start");
    }
    void Free() override { note("free"); }
    void firstFrame() override { note("firstFrame"); }
    void executeCommand(const char* command, const engine::Object*) override {
        note(std::string("command ") + command);
    }
    void onConsoleCommand(vorn::XBGameObject*, const char* command, engine::Array*) override {
        note(std::string("console ") + command);
    }
    // Keeps every parameter except "unknown", which it does not know.
    bool setPropertyByName(const char* name, vorn::XBProperty* property) override {
        // The base has the first try. A parameter it accepts is recorded as an event but does not
        // reach params, kinds or the flags below.
        if (XBScriptComponent::setPropertyByName(name, property)) {
            note(std::string("param ") + name);
            return true;
        }
        std::string key = name;
        // Refused before anything is stored or recorded, so the name leaves no trace except the
        // false result.
        if (key == "unknown") return false;
        // Flags of the owning object, as game scripts set them.
        if (key == "doUpdate") object->setDoUpdate(property->boolValue);
        // The flag calls use the owning object without a check, so it must be set before such a
        // parameter arrives. They read boolValue whatever the property's kind.
        if (key == "listenEvents") object->setListenEvents(property->boolValue);
        if (key == "receiveCommands") object->setReceiveCommands(property->boolValue);
        if (key == "listenContacts") object->setListenContacts(property->boolValue);
        if (key == "listenSolve") object->setListenSolve(property->boolValue);
        // A plain pointer that keeps nothing alive: read it only while something else holds the
        // value. If a name is set twice the last value stays, but both settings leave an event.
        params[name] = property->objectValue;
        kinds[name] = property->kind;
        note(std::string("param ") + name);
        return true;
    }
    // The parameter hides the member of the same name, so the uid written is that of the object
    // passed in, not of the script's owner.
    void onTouchBegan(engine::Touch*, engine::Event*, vorn::XBGameObject* object) override {
        note("touchBegan " + uidOf(object));
    }
    void onTouchMoved(engine::Touch*, engine::Event*, vorn::XBGameObject* object) override {
        note("touchMoved " + uidOf(object));
    }
    void onTouchEnded(engine::Touch*, engine::Event*, vorn::XBGameObject* object) override {
        note("touchEnded " + uidOf(object));
    }
    void onWorldTouchesBegan(const engine::TouchSet& touches, engine::Event*) override {
        // Writes the size of the set, so two fingers in one call give a single "worldBegan 2".
        note("worldBegan " + std::to_string(touches.size()));
    }
    void onWorldTouchesMoved(const engine::TouchSet& touches, engine::Event*) override {
        note("worldMoved " + std::to_string(touches.size()));
    }
    void onWorldTouchesEnded(const engine::TouchSet& touches, engine::Event*) override {
        note("worldEnded " + std::to_string(touches.size()));
    }
    void beginContact(vorn::XBGameObject* other, b2Contact*) override { note("begin " + uidOf(other)); }
    void endContact(vorn::XBGameObject* other, b2Contact*) override { note("end " + uidOf(other)); }
    void onPreSolve(vorn::XBGameObject* other, b2Contact*, const b2Manifold*) override {
        // Box2D can report pre-solve and post-solve again on each step while a contact lasts, so
        // one contact may leave many of these lines between its begin and end.
        note("preSolve " + uidOf(other));
    }
    void onPostSolve(vorn::XBGameObject* other, b2Contact*, const b2ContactImpulse*) override {
        note("postSolve " + uidOf(other));
    }
    bool inheritsFrom(const char* typeName) const override {
        // The argument must be text from typeid(...).name(), not the bare class name. Names that
        // do not match go on to the base class.
        return std::string(typeName) == typeid(Recorder).name() || XBScriptComponent::inheritsFrom(typeName);
    }

    vorn::XBMovicDisplay* seenDisplay() const { return display; }
    std::map<std::string, engine::Object*> params;
    std::map<std::string, int> kinds;
    float lastDt = 0;
    int frames = 0;

  protected:
    Recorder() = default;
};

// A recorder subclass: found by componentBySimilarClass for Recorder, not by
// componentByClass.
class LoudRecorder : public Recorder {
  public:
    static LoudRecorder* create() { return engine::autoreleased(new LoudRecorder()); }
    bool inheritsFrom(const char* typeName) const override {
        // Asked for Recorder's name, this comparison fails and Recorder::inheritsFrom says yes.
        return std::string(typeName) == typeid(LoudRecorder).name() || Recorder::inheritsFrom(typeName);
    }
};

// Its lines start with the fixed word "field", so two test fields cannot be told apart in the
// list. The object hooks record without calling the base.
class TestField : public vorn::XBGameField {
  public:
    static TestField* create() { return engine::autoreleased(new TestField()); }

    vorn::XBScriptComponent* createScriptByName(const char* name) override {
        std::string wanted = name;
        if (wanted == "Recorder") return Recorder::create();
        if (wanted == "LoudRecorder") return LoudRecorder::create();
        // Other names fall through, so a scene can mix recorders with the scripts the base field
        // makes.
        return XBGameField::createScriptByName(name);
    }
    void onObjectCreated(vorn::XBGameObject* object) override {
        events().push_back("field:created " + uidOf(object));
    }
    void onObjectDeleted(vorn::XBGameObject* object) override {
        events().push_back("field:deleted " + uidOf(object));
    }
    void onObjectTouchesBegan(const engine::TouchSet&, engine::Event*, vorn::XBGameObject* object,
                              engine::Touch*) override {
        events().push_back("field:touchBegan " + uidOf(object));
    }
    void onObjectTouchesMoved(const engine::TouchSet&, engine::Event*, vorn::XBGameObject* object,
                              engine::Touch*) override {
        events().push_back("field:touchMoved " + uidOf(object));
    }
    void onObjectTouchesEnded(const engine::TouchSet&, engine::Event*, vorn::XBGameObject* object,
                              engine::Touch*) override {
        events().push_back("field:touchEnded " + uidOf(object));
    }
};

// Finds fixtures in tests/fixtures/vorn; starts with no events, no prefabs
// and a log capture.
class SpineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The macro must expand to a string literal, because it is joined to "/vorn" at compile
        // time.
        engine::FileUtils::shared().setSearchPaths({WUMPO_FIXTURES "/vorn"});
        // The prefab cache and the event list outlive a test, so leftovers of an earlier one are
        // dropped before this one starts.
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        events().clear();
        headless.emplace();
    }
    void TearDown() override {
        // The director lets the scenes go here, while the pool still drains.
        headless.reset();
        vorn::XBPrefabCache::sharedPrefabCache()->reset();
        engine::FileUtils::shared().reset();
        EngineTest::TearDown();
    }

    // The events that start with prefix, in order.
    static std::vector<std::string> eventsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        // Searching backwards from position 0 can match only at the start: "a:" finds "a:frame"
        // but not "ba:frame". An empty prefix returns the whole list.
        for (const std::string& line : events())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    // Puts the field in a running scene: it starts in the next frame.
    void run(vorn::XBGameField* field) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(field);
        headless->director().runWithScene(scene);
        // One frame has passed when run() returns, so events() may already hold lines. Clear it to
        // see only what follows.
        headless->step(1);
    }

    // The field is autoreleased: a test that needs it past the next drain of the pool must hold it
    // in an engine::Ptr.
    static TestField* loadedField(const char* file) {
        TestField* field = TestField::create();
        field->loadSceneWithFile(std::string(file));
        return field;
    }

    engine::LogCapture log;
    // Optional so that SetUp and TearDown choose when the engine starts and ends, instead of the
    // fixture's own lifetime.
    std::optional<engine::Headless> headless;
};

} // namespace spine_test
