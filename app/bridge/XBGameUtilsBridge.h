#pragma once

#include "vorn/bridge/XBPlatformBridge.h"

namespace vorn {

// The game's platform bridge (what the HUD, the menus, the advertisement scene and the game scene
// call) answered by `XBGameUtilsProtocol`.
class XBGameUtilsBridge : public XBPlatformBridge {
  public:
    // Makes the protocol the game's bridge for the rest of the process.
    static void install();

    void onGameStarted() override;
    void onLevelStarted() override;
    void showMoreGames() override;
    void showFacebook() override;
    bool hasMoreGames() const override;
    bool hasSocialPage() const override;
    bool showAdsNextInterstitial(const char* location) override;
    void cacheAdsForLocation(const char* location) override;
    void cacheMoreGames() override;
    bool isAdShown() const override;
};

} // namespace vorn
