/*
 * Gives screen tests a field and its screen under a headless engine, built in that order and taken
 * down in reverse. Bodies come from a Box2D world without gravity that no helper here steps, so
 * they keep the position and velocity given at creation.
 */
#pragma once

#include <memory>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/platform/Headless.h"
#include "support/EngineTest.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/screen/XBScreen.h"

// An object whose body is given by the test.
class BodyObject : public vorn::XBGameObject {
  public:
    static BodyObject* create() { return engine::autoreleased(new BodyObject()); }
    b2Body* getxBody() const override { return body; }
    // Borrowed: the world that made the body owns it. Null stands for an object without a body.
    b2Body* body = nullptr;
};

// A 480 x 320 view (the headless window) over a field of world scale 1.
class ScreenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        headless = std::make_unique<engine::Headless>();
        field = vorn::XBGameField::create();
        screen = field->getScreen();
        screen->setField(field);
    }
    void TearDown() override {
        // The field goes while the engine it was made under still exists. The raw screen pointer
        // must not be used after this.
        field.reset();
        headless.reset();
        EngineTest::TearDown();
    }
    void useWorldScale(float scale) {
        field->setWorldScale(scale);
        // SetUp gave the screen this field under the old scale, so it is handed over again after
        // the change.
        screen->setField(field);
    }
    static vorn::XBGameObject* objectWithDisplay(int layer) {
        vorn::XBGameObject* object = vorn::XBGameObject::create();
        vorn::XBMovicDisplay* display = vorn::XBMovicDisplay::create();
        display->setLayer(layer);
        object->setMDisplay(display);
        return object;
    }
    // A dynamic body at the origin moving with the velocity given (metres).
    BodyObject* movingObject(float vx, float vy) {
        BodyObject* object = BodyObject::create();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.linearVelocity.Set(vx, vy);
        object->body = world.CreateBody(&def);
        return object;
    }

    std::unique_ptr<engine::Headless> headless;
    engine::Ptr<vorn::XBGameField> field;
    vorn::XBScreen* screen = nullptr;
    b2World world{b2Vec2(0, 0)};
};
