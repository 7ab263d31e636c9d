/*
 * Builds and runs the title screen. The constructor prepares the sound, loads the field and the
 * background, wires the buttons and then calls layOut, which works on those objects. onEnter
 * starts the entrance from the positions layOut has left. Menu presses arrive in onLevelButton,
 * which fades to another scene or asks the platform for a page. onBack, onQuitButton and layOut
 * share quitWindow, which is non-null just while the quit window is open.
 */
#include "scenes/XBWMainMenu.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/actions/BasicActions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMenuParts.h"
#include "scenes/XBWOptions.h"
#include "vorn/assets/XBAssetsCache.h"
#include "vorn/bridge/XBPlatformBridge.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/field/XBGameField.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/widgets/XBButton.h"

namespace vorn {

namespace {

const char* const kOwner = "XBWMainMenu";
// The quit window's size in phone points (tablets: twice).
constexpr float kQuitWidth = 260;
constexpr float kQuitHeight = 130;
const char* const kButtons[] = {"play", "options", "credits", "facebook", "more", "more2"};
// They fly in from the left when the menu enters.
const char* const kEnteringButtons[] = {"play", "options"};
// Shared by all instances, so coming back to the menu does not restart the music or reload the
// animations.
bool soundSetUp = false;

// Where a button sits across the window: W x factor + offset.
struct Placement {
    const char* idd;
    // A factor of exactly 1 also marks a corner button, which placeButtons handles apart from the
    // others.
    float factor;
    float phoneOffset;
    float tabletOffset;
};
// The offsets of the three corner buttons act as a pool of places, not as fixed homes:
// placeButtons sorts them and hands them out again when a button is hidden.
const Placement kPlacements[] = {
    {"play", 0.77f / 2, 0, 0},  {"options", 0.77f / 2, 0, 0}, {"more2", 1, -100, -180},
    {"facebook", 1, -70, -140}, {"credits", 1, -155, -310},
};

// The hero and blobs on the background's grass: their picture's lower-left
// corner as a fraction of the background's size (the pictures are drawn in the
// same points, 112 x 48 at (32, 44) of 512 x 384).
constexpr float kHeroAtX = 32.0f / 512;
constexpr float kHeroAtY = 44.0f / 384;

// The corner buttons from left to right.
const char* const kCornerOrder[] = {"credits", "more2", "facebook"};

// An unknown idd gives 0, the entry of "play", so a name added to kCornerOrder needs an entry in
// kPlacements too.
std::size_t placementIndex(const char* idd) {
    for (std::size_t i = 0; i < std::size(kPlacements); ++i)
        if (std::strcmp(kPlacements[i].idd, idd) == 0) return i;
    return 0;
}

engine::MoveTo* moveTo(float seconds, engine::Point to) { return engine::MoveTo::create(seconds, to); }

} // namespace

XBWMainMenu* XBWMainMenu::create() { return engine::autoreleased(new XBWMainMenu()); }

engine::Scene* XBWMainMenu::scene() { return sceneWith(create()); }

bool XBWMainMenu::hasSetUpSound() { return soundSetUp; }
void XBWMainMenu::forgetFirstVisit() { soundSetUp = false; }

// layOut comes last because it uses the field without a null check and moves the background.
XBWMainMenu::XBWMainMenu() {
    setUpSoundOnce();
    field = addMenuField(this, "main menu");
    background = addMenuBackground(this, 0);
    addHero();
    wireButtons();
    layOut();
}

XBWMainMenu::~XBWMainMenu() = default;

void XBWMainMenu::setUpSoundOnce() {
    if (soundSetUp) return;
    XBGameManager* manager = XBGameManager::sharedGameManager();
    // The stored mute flags are applied before the music starts, so a muted game does not sound
    // out on its first visit.
    if (manager->getBgMuted()) manager->muteBackgroundMusic(true);
    if (manager->getFxMuted()) manager->muteFx(true);
    manager->setBackgroundMusicVolume(XBGameManager::kMusicVolume);
    manager->setEffectsVolume(XBGameManager::kEffectsVolume);
    manager->playBackgroundMusic("bg1_out");
    engine::TextureCache::shared().setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    XBAssetsCache::sharedAssetsCache()->loadAnimationsFromFile("ui.plist");
    manager->setButtonSound(engine::String::create("button"));
    soundSetUp = true;
}

// The hero rides on the background, so it keeps its place on the painted
// grass as the background follows the window.
void XBWMainMenu::addHero() {
    if (!background) return; // its absence is logged
    engine::Sprite* hero = engine::Sprite::create("main_menu_hero.png");
    if (!hero) return; // the sprite has logged the missing picture
    // The hero is a child of the background, so its place is reckoned in the background's own
    // unscaled size: a picture of 1024 x 768 puts it at (64, 88), and the background's scale does
    // the rest.
    engine::Size under = background->getContentSize();
    hero->setAnchorPoint({0, 0});
    hero->setPosition(under.width * kHeroAtX, under.height * kHeroAtY);
    background->addChild(hero);
}

// A button the field lacks is logged by the lookup and skipped. "more" gets its callback like the
// others, but its display is hidden.
void XBWMainMenu::wireButtons() {
    for (const char* idd : kButtons)
        if (XBButton* button = findMenuButton(field, idd, kOwner))
            button->setCallback(&XBWMainMenu::onLevelButton, this);
    XBGameObject* more = findMenuObject(field, "more", kOwner);
    if (more && more->getMDisplay()) more->getMDisplay()->setVisible(false);
}

// Flights are stopped before the buttons are placed; a move still running would carry a button on
// to its old target.
void XBWMainMenu::layOut() {
    placeMenuBackground(background);
    finishEntrance();
    placeButtons();
    if (quitWindow) {
        engine::Point at = quitWindowPlace();
        quitWindow->setPosition(at.x, at.y);
    }
}

// A resize during the buttons' entrance ends it: they fly to where the old
// window wanted them, so they go straight to their new places instead.
void XBWMainMenu::finishEntrance() {
    for (const char* idd : kEnteringButtons) {
        XBGameObject* button = field->findObjectByIDD(idd);
        // The flight is level, so the height is already right wherever it stops, and placeButtons
        // needs to set just x.
        if (button && button->getMDisplay()) button->getMDisplay()->stopAllActions();
    }
}

// The buttons of pages the platform lacks are hidden; the corner buttons
// left close up to the right in their order (credits, more2, facebook).
void XBWMainMenu::placeButtons() {
    float width = windowWidth();
    bool tablet = isTabletLayout();
    auto isShown = [](const char* idd) {
        if (std::strcmp(idd, "more2") == 0) return XBPlatformBridge::shared().hasMoreGames();
        if (std::strcmp(idd, "facebook") == 0) return XBPlatformBridge::shared().hasSocialPage();
        return true;
    };
    std::vector<float> cornerSlots;
    for (const Placement& placement : kPlacements)
        if (placement.factor == 1)
            cornerSlots.push_back(tablet ? placement.tabletOffset : placement.phoneOffset);
    // Ascending order puts the leftmost slot first: -155, -100, -70 on phones.
    std::sort(cornerSlots.begin(), cornerSlots.end());
    std::size_t cornerShown = 0;
    for (std::size_t i = 0; i < std::size(kPlacements); ++i)
        if (kPlacements[i].factor == 1 && isShown(kPlacements[i].idd)) ++cornerShown;
    // Skips as many slots on the left as there are hidden buttons. With "more2" hidden on a phone,
    // two of three are shown and nextSlot starts at 1, so "credits" goes to -100 and "facebook" to
    // -70.
    std::size_t nextSlot = cornerSlots.size() - cornerShown;
    for (const char* idd : kCornerOrder) {
        std::size_t i = placementIndex(idd);
        const Placement& placement = kPlacements[i];
        XBGameObject* button = field->findObjectByIDD(placement.idd);
        if (!button) continue; // wiring has logged it
        if (!isShown(idd)) {
            if (button->getMDisplay()) button->getMDisplay()->setVisible(false);
            continue;
        }
        field->setObjectPositionX(placement.idd, width + cornerSlots[nextSlot++]);
    }
    // The buttons placed by a fraction of the width: at a width of 480, "play" and "options" get x
    // = 480 x 0.385 = 184.8.
    for (const Placement& placement : kPlacements) {
        if (placement.factor == 1 || !field->findObjectByIDD(placement.idd)) continue;
        float offset = tablet ? placement.tabletOffset : placement.phoneOffset;
        field->setObjectPositionX(placement.idd, width * placement.factor + offset);
    }
}

void XBWMainMenu::onEnter() {
    XBPlatformBridge::shared().onGameStarted();
    engine::Layer::onEnter();
    animateEntrance();
}

// Takes the present positions as the resting places, so the layout must be done by then. The logo
// bobs 2 points down and up in a two-second loop that ends where it began, so it does not drift.
void XBWMainMenu::animateEntrance() {
    XBGameObject* logo = field->findObjectByIDD("logo");
    if (logo && logo->getMDisplay()) {
        engine::Point at = logo->getMDisplay()->getPosition();
        logo->getMDisplay()->runAction(engine::RepeatForever::create(
            engine::Sequence::create({moveTo(0.5f, {at.x, at.y - 2}), moveTo(0.5f, at),
                                      moveTo(0.5f, {at.x, at.y + 2}), moveTo(0.5f, at)})));
    } else {
        engine::log("%s: the scene has no object \"logo\" with a display", kOwner);
    }
    XBGameObject* facebook = field->findObjectByIDD("facebook");
    if (facebook && facebook->getMDisplay())
        facebook->getMDisplay()->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.3f),
             engine::Spawn::create({engine::ScaleTo::create(0.3f, 1.07f), engine::RotateTo::create(0.3f, 2)}),
             engine::Spawn::create({engine::ScaleTo::create(0.3f, 1), engine::RotateTo::create(0.3f, 0)})}));
    float delay = 0.2f;
    for (const char* idd : kEnteringButtons) {
        XBGameObject* button = field->findObjectByIDD(idd);
        if (button && button->getMDisplay()) {
            // The resting place is read before the button is put off-screen at -200; read
            // afterwards, it would no longer be the place to fly to.
            engine::Point at = button->getMDisplay()->getPosition();
            button->setPosition(-200, at.y);
            button->getMDisplay()->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::EaseElasticOut::create(moveTo(1.7f, at), 0.3f)}));
        }
        // Grows even when a button is missing, so "options" starts at 0.3 seconds whether or not
        // "play" is there.
        delay += 0.1f;
    }
}

