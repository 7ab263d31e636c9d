/*
 * Runs one level: onStart builds the HUD, the hero and scenario links, the camera, the input and
 * the ghost race, and each frame then eases the camera's look-ahead and advances the clock.
 * onObjectCreated sets up keys, spikes and enemies, and the contact callbacks lead from there to a
 * key's pickup or the hero's death. Loss passes through doWumpoLoss, whose levelOver flag lets the
 * scenario fail just once. Hero, scenario and HUD may each be absent, so their pointers are tested
 * before use. findHero must precede the camera and the ghost race, which read wumpoObject.
 */
#include "game/world/XBGameWorld.h"

#include <cmath>
#include <filesystem>
#include <cstdlib>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "game/physics/XBContactFilter.h"
#include "game/world/XBCrystalSparkle.h"
#include "game/world/XBGhostRace.h"
#include "game/world/XBHud.h"
#include "game/world/XBPlayerInput.h"
#include "game/world/XBScenario.h"
#include "game/world/XBWorldParts.h"
#include "game/world/XBWumpoController.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/physics/XBPhysics.h"
#include "vorn/screen/XBSmoothFollower.h"

namespace vorn {

namespace {

// Display units per scene unit: an effect at scene x 200 is placed at 260 on a tablet and at 135
// on a phone.
constexpr float kTabletWorldScale = 1.3f;
constexpr float kPhoneWorldScale = 0.675f;
constexpr int kTabletLookAhead = 120;
constexpr int kPhoneLookAhead = 90;
constexpr float kCamOffsetY = -50;
constexpr float kCamDistanceX = 2;
constexpr float kCamDistanceY = 90;
constexpr int kKeyEffectLayer = 18;
constexpr int kDeathEffectLayer = 21;
// A dead hero's body stops wherever it is.
constexpr float kDeadHeroDamping = 1000;
constexpr std::uint16_t kEnemyCategory = 0x0002;

bool hasText(const engine::String* value, const char* text) { return value && value->str() == text; }

bool isTablet() { return XBGameManager::sharedGameManager()->isTablet; }

} // namespace

XBGameWorld* XBGameWorld::create() { return engine::autoreleased(new XBGameWorld()); }

XBGameWorld::XBGameWorld() {
    worldScale = isTablet() ? kTabletWorldScale : kPhoneWorldScale;
    camLookAhead = isTablet() ? kTabletLookAhead : kPhoneLookAhead;
    setFocusInWindowsOnly(true); // the arrows and the pad steer the hero
}

XBGameWorld::~XBGameWorld() = default;

XBScriptComponent* XBGameWorld::createScriptByName(const char* name) {
    return XBWorldParts::current().createScript(name);
}

// --- Start ---

void XBGameWorld::onStart() {
    levelOver = false;
    camLookRight = true;
    createInterface();
    findHero();
    XBGameField::onStart();
    setUpCamera();
    turnDelay = -1;
    findScenario();
    createFireFlies();
    setAccelerometerEnabled(true);
    createPlayerInput();
    countBlobs();
    startGhostRace();
}

void XBGameWorld::createInterface() {
    // The prefab cache logs a name it does not know.
    XBGameObject* hud = createPrefabByName(isTablet() ? "mac game iu-ipad" : "mac game ui", 0, 0);
    if (!hud) return;
    uiController = XBWorldParts::current().attachHud(hud);
}

void XBGameWorld::findHero() {
    wumpoObject = findObjectByIDD("Wumpo");
    wumpo = wumpoObject ? wumpoObject->componentByClass<XBWumpoController>() : nullptr;
    if (!wumpoObject) {
        engine::log("XBGameWorld: the level has no object Wumpo: no hero");
    } else if (!wumpo) {
        engine::log("XBGameWorld: Wumpo has no XBWumpoController: no hero");
        // Cleared so that wumpoObject and wumpo are either both set or both null; other methods
        // test just one and use the other.
        wumpoObject = nullptr;
    }
}

void XBGameWorld::setUpCamera() {
    XBSmoothFollower* smooth = XBSmoothFollower::create();
    // Offset and target start equal, so easeCamOffset has nothing to do until the hero first
    // turns.
    camOffsetTarget = camOffset = camLookAhead;
    smooth->offsetX = static_cast<float>(camLookAhead);
    smooth->offsetY = kCamOffsetY;
    smooth->setNormalDistanceX(kCamDistanceX);
    smooth->setNormalDistanceY(kCamDistanceY);
    camOffsetSpeed = 0;
    follower = smooth;
    screen->setFollower(smooth);
    if (!wumpoObject) return;
    screen->setCam(wumpoObject->px(), wumpoObject->py());
    screen->follow(wumpoObject);
}

void XBGameWorld::findScenario() {
    XBGameObject* holder = findObjectByIDD("Scenario");
    scenario = holder ? holder->componentByClass<XBScenario>() : nullptr;
    if (!holder) {
        engine::log("XBGameWorld: the level has no object Scenario: no level rules");
    } else if (!scenario) {
        engine::log("XBGameWorld: Scenario has no XBScenario: no level rules");
    }
}

void XBGameWorld::createFireFlies() {
    // They go with the scenario's object; a level without one has none.
    if (XBGameObject* holder = findObjectByIDD("Scenario")) XBWorldParts::current().attachFireFlies(holder);
}

void XBGameWorld::createPlayerInput() {
    playerInput = std::make_unique<XBPlayerInput>(this);
    bool tapControls = XBGameManager::sharedGameManager()->touchControls == 0;
    playerInput->setInputType(tapControls ? XBPlayerInput::TapZones : XBPlayerInput::Tilt);
    // Input stays off here; it has to be enabled from outside this class before the player can
    // steer.
    playerInput->setEnabled(false);
}

void XBGameWorld::countBlobs() {
    blobsCollected = 0;
    totalBlobs = static_cast<int>(findAllObjectByTag("caged blob")->count());
    timeSpent = 0;
}

// Only a run of the current level races: a scene loaded by its path (a designer's --level FILE) is not
// the level the progress holds, unless it has the level's file name.
void XBGameWorld::startGhostRace() {
    XBGameManager* manager = XBGameManager::sharedGameManager();
    const XBLevel* level = manager->getPack() ? manager->getPack()->getCurrentLevel() : nullptr;
    if (!wumpoObject || !level) return;
    namespace fs = std::filesystem;
    // Just the last path component is compared, so levels/a/one.xml and /tmp/one.xml count as the
    // same level.
    if (fs::path(level->fileName).filename() != fs::path(getSceneFile()).filename()) return;
    ghostRace = std::make_unique<XBGhostRace>(this, *wumpoObject, *level, manager->ghostsShown);
}

// --- The frame ---

void XBGameWorld::onEnterFrame(float dt) {
    ++frame;
    XBGameField::onEnterFrame(dt);
    if (wumpo) stepLookAhead();
    if (follower) easeCamOffset();
    // The clock stops on pause and once the level is over, while the ghost race below goes on
    // stepping after the end unless paused.
    if (!paused && !levelOver) timeSpent += dt;
    if (!paused && ghostRace) ghostRace->step();
}

// Delays the camera's turn so that a brief change of facing does not swing the view. The first
// frame that sees the hero facing away from camLookRight notes the hero's x and sets the delay to
// 20. Later frames count it down and turn the camera on the 21st, or sooner if the hero is over
// 100 units from the noted spot: with turnX 300, at x 401.
void XBGameWorld::stepLookAhead() {
    if (camLookRight == wumpo->getLookRight()) return;
    float heroX = wumpoObject->px();
    if (turnX == kNoTurn) {
        turnX = static_cast<int>(heroX);
        turnDelay = kTurnDelayFrames;
        return;
    }
    if (std::fabs(static_cast<float>(turnX) - heroX) > kTurnRunDistance) {
        turnCamera();
        return;
    }
    bool due = turnDelay <= 0;
    --turnDelay;
    if (due) turnCamera();
}

void XBGameWorld::turnCamera() {
    camLookRight = wumpo->getLookRight();
    camOffsetTarget = camLookRight ? camLookAhead : -camLookAhead;
    turnX = kNoTurn;
}

void XBGameWorld::easeCamOffset() {
    if (camOffset == camOffsetTarget) return;
    // From 90 towards -90 at speed 0.3 this gives 89.7, cut to 89 below; the speed then grows by
    // 0.3 a frame up to about 6. Once the gap is no wider than one step the offset snaps to the
    // target, as stepping at 6 from -86 would overshoot to -92 and swing about -90.
    float moved = camOffset < camOffsetTarget ? static_cast<float>(camOffset) + camOffsetSpeed
                                              : static_cast<float>(camOffset) - camOffsetSpeed;
    camOffset = static_cast<int>(moved);
    follower->offsetX = static_cast<float>(camOffset);
    if (camOffsetSpeed < kCamOffsetSpeedMax) camOffsetSpeed += kCamOffsetAcceleration;
    // Snapped without telling the follower: it gets the target next turn.
    if (static_cast<float>(std::abs(camOffset - camOffsetTarget)) <= camOffsetSpeed)
        camOffset = camOffsetTarget;
}

// --- Objects of the level ---

void XBGameWorld::onObjectCreated(XBGameObject* object) {
    XBGameField::onObjectCreated(object);
    // The first match wins: an object tagged key is set up as a key even if its alias says spike
    // or enemy.
    if (hasText(object->getTag(), "key")) {
        setUpKey(object);
    } else if (hasText(object->getAlias(), "spike")) {
        setUpSpike(object);
    } else if (hasText(object->getAlias(), "enemy")) {
        setUpEnemy(object);
    }
}

void XBGameWorld::setUpKey(XBGameObject* key) {
    if (XBMovicDisplay* shown = key->getMDisplay()) shown->play(true, false);
    key->setContactCallback(&XBGameWorld::onKey, this);
    key->setListenContacts(true);
}

void XBGameWorld::setUpSpike(XBGameObject* spike) {
    spike->setContactCallback(&XBGameWorld::onSpike, this);
    spike->setListenContacts(true);
    // Blue crystals are spikes too, made to sparkle by one manager that
    // lives on the first of them.
    if (!hasText(spike->getTag(), "blue crystal")) return;
    if (!crystalManager) crystalManager = XBWorldParts::current().attachCrystalSparkle(spike);
    if (crystalManager) crystalManager->addCrystal(spike);
}

void XBGameWorld::setUpEnemy(XBGameObject* enemy) {
    b2Filter filter;
    filter.categoryBits = kEnemyCategory;
    filter.maskBits = 0xFFFF;
    // With group 0 Box2D's default rule decides by category and mask alone: enemies accept every
    // category, and another fixture avoids them by leaving bit 0x0002 out of its mask.
    filter.groupIndex = 0;
    enemy->setFilter(filter);
}

XBGameObject* XBGameWorld::otherObject(XBGameObject* self, b2Contact* contact) {
    XBGameObject* a = XBPhysics::ownerOf(contact->GetFixtureA()->GetBody());
    return a == self ? XBPhysics::ownerOf(contact->GetFixtureB()->GetBody()) : a;
}

// --- Keys and spikes ---

void XBGameWorld::onKey(XBGameObject* key, b2Contact* contact) {
    // The hero may touch a key through several fixtures in one step.
    if (key->getToDelete() || !wumpoObject || otherObject(key, contact) != wumpoObject) return;
    playEffect("collect");
    XBMovicDisplay* effect = addAnimation("GKeyCollect", kKeyEffectLayer);
    effect->playAnimByID(0, false, 0);
    XBMovicDisplay* shown = key->getMDisplay();
    effect->setPosition(shown ? shown->getPosition()
                              : engine::Point(key->px() * worldScale, key->py() * worldScale));
    key->doDelete();
    recordEvent("key");
}

void XBGameWorld::onSpike(XBGameObject* spike, b2Contact* contact) {
    if (!wumpoObject || otherObject(spike, contact) != wumpoObject) return;
    // Contacts that are not solid do no harm here, whereas onKey accepts them, so a key can be
    // collected through such a contact.
    if (!XBContactFilter::isSolid(contact)) return;
    doWumpoHurt(nullptr);
}

// --- The hero's death ---

void XBGameWorld::doWumpoHurt(XBScriptComponent*) {
    if (!wumpo) return;
    wumpo->subHealth(1);
    recordEvent("hurt");
    if (wumpo->getHealth() > 0) return;
    showHeroDeath(wumpoObject->px(), wumpoObject->py());
    wumpoObject->setFreeze(true);
    if (b2Body* heroBody = wumpoObject->getxBody()) heroBody->SetLinearDamping(kDeadHeroDamping);
    if (XBMovicDisplay* shown = wumpoObject->getMDisplay()) shown->setVisible(false);
    doWumpoLoss();
    playEffect("blobblow");
}

void XBGameWorld::doWumpoOut() {
    if (!wumpoObject) return;
    XBPoint* bottom = scenario ? scenario->getRightBottom() : nullptr;
    // The effect plays at the height of the scenario's lower right corner, not at the fallen
    // hero's; without a scenario or corner it falls back to the hero's height.
    showHeroDeath(wumpoObject->px(), bottom ? bottom->y : wumpoObject->py());
    doWumpoLoss();
    playEffect("blobblow");
}

void XBGameWorld::showHeroDeath(float x, float y) {
    XBMovicDisplay* effect = addAnimation("GWumpoDies", kDeathEffectLayer);
    effect->play(false, false);
    effect->setPosition(x * worldScale, y * worldScale);
}

void XBGameWorld::doWumpoLoss() {
    // Several hits can arrive in one step, and a fall can follow a deadly spike; the flag keeps
    // doFailed to a single call from here. It also blocks a loss after doLevelComplete.
    if (levelOver) return;
    levelOver = true;
    recordEvent("loss");
    if (scenario) scenario->doFailed();
}

// The scenario records the completion, as it does on the door's path.
void XBGameWorld::doLevelComplete() {
    levelOver = true;
    if (scenario) scenario->doComplete();
}

// --- Counters, sounds, events ---

void XBGameWorld::setBlobsCollected(int count) {
    // One event for each call that raises the count, whatever the step: going from 2 to 5 records
    // one. A lower count is stored without an event.
    if (count > blobsCollected) recordEvent("blob freed");
    blobsCollected = count;
}

bool XBGameWorld::playSoundDistance(const char* name, int x, int y) {
    if (!wumpoObject) return false;
    float dx = wumpoObject->px() - static_cast<float>(x);
    float dy = wumpoObject->py() - static_cast<float>(y);
    // Squares are compared, which spares a square root. The edge is excluded: offsets of 300 and
    // 400 give 250000, equal to 500 squared, so the sound is not played.
    if (dx * dx + dy * dy >= kSoundDistance * kSoundDistance) return false;
    playEffect(name);
    return true;
}

// The frame counter rises at the start of onEnterFrame, so events raised during the first frame
// carry 1 and those before it carry 0.
void XBGameWorld::recordEvent(const char* name) { events.push_back({frame, name}); }

// --- Input ---

void XBGameWorld::touchesBegan(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesBegan(touches, event);
    if (playerInput) playerInput->onTouchesBegan(touches, event);
}

void XBGameWorld::touchesMoved(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesMoved(touches, event);
    if (playerInput) playerInput->onTouchesMoved(touches, event);
}

void XBGameWorld::touchesEnded(const engine::TouchSet& touches, engine::Event* event) {
    XBGameField::touchesEnded(touches, event);
    if (playerInput) playerInput->onTouchesEnded(touches, event);
}

void XBGameWorld::didAccelerate(const engine::Acceleration& acceleration) {
    // onStart enables the accelerometer before it creates the input, so a reading may find none
    // yet.
    if (playerInput) playerInput->onAccelerate(acceleration);
}

} // namespace vorn
