#pragma once

namespace vorn {

// What the game asks of the platform it runs on: interstitial advertisements, the "more games" and social
// pages, and reports of game and level starts. The application installs its implementation at start-up
// (the Java bridge on a phone, the desktop host elsewhere); until then, and in tests of the game alone, a
// default that does nothing answers. The default has no advertisement to wait for: `isAdShown` is true,
// so the advertisement scene moves on at once.
//
// Called on the main thread only.
class XBPlatformBridge {
  public:
    virtual ~XBPlatformBridge() = default;

    // The installed bridge, or the default.
    static XBPlatformBridge& shared();
    // `bridge` is not held: the installer keeps it alive while installed. Null restores the default.
    static void install(XBPlatformBridge* bridge);

    // The main menu was entered.
    virtual void onGameStarted() {}
    // A level began (the game manager's current level).
    virtual void onLevelStarted() {}
    virtual void showMoreGames() {}
    virtual void showFacebook() {}
    // Whether those pages exist here: the menu hides the buttons of pages there are not.
    virtual bool hasMoreGames() const { return true; }
    virtual bool hasSocialPage() const { return true; }
    // Asks for the next interstitial; `isAdShown` turns true once it has been shown or has failed.
    virtual bool showAdsNextInterstitial(const char* /*location*/) { return true; }
    virtual void cacheAdsForLocation(const char* /*location*/) {}
    virtual void cacheMoreGames() {}
    virtual bool isAdShown() const { return true; }
};

} // namespace vorn
