#include "app/DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/platform/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace app {

namespace {

ColorLayer* block(Color4B color, float size, Point position) {
    ColorLayer* layer = ColorLayer::create(color, size, size);
    layer->ignoreAnchorPointForPosition(false); // place and turn about the centre
    layer->setPosition(position);
    return layer;
}

// Three strips of hills, farther ones slower.
ParallaxNode* createBackground(Size win) {
    ParallaxNode* parallax = ParallaxNode::create();
    const struct {
        Color4B color;
        float height;
        float ratio;
    } strips[] = {
        {{40, 70, 120, 255}, win.height * 0.6f, 0.2f},
        {{30, 110, 70, 255}, win.height * 0.35f, 0.5f},
        {{60, 150, 60, 255}, win.height * 0.15f, 1.0f},
    };
    int z = 0;
    for (const auto& strip : strips) {
        parallax->addChild(ColorLayer::create(strip.color, win.width * 2, strip.height), z++,
                           Point(strip.ratio, 0), Point(0, 0));
    }
    parallax->runAction(RepeatForever::create(
        Sequence::create({EaseExponentialInOut::create(MoveBy::create(2, Point(-win.width / 2, 0))),
                          EaseExponentialInOut::create(MoveBy::create(2, Point(win.width / 2, 0)))})));
    return parallax;
}

} // namespace

Scene* createDemoScene() {
    Size win = Director::shared().getWinSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B{20, 24, 40, 255}), -1);
    scene->addChild(createBackground(win), 0);

    ColorLayer* bouncer = block({250, 200, 60, 255}, 32, Point(win.width * 0.2f, win.height * 0.5f));
    bouncer->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.6f, Point(0, 60)), MoveBy::create(0.6f, Point(0, -60))})));
    scene->addChild(bouncer, 1);

    ColorLayer* spinner = block({220, 80, 80, 255}, 40, Point(win.width * 0.5f, win.height * 0.6f));
    spinner->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(0.8f, 180), RotateTo::create(0.8f, 0),
         EaseElasticOut::create(ScaleTo::create(1, 1.6f), 0.3f), ScaleTo::create(0.4f, 1)})));
    scene->addChild(spinner, 1);

    ColorLayer* ghost = block({200, 220, 255, 255}, 28, Point(win.width * 0.8f, win.height * 0.4f));
    ghost->runAction(RepeatForever::create(
        Sequence::create({FadeOut::create(0.7f), FadeIn::create(0.7f), Blink::create(0.8f, 4)})));
    scene->addChild(ghost, 1);

    ColorLayer* runner = block({255, 255, 255, 255}, 12, Point(0, win.height * 0.85f));
    runner->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(2.5f, Point(win.width, win.height * 0.85f)),
                          CallFuncN::create([](Node* node) { node->setPositionX(0); })})));
    scene->addChild(runner, 2);
    return scene;
}

} // namespace app
