/*
 * Runs the subclass's layout again after the engine's own resize handling.
 */
#include "scenes/XBWLayer.h"

namespace vorn {

void XBWLayer::windowResized() {
    engine::Layer::windowResized();
    layOut();
}

} // namespace vorn
