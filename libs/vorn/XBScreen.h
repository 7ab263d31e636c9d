#pragma once

#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"

namespace vorn {

class XBGameField;
class XBGameObject;

// A field's camera layer: three child layers, and each object display put
// into the one its layer value selects. Layer -1 is the fixed top layer
// (interface), -3 the fixed bottom layer; any other value goes on the
// scrolling game layer with the value as its z order. Camera movement comes
// with the camera work.
class XBScreen : public engine::Layer {
  public:
    static constexpr int kTopLayer = -1;
    static constexpr int kBottomLayer = -3;

    static XBScreen* create();

    void setField(XBGameField* field);
    XBGameField* getField() const { return field_; }

    // The object must have a display.
    void xAddObject(XBGameObject* object);
    // Takes the object's display, if any, out of whatever node holds it.
    void xRemoveObject(XBGameObject* object);
    // The end of the field's frame: the camera follows its target.
    void onEnterFrame(float dt);

    engine::Layer* getGameLayer() const { return gameLayer_.get(); }
    engine::Layer* getTopLayer() const { return topLayer_.get(); }
    engine::Layer* getBottomLayer() const { return bottomLayer_.get(); }

  private:
    XBScreen();

    XBGameField* field_ = nullptr;
    engine::Ptr<engine::Layer> gameLayer_;
    engine::Ptr<engine::Layer> topLayer_;
    engine::Ptr<engine::Layer> bottomLayer_;
};

} // namespace vorn
