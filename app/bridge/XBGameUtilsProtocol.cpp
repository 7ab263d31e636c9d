/*
 * Carries the game's platform requests to the installed host and keeps what the host reports back.
 * A request logs its line, reads the host pointer and calls it if there is one; the answer arrives
 * separately through the _onAds functions, which set flags the game polls.
 */
#include "app/bridge/XBGameUtilsProtocol.h"

#include <atomic>

#include "app/bridge/XBBridgeHost.h"
#include "engine/core/Log.h"
#include "vorn/manager/XBGameManager.h"

namespace vorn {
namespace {

std::atomic<bool> adsReady{false};
std::atomic<bool> adShown{false};
std::atomic<XBBridgeHost*> installedHost{nullptr}; // set by initUtils on the Java thread

// Logs before it looks at the host, so the line is written even when null is returned and the
// caller skips its call.
XBBridgeHost* hostAfterLogging(const char* line) {
    engine::log("%s", line);
    return installedHost;
}

} // namespace

XBGameUtilsProtocol* XBGameUtilsProtocol::sharedProtocol() {
    static XBGameUtilsProtocol instance;
    return &instance;
}

void XBGameUtilsProtocol::setHost(XBBridgeHost* host) { installedHost = host; }

XBBridgeHost* XBGameUtilsProtocol::getHost() { return installedHost; }

void XBGameUtilsProtocol::onGameStarted() {
    if (XBBridgeHost* host = hostAfterLogging("game started")) host->gameStarted();
}

void XBGameUtilsProtocol::onLevelStarted() {
    XBBridgeHost* host = hostAfterLogging("level started");
    const XBLevelPack* pack = XBGameManager::sharedGameManager()->getPack();
    const XBLevel* level = pack ? pack->getCurrentLevel() : nullptr;
    // The "level started" line is already out by now; only the numbered report to the host is
    // dropped.
    if (!level) {
        engine::log("XBGameUtilsProtocol: no current level to report");
        return;
    }
    // The index counts from 0 and the host from 1: index 0 is reported as level 1.
    if (host) host->levelStarted(level->index + 1);
}

void XBGameUtilsProtocol::showMoreGames() {
    if (XBBridgeHost* host = hostAfterLogging("more games")) host->moreGames();
}

void XBGameUtilsProtocol::showFacebook() {
    if (XBBridgeHost* host = hostAfterLogging("show facebook")) host->showFacebook();
}

// The location is not passed on: the host has one place for interstitials.
bool XBGameUtilsProtocol::showAdsNextInterstitial(const char* /*location*/) {
    // Cleared before the host is called because XBDesktopHost reports failure from inside showAds.
    // Clearing afterwards would wipe that report and isAdShown would stay false.
    adShown = false;
    if (XBBridgeHost* host = hostAfterLogging("show next Interstitial")) host->showAds();
    return true;
}

void XBGameUtilsProtocol::cacheAdsForLocation(const char* /*location*/) {
    if (XBBridgeHost* host = hostAfterLogging("cache ads")) host->caheAds();
}

void XBGameUtilsProtocol::cacheMoreGames() {
    if (XBBridgeHost* host = hostAfterLogging("cache more games")) host->cacheMoreApps();
}

bool XBGameUtilsProtocol::isAdShown() { return adShown; }

bool XBGameUtilsProtocol::areAdsReady() { return adsReady; }

void XBGameUtilsProtocol::_onAdsShown() {
    adShown = true;
    engine::log("c++ Ads Shown");
}

void XBGameUtilsProtocol::_onAdsFailed() {
    // A failure counts as shown too, so whoever polls isAdShown stops waiting either way.
    adShown = true;
    engine::log("c++ Ads Failed");
}

void XBGameUtilsProtocol::_onAdsReady() { adsReady = true; }

void XBGameUtilsProtocol::clearAdsReady() { adsReady = false; }

void XBGameUtilsProtocol::showAds(const char* /*location*/) {}

void XBGameUtilsProtocol::hideAds() {}

} // namespace vorn
