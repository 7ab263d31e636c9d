/*
 * Plays the comic as timed actions prepared in the constructor: each picture waits for its own
 * start and fades in, while a separate action on the layer marks the end. That end shows the
 * prompt and moves the state from showing to waiting, the one state in which touches and keys lead
 * on. Leaving fades to the loading scene or the game, and the destructor drops the comic's sprite
 * frames.
 */
#include "scenes/XBWStory.h"

#include <string>

#include "engine/actions/BasicActions.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/XBWAssets.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWMenuParts.h"

namespace vorn {

namespace {
const char* const kComics = "comics.plist";
const char* const kFrameKey = "XBWStory::onEnterFrame";
const char* const kPromptText = "tap or press a key";
constexpr float kPromptScale = 0.42f;
constexpr float kPromptHeight = 0.024f; // of the window, from its foot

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
    // Comes before the frames are loaded, because the default format applies to textures made
    // after it is set.
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kComics);

    backdrop = engine::ColorLayer::create({0, 0, 0, 255});
    addChild(backdrop);

    addPicture(1, 0);
    float fadeStart = kFirstFadeSeconds;
    for (int number = 2; number <= kPictures; ++number, fadeStart += kFadeSpacing)
        addPicture(number, fadeStart);
    // The loop leaves the start one spacing too far: picture 8 starts at 2.0 + 6 * 1.4 = 10.4, the
    // loop ends on 11.8, and the comic ends at 11.8 - 1.4 + 0.4 = 10.8 seconds.
    float comicsEnd = fadeStart - kFadeSpacing + kFadeSeconds;
    runAction(waitThen(comicsEnd, engine::CallFunc::create([this] { onComicsDone(); })));

    // Needs the backdrop, which it uses unchecked; the prompt is still null here and is skipped.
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
    // Takes the layer's own offset off again: in a 480 x 320 window the layer stands at (240,
    // 160), so a backdrop meant for (0, 0) goes to (-240, -160).
    backdrop->setPosition(backdrop->getPosition() - getPosition());
    if (prompt) prompt->setPosition(promptPlace());
}

engine::Point XBWStory::promptPlace() {
    float height = engine::Director::shared().getWinSize().height;
    // With a height of 320 this is -160 + 7.68, about 152 below the centre.
    return {0, -height / 2 + height * kPromptHeight};
}

void XBWStory::addPicture(int number, float fadeStart) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("frame" + std::to_string(number));
    // The other pictures keep their times, but the list is then shorter, so an index in it need
    // not match a picture number.
    if (!picture) return; // the cache has logged the missing frame
    addChild(picture);
    frames.pushBack(picture);
    // The first picture stays opaque from the start.
    if (number == 1) return;
    picture->setOpacity(0);
    picture->runAction(waitThen(fadeStart, engine::FadeIn::create(kFadeSeconds)));
}

void XBWStory::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
}

void XBWStory::onComicsDone() {
    state = kWaitingForTouch;
    showPrompt();
}

// Small, at the foot of the window, breathing so that it is seen.
void XBWStory::showPrompt() {
    engine::BitmapLabel* label = engine::BitmapLabel::create(kPromptText, "font.fnt");
    label->setScale(kPromptScale);
    label->setPosition(promptPlace());
    label->setOpacity(0);
    addChild(label, 1);
    label->runAction(engine::FadeIn::create(kFadeSeconds));
    // Runs beside the fade, as one changes the scale and the other the opacity; each breath takes
    // 1.2 seconds.
    label->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.6f, kPromptScale * 1.06f), engine::ScaleTo::create(0.6f, kPromptScale)})));
    prompt = label;
}

void XBWStory::onEnterFrame(float) {}

void XBWStory::touchesBegan(const engine::TouchSet&, engine::Event*) { goOn(); }

bool XBWStory::onNavigation(engine::Navigation) {
    goOn();
    return true; // the story has no buttons: every key is its own
}

bool XBWStory::goOn() {
    // Refuses input while pictures are still coming and, once the state is leaving, a second touch
    // during the fade.
    if (state != kWaitingForTouch) return false;
    state = kLeaving;
    // The comics load at 16 bits; what follows loads at full depth.
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    fadeToScene(loadAssetsFirst ? XBWAssets::scene() : XBWGame::scene());
    return true;
}

} // namespace vorn