// True means the press was used here, which includes the case where the prefab could not be made.
// False is returned when no window is open and the program cannot end itself.
bool XBWMainMenu::onBack() {
    if (quitWindow) {
        closeQuitWindow();
        return true;
    }
    if (!engine::Director::shared().canQuit()) return false;
    engine::Point at = quitWindowPlace();
    quitWindow = field->createPrefabByName(isTabletLayout() ? "quit window-ipad" : "quit window", at.x, at.y);
    if (!quitWindow) return true; // the cache has logged the missing prefab
    quitWindow->addChildrenDisplaysToParent();
    // The cast gives null for a missing sub-object as well as for one that is not a button, and
    // either is skipped.
    for (const char* idd : {"yes", "no"})
        if (auto* button = dynamic_cast<XBButton*>(quitWindow->findSubObject(idd)))
            button->setCallback(&XBWMainMenu::onQuitButton, this);
    field->playEffect("popup_window");
    return true;
}

// Gives the window's lower-left corner, not its centre: in a 480 x 320 phone window that is ((480
// - 260) / 2, (320 - 130) / 2) = (110, 95).
engine::Point XBWMainMenu::quitWindowPlace() const {
    engine::Size window = engine::Director::shared().getWinSize();
    float scale = isTabletLayout() ? 2.0f : 1.0f;
    return {(window.width - kQuitWidth * scale) / 2, (window.height - kQuitHeight * scale) / 2};
}

