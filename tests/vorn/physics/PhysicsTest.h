#pragma once

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "fixtures/pictures/PictureWriter.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/spine_support/SpineTest.h"

// Helpers of the physics tests: scenes written from XML snippets into a
// temporary folder and loaded into a field with physics.
namespace physics_test {

using spine_test::Recorder;
using spine_test::TestField;

// One object element: its uid, its "params" children and its other
// components.
inline std::string object(const std::string& uid, const std::string& params, const std::string& components) {
    return "<object type=\"GameObject\" uid=\"" + uid + "\"><components><params>" + params + "</params>" +
           components + "</components><subobjects/></object>";
}

inline std::string p(const std::string& name, const std::string& type, const std::string& value) {
    return "<p name=\"" + name + "\" type=\"" + type + "\">" + value + "</p>";
}

inline std::string pointsParam(const std::string& name, const std::string& points) {
    return "<p name=\"" + name + "\" type=\"array\" subtype=\"point\">" + points + "</p>";
}

inline std::string at(float x, float y) {
    return p("px", "number", std::to_string(x)) + p("py", "number", std::to_string(y));
}

inline std::string rigidbody(bool isStatic, const std::string& more = "") {
    return "<rigidbody>" + p("isStatic", "boolean", isStatic ? "1" : "0") + more + "</rigidbody>";
}

// A fixture's values as scene files always give them.
inline std::string material(const std::string& more = "") {
    return p("density", "number", "1") + p("friction", "number", "0.5") + p("restitution", "number", "0") +
           p("isSensor", "boolean", "0") + more;
}

inline std::string shape(int type, const std::string& params) {
    return "<shape type=\"" + std::to_string(type) + "\">" + params + "</shape>";
}

inline std::string box(int w, int h, const std::string& more = "") {
    return shape(2, p("w", "int", std::to_string(w)) + p("h", "int", std::to_string(h)) + material(more));
}

inline std::string joint(int type, const std::string& params) {
    return "<joint type=\"" + std::to_string(type) + "\">" + params + "</joint>";
}

// A recording script that switches on its object's contact flags.
inline std::string recorder(const std::string& idd, bool contacts, bool solve) {
    return "<script name=\"Recorder\">" + p("idd", "string", idd) +
           p("listenContacts", "boolean", contacts ? "1" : "0") +
           p("listenSolve", "boolean", solve ? "1" : "0") + "</script>";
}

inline std::vector<b2Fixture*> fixturesOf(b2Body* body) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture; fixture = fixture->GetNext())
        fixtures.push_back(fixture);
    // Box2D lists the newest fixture first.
    return {fixtures.rbegin(), fixtures.rend()};
}

inline std::vector<b2Joint*> jointsOf(b2World* world) {
    std::vector<b2Joint*> joints;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext())
        joints.push_back(joint);
    return joints;
}

class PhysicsTest : public spine_test::SpineTest {
  protected:
    // A field with physics, loaded from a scene of the given object elements.
    TestField* sceneWith(const std::string& objects) {
        std::string path = folder_.file("scene" + std::to_string(++scenes) + ".xml");
        pictures::writeFile(path, "<scene><objects>" + objects + "</objects></scene>");
        TestField* field = TestField::create();
        field->createPhysics();
        field->loadSceneWithFile(path);
        return field;
    }

    static b2Body* bodyOf(vorn::XBGameField* field, const char* uid) {
        vorn::XBGameObject* found = field->findObjectByUID(uid);
        return found ? found->getxBody() : nullptr;
    }

    static b2World* worldOf(vorn::XBGameField* field) { return field->getPhysics()->getWorld(); }

    // The log lines that contain every one of the words.
    std::vector<std::string> logLinesWith(std::initializer_list<std::string> words) const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            bool all = true;
            for (const std::string& word : words)
                all = all && line.find(word) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

  private:
    pictures::TempFolder folder_{"physics"};
    int scenes = 0;
};

} // namespace physics_test
