#include "scenes/XBWNavigation.h"

#include "engine/platform/Director.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWMenuParts.h"
#include "scenes/XBWShowAds.h"
#include "vorn/XBGameManager.h"

namespace vorn {

namespace {

XBWNavigation sceneNavigation;

void fadeTo(engine::Scene* scene, float seconds) {
    engine::Director::shared().replaceSceneWithFade(scene, seconds);
}

engine::Scene* adScene(bool toLevelSelect) {
    engine::Scene* scene = XBWShowAds::scene();
    XBWShowAds::layerOf(scene)->toLevelSelect = toLevelSelect;
    return scene;
}

// Level indices that start after an advertisement: 1, 6, 11, 16, 21.
bool startsAfterAd(int index) { return (index + 4) % 5 == 0; }

} // namespace

void XBWNavigation::install() { XBNavigation::install(&sceneNavigation); }

void XBWNavigation::restartLevel() { fadeTo(XBWGame::scene(), kRestartFadeSeconds); }

void XBWNavigation::nextLevel() {
    XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    if (!pack || !pack->getCurrentLevel()) {
        levelSelect();
        return;
    }
    int next = pack->getCurrentLevel()->index + 1;
    if (next >= static_cast<int>(pack->count())) next = 0;
    pack->setCurLevel(next);
    fadeTo(startsAfterAd(next) ? adScene(false) : XBWGame::scene(), kNextLevelFadeSeconds);
}

void XBWNavigation::levelSelect() { fadeToScene(XBWLevelSelect::scene()); }

void XBWNavigation::mainMenu() { fadeToScene(XBWMainMenu::scene()); }

void XBWNavigation::adSceneBeforeLevel() { fadeToScene(adScene(false)); }

} // namespace vorn
