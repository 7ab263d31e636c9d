#include "scenes/XBWOptions.h"

#include "game/ui/XBOptionsController.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

namespace {
const char* const kOwner = "XBWOptions";
}

XBWOptions* XBWOptions::create() { return engine::autoreleased(new XBWOptions()); }

engine::Scene* XBWOptions::scene() { return sceneWith(create()); }

XBWOptions::XBWOptions() {
    field = addMenuField(this, "game options");
    float width = windowWidth();
    if (isTabletLayout())
        field->createPrefabByName("game options-ipad", (width - 936) / 2, 30);
    else
        field->createPrefabByName("game options", (width - 400) / 2, 5);
    attachController();
    addMenuBackground(this, 0);
    leaving = false;
}

XBWOptions::~XBWOptions() = default;

void XBWOptions::attachController() {
    XBGameObject* window = findMenuObject(field, "game options", kOwner);
    if (!window) return;
    controller = static_cast<XBOptionsController*>(window->createScript2(XBOptionsController::create()));
    controller->setCallback(&XBWOptions::onBackButton, this);
}

void XBWOptions::onBackButton(engine::Object*) {
    if (leaving) return;
    leaving = true;
    fadeToScene(XBWMainMenu::scene());
}

} // namespace vorn
