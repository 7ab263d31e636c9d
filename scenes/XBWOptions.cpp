/*
 * Shows the options prefab over the menu background and goes to the main menu when the controller
 * calls back. The constructor needs its order: the field holds the prefab, and the controller is
 * attached to the object then found in that field. Layout only moves that object, and does nothing
 * to it if it was not found.
 */
#include "scenes/XBWOptions.h"

#include "game/ui/XBOptionsController.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/field/XBGameField.h"
#include "vorn/objects/XBGameObject.h"

namespace vorn {

namespace {
const char* const kOwner = "XBWOptions";

// The window's prefab, width and height from the bottom, per profile.
struct WindowPlace {
    const char* prefab;
    float width, y;
};
const WindowPlace kTabletWindow{"game options-ipad", 936, 30};
const WindowPlace kPhoneWindow{"game options", 400, 5};
const WindowPlace& windowPlace() { return isTabletLayout() ? kTabletWindow : kPhoneWindow; }
// On a window 1024 wide the tablet's 936 leaves 88, so x is 44.
float centredX(const WindowPlace& place) { return (windowWidth() - place.width) / 2; }
} // namespace

XBWOptions* XBWOptions::create() { return engine::autoreleased(new XBWOptions()); }

engine::Scene* XBWOptions::scene() { return sceneWith(create()); }

XBWOptions::XBWOptions() {
    field = addMenuField(this, "game options");
    const WindowPlace& place = windowPlace();
    field->createPrefabByName(place.prefab, centredX(place), place.y);
    attachController();
    background = addMenuBackground(this, 0);
    leaving = false;
}

void XBWOptions::layOut() {
    placeMenuBackground(background);
    // Moves by the distance still missing, so a repeated layout adds nothing.
    if (window) moveObjectAndChildren(window, centredX(windowPlace()) - window->px(), 0);
}

XBWOptions::~XBWOptions() = default;

void XBWOptions::attachController() {
    window = findMenuObject(field, "game options", kOwner);
    if (!window) return;
    controller = static_cast<XBOptionsController*>(window->createScript2(XBOptionsController::create()));
    controller->setCallback(&XBWOptions::onBackButton, this);
}

void XBWOptions::onBackButton(engine::Object*) {
    // A second press during the fade must not start another scene change.
    if (leaving) return;
    leaving = true;
    fadeToScene(XBWMainMenu::scene());
}

} // namespace vorn
