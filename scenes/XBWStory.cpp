#include "scenes/XBWStory.h"

#include <string>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWMenuParts.h"

namespace vorn {

namespace {
const char* const kComics = "comics.plist";
const char* const kFrameKey = "XBWStory::onEnterFrame";

engine::FiniteTimeAction* waitThen(float seconds, engine::FiniteTimeAction* action) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), action});
}
} // namespace

XBWStory* XBWStory::create() { return engine::autoreleased(new XBWStory()); }

engine::Scene* XBWStory::scene() { return sceneWith(create()); }

XBWStory* XBWStory::layerOf(engine::Scene* scene) {
    return scene->childrenCount() ? dynamic_cast<XBWStory*>(scene->getChildren().at(0)) : nullptr;
}

XBWStory::XBWStory() {
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kComics);

    backdrop = engine::ColorLayer::create({0, 0, 0, 255});
    addChild(backdrop);

    addPicture(1, 0);
    float fadeStart = kFirstFadeSeconds;
    for (int number = 2; number <= kPictures; ++number, fadeStart += kFadeSpacing)
        addPicture(number, fadeStart);
    float comicsEnd = fadeStart - kFadeSpacing + kFadeSeconds;
    runAction(waitThen(comicsEnd, engine::CallFunc::create([this] { onComicsDone(); })));

    layOut();
    schedule(kFrameKey, [this](float dt) { onEnterFrame(dt); });
    state = kShowing;
}

XBWStory::~XBWStory() {
    frames.clear();
    unschedule(kFrameKey);
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(kComics);
}

// The layer's origin is the window's centre, where the centred pictures
// belong; the black backdrop still covers the whole frame.
void XBWStory::layOut() {
    engine::Size window = engine::Director::shared().getWinSize();
    setPosition(window.width / 2, window.height / 2);
    coverFrame(backdrop);
    backdrop->setPosition(backdrop->getPosition() - getPosition());
}

void XBWStory::addPicture(int number, float fadeStart) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("frame" + std::to_string(number));
    if (!picture) return; // the cache has logged the missing frame
    addChild(picture);
    frames.pushBack(picture);
    if (number == 1) return;
    picture->setOpacity(0);
    picture->runAction(waitThen(fadeStart, engine::FadeIn::create(kFadeSeconds)));
}

void XBWStory::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
}

void XBWStory::onComicsDone() { state = kWaitingForTouch; }

void XBWStory::onEnterFrame(float) {}

void XBWStory::touchesBegan(const engine::TouchSet&, engine::Event*) {
    if (state != kWaitingForTouch) return;
    state = kLeaving;
    // The comics load at 16 bits; what follows loads at full depth.
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    fadeToScene(loadAssetsFirst ? XBWAssets::scene() : XBWGame::scene());
}

} // namespace vorn
