/*
 * Runs one level from its start to its result. onStart finds the world, sets the camera bounds,
 * builds the background and leaves the state at Start; the next frame switches the input on and
 * enters Playing, after which frames watch for a fall and scroll the background. Contacts at the
 * exit arrive in onDoor, which picks the winning or the losing path by the blobs collected. An
 * ending takes two steps: doComplete or doFailed sets Over and schedules the matching show method,
 * which hands the result to the HUD.
 */
#include "game/world/XBScenario.h"

#include <box2d/box2d.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Sprite.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBHud.h"
#include "game/world/XBPlayerInput.h"
#include "game/world/XBWumpoController.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/params/XBProperty.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/physics/XBPhysicsUnits.h"
#include "vorn/screen/XBScreen.h"

namespace vorn {

namespace {

// The background art is drawn for a screen 768 pixels high.
constexpr float kBackgroundDesignHeight = 768;
// Without bounds the camera roams: the clamp lies far beyond any level.
constexpr float kUnbounded = 1.0e7f;
// Field-clock delays of the two endings.
constexpr float kCompleteDelay = 0.6f;
constexpr float kFailedDelay = 0.1f;
constexpr float kBlobsMissedDelay = 1.1f;
// Where the blobs-missed popup is asked for, from the door.
constexpr float kMissedOffsetX = -200;
constexpr float kMissedOffsetY = 100;

struct BackgroundLayer {
    const char* parts[3];
    int partCount;
    int z;
};

// Rows pair by index with kParallaxRatios. The last row must keep three parts, because
// nearestLayerTravel measures up to where a third part begins, at twice the width of the second.
constexpr BackgroundLayer kBackgroundLayers[XBScenario::kParallaxLayers] = {
    {{"GBGLayer0_part0", "GBGLayer0_part1", nullptr}, 2, 1},
    {{"GBGLayer1_part0", "GBGLayer1_part1", nullptr}, 2, 1},
    {{"GBGLayer2_part0", "GBGLayer2_part1", "GBGLayer2_part2"}, 3, 2},
    {{"GBGLayer3_part0", "GBGLayer3_part1", "GBGLayer3_part2"}, 3, 3},
};

// The frame names of a layer that the frame cache lacks, comma separated.
std::string missingFrames(const BackgroundLayer& layer) {
    // An empty result tells the callers that the layer can be built or measured; buildLayer and
    // nearestLayerTravel use the frames without a check of their own.
    std::string missing;
    for (int part = 0; part < layer.partCount; ++part) {
        if (engine::SpriteFrameCache::shared().spriteFrameByName(layer.parts[part])) continue;
        if (!missing.empty()) missing += ", ";
        missing += layer.parts[part];
    }
    return missing;
}

// part0 at x 0, the others at multiples of part1's scaled width.
engine::Sprite* buildLayer(const BackgroundLayer& layer, float scale) {
    engine::Sprite* holder = engine::Sprite::create();
    float step = 0;
    for (int part = 0; part < layer.partCount; ++part) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(layer.parts[part]);
        // step is still 0 for part 0 and is set before part 1 is placed. With a second part 1000
        // wide and a scale of 0.5 the parts stand at 0, 500 and 1000.
        if (part == 1) step = sprite->getContentSize().width * scale;
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(scale);
        sprite->setPosition(step * static_cast<float>(part), 0);
        holder->addChild(sprite);
    }
    return holder;
}

// How far the background may move before the nearest layer's last part
// would leave the right half of the window bare.
float nearestLayerTravel(const BackgroundLayer& nearest, float scale) {
    float width =
        engine::SpriteFrameCache::shared().spriteFrameByName(nearest.parts[1])->getOriginalSize().width;
    float windowWidth = engine::Director::shared().getWinSize().width;
    // The division turns a distance on the nearest layer into one of the whole node, since that
    // layer moves at 0.23 of it. Scale 1, width 1024 and a window of 1024 give (2048 - 512) /
    // 0.23, about 6678.
    return (2 * scale * width - windowWidth / 2) /
           XBScenario::kParallaxRatios[XBScenario::kParallaxLayers - 1];
}

// Truncated towards zero; out of int's range (or not a number) it is held
// at the nearest end (0).
int wholeSeconds(float seconds) {
    if (!(seconds == seconds)) return 0;
    // INT_MAX rounds up to 2147483648 as a float, so >= also stops that value, which an int cannot
    // hold. 59.9 passes both tests and becomes 59.
    if (seconds >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (seconds <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(seconds);
}

bool bothCircles(b2Contact* contact) {
    return contact->GetFixtureA()->GetType() == b2Shape::e_circle &&
           contact->GetFixtureB()->GetType() == b2Shape::e_circle;
}

} // namespace

XBScenario* XBScenario::create() {
    auto* scenario = new XBScenario();
    scenario->autorelease();
    return scenario;
}

XBScenario::~XBScenario() = default;

int XBScenario::starsFor(int parTime, float timeSpent) {
    if (!(timeSpent > 0)) return 3;
    // Truncation decides at the edges: par 30 in 40 seconds is 75 percent and two stars, while
    // 40.3 seconds gives 74.4, cut to 74, and one star.
    int percent = static_cast<int>(static_cast<float>(parTime) / timeSpent * 100.0f);
    if (percent <= 74) return 1;
    if (percent <= 89) return 2;
    return 3;
}

// --- Parameters ---

bool XBScenario::setPropertyByName(const char* name, XBProperty* property) {
    if (XBScriptComponent::setPropertyByName(name, property)) return true;
    if (!name) return false;
    std::string key = name;
    if (key == "leftTop") {
        // An object of another type casts to null, which the rest of the class treats as a corner
        // that was not given.
        setLeftTop(dynamic_cast<XBPoint*>(property->objectValue));
    } else if (key == "rightBottom") {
        setRightBottom(dynamic_cast<XBPoint*>(property->objectValue));
    } else if (key == "bg") {
        setbg(dynamic_cast<engine::String*>(property->objectValue));
    } else if (key == "time") {
        if (property->kind == XBProperty::KindBoolean)
            setLevelTime(property->boolValue ? 1 : 0);
        else if (property->kind == XBProperty::KindNumber)
            setLevelTime(wholeSeconds(property->numberValue));
        else
            setLevelTime(property->intValue);
    } else {
        return false;
    }
    return true;
}

// --- Start ---

void XBScenario::onStart() {
    XBScriptComponent::onStart();
    world = dynamic_cast<XBGameWorld*>(field);
    if (!world) {
        engine::log("XBScenario: the field is not a game world; the scenario does nothing");
        return;
    }
    watchExit();
    // This has to come before the steps below: it fetches the screen that buildBackground adds to
    // and converts the corners at which the prefabs are placed. The background in turn must exist
    // before Playing, since scrollBackground moves it unchecked.
    setUpBounds();
    object->setDoUpdate(true);
    buildBackground();
    setState(Start);
    if (leftTop && rightBottom) {
        field->createPrefabByName("map bounds", leftTop->x, rightBottom->y);
        field->createPrefabByName("map bounds", rightBottom->x, rightBottom->y);
    }
}

void XBScenario::watchExit() {
    endHouse = field->findObjectByIDD("end house");
    finished = false;
    if (!endHouse) {
        engine::log("XBScenario: no \"end house\" object; the level has no exit");
        return;
    }
    endHouse->setListenContacts(true);
    endHouse->setContactCallback(&XBScenario::onDoor, this);
}

void XBScenario::setUpBounds() {
    screen = world->getScreen();
    // The points are converted in place, so later readers such as checkFall get scene units too. A
    // second run would convert them again.
    if (leftTop) field->pointToGlobal(leftTop.get());
    if (rightBottom) field->pointToGlobal(rightBottom.get());
    if (leftTop && rightBottom) {
        screen->setBounds(leftTop->x, leftTop->y, rightBottom->x, rightBottom->y);
        return;
    }
    const char* missing = leftTop       ? "\"rightBottom\""
                          : rightBottom ? "\"leftTop\""
                                        : "\"leftTop\" and \"rightBottom\"";
    engine::log("XBScenario: no %s; the camera is not bounded", missing);
    // One missing corner frees the camera on all sides, yet the other stays in use: rightBottom
    // for the fall check, leftTop as the origin of the scrolling.
    screen->setBounds(-kUnbounded, kUnbounded, kUnbounded, -kUnbounded);
}

void XBScenario::onWindowResized() {
    const BackgroundLayer& nearest = kBackgroundLayers[kParallaxLayers - 1];
    // bgScale stays as it was, because the layers were built with it. parallax is null until
    // onStart has built the background, and the frame check guards the lookup in
    // nearestLayerTravel.
    if (parallax && missingFrames(nearest).empty()) maxParallaxX = nearestLayerTravel(nearest, bgScale);
}

void XBScenario::buildBackground() {
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    engine::TextureCache::shared().setPvrImagesHavePremultipliedAlpha(true);
    engine::Director& director = engine::Director::shared();
    bgScale = director.getWinSizeInPixels().height / kBackgroundDesignHeight;
    parallax = engine::ParallaxNode::create();
    // Stays 0 if the nearest layer is left out; scrollBackground then keeps the node at rest.
    maxParallaxX = 0;
    for (int index = 0; index < kParallaxLayers; ++index) {
        const BackgroundLayer& layer = kBackgroundLayers[index];
        std::string missing = missingFrames(layer);
        if (!missing.empty()) {
            engine::log("XBScenario: background frame %s missing; layer %d left out", missing.c_str(), index);
            continue;
        }
        parallax->addChild(buildLayer(layer, bgScale), layer.z, {kParallaxRatios[index], 0}, {0, 0});
        if (index == kParallaxLayers - 1) maxParallaxX = nearestLayerTravel(layer, bgScale);
    }
    screen->getBottomLayer()->addChild(parallax, 0);
}

// --- States and frames ---

void XBScenario::setState(int newState) {
    // StartingPlay passes within this call: the nested setState replaces it with Playing, so
    // getState does not report it afterwards. A world without player input still goes on to
    // Playing.
    state = newState;
    if (state != StartingPlay) return;
    if (XBPlayerInput* input = world->getPlayerInput()) input->setEnabled(true);
    setState(Playing);
}

void XBScenario::onEnterFrame(float&) {
    if (state == Start)
        setState(StartingPlay);
    else if (state == Playing) {
        checkFall();
        scrollBackground();
    }
}

void XBScenario::checkFall() {
    XBGameObject* hero = world->getWumpoObject();
    // With the bottom edge at y 100 the hero is out below 50. The call repeats on each frame he
    // stays there while the state is Playing.
    if (hero && rightBottom && hero->py() < rightBottom->y - kFallMargin) world->doWumpoOut();
}

void XBScenario::scrollBackground() {
    // Dividing by the world scale gives scene units. A layer at -640 with scale 2 and the left
    // edge at 0 gives -320, which moves the farthest background layer by -16 and the nearest by
    // -73.6.
    float x = screen->getGameLayer()->getPositionX() / field->getWorldScale() - (leftTop ? leftTop->x : 0);
    if (std::fabs(x) > maxParallaxX) x = -maxParallaxX;
    parallax->setPosition(x, 0);
}

void XBScenario::onChooseControls(bool tap) {
    XBPlayerInput* input = world ? world->getPlayerInput() : nullptr;
    if (!input) return;
    input->setInputType(tap ? XBPlayerInput::TapZones : XBPlayerInput::Tilt);
    input->setEnabled(true);
}

// --- The exit ---

void XBScenario::onDoor(XBGameObject* house, b2Contact* contact) {
    // Once a visit has been refused or accepted, later touches are ignored while the delayed
    // ending is pending.
    if (blobsMissedShown || finished) return;
    b2Body* houseBody = house->getxBody();
    // Box2D promises no order for the two fixtures, so the house's side is found by its body.
    bool houseIsA = contact->GetFixtureA()->GetBody() == houseBody;
    b2Fixture* houseFixture = houseIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    b2Fixture* otherFixture = houseIsA ? contact->GetFixtureB() : contact->GetFixtureA();
    XBGameObject* hero = world->getWumpoObject();
    if (!hero || XBPhysics::ownerOf(otherFixture->GetBody()) != hero) return;
    // Other shapes of the hero or the house do not open the door, and the cast to b2CircleShape
    // below relies on this test.
    if (!bothCircles(contact)) return;
    const b2Vec2& centre = static_cast<const b2CircleShape*>(houseFixture->GetShape())->m_p;
    engine::Point door(centre.x * kPixelsPerMetre + house->px(), centre.y * kPixelsPerMetre + house->py());
    // A level with no blobs lets the hero through, since 0 is not below 0.
    if (world->getBlobsCollected() < world->getTotalBlobs())
        refuseExit(door);
    else
        enterExit(door);
}

void XBScenario::refuseExit(engine::Point door) {
    if (XBHud* ui = world->getUiController())
        ui->showBlobsMissed(world->getTotalBlobs() - world->getBlobsCollected(),
                            engine::Point(door.x + kMissedOffsetX, door.y + kMissedOffsetY));
    blobsMissedShown = true;
    // This does not stop doFailed, which tests state. The state stays Playing during the delay,
    // and if the level ends sooner the delayed call does nothing.
    finished = true;
    field->executeWithDelay(&XBScenario::doFailed, this, kBlobsMissedDelay);
}

void XBScenario::enterExit(engine::Point door) {
    if (XBWumpoController* hero = world->getWumpo()) hero->flyToDoor(XBPoint::nodeX(door.x, door.y));
    wumpoReached = true;
    field->playEffect("last_key");
    setDoorPos(door);
    doComplete();
}

// --- Endings ---

void XBScenario::doComplete() {
    if (state == Over || !world) return;
    if (XBHud* ui = world->getUiController()) ui->waitForEvent();
    finished = true;
    world->recordEvent("complete");
    field->executeWithDelay(&XBScenario::showComplete, this, kCompleteDelay);
    // Over shuts out a second ending and stops the fall check during the delay.
    setState(Over);
}

void XBScenario::showComplete() {
    float timeSpent = world->getTimeSpent();
    stars = starsFor(levelTime, timeSpent);
    outcome = Outcome::Complete;
    if (XBHud* ui = world->getUiController())
        ui->showLevelCompleted(stars, timeSpent, world->getBlobsCollected());
    field->playEffect("level_completed");
}

void XBScenario::doFailed() {
    if (state == Over || !world) return;
    XBHud* ui = world->getUiController();
    if (ui) ui->waitForEvent();
    finished = true;
    // refuseExit set blobsMissedShown before scheduling this call, so a failure after a refused
    // exit is reported as not plain.
    if (ui) ui->setPlainFailure(!blobsMissedShown);
    world->recordEvent("failed");
    field->executeWithDelay(&XBScenario::showFailed, this, kFailedDelay);
    setState(Over);
}

void XBScenario::showFailed() {
    outcome = Outcome::Failed;
    if (XBHud* ui = world->getUiController()) ui->showLevelFailed();
    world->pause(true);
    field->playEffect("lost");
}

} // namespace vorn
