/*
 * Shows the splash on white and starts a delay when the layer enters the running scene, after
 * which onTime swaps in the main menu.
 */
#include "scenes/XBWIntro.h"

#include "engine/actions/BasicActions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"

namespace vorn {

XBWIntro* XBWIntro::create() { return engine::autoreleased(new XBWIntro()); }

engine::Scene* XBWIntro::scene() { return sceneWith(create()); }

XBWIntro::~XBWIntro() = default;

void XBWIntro::onEnter() {
    engine::Layer::onEnter();
    addChild(engine::ColorLayer::create({255, 255, 255, 255}), 0);
    engine::Size window = engine::Director::shared().getWinSize();
    // A missing picture leaves the plain white cover, and the delay still leads on to the menu.
    if (engine::Sprite* splash = engine::Sprite::create("tandro_splash.png")) {
        splash->setPosition(window.width / 2, window.height / 2);
        addChild(splash, 1);
    }
    // The delay counts from entering the scene, not from construction.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([this] { onTime(); })}));
}

void XBWIntro::onTime() { engine::Director::shared().replaceScene(XBWMainMenu::scene()); }

} // namespace vorn
