/*
 * Starts a layer at window size with empty input handlers, so events have no effect until a
 * subclass overrides them.
 */
#include "engine/scene/Layer.h"

namespace engine {

Layer* Layer::create() { return autoreleased(new Layer()); }

Layer::Layer() { fitToWindow(); }

void Layer::touchesBegan(const TouchSet&, Event*) {}
void Layer::touchesMoved(const TouchSet&, Event*) {}
void Layer::touchesEnded(const TouchSet&, Event*) {}
void Layer::touchesCancelled(const TouchSet&, Event*) {}
void Layer::didAccelerate(const Acceleration&) {}

} // namespace engine
