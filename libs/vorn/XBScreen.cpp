/*
 * Builds a field's screen from three stacked layers and sorts object displays into them by layer
 * value.
 */
#include "vorn/XBScreen.h"

#include "engine/core/Log.h"
#include "vorn/XBGameObject.h"
#include "vorn/XBMovicDisplay.h"

namespace vorn {

XBScreen* XBScreen::create() {
    auto* screen = new XBScreen();
    screen->autorelease();
    return screen;
}

XBScreen::XBScreen()
    : gameLayer_(engine::Layer::create()), topLayer_(engine::Layer::create()),
      bottomLayer_(engine::Layer::create()) {
    // The z orders 0, 1 and 2 draw the bottom layer first and the top layer over everything else.
    addChild(bottomLayer_, 0);
    addChild(gameLayer_, 1);
    addChild(topLayer_, 2);
}

void XBScreen::setField(XBGameField* field) { field_ = field; }

void XBScreen::xAddObject(XBGameObject* object) {
    XBMovicDisplay* display = object->getMDisplay();
    if (!display) {
        engine::log("XBScreen:: object without a display cannot be shown");
        return;
    }
    int layer = display->getLayer();
    if (layer == kTopLayer) {
        topLayer_->addChild(display, 1);
    } else if (layer == kBottomLayer) {
        bottomLayer_->addChild(display);
    } else {
        // A display with layer 15 lands here at z order 15; an unreserved negative such as -2 does
        // too, beneath the game layer's displays with higher values.
        gameLayer_->addChild(display, layer);
    }
}

void XBScreen::xRemoveObject(XBGameObject* object) {
    if (XBMovicDisplay* display = object->getMDisplay()) display->removeFromParent();
}

void XBScreen::onEnterFrame(float) {}

} // namespace vorn
