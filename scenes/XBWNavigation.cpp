/*
 * Turns the navigation requests of the game into new scenes handed to the director. Each call
 * builds its target scene and fades to it over the caller's time. The two advertisement moves
 * share one scene type and differ only in the flag that tells it where to go next.
 */
#include "scenes/XBWNavigation.h"

#include "engine/platform/Director.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWShowAds.h"

namespace vorn {

namespace {

// Has static storage, so the pointer passed to install stays valid while the game runs.
XBWNavigation sceneNavigation;

void fadeTo(engine::Scene* scene, float seconds) {
    engine::Director::shared().replaceSceneWithFade(scene, seconds);
}

engine::Scene* adScene(bool toLevelSelect) {
    engine::Scene* scene = XBWShowAds::scene();
    // Set before the director gets the scene, since the layer reads the flag when it moves on.
    // That later move uses the menus' own fade length, not the one given here.
    XBWShowAds::layerOf(scene)->toLevelSelect = toLevelSelect;
    return scene;
}

} // namespace

void XBWNavigation::install() { XBNavigation::install(&sceneNavigation); }

void XBWNavigation::restartLevel(float fade) { fadeTo(XBWGame::scene(), fade); }

void XBWNavigation::levelSelect(float fade) { fadeTo(XBWLevelSelect::scene(), fade); }

void XBWNavigation::mainMenu(float fade) { fadeTo(XBWMainMenu::scene(), fade); }

void XBWNavigation::adSceneBeforeLevel(float fade) { fadeTo(adScene(false), fade); }

void XBWNavigation::adSceneBeforeLevelSelect(float fade) { fadeTo(adScene(true), fade); }

} // namespace vorn
