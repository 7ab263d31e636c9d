#pragma once

#include "app/bridge/XBBridgeHost.h"

namespace engine {
class String;
}

namespace vorn {

class XBBrowserLauncher;

// The platform of the desktop game. It has no advertisements: asking for one reports "failed" at once,
// so the advertisement scene moves on. "More games" and the social page open the links of
// "links.plist" (keys "more games" and "social", found through the search paths) in the browser; a
// headless run only logs them. Game and level reports go nowhere.
class XBDesktopHost : public XBBridgeHost {
  public:
    // The links open through `launcher`; null: they are only logged. Not held.
    explicit XBDesktopHost(XBBrowserLauncher* launcher);

    // Makes a desktop host (logging only when `headless`) the host of `XBGameUtilsProtocol` and the
    // protocol the game's bridge (vorn::XBPlatformBridge). A later call switches between the two.
    static void install(bool headless);

    void showAds() override;
    void moreGames() override;
    void showFacebook() override;
    // Only where "links.plist" gives the page an http(s) link.
    bool hasMoreGames() const override { return linkFor("more games") != nullptr; }
    bool hasSocialPage() const override { return linkFor("social") != nullptr; }
    void levelStarted(int) override {}
    void gameStarted() override {}
    void caheAds() override {}
    void cacheMoreApps() override {}

  private:
    void openLink(const char* key);
    // The page's web link; none, quietly, where there is none.
    static const engine::String* linkFor(const char* key);

    XBBrowserLauncher* launcher_;
};

} // namespace vorn
