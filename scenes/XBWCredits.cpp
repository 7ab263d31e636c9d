/*
 * Stacks the menu background, a black cover and the credits field in one layer, then fits the text
 * to the window. The constructor looks up the objects it needs once; the layout, run at the end of
 * building and after each resize, only moves them.
 */
#include "scenes/XBWCredits.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {
const char* const kOwner = "XBWCredits";
} // namespace

XBWCredits* XBWCredits::create() { return engine::autoreleased(new XBWCredits()); }

engine::Scene* XBWCredits::scene() { return sceneWith(create()); }

XBWCredits::XBWCredits() {
    background = addMenuBackground(this, 0);
    black = engine::ColorLayer::create({0, 0, 0, 255});
    addChild(black, 0);
    bool tablet = isTabletLayout();
    field = addMenuField(this, "credits");
    hangLogo("korlip", "korlip_logo.png");
    hangLogo("tandro", "tandro_logo.png");
    if (XBButton* back = findMenuButton(field, "back", kOwner))
        back->setCallback(&XBWCredits::onBackButton, this);
    credits = findMenuObject(field, "game credits", kOwner);
    contentWidth = tablet ? 936 : 400;
    lift(tablet ? 40 : 10);
    layOut();
}

XBWCredits::~XBWCredits() = default;

void XBWCredits::hangLogo(const char* idd, const char* picture) {
    XBGameObject* holder = findMenuObject(field, idd, kOwner);
    // Without the holder or its display there is nothing to hang the logo on, so it is left out.
    if (!holder || !holder->getMDisplay()) return;
    engine::Sprite* logo = engine::Sprite::create(picture);
    if (!logo) return; // the sprite has logged the missing picture
    logo->setAnchorPoint({0, 1});
    holder->getMDisplay()->addChild(logo);
}

void XBWCredits::lift(float height) {
    if (credits) moveObjectAndChildren(credits, 0, height);
}

void XBWCredits::layOut() {
    placeMenuBackground(background);
    coverFrame(black);
    float dx = (windowWidth() - contentWidth) / 2;
    // Moves by the difference from the last shift, so repeated runs don't add up. In a window 1136
    // wide, content of 400 goes right by 368; a resize to 960 gives 280 and moves it back by 88.
    if (credits) moveObjectAndChildren(credits, dx - centredBy, 0);
    centredBy = dx;
}

void XBWCredits::onBackButton(XBGameObject* button) {
    auto* pressed = dynamic_cast<XBButton*>(button);
    if (!pressed || !pressed->hasCallback()) return;
    // Cleared before the fade, so a second press during it starts no second change of scene.
    pressed->clearCallback();
    fadeToScene(XBWMainMenu::scene());
}

} // namespace vorn
