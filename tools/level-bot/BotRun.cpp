#include "BotRun.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "app/LevelStart.h"
#include "app/RunningScene.h"
#include "engine/core/Array.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "game/ui/XBGameUIController.h"
#include "game/world/XBGameWorld.h"
#include "game/world/XBScenario.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/objects/XBGameObject.h"
#include "vorn/physics/XBPhysics.h"

namespace bot {

namespace {

constexpr float kDt = 1.0f / 60;
// The finger of each tap zone.
constexpr int kLeftFinger = 1, kRightFinger = 2;
// The finger that presses a window's button.
constexpr int kButtonFinger = 3;
// Score weights: a freed blob or a collected key outweighs any distance.
constexpr double kPerBlob = 100000, kPerKey = 20000, kLost = -1e9, kWon = 1e9;
constexpr double kClimbWeight = 3;
// The steps states are rounded to before they are compared (metres, metres
// a second): the hero finer than the rest of the level.
constexpr float kHeroStep = 0.125f, kHeroSpeedStep = 0.25f, kBodyStep = 0.25f;
// A stretch of the level: two metres (64 units) square.
constexpr float kPlaceStep = 2;

void mix(std::uint64_t& hash, std::int64_t value) {
    hash ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

std::int64_t rounded(float value, float step) { return std::llround(double(value) / double(step)); }

std::string profileText(const engine::DeviceProfile& device) {
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d@%g", int(device.frame.width), int(device.frame.height),
                  double(device.dpi));
    return text;
}

// The objects of a tag that are still in play.
std::vector<vorn::XBGameObject*> live(vorn::XBGameWorld* world, const char* tag) {
    std::vector<vorn::XBGameObject*> found;
    if (engine::Array* all = world->findAllObjectByTag(tag))
        for (engine::Object* item : *all) {
            auto* object = static_cast<vorn::XBGameObject*>(item);
            // Objects marked as deleted count neither as keys left nor as targets.
            if (!object->getIsDeleted() && !object->getToDelete()) found.push_back(object);
        }
    return found;
}

// How far the hero is from a target: across, and up where it is higher,
// the climb counting more (falling comes by itself, climbing takes a bounce,
// a mushroom or a frog), so that a throw upwards shows as progress.
double wayTo(const vorn::XBGameObject& target, const vorn::XBGameObject& hero) {
    double across = std::fabs(double(target.px()) - hero.px());
    double climb = std::max(0.0, double(target.py()) - hero.py());
    return across + kClimbWeight * climb;
}

vorn::XBGameObject* runningHero() {
    vorn::XBGameWorld* world = app::runningWorld();
    return world ? world->getWumpoObject() : nullptr;
}

// The start of a state's keys: the blobs freed and the keys left.
std::uint64_t tally(vorn::XBGameWorld* world) {
    std::uint64_t hash = 0;
    mix(hash, world->getBlobsCollected());
    mix(hash, static_cast<std::int64_t>(live(world, "key").size()));
    return hash;
}

} // namespace

BotRun::BotRun(const std::string& level, unsigned seed, const std::string& saveFolder) {
    game = std::make_unique<app::HeadlessGame>(engine::kPhoneProfile, kDt, saveFolder, std::to_string(seed));
    app::startLevel(level);
    app::Replay header;
    header.level = level;
    header.profile = profileText(game->device());
    header.seed = seed;
    header.dt = kDt;
    recorder = std::make_unique<app::ReplayRecorder>(header);
}

BotRun::~BotRun() {
    recorder.reset();
    game.reset();
}

void BotRun::hold(Steer steer) {
    if (steer == held) return;
    ++changes;
    engine::Director& director = engine::Director::shared();
    engine::Size view = director.getWinSize();
    auto finger = [&](Steer side) {
        int id = side == Steer::Left ? kLeftFinger : kRightFinger;
        float x = side == Steer::Left ? view.width * 0.1f : view.width * 0.9f;
        return engine::Director::TouchPoints{{id, engine::Point(x, view.height * 0.5f)}};
    };
    if (held != Steer::None) director.queueTouchesEnded(finger(held));
    if (steer != Steer::None) director.queueTouchesBegan(finger(steer));
    held = steer;
}

void BotRun::play(Steer steer, unsigned frames) {
    for (unsigned frame = 0; frame < frames; ++frame) {
        if (pressTipButton()) continue;
        hold(steer);
        game->runner().step(1);
    }
}

// A window tip pauses the level until its button is pressed: the bot lets
// go of the steering and presses it once the window has dropped into place,
// as a player would.
bool BotRun::pressTipButton() {
    vorn::XBGameWorld* world = app::runningWorld();
    vorn::XBGameUIController* ui = vorn::XBGameUIController::of(world);
    vorn::XBGameObject* window = ui ? ui->getTipWindow() : nullptr;
    vorn::XBGameObject* button = window ? window->findSubObject("continue") : nullptr;
    vorn::XBMovicDisplay* display = button ? button->getMDisplay() : nullptr;
    if (!display || !window->getMDisplay() || window->getMDisplay()->numberOfRunningActions() > 0)
        return false;
    hold(Steer::None);
    engine::Size size = display->getContentSize();
    engine::Point centre = display->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::Director& director = engine::Director::shared();
    director.queueTouchesBegan({{kButtonFinger, centre}});
    game->runner().step(1);
    director.queueTouchesEnded({{kButtonFinger, centre}});
    game->runner().step(1);
    return true;
}

Progress BotRun::progress() const {
    Progress progress;
    vorn::XBGameWorld* world = app::runningWorld();
    vorn::XBScenario* scenario = world ? world->getScenario() : nullptr;
    vorn::XBGameObject* hero = world ? world->getWumpoObject() : nullptr;
    if (!world || !scenario || !hero) {
        progress.lost = true;
        progress.score = kLost;
        return progress;
    }
    if (scenario->getOutcome() == vorn::XBScenario::Outcome::Complete &&
        world->getBlobsCollected() >= world->getTotalBlobs()) {
        progress.won = true;
        progress.score = kWon - world->getTimeSpent();
        return progress;
    }
    // A hero held still (swallowed by a flower, caught by a lizard) is as good as lost.
    b2Body* heroBody = hero->getxBody();
    bool held = heroBody && heroBody->GetType() == b2_staticBody && !scenario->getWumpoReached();
    if (scenario->getOutcome() == vorn::XBScenario::Outcome::Failed || world->getLevelOver() || held) {
        progress.lost = true;
        progress.score = kLost + hero->px();
        return progress;
    }
    // The next target: the nearest key or open cage; the exit when none is left.
    std::vector<vorn::XBGameObject*> targets = live(world, "key");
    int keysLeft = static_cast<int>(targets.size());
    for (vorn::XBGameObject* cage : live(world, "caged blob"))
        if (cage->getChildrenCount() == 0) targets.push_back(cage);
    double nearest = std::numeric_limits<double>::max();
    for (vorn::XBGameObject* target : targets)
        nearest = std::min(nearest, wayTo(*target, *hero));
    vorn::XBGameObject* house = world->findObjectByIDD("end house");
    if (targets.empty() && house) nearest = wayTo(*house, *hero);
    progress.score = world->getBlobsCollected() * kPerBlob - keysLeft * kPerKey - nearest;
    return progress;
}

std::uint64_t BotRun::stateKey() const {
    vorn::XBGameObject* hero = runningHero();
    if (!hero) return 0;
    vorn::XBGameWorld* world = app::runningWorld();
    std::uint64_t hash = tally(world);
    if (b2Body* body = hero->getxBody()) {
        mix(hash, rounded(body->GetPosition().x, kHeroStep));
        mix(hash, rounded(body->GetPosition().y, kHeroStep));
        mix(hash, rounded(body->GetLinearVelocity().x, kHeroSpeedStep));
        mix(hash, rounded(body->GetLinearVelocity().y, kHeroSpeedStep));
    }
    if (vorn::XBPhysics* physics = world->getPhysics())
        for (b2Body* body = physics->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            mix(hash, rounded(body->GetPosition().x, kBodyStep));
            mix(hash, rounded(body->GetPosition().y, kBodyStep));
        }
    return hash;
}

float BotRun::heroX() const {
    vorn::XBGameObject* hero = runningHero();
    return hero ? hero->px() : 0;
}

float BotRun::heroY() const {
    vorn::XBGameObject* hero = runningHero();
    return hero ? hero->py() : 0;
}

std::uint64_t BotRun::placeKey() const {
    vorn::XBGameObject* hero = runningHero();
    if (!hero) return 0;
    std::uint64_t hash = tally(app::runningWorld());
    mix(hash, rounded(hero->px() / 32, kPlaceStep));
    mix(hash, rounded(hero->py() / 32, kPlaceStep));
    return hash;
}

unsigned long BotRun::frames() const { return game->runner().framesRun(); }

float BotRun::timeSpent() const {
    vorn::XBGameWorld* world = app::runningWorld();
    return world ? world->getTimeSpent() : 0;
}

int BotRun::blobsCollected() const {
    vorn::XBGameWorld* world = app::runningWorld();
    return world ? world->getBlobsCollected() : 0;
}

int BotRun::totalBlobs() const {
    vorn::XBGameWorld* world = app::runningWorld();
    return world ? world->getTotalBlobs() : 0;
}

int BotRun::stars() const {
    vorn::XBGameWorld* world = app::runningWorld();
    vorn::XBScenario* scenario = world ? world->getScenario() : nullptr;
    return scenario ? scenario->getStars() : 0;
}

bool BotRun::save(const std::string& path) {
    // The finger is released and one more frame run before writing, so that frame is part of
    // frames() afterwards.
    hold(Steer::None);
    game->runner().step(1);
    return recorder->save(path);
}

} // namespace bot
