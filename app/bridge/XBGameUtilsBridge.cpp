/*
 * Passes the game's platform calls on to XBGameUtilsProtocol and keeps no state of its own. The
 * two has-queries ask the current host directly, so they write none of the protocol's log lines.
 */
#include "app/bridge/XBGameUtilsBridge.h"

#include "app/bridge/XBBridgeHost.h"
#include "app/bridge/XBGameUtilsProtocol.h"

namespace vorn {

void XBGameUtilsBridge::install() {
    // XBPlatformBridge is handed this address, so the object must outlive the call; installing
    // again passes the same one.
    static XBGameUtilsBridge bridge;
    XBPlatformBridge::install(&bridge);
}

void XBGameUtilsBridge::onGameStarted() { XBGameUtilsProtocol::onGameStarted(); }

void XBGameUtilsBridge::onLevelStarted() { XBGameUtilsProtocol::onLevelStarted(); }

void XBGameUtilsBridge::showMoreGames() { XBGameUtilsProtocol::sharedProtocol()->showMoreGames(); }

void XBGameUtilsBridge::showFacebook() { XBGameUtilsProtocol::showFacebook(); }

bool XBGameUtilsBridge::hasMoreGames() const {
    // Read once, so the null test and the call use one pointer even if another thread sets a host
    // in between.
    XBBridgeHost* host = XBGameUtilsProtocol::getHost();
    return host && host->hasMoreGames();
}

bool XBGameUtilsBridge::hasSocialPage() const {
    XBBridgeHost* host = XBGameUtilsProtocol::getHost();
    return host && host->hasSocialPage();
}

bool XBGameUtilsBridge::showAdsNextInterstitial(const char* location) {
    return XBGameUtilsProtocol::showAdsNextInterstitial(location);
}

void XBGameUtilsBridge::cacheAdsForLocation(const char* location) {
    XBGameUtilsProtocol::cacheAdsForLocation(location);
}

void XBGameUtilsBridge::cacheMoreGames() { XBGameUtilsProtocol::cacheMoreGames(); }

bool XBGameUtilsBridge::isAdShown() const { return XBGameUtilsProtocol::isAdShown(); }

} // namespace vorn
