#include "app/DemoScene.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/platform/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TtfLabel.h"

using namespace engine;

namespace app {

namespace {

// Heights of the background strips, as parts of the window's height.
constexpr float kGroundTop = 0.15f;
constexpr float kHillsTop = 0.34f;
constexpr float kMountainsTop = 0.58f;

// The hero's bounce: one frame each step, the squash on the ground first.
constexpr float kHeroStep = 0.1f;
const char* const kHeroFrames[] = {"hero-squash", "hero-stretch", "hero-rest",
                                   "hero-rest",   "hero-rest",    "hero-stretch"};
constexpr float kHeroJump = 56;

Sprite* sprite(const char* frame, Point position) {
    Sprite* made = Sprite::createWithSpriteFrameName(frame);
    if (made) made->setPosition(position);
    return made;
}

// Adds `child` when it exists (a missing frame is already logged).
void add(Node* parent, Node* child, int z = 0) {
    if (child) parent->addChild(child, z);
}

// Far strips slower; clouds drift with the mountains, bushes with the ground.
ParallaxNode* createBackground(Size win) {
    ParallaxNode* parallax = ParallaxNode::create();
    const struct {
        Color4B color;
        float top;
        float ratio;
    } strips[] = {
        {{74, 112, 168, 255}, kMountainsTop, 0.2f},
        {{46, 122, 84, 255}, kHillsTop, 0.5f},
        {{66, 150, 62, 255}, kGroundTop, 1.0f},
    };
    int z = 0;
    for (const auto& strip : strips)
        parallax->addChild(ColorLayer::create(strip.color, win.width * 2, win.height * strip.top), z++,
                           Point(strip.ratio, 0), Point(0, 0));
    const struct {
        const char* frame;
        Point at;
        float ratio;
    } props[] = {
        {"cloud", {0.15f, 0.70f}, 0.1f}, {"cloud", {0.55f, 0.65f}, 0.1f}, {"cloud", {1.05f, 0.70f}, 0.1f},
        {"bush", {0.08f, 0.19f}, 1.0f},  {"bush", {0.48f, 0.19f}, 1.0f},  {"bush", {1.10f, 0.19f}, 1.0f},
    };
    for (const auto& prop : props)
        if (Sprite* made = sprite(prop.frame, {}))
            parallax->addChild(made, z, Point(prop.ratio, 0),
                               Point(prop.at.x * win.width, prop.at.y * win.height));
    parallax->runAction(RepeatForever::create(
        Sequence::create({EaseExponentialInOut::create(MoveBy::create(2, Point(-win.width / 2, 0))),
                          EaseExponentialInOut::create(MoveBy::create(2, Point(win.width / 2, 0)))})));
    return parallax;
}

// The hero's frames in bounce order; frames that are missing are left out.
Animation* heroAnimation() {
    Vector<SpriteFrame> frames;
    for (const char* name : kHeroFrames)
        if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name)) frames.pushBack(frame);
    return Animation::create(std::move(frames), kHeroStep);
}

// Plays the animation in a loop by stepping the display frame, jumps in time
// with it, and counts the landings on `counter`.
void animateHero(Sprite* hero, BitmapLabel* counter) {
    Ptr<Animation> animation = heroAnimation();
    if (animation->getFrameCount() == 0) return;
    auto step = std::make_shared<std::size_t>(0);
    auto landings = std::make_shared<unsigned>(0);
    hero->schedule(
        "animate",
        [hero, counter, animation, step, landings](float) {
            *step = (*step + 1) % animation->getFrameCount();
            hero->setDisplayFrame(animation->getFrame(*step));
            if (*step == 0 && counter) counter->setString("Bounces: " + std::to_string(++*landings));
        },
        animation->getDelayPerUnit());
    hero->setDisplayFrame(animation->getFrame(0));
    // On the ground for the first step, up and down in the others.
    float flight = animation->getDuration() - kHeroStep;
    hero->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(kHeroStep),
                          EaseExponentialOut::create(MoveBy::create(flight / 2, Point(0, kHeroJump))),
                          EaseExponentialIn::create(MoveBy::create(flight / 2, Point(0, -kHeroJump)))})));
}

