#pragma once

namespace vorn {

// What the platform around the game offers the bridge: one operation per method of the Java host
// activity, with the Java names. `XBGameUtilsProtocol` calls them after its log lines; the JNI host
// forwards them to the Java object, the desktop host does what a desktop can.
class XBBridgeHost {
  public:
    virtual ~XBBridgeHost() = default;

    virtual void showAds() = 0;
    virtual void moreGames() = 0;
    virtual void showFacebook() = 0;
    // Whether the platform has the "more games" and the social page (a phone's host always has).
    virtual bool hasMoreGames() const { return true; }
    virtual bool hasSocialPage() const { return true; }
    // `levelNumber` counts from 1 (the current level's index + 1).
    virtual void levelStarted(int levelNumber) = 0;
    virtual void gameStarted() = 0;
    virtual void caheAds() = 0;
    virtual void cacheMoreApps() = 0;
};

} // namespace vorn