void XBWMainMenu::onQuitButton(XBGameObject* button) {
    // A press that comes after the window has closed is ignored.
    if (!quitWindow) return;
    if (button->getIdd() && button->getIdd()->str() == "yes")
        engine::Director::shared().requestQuit();
    else
        closeQuitWindow();
}

// Needs an open window, which both callers check first. Clearing the pointer at the end lets
// onBack open a new window and keeps layOut from moving the deleted one.
void XBWMainMenu::closeQuitWindow() {
    if (XBMovicDisplay* display = quitWindow->getMDisplay()) display->removeFromParent();
    quitWindow->doDelete();
    quitWindow = nullptr;
}

void XBWMainMenu::onLevelButton(XBGameObject* button) {
    const char* idd = button->getIdd() ? button->getIdd()->getCString() : "";
    // Clearing the callback keeps a second press of the same button during the fade from building
    // and starting another scene. The platform pages do not go through here, so their buttons go
    // on working when the player returns.
    auto leaveFor = [button](engine::Scene* next) {
        if (auto* pressed = dynamic_cast<XBButton*>(button)) pressed->clearCallback();
        fadeToScene(next);
    };
    if (std::strcmp(idd, "play") == 0)
        leaveFor(XBWLevelSelect::scene());
    else if (std::strcmp(idd, "options") == 0)
        leaveFor(XBWOptions::scene());
    else if (std::strcmp(idd, "credits") == 0)
        leaveFor(XBWCredits::scene());
    else if (std::strcmp(idd, "facebook") == 0)
        XBPlatformBridge::shared().showFacebook();
    else if (std::strcmp(idd, "more") == 0 || std::strcmp(idd, "more2") == 0)
        XBPlatformBridge::shared().showMoreGames();
}

} // namespace vorn
