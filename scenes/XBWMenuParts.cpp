/*
 * Helpers the menu scenes use to change scenes, place the background, and load and search their
 * fields. The layout helpers read the window, the frame and the tablet flag afresh at each call,
 * so a scene can call them again after a resize. Lookups log what is missing and return null,
 * which the caller has to check.
 */
#include "scenes/XBWMenuParts.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

void fadeToScene(engine::Scene* scene) {
    engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds);
}

engine::Scene* sceneWith(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool isTabletLayout() { return XBGameManager::sharedGameManager()->isTablet; }

float windowWidth() { return engine::Director::shared().getWinSize().width; }

engine::Sprite* addMenuBackground(engine::Node* layer, int z) {
    engine::Sprite* background = engine::Sprite::create("main_menu_bg.jpg");
    if (!background) return nullptr; // the sprite has logged the missing picture
    background->setAnchorPoint({0, 0});
    placeMenuBackground(background);
    layer->addChild(background, z);
    return background;
}

// Uses one scale for both axes, the largest of three. With a design width of 480, a window and
// frame of 568 x 320 and a picture of 512 x 384, these are 1.18, 1.11 and 0.83, so 1.18 wins. A
// design width or picture size of zero is left out of the divisions.
void placeMenuBackground(engine::Sprite* background) {
    if (!background) return;
    engine::Rect frame = engine::Director::shared().getFrameInPoints();
    engine::Size picture = background->getContentSize();
    float designWidth = XBGameManager::sharedGameManager()->designSize.width;
    float scale = designWidth > 0 ? windowWidth() / designWidth : 1.0f;
    if (picture.width > 0 && picture.height > 0)
        scale = std::max({scale, frame.size.width / picture.width, frame.size.height / picture.height});
    background->setScale(scale);
    // The frame's origin need not be (0, 0), since the frame can reach beyond the window.
    background->setPosition(frame.origin);
}

void coverFrame(engine::Node* backdrop) {
    if (backdrop) engine::Director::shared().coverFrame(backdrop);
}

// Goes one level deep: children of the children are not visited here.
void moveObjectAndChildren(XBGameObject* object, float dx, float dy) {
    object->setPosition(object->px() + dx, object->py() + dy);
    for (XBGameObject* child : object->getChidren())
        child->setPosition(child->px() + dx, child->py() + dy);
}

XBGameField* addMenuField(engine::Node* layer, const char* name) {
    XBGameField* field = XBGameField::create();
    layer->addChild(field, 1);
    field->loadSceneWithFile(std::string(name) + (isTabletLayout() ? "-ipad.xml" : ".xml"));
    return field;
}

XBGameObject* findMenuObject(XBGameField* field, const char* idd, const char* owner) {
    XBGameObject* object = field->findObjectByIDD(idd);
    if (!object) engine::log("%s: the scene has no object \"%s\"", owner, idd);
    return object;
}

// Null has two causes with different log lines: no such object, or an object of another type.
XBButton* findMenuButton(XBGameField* field, const char* idd, const char* owner) {
    XBGameObject* object = findMenuObject(field, idd, owner);
    if (!object) return nullptr;
    auto* button = dynamic_cast<XBButton*>(object);
    if (!button) engine::log("%s: the object \"%s\" is not a button", owner, idd);
    return button;
}

} // namespace vorn
