/*
 * Shows one picture for a fixed time and moves on by itself. Entering builds the children, places
 * them and starts a delay followed by a call to onTime, which replaces the scene.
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
    white = engine::ColorLayer::create({255, 255, 255, 255});
    addChild(white, 0);
    splash = engine::Sprite::create("tandro_splash.png");
    // A missing picture leaves plain white; the delay still runs and the menu still follows.
    if (splash) addChild(splash, 1);
    // Placed only now, because layOut uses the white layer.
    layOut();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([this] { onTime(); })}));
}

void XBWIntro::layOut() {
    coverFrame(white);
    engine::Size window = engine::Director::shared().getWinSize();
    if (splash) splash->setPosition(window.width / 2, window.height / 2);
}

void XBWIntro::onTime() { engine::Director::shared().replaceScene(XBWMainMenu::scene()); }

} // namespace vorn
