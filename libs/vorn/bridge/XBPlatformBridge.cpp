/*
 * Keeps the one bridge the game talks to and falls back to a do-nothing instance while none is
 * installed.
 */
#include "vorn/bridge/XBPlatformBridge.h"

namespace vorn {
namespace {

XBPlatformBridge* installed = nullptr;

} // namespace

XBPlatformBridge& XBPlatformBridge::shared() {
    static XBPlatformBridge doesNothing;
    return installed ? *installed : doesNothing;
}

void XBPlatformBridge::install(XBPlatformBridge* bridge) { installed = bridge; }

} // namespace vorn
