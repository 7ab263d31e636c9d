#pragma once

#include <vector>

#include "app/bridge/XBGameUtilsProtocol.h"
#include "engine/core/Vector.h"
#include "vorn/manager/XBGameManager.h"
#include "vorn/manager/XBLevel.h"

// What the bridge's suites share: every operation of the game with its log line and the host call it
// makes, and the level it reports.

struct BridgeOperation {
    const char* logLine;
    const char* hostCall; // with level index 4 current
    void (*run)();
};

inline const std::vector<BridgeOperation>& bridgeOperations() {
    using vorn::XBGameUtilsProtocol;
    static const std::vector<BridgeOperation> all = {
        {"game started", "gameStarted", [] { XBGameUtilsProtocol::onGameStarted(); }},
        {"level started", "levelStarted(5)", [] { XBGameUtilsProtocol::onLevelStarted(); }},
        {"more games", "moreGames", [] { XBGameUtilsProtocol::sharedProtocol()->showMoreGames(); }},
        {"show facebook", "showFacebook", [] { XBGameUtilsProtocol::showFacebook(); }},
        {"show next Interstitial", "showAds", [] { XBGameUtilsProtocol::showAdsNextInterstitial("main"); }},
        {"cache ads", "caheAds", [] { XBGameUtilsProtocol::cacheAdsForLocation("maim"); }},
        {"cache more games", "cacheMoreApps", [] { XBGameUtilsProtocol::cacheMoreGames(); }},
    };
    return all;
}

// The game manager with one pack of six levels, level `index` current.
inline void startLevel(int index) {
    engine::Vector<vorn::XBLevel> levels;
    for (int level = 0; level < 6; ++level)
        levels.pushBack(vorn::XBLevel::nodeScene("Forest.xml", 0, -1));
    vorn::XBGameManager* manager = vorn::XBGameManager::sharedGameManager();
    manager->doInit();
    manager->createPackWithLevels(levels);
    manager->setPack(0);
    manager->getPack()->setCurLevel(index);
}
