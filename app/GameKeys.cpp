/*
 * Turns the desktop's back, pause, reload and lost-focus requests into calls on the running scene.
 * Each function looks up the running world or layer afresh and keeps nothing between calls.
 * pressBack tries the menu screens by type first, then a level's interface, and ends in
 * togglePause for a level without one.
 */
#include "app/GameKeys.h"

#include "app/RunningScene.h"
#include "engine/platform/Director.h"
#include "game/ui/XBGameUIController.h"
#include "game/ui/XBOptionsController.h"
#include "game/world/XBGameWorld.h"
#include "scenes/XBWCredits.h"
#include "scenes/XBWGame.h"
#include "scenes/XBWLevelSelect.h"
#include "scenes/XBWMainMenu.h"
#include "scenes/XBWOptions.h"
#include "scenes/XBWStory.h"
#include "vorn/field/XBGameField.h"

namespace app {

bool togglePause() {
    vorn::XBGameWorld* world = runningWorld();
    if (!world) return false;
    // Through the pause window where the level has its interface.
    if (vorn::XBGameUIController* hud = vorn::XBGameUIController::of(world))
        hud->pauseKey();
    else
        world->pause(!world->isPaused());
    return true;
}

bool pauseForLostFocus() {
    vorn::XBGameWorld* world = runningWorld();
    vorn::XBGameUIController* hud = world ? vorn::XBGameUIController::of(world) : nullptr;
    // Only a level in play passes: pauseKey also closes an open pause window, so calling it while
    // paused would undo the pause.
    if (!hud || hud->getState() != vorn::XBGameUIController::kPlaying) return false;
    hud->pauseKey();
    return true;
}

bool reloadLevel() {
    if (!runningWorld()) return false;
    engine::Director::shared().replaceScene(vorn::XBWGame::scene());
    return true;
}

bool pressBack() {
    // A press during a transition is dropped, so it cannot start a second scene change on top of
    // the running one.
    if (engine::Director::shared().isInTransition()) return false;
    engine::Node* layer = runningLayer();
    if (auto* levelSelect = dynamic_cast<vorn::XBWLevelSelect*>(layer)) {
        levelSelect->onMenuButton(nullptr);
        return true;
    }
    if (auto* options = dynamic_cast<vorn::XBWOptions*>(layer)) {
        // Through the window's own "back", which also saves the settings.
        if (vorn::XBOptionsController* controller = options->getController())
            controller->onBackBut(nullptr);
        else
            options->onBackButton(nullptr);
        return true;
    }
    if (auto* credits = dynamic_cast<vorn::XBWCredits*>(layer)) {
        credits->onBackButton(credits->getField()->findObjectByIDD("back"));
        return true;
    }
    // The story and the main menu answer for themselves, so a matching scene can still give false.
    if (auto* story = dynamic_cast<vorn::XBWStory*>(layer)) return story->goOn();
    if (auto* menu = dynamic_cast<vorn::XBWMainMenu*>(layer)) return menu->onBack();
    vorn::XBGameWorld* world = runningWorld();
    if (vorn::XBGameUIController* hud = world ? vorn::XBGameUIController::of(world) : nullptr) {
        hud->backKey();
        return true;
    }
    return togglePause();
}

} // namespace app