// Crates and spinning coins: one batch, one draw call.
SpriteBatchNode* createProps(Size win, Texture* atlas) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlas);
    float ground = win.height * kGroundTop;
    for (float x : {0.70f, 0.77f})
        add(batch, sprite("crate", {win.width * x, ground + 16}));
    if (Sprite* tilted = sprite("crate", {win.width * 0.735f, ground + 47})) {
        tilted->setRotation(18);
        batch->addChild(tilted);
    }
    for (int i = 0; i < 5; ++i) {
        Sprite* coin = sprite(
            "coin", {win.width * (0.40f + 0.07f * float(i)), win.height * (0.50f + 0.03f * float(i % 2))});
        if (!coin) continue;
        // A coin turning about its upright axis: squeeze and widen again.
        coin->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.12f * float(i)), ScaleTo::create(0.35f, 0.1f, 1),
                              ScaleTo::create(0.35f, 1, 1), DelayTime::create(0.12f * float(4 - i))})));
        batch->addChild(coin);
    }
    return batch;
}

// Two birds crossing the sky over and over, the flipped one flying the other way.
void addBirds(Node* batch, Size win) {
    const struct {
        float height;
        float startX;
        bool flipped;
        float duration; // for one crossing
    } birds[] = {{0.66f, 0.3f, false, 6}, {0.52f, 0.6f, true, 4.5f}};
    for (const auto& bird : birds) {
        Point from(bird.flipped ? win.width + 20 : -20, win.height * bird.height);
        Point to(bird.flipped ? -20 : win.width + 20, from.y);
        Sprite* made = sprite("bird", {win.width * bird.startX, from.y});
        if (!made) continue;
        made->setFlipX(bird.flipped);
        // Already on the way at the start: finish this crossing, then loop whole ones.
        float firstLeg = bird.duration * (to.x - made->getPositionX()) / (to.x - from.x);
        float duration = bird.duration;
        made->runAction(Sequence::create(
            {MoveTo::create(firstLeg, to), CallFuncN::create([from, to, duration](Node* node) {
                 node->setPosition(from);
                 node->runAction(RepeatForever::create(
                     Sequence::create({MoveTo::create(duration, to), MoveTo::create(0, from)})));
             })}));
        batch->addChild(made);
    }
}

void addTitle(Scene* scene, Size win) {
    const Color3B shadow{40, 30, 70}, title{255, 226, 140};
    for (bool isShadow : {true, false}) {
        TtfLabel* label = TtfLabel::create("Wumpo Zuff", kDemoTtfFont, 40);
        label->setColor(isShadow ? shadow : title);
        label->setPosition(win.width / 2 + (isShadow ? 2 : 0), win.height - 32 - (isShadow ? 2 : 0));
        scene->addChild(label, 3);
    }
    TtfLabel* subtitle = TtfLabel::create(
        "A round hero bounces in three frames; coins spin, birds fly by and the hills drift.", kDemoTtfFont,
        14, Size(320, 0), TextAlignment::Center);
    subtitle->setColor(shadow); // dark, to read on the sky and the clouds alike
    subtitle->setPosition(win.width / 2, win.height - 72);
    scene->addChild(subtitle, 3);
}

} // namespace

Scene* createDemoScene() {
    SpriteFrameCache::shared().addSpriteFramesWithFile(kDemoAtlas);
    Size win = Director::shared().getWinSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{118, 176, 226, 255}), -1);
    scene->addChild(createBackground(win), 0);
    addTitle(scene, win);

    BitmapLabel* counter = BitmapLabel::create("Bounces: 0", kDemoFont);
    counter->setPosition(win.width * 0.22f, win.height * kGroundTop / 2);
    counter->setColor({255, 240, 160});
    scene->addChild(counter, 3, kDemoCounterTag);

    Point platformAt(win.width * 0.22f, win.height * 0.36f);
    add(scene, sprite("platform", platformAt), 1);
    if (Sprite* hero = sprite("hero-rest", platformAt + Point(0, 8))) {
        hero->setAnchorPoint(Point(0.5f, 0)); // stands on its feet in every frame
        animateHero(hero, counter);
        scene->addChild(hero, 2, kDemoHeroTag);
    }

    if (SpriteFrame* anyFrame = SpriteFrameCache::shared().spriteFrameByName("coin")) {
        SpriteBatchNode* props = createProps(win, anyFrame->getTexture());
        addBirds(props, win);
        scene->addChild(props, 1);
    }
    return scene;
}

} // namespace app
