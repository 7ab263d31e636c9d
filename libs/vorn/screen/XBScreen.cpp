#include "vorn/screen/XBScreen.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/display/XBMovicDisplay.h"

namespace vorn {

namespace {

// The limits that stand for "none" where the level is lower or narrower
// than the view.
constexpr float kNoUpperLimit = 16777215.0f;
constexpr float kNarrowLevelMaxX = 10000.0f;
// Smaller moves of the game layer are not worth a node update.
constexpr float kLayerMoveTolerance = 0.04f;

} // namespace

XBScreen* XBScreen::create() { return engine::autoreleased(new XBScreen()); }

XBScreen::XBScreen()
    : gameLayer(engine::Layer::create()), topLayer(engine::Layer::create()),
      bottomLayer(engine::Layer::create()) {
    engine::Size visible = engine::Director::shared().getVisibleSize();
    viewWidth = visible.width;
    viewHeight = visible.height;
    addChild(bottomLayer, 0);
    addChild(gameLayer, 1);
    addChild(topLayer, 2);
}

XBScreen::~XBScreen() {
    if (follower) follower->setScreen(nullptr);
}

void XBScreen::setField(XBGameField* newField) {
    field = newField;
    fieldScale = field ? field->getWorldScale() : 1.0f;
}

void XBScreen::setBounds(float left, float top, float right, float bottom) {
    bounds = {left, right, top, bottom};
    calculateMinMax();
}

void XBScreen::setView(float width, float height) {
    viewWidth = width;
    viewHeight = height;
    // The limits depend on the view: keep them in step with it.
    calculateMinMax();
}

void XBScreen::setZoom(float newZoom) {
    zoom = newZoom;
    gameLayer->setScale(zoom);
    calculateMinMax();
    setCam(cam.x, cam.y);
}

void XBScreen::calculateMinMax() {
    float width = viewWidth / zoom, height = viewHeight / zoom, s = fieldScale;
    minMax.minX = bounds.left * s + width / 2;
    minMax.maxX = bounds.right * s - width / 2;
    minMax.maxY = bounds.top * s - height / 2;
    minMax.minY = bounds.bottom * s + height / 2;
    // Levels lower or narrower than the view (compared in scene units) keep
    // the camera on their bottom or left edge and let it go the other way.
    if (bounds.top - bounds.bottom < height) minMax.maxY = kNoUpperLimit;
    if (bounds.right - bounds.left < width) minMax.maxX = kNarrowLevelMaxX;
}

float XBScreen::clampX(float x) const {
    if (x < minMax.minX && x > minMax.maxX) {
        // No position fits an inverted range: past its middle the camera takes
        // maxX, before it minX, which meets the plain rules at both ends.
        return minMax.maxX - x < x - minMax.minX ? minMax.maxX : minMax.minX;
    }
    if (x < minMax.minX) return minMax.minX;
    if (x > minMax.maxX) return minMax.maxX;
    return x;
}

float XBScreen::clampY(float y) const {
    if (y > minMax.maxY) return minMax.maxY;
    if (y < minMax.minY) return minMax.minY;
    return y;
}

void XBScreen::setCam(float x, float y) {
    cam = {x, y};
    realCam = {clampX(x * fieldScale), clampY(y * fieldScale)};
    updateCam();
}

void XBScreen::updateCam() {
    engine::Point origin = field ? field->getVisibleOrigin() : engine::Point();
    float x = -realCam.x * zoom + viewWidth * zoom / 2 + origin.x;
    float y = -realCam.y * zoom + viewHeight * zoom / 2 + origin.y;
    engine::Point current = gameLayer->getPosition();
    if (std::fabs(current.x - x) > kLayerMoveTolerance || std::fabs(current.y - y) > kLayerMoveTolerance)
        gameLayer->setPosition(x, y);
}

void XBScreen::follow(XBGameObject* object) {
    if (follower) {
        follower->follow(object);
    } else {
        followed = object;
    }
    following = true;
}

void XBScreen::setFollower(XBScreenFollower* newFollower) {
    if (follower == newFollower) return;
    if (follower) follower->setScreen(nullptr);
    follower = newFollower;
    if (follower) follower->setScreen(this);
}

void XBScreen::onEnterFrame(float dt) {
    if (!following) return;
    if (follower) {
        follower->onEnterFrame(dt);
    } else if (followed) {
        setCam(followed->px(), followed->py());
    }
}

void XBScreen::xAddObject(XBGameObject* object) {
    XBMovicDisplay* display = object ? object->getMDisplay() : nullptr;
    if (!display) {
        engine::log("XBScreen:: object without a display cannot be shown");
        return;
    }
    int layer = display->getLayer();
    if (layer == kTopLayer) {
        topLayer->addChild(display, 1);
    } else if (layer == kBottomLayer) {
        bottomLayer->addChild(display);
    } else {
        gameLayer->addChild(display, layer);
    }
}

void XBScreen::xRemoveObject(XBGameObject* object) {
    if (XBMovicDisplay* display = object ? object->getMDisplay() : nullptr) display->removeFromParent();
}

} // namespace vorn
