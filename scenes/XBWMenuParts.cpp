#include "scenes/XBWMenuParts.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "vorn/widgets/XBButton.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"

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

void addMenuBackground(engine::Node* layer, int z) {
    engine::Sprite* background = engine::Sprite::create("main_menu_bg.jpg");
    if (!background) return; // the sprite has logged the missing picture
    background->setAnchorPoint({0, 0});
    float designWidth = XBGameManager::sharedGameManager()->designSize.width;
    if (designWidth > 0) background->setScale(windowWidth() / designWidth);
    layer->addChild(background, z);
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

XBButton* findMenuButton(XBGameField* field, const char* idd, const char* owner) {
    XBGameObject* object = findMenuObject(field, idd, owner);
    if (!object) return nullptr;
    auto* button = dynamic_cast<XBButton*>(object);
    if (!button) engine::log("%s: the object \"%s\" is not a button", owner, idd);
    return button;
}

} // namespace vorn
