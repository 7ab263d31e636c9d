#include "engine/scene/Layer.h"

#include "engine/platform/Director.h"

namespace engine {

Layer* Layer::create() { return autoreleased(new Layer()); }

Layer::Layer() {
    setAnchorPoint(Point(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::shared().getWinSize());
}

void Layer::touchesBegan(const TouchSet&, Event*) {}
void Layer::touchesMoved(const TouchSet&, Event*) {}
void Layer::touchesEnded(const TouchSet&, Event*) {}
void Layer::touchesCancelled(const TouchSet&, Event*) {}
void Layer::didAccelerate(const Acceleration&) {}

} // namespace engine
