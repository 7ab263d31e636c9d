/*
 * Serves the game's platform requests on the desktop. A request travels from XBGameUtilsBridge
 * through XBGameUtilsProtocol to the installed host, which either reports an advertisement failure
 * straight back to the protocol or looks up a link by key and hands it to the launcher. The
 * has-queries and the openers put the same http(s) test to the same file.
 */
#include "app/bridge/XBDesktopHost.h"

#include "app/bridge/XBBrowserLauncher.h"
#include "app/bridge/XBGameUtilsBridge.h"
#include "app/bridge/XBGameUtilsProtocol.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Values.h"

namespace vorn {
namespace {

constexpr const char* kLinksFile = "links.plist";

} // namespace

XBDesktopHost::XBDesktopHost(XBBrowserLauncher* launcher) : launcher_(launcher) {}

void XBDesktopHost::install(bool headless) {
    // Static because the protocol keeps only a raw pointer to the host, and the windowed host only
    // a raw pointer to the launcher.
    static XBBrowserLauncher launcher;
    static XBDesktopHost windowed(&launcher);
    static XBDesktopHost loggingOnly(nullptr);
    XBGameUtilsProtocol::setHost(headless ? &loggingOnly : &windowed);
    XBGameUtilsBridge::install();
}

void XBDesktopHost::showAds() { XBGameUtilsProtocol::_onAdsFailed(); }

void XBDesktopHost::moreGames() { openLink("more games"); }

void XBDesktopHost::showFacebook() { openLink("social"); }

const engine::String* XBDesktopHost::linkFor(const char* key) {
    // Tested first so that a menu asking about a page gets a plain no when the file is absent.
    if (!engine::FileUtils::shared().isFileExist(kLinksFile)) return nullptr;
    const engine::Dictionary* links = engine::dictionaryFromPlistFile(kLinksFile);
    const engine::String* url = links ? links->valueForKey(key) : nullptr;
    return url && XBBrowserLauncher::isWebLink(url->str()) ? url : nullptr;
}

void XBDesktopHost::openLink(const char* key) {
    const engine::Dictionary* links = engine::dictionaryFromPlistFile(kLinksFile);
    const engine::String* url = links ? links->valueForKey(key) : nullptr;
    if (!url) {
        if (links) engine::log("XBDesktopHost: %s has no link \"%s\"", kLinksFile, key);
        return;
    }
    if (!XBBrowserLauncher::isWebLink(url->str())) {
        engine::log("XBDesktopHost: the link \"%s\" (%s) is not an http(s) link; not opened", key,
                    url->getCString());
        return;
    }
    // Comes after both link checks, so a headless run logs the same bad links as a windowed one.
    if (!launcher_) {
        engine::log("XBDesktopHost: %s (headless: not opened)", url->getCString());
        return;
    }
    if (launcher_->open(url->str())) engine::log("XBDesktopHost: opening %s", url->getCString());
}

} // namespace vorn
